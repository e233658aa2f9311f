// Actions from the command line, carried out by the running program's main window.
#include "widgets/app/remote_actions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/main_frame_fixture.h"
#include "widgets/app/single_instance.h"
#include "widgets/measure/qt_ui_dispatcher.h"

namespace kronlet {
namespace {

class RemoteActionsTest : public test_support::MainFrameFixture {
 protected:
  RemoteActions& Actions() {
    if (actions_ == nullptr) actions_ = new RemoteActions(Frame());
    return *actions_;
  }
  static void AwaitState(CChildFrame2* child, RunStateKind state) {
    test_support::ProcessUntil([&] { return child->State() == state; });
  }

  RemoteActions* actions_ = nullptr;  // owned by the frame
};

TEST_F(RemoteActionsTest, ActionsRunTheCommandsOfTheCurrentWindowAndOfAllWindows) {
  ShownFrame(900, 700);
  Frame().OnCommand(CommandId::New);
  Frame().OnCommand(CommandId::New);
  CChildFrame2* current = Child(0);
  CChildFrame2* other = Child(1);

  // A lap before the start is not available: nothing happens, as with the key.
  Actions().Request(RemoteAction::Lap);
  Actions().Request(RemoteAction::Start);
  AwaitRunRows(current);
  EXPECT_EQ(current->Record().RowCount(), 1);
  EXPECT_EQ(other->State(), RunStateKind::Idle);

  Actions().Request(RemoteAction::Lap);
  test_support::ProcessUntil([&] { return current->Record().RowCount() == 2; });
  Actions().Request(RemoteAction::StartSuspend);
  AwaitState(current, RunStateKind::Suspended);
  Actions().Request(RemoteAction::StartSuspend);
  AwaitState(current, RunStateKind::Running);

  // The all-window start takes the window that was idle; the running one runs on.
  Actions().Request(RemoteAction::AllStart);
  AwaitState(other, RunStateKind::Running);
  Actions().Request(RemoteAction::AllStop);
  AwaitState(current, RunStateKind::Idle);
  AwaitState(other, RunStateKind::Idle);
  EXPECT_EQ(current->Record().RowCount(), 2);

  Actions().Request(RemoteAction::NewWindow);
  EXPECT_EQ(Frame().MeasurementWindowsInVisitOrder().size(), 3u);
  EXPECT_NE(Child(0), current);
}

TEST_F(RemoteActionsTest, ActionsWaitWhileAWindowWaitsForItsRunToStop) {
  ShownFrame(900, 700);
  Frame().OnCommand(CommandId::New);
  QObject context;
  QtUiDispatcher dispatcher(&context);
  int polls = 0;
  std::size_t windowsDuringTheWait = 0;
  // The wait a stop makes: the actions arrive during it and run once it is over, in their order.
  dispatcher.PumpUntil([&] {
    if (polls == 0) {
      Actions().Request(RemoteAction::NewWindow);
      Actions().Request(RemoteAction::Start);
      QCoreApplication::postEvent(&context, new QEvent(QEvent::User));
    }
    windowsDuringTheWait = Frame().MeasurementWindowsInVisitOrder().size();
    return ++polls >= 5;
  });
  EXPECT_EQ(windowsDuringTheWait, 1u);
  test_support::ProcessUntil([&] { return Frame().MeasurementWindowsInVisitOrder().size() == 2; });
  // The start went to the new window, which was the current one by then.
  AwaitRunRows(Child(0));
  EXPECT_EQ(Child(1)->State(), RunStateKind::Idle);
  Child(0)->OnCommand(CommandId::Stop);
  AwaitState(Child(0), RunStateKind::Idle);
}

TEST_F(RemoteActionsTest, AStopRequestedOverTheSocketEndsTheRunItsConnectionClosedDuring) {
  // The socket in a private folder of its own, as for a user's running program.
  QTemporaryDir runtime;
  ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  SingleInstance instance(QStringLiteral("KronletActionTest"));
  ASSERT_EQ(instance.Start(), SingleInstance::Role::Primary);
  QObject::connect(&instance, &SingleInstance::ActionRequested, &Actions(), &RemoteActions::Request);

  ShownFrame(900, 700);
  Frame().OnCommand(CommandId::New);
  CChildFrame2* child = Child(0);
  // The stop waits for the run's thread while the connection that asked for it closes.
  for (RemoteAction action : {RemoteAction::Start, RemoteAction::Stop}) {
    EXPECT_EQ(SingleInstance::Deliver(QStringLiteral("KronletActionTest"), SingleInstance::ActionRequest(action)),
              SingleInstance::Delivery::Delivered);
    AwaitState(child, action == RemoteAction::Start ? RunStateKind::Running : RunStateKind::Idle);
  }
  QTest::qWait(50);
  EXPECT_EQ(child->Record().RowCount(), 1);
  qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST_F(RemoteActionsTest, AClosedMainWindowTakesNoMoreActions) {
  ShownFrame(900, 700);
  Frame().close();
  QApplication::processEvents();
  Actions().Request(RemoteAction::NewWindow);
  Actions().Request(RemoteAction::Show);
  QApplication::processEvents();
  EXPECT_TRUE(Frame().MeasurementWindowsInVisitOrder().empty());
  EXPECT_FALSE(Frame().isVisible());
}

}  // namespace
}  // namespace kronlet
