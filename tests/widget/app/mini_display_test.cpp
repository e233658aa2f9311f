// The mini display: opened from a measurement window of the main window, driven by its buttons and
// keys, and closed by the user, by its window's closing and by the program's end.
#include "widgets/extras/mini_lap_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <array>
#include <vector>

#include "core/app/commands.h"
#include "support/main_frame_fixture.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/lap_dlg_bar.h"

namespace kronlet {
namespace {

using test_support::ProcessUntil;

std::array<bool, 4> ShownButtons(const CMiniLapDlg& dialog) {
  std::array<bool, 4> states{};
  for (int i = 0; i < 4; ++i) states[static_cast<std::size_t>(i)] = dialog.Button(i)->isEnabled();
  return states;
}

class MiniDisplayTest : public test_support::MainFrameFixture {
 protected:
  // A shown main window with one measurement window, and the mini display opened for it.
  CMiniLapDlg* OpenMini() {
    ShownFrame(800, 600);
    Frame().OnCommand(CommandId::New);
    EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::MiniDisplay));
    Frame().OnCommand(CommandId::MiniDisplay);
    CMiniLapDlg* dialog = Frame().MiniDisplay().Dialog();
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  void Activate(CMiniLapDlg* dialog) {
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  }
};

// Each step is given through the mini display as a user would; the buttons then show the window's
// real state, whatever the step was.
TEST_F(MiniDisplayTest, ButtonsFollowTheWindowsRunState) {
  CMiniLapDlg* dialog = OpenMini();
  CChildFrame2* window = Child(0);
  using B = std::array<bool, 4>;  // スタート, ラップ, 一時停止, ストップ
  struct Step {
    const char* what;
    CommandId command;
    RunStateKind state;
    int rows;
    B buttons;
  };
  const Step steps[] = {
      {"lap while idle does nothing", CommandId::Lap, RunStateKind::Idle, 0, {true, false, false, false}},
      {"start", CommandId::Start, RunStateKind::Running, 1, {false, true, true, true}},
      {"start while running does nothing", CommandId::Start, RunStateKind::Running, 1, {false, true, true, true}},
      {"lap", CommandId::Lap, RunStateKind::Running, 2, {false, true, true, true}},
      {"suspend", CommandId::Suspend, RunStateKind::Suspended, 2, {true, true, false, true}},
      {"suspend while suspended does nothing", CommandId::Suspend, RunStateKind::Suspended, 2,
       {true, true, false, true}},
      {"a lap while suspended leaves the window suspended", CommandId::Lap, RunStateKind::Suspended, 3,
       {true, true, false, true}},
      {"start resumes", CommandId::Start, RunStateKind::Running, 3, {false, true, true, true}},
      {"stop", CommandId::Stop, RunStateKind::Idle, 3, {true, false, false, false}},
  };
  EXPECT_EQ(ShownButtons(*dialog), (B{true, false, false, false})) << "opened while idle";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    dialog->RunButton(step.command);
    ProcessUntil([&] { return window->Record().RowCount() == step.rows; });
    EXPECT_EQ(window->State(), step.state);
    EXPECT_EQ(ShownButtons(*dialog), step.buttons);
  }
}

TEST_F(MiniDisplayTest, OpenedForASuspendedWindowOffersToResume) {
  ShownFrame(800, 600);
  Frame().OnCommand(CommandId::New);
  CChildFrame2* window = Child(0);
  window->OnCommand(CommandId::Start);
  AwaitRunRows(window);
  window->OnCommand(CommandId::Suspend);
  Frame().OnCommand(CommandId::MiniDisplay);
  CMiniLapDlg* dialog = Frame().MiniDisplay().Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ShownButtons(*dialog), (std::array<bool, 4>{true, true, false, true}));
  EXPECT_EQ(dialog->ElapsedBox().Text(), window->Bar().ElapsedText()) << "the window's frozen times";
  window->OnCommand(CommandId::Stop);
}

// The shortcut keys act in the mini display through the window's start/suspend key rule: F5 and F7
// are one key for start and resume, one for suspend; F6 takes laps only during a run.
TEST_F(MiniDisplayTest, ShortcutKeysDriveTheWindow) {
  CMiniLapDlg* dialog = OpenMini();
  CChildFrame2* window = Child(0);
  Activate(dialog);
  QTest::keyClick(dialog, Qt::Key_F6);
  QTest::keyClick(dialog, Qt::Key_F7);
  EXPECT_EQ(window->State(), RunStateKind::Idle) << "lap and suspend while idle";
  QTest::keyClick(dialog, Qt::Key_F5);
  AwaitRunRows(window);
  EXPECT_EQ(window->State(), RunStateKind::Running);
  QTest::keyClick(dialog, Qt::Key_F7);
  EXPECT_EQ(window->State(), RunStateKind::Suspended);
  QTest::keyClick(dialog, Qt::Key_F6);
  ProcessUntil([&] { return window->Record().RowCount() == 2; });
  EXPECT_EQ(window->State(), RunStateKind::Suspended);
  QTest::keyClick(dialog, Qt::Key_F5);
  EXPECT_EQ(window->State(), RunStateKind::Running) << "F5 resumes";
  QTest::keyClick(dialog, Qt::Key_F8);
  EXPECT_EQ(window->State(), RunStateKind::Idle);
  EXPECT_EQ(window->Record().RowCount(), 2);
}

