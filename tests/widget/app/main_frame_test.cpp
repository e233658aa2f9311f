// The main window with real measurement windows, driven through its commands.
#include "widgets/app/main_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <thread>

#include "core/app/commands.h"
#include "core/app/settings_store.h"
#include "support/main_frame_fixture.h"
#include "support/next_dialog.h"
#include "widgets/measure/child_frame.h"

namespace kronlet {
namespace {


class MainFrameTest : public test_support::MainFrameFixture {
 protected:
  test_support::NextDialog nextDialog_;
};

TEST_F(MainFrameTest, NewWindowsCountTheirTitlesAndSwitchTheMenus) {
  EXPECT_EQ(Frame().menuBar()->actions().size(), 5) << "no child window: menu 128";
  Frame().OnCommand(CommandId::New);
  Frame().OnCommand(CommandId::New);
  QApplication::processEvents();
  EXPECT_EQ(Frame().menuBar()->actions().size(), 7) << "a measurement window: menu 129";
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Kronlet - ラップタイム2"));
  for (CChildFrameBase* child : Frame().MeasurementWindowsInVisitOrder()) {
    child->close();
  }
  QApplication::processEvents();
  Frame().OnCommand(CommandId::New);
  EXPECT_EQ(Child(0)->Title(), QStringLiteral("ラップタイム3")) << "the counter never goes back";
}

TEST_F(MainFrameTest, AllWindowStartAndStopShareTheirInstants) {
  Frame().OnCommand(CommandId::New);
  Frame().OnCommand(CommandId::New);
  Frame().OnCommand(CommandId::New);
  CChildFrame2* running = Child(0);
  running->OnCommand(CommandId::Start);
  AwaitRunRows(running);
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::ClearAll)) << "clear all waits until nobody measures";

  Frame().OnCommand(CommandId::AllStart);
  for (int i = 0; i < 3; ++i) AwaitRunRows(Child(i));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Frame().OnCommand(CommandId::AllStop);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Child(i)->State(), RunStateKind::Idle);
  // The two windows started together have one start and one stop tick, so one split; the one
  // already running has its own.
  EXPECT_EQ(Child(1)->Record().Row(0).texts[kColumnSplit], Child(2)->Record().Row(0).texts[kColumnSplit]);
  EXPECT_EQ(Child(1)->Record().Row(0).texts[kColumnStart], Child(2)->Record().Row(0).texts[kColumnStart]);
  EXPECT_NE(running->Record().Row(0).texts[kColumnSplit], Child(1)->Record().Row(0).texts[kColumnSplit]);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::ClearAll));
}

TEST_F(MainFrameTest, EnableRulesFollowTheActiveWindow) {
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Start)) << "no measurement window";
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::AllStart));
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::SaveExcel)) << "a feature of a later version stays disabled";
  Frame().OnCommand(CommandId::New);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::Start));
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Stop));
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::AllStart));
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::AllStop));
  Frame().OnCommand(CommandId::Start);
  AwaitRunRows(Child(0));
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Start));
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::Suspend));
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::AllStop));
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::AllStart)) << "every window measures";
  Frame().OnCommand(CommandId::Stop);
  EXPECT_EQ(Child(0)->State(), RunStateKind::Idle);
}

TEST_F(MainFrameTest, AutoStartStartsNewWindowsOnly) {
  settings_.child.autoStart = 1;
  Frame().OnCommand(CommandId::New);
  EXPECT_EQ(Child(0)->State(), RunStateKind::Running);
  EXPECT_EQ(Frame().NewMeasurementWindow()->State(), RunStateKind::Idle)
      << "a window opened by other means does not start by itself";
  Frame().OnCommand(CommandId::AllStop);
}

// Closing a measuring window with the question switched on: the three answers.
TEST_F(MainFrameTest, ClosingAMeasuringWindowAsks) {
  settings_.window.endConfirm = 1;
  Frame().OnCommand(CommandId::New);
  CChildFrame2* child = Child(0);
  child->OnCommand(CommandId::Start);
  AwaitRunRows(child);

  nextDialog_.AnswerWith("cancelButton");
  Frame().OnCommand(CommandId::Close);
  ASSERT_EQ(Frame().MeasurementWindowsInVisitOrder().size(), 1u);
  EXPECT_EQ(child->State(), RunStateKind::Running);

  nextDialog_.AnswerWith("stopButton");
  Frame().OnCommand(CommandId::Close);
  ASSERT_EQ(Frame().MeasurementWindowsInVisitOrder().size(), 1u);
  EXPECT_EQ(child->State(), RunStateKind::Idle);
  EXPECT_FALSE(child->Record().Row(0).running);
  EXPECT_FALSE(child->Record().Row(0).texts[kColumnLap].empty()) << "the last lap is completed";

  child->OnCommand(CommandId::Start);
  AwaitRunRows(child);
  nextDialog_.AnswerWith("closeButton");
  Frame().OnCommand(CommandId::Close);
  QApplication::processEvents();
  EXPECT_TRUE(Frame().MeasurementWindowsInVisitOrder().empty());
}

TEST_F(MainFrameTest, ClosingTheMainWindowStoresThePlacementAndTheToolbar) {
  Frame().OnCommand(CommandId::New);
  Frame().resize(900, 640);
  Frame().show();
  Child(0)->OnCommand(CommandId::Start);
  AwaitRunRows(Child(0));
  EXPECT_TRUE(Frame().close()) << "no question while ENDCONFIRM is off";
  EXPECT_TRUE(settings_.window.hasPlacement);
  EXPECT_EQ(settings_.window.placement.size(), 44u);
  EXPECT_EQ(store_.ReadToolbarButtons().size(), 25u);
}

TEST_F(MainFrameTest, TitlesKeepNoControlCharacters) {
  Frame().OnCommand(CommandId::New);
  Child(0)->SetTitle(QStringLiteral("run\t1\n"));
  EXPECT_EQ(Child(0)->Title(), QStringLiteral("run 1 "));
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Kronlet - run 1 "));
  Frame().show();
  Child(0)->showMaximized();
  QApplication::processEvents();
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Kronlet - [run 1 ]")) << "a maximised child, once";
  Child(0)->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Kronlet - run 1 "));
}

}  // namespace
}  // namespace kronlet