// The main window hides, yet the times run in the mini display; Esc brings the main window back,
// and the next mini display opens where the last one was.
TEST_F(MiniDisplayTest, HidesTheMainWindowWhileItsTimesRun) {
  CMiniLapDlg* dialog = OpenMini();
  CChildFrame2* window = Child(0);
  EXPECT_FALSE(Frame().isVisible());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(dialog->windowTitle(), window->Title());
  dialog->RunButton(CommandId::Start);
  AwaitRunRows(window);
  const QString zero = dialog->ElapsedBox().Text();
  ProcessUntil([&] { return dialog->ElapsedBox().Text() != zero && dialog->LapBox().Text() != zero; });
  dialog->RunButton(CommandId::Stop);
  EXPECT_EQ(dialog->ElapsedBox().Text(), window->Bar().ElapsedText()) << "the final times";
  EXPECT_EQ(dialog->LapBox().Text(), window->Bar().LapText());

  dialog->move(dialog->pos() + QPoint(37, 23));
  const QPoint moved = dialog->frameGeometry().topLeft();
  Activate(dialog);
  QPointer<CMiniLapDlg> gone(dialog);
  QTest::keyClick(dialog, Qt::Key_Escape);
  ProcessUntil([&] { return gone.isNull(); });
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_FALSE(Frame().MiniDisplay().IsOpen());

  Frame().OnCommand(CommandId::New);
  Frame().OnCommand(CommandId::MiniDisplay);
  CMiniLapDlg* second = Frame().MiniDisplay().Dialog();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Window(), Child(0)) << "the other window";
  EXPECT_EQ(second->frameGeometry().topLeft(), moved);
}

// The measurement window closes while its mini display is open and running: the display closes
// with it and the main window comes back; at the program's end it does not.
TEST_F(MiniDisplayTest, ClosesWithItsWindow) {
  CMiniLapDlg* dialog = OpenMini();
  Frame().OnCommand(CommandId::New);  // a second window, that stays
  Frame().OnCommand(CommandId::MiniDisplay);
  ASSERT_EQ(Frame().MiniDisplay().Dialog(), dialog) << "one mini display at a time";
  CChildFrame2* window = dialog->Window();
  dialog->RunButton(CommandId::Start);
  AwaitRunRows(window);
  QPointer<CMiniLapDlg> gone(dialog);
  window->close();
  ProcessUntil([&] { return gone.isNull(); });
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_EQ(Frame().MeasurementWindowsInVisitOrder().size(), 1u);
}

class ShowCounter : public QObject {
 public:
  int shows = 0;
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    return false;
  }
};

TEST_F(MiniDisplayTest, ClosesWithTheProgramWithoutShowingTheMainWindow) {
  CMiniLapDlg* dialog = OpenMini();
  dialog->RunButton(CommandId::Start);
  AwaitRunRows(Child(0));
  QPointer<CMiniLapDlg> gone(dialog);
  ShowCounter counter;
  Frame().installEventFilter(&counter);
  EXPECT_TRUE(Frame().close());
  ProcessUntil([&] { return gone.isNull(); });
  QApplication::processEvents();
  EXPECT_EQ(counter.shows, 0);
  EXPECT_FALSE(Frame().isVisible());
  EXPECT_TRUE(Frame().MeasurementWindowsInVisitOrder().empty());
  Frame().removeEventFilter(&counter);
}

// A second start of the program: the mini display comes to the front, the main window stays hidden.
TEST_F(MiniDisplayTest, SecondStartRaisesTheMiniDisplay) {
  CMiniLapDlg* dialog = OpenMini();
  Frame().BringToFront();
  EXPECT_FALSE(Frame().isVisible());
  EXPECT_TRUE(dialog->isVisible());
}

TEST(MiniDisplayPlacement, RememberedPositionsComeBackOnTheScreen) {
  const QSize size(200, 100);
  const std::vector<QRect> one = {QRect(0, 0, 1280, 1024)};
  const std::vector<QRect> two = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768)};
  struct Case {
    const char* what;
    QPoint at;
    std::vector<QRect> screens;
    QPoint expected;
  };
  const Case cases[] = {
      {"on the screen", {100, 50}, one, {100, 50}},
      {"past the right edge", {1200, 50}, one, {1080, 50}},
      {"beyond the bottom right of a smaller screen", {1900, 1500}, one, {1080, 924}},
      {"above and left of the screen", {-500, -40}, one, {0, 0}},
      {"on the second screen", {1500, 300}, two, {1500, 300}},
      {"across both screens, mostly on the second", {1250, 300}, two, {1280, 300}},
      {"below the shorter second screen", {1500, 700}, two, {1500, 668}},
      {"no screen known", {-3000, 9000}, {}, {-3000, 9000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceOnScreens(c.at, size, c.screens), c.expected);
  }
  EXPECT_EQ(PlaceOnScreens({50, 50}, QSize(2000, 2000), one), QPoint(0, 0)) << "larger than the screen";
}

}  // namespace
}  // namespace kronlet
