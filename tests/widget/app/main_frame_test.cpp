// The main window with real measurement windows, driven through its commands.
#include "widgets/app/main_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <thread>

#include "core/app/commands.h"
#include "core/app/settings_store.h"
#include "support/main_frame_fixture.h"
#include "support/next_dialog.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/lap_dlg_bar.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {
namespace {


// The fixture supplies Frame, Child and AwaitRunRows. nextDialog_ is set before a command that
// opens a dialog and names the button that answers it.
class MainFrameTest : public test_support::MainFrameFixture {
 protected:
  test_support::NextDialog nextDialog_;
};

TEST_F(MainFrameTest, NewWindowsCountTheirTitlesAndSwitchTheMenus) {
  // With no child window the bar has 5 top menus; a measurement window switches it to a bar with
  // 7.
  EXPECT_EQ(Frame().menuBar()->actions().size(), 5) << "no child window: menu 128";
  Frame().OnCommand(CommandId::New);
  Frame().OnCommand(CommandId::New);
  QApplication::processEvents();
  EXPECT_EQ(Frame().menuBar()->actions().size(), 7) << "a measurement window: menu 129";
  // Two New commands number the titles 1 and 2, and the frame title follows the newest, active
  // window.
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Kronlet - ラップタイム2"));
  // Closing every window does not reset the title counter, so the next New gets number 3.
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
  // Only one window runs before AllStart; ClearAll stays off while any window measures.
  running->OnCommand(CommandId::Start);
  AwaitRunRows(running);
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::ClearAll)) << "clear all waits until nobody measures";

  // AllStart starts the two idle windows together, and AllStop later stops all three at once.
  Frame().OnCommand(CommandId::AllStart);
  for (int i = 0; i < 3; ++i) AwaitRunRows(Child(i));
  // The pause gives the runs a length before they stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Frame().OnCommand(CommandId::AllStop);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Child(i)->State(), RunStateKind::Idle);
  // The two windows started together have one start and one stop tick, so one split; the one
  // already running has its own.
  EXPECT_EQ(Child(1)->Record().Row(0).texts[kColumnSplit], Child(2)->Record().Row(0).texts[kColumnSplit]);
  EXPECT_EQ(Child(1)->Record().Row(0).texts[kColumnStart], Child(2)->Record().Row(0).texts[kColumnStart]);
  // The window started earlier has a longer run, so its split text differs.
  EXPECT_NE(running->Record().Row(0).texts[kColumnSplit], Child(1)->Record().Row(0).texts[kColumnSplit]);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::ClearAll));
}

TEST_F(MainFrameTest, EnableRulesFollowTheActiveWindow) {
  // With no measurement window, per-window commands, all-window commands and saving are all off.
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Start)) << "no measurement window";
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::AllStart));
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::SaveExcel)) << "no measurement window";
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
  // AllStart turns off once no window is idle.
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::AllStart)) << "every window measures";
  Frame().OnCommand(CommandId::Stop);
  EXPECT_EQ(Child(0)->State(), RunStateKind::Idle);
}

TEST_F(MainFrameTest, AutoStartStartsNewWindowsOnly) {
  // With autoStart set, New starts its window at once, but NewMeasurementWindow does not.
  settings_.child.autoStart = 1;
  Frame().OnCommand(CommandId::New);
  EXPECT_EQ(Child(0)->State(), RunStateKind::Running);
  EXPECT_EQ(Frame().NewMeasurementWindow()->State(), RunStateKind::Idle)
      << "a window opened by other means does not start by itself";
  // Stops the auto-started window so no run is left going at teardown.
  Frame().OnCommand(CommandId::AllStop);
}

// Closing a measuring window with the question switched on: the three answers.
TEST_F(MainFrameTest, ClosingAMeasuringWindowAsks) {
  // With endConfirm on, Close asks a question while the window measures.
  settings_.window.endConfirm = 1;
  Frame().OnCommand(CommandId::New);
  CChildFrame2* child = Child(0);
  child->OnCommand(CommandId::Start);
  AwaitRunRows(child);

  // Cancel leaves the window open and still running.
  nextDialog_.AnswerWith("cancelButton");
  Frame().OnCommand(CommandId::Close);
  ASSERT_EQ(Frame().MeasurementWindowsInVisitOrder().size(), 1u);
  EXPECT_EQ(child->State(), RunStateKind::Running);

  // Stop ends the run but keeps the window, and the open row gets its lap completed.
  nextDialog_.AnswerWith("stopButton");
  Frame().OnCommand(CommandId::Close);
  ASSERT_EQ(Frame().MeasurementWindowsInVisitOrder().size(), 1u);
  EXPECT_EQ(child->State(), RunStateKind::Idle);
  EXPECT_FALSE(child->Record().Row(0).running);
  EXPECT_FALSE(child->Record().Row(0).texts[kColumnLap].empty()) << "the last lap is completed";

  child->OnCommand(CommandId::Start);
  AwaitRunRows(child);
  // Close removes the window; the events are processed before checking that the list is empty.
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
  // The placement is stored as 44 bytes and the toolbar as 25 button entries.
  EXPECT_EQ(settings_.window.placement.size(), 44u);
  EXPECT_EQ(store_.ReadToolbarButtons().size(), 25u);
}

TEST_F(MainFrameTest, TitlesKeepNoControlCharacters) {
  Frame().OnCommand(CommandId::New);
  // Each control character becomes a space, so the title keeps its length.
  Child(0)->SetTitle(QStringLiteral("run\t1\n"));
  EXPECT_EQ(Child(0)->Title(), QStringLiteral("run 1 "));
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Kronlet - run 1 "));
  Frame().show();
  Child(0)->showMaximized();
  QApplication::processEvents();
  // A maximised child's title appears in brackets in the frame title, and restoring the child
  // removes the brackets.
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Kronlet - [run 1 ]")) << "a maximised child, once";
  Child(0)->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Kronlet - run 1 "));
}

// Closing the active window brings back the one that was active before it, with the keyboard
// in its lap list, so that Ctrl+V and the other list keys reach the list at once.
TEST_F(MainFrameTest, ClosingTheActiveWindowReturnsToThePreviousOne) {
  ShownFrame(900, 640);
  for (int i = 0; i < 3; ++i) Frame().OnCommand(CommandId::New);
  // The second window was active before the third, which the first was active before.
  CChildFrame2* second = Child(1);
  // Child(0) is the newest and active window; Child(1) was active just before it.
  CChildFrame2* third = Child(0);
  Frame().findChild<QMdiArea*>()->setActiveSubWindow(second);
  // Focus is put in the bar's lapCount edit before switching away, so the check below shows that
  // returning sends focus to the list instead.
  second->Bar().findChild<QLineEdit*>(QStringLiteral("lapCount"))->setFocus();
  Frame().findChild<QMdiArea*>()->setActiveSubWindow(third);
  QApplication::processEvents();
  Frame().OnCommand(CommandId::Close);
  // ProcessUntil keeps processing events until the condition holds, because closing and
  // reactivating go through the event queue.
  test_support::ProcessUntil([&] { return Frame().MeasurementWindowsInVisitOrder().size() == 2u; });
  EXPECT_EQ(Frame().ActiveMeasurementWindow(), second);
  test_support::ProcessUntil([&] { return QApplication::focusWidget() == &second->View().List(); });
}

// The window menu lists the open windows after its own items, the active one checked; choosing
// one activates it.
TEST_F(MainFrameTest, TheWindowMenuListsTheOpenWindows) {
  ShownFrame(900, 640);
  Frame().OnCommand(CommandId::New);
  Frame().OnCommand(CommandId::New);
  Child(0)->SetTitle(QStringLiteral("A&B"));
  QMenu* windowMenu = nullptr;
  for (QAction* item : Frame().menuBar()->actions()) {
    // The window menu is found by its full title, accelerator mark included.
    if (item->text() == QStringLiteral("ウィンドウ(&W)")) windowMenu = item->menu();
  }
  ASSERT_NE(windowMenu, nullptr);
  // The entries are built on aboutToShow, so the test emits the signal instead of opening the
  // menu.
  Q_EMIT windowMenu->aboutToShow();
  QStringList listed;
  QAction* firstEntry = nullptr;
  for (QAction* item : windowMenu->actions()) {
    if (!item->isCheckable()) continue;
    // Only window entries are checkable; " *" marks the checked, active one.
    listed << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
    if (firstEntry == nullptr) firstEntry = item;
  }
  // Entries get numbered accelerators in creation order, and the & in a title is doubled so it
  // shows as a character.
  EXPECT_EQ(listed, QStringList({"&1 ラップタイム1", "&2 A&&B *"}));
  ASSERT_NE(firstEntry, nullptr);
  firstEntry->trigger();
  EXPECT_EQ(Frame().ActiveMeasurementWindow()->Title(), QStringLiteral("ラップタイム1"));
  // Opening the menu again lists the windows anew, once.
  Q_EMIT windowMenu->aboutToShow();
  QApplication::processEvents();
  int entries = 0;
  for (QAction* item : windowMenu->actions()) entries += item->isCheckable() ? 1 : 0;
  EXPECT_EQ(entries, 2);
}

// Tiled into a main window too small for them, windows keep the room their parts need (the list
// heading below the bar) and the child area scrolls to the ones beyond it.
TEST_F(MainFrameTest, TiledWindowsKeepTheirPartsApartAndTheAreaScrolls) {
  ShownFrame(900, 600);
  for (int i = 0; i < 3; ++i) Frame().OnCommand(CommandId::New);
  for (CommandId tiling : {CommandId::TileHorizontal, CommandId::TileVertical}) {
    Frame().OnCommand(tiling);
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
      CChildFrame2* child = Child(i);
      // Both edges are measured in the child's own coordinates; the list must start at or below
      // the bottom of the bar.
      const int barBottom = child->Bar().mapTo(child, QPoint(0, child->Bar().height())).y();
      const int listTop = child->View().mapTo(child, QPoint(0, 0)).y();
      EXPECT_GE(listTop, barBottom) << "window " << i << " after " << tiling;
      EXPECT_GE(child->View().height(), child->View().minimumSizeHint().height()) << i;
    }
    auto* area = Frame().findChild<QMdiArea*>();
    // Three windows at their minimum sizes don't fit, so at least one scroll bar must show.
    EXPECT_TRUE(area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible()) << tiling;
  }
}

// A new window shows every column of its list, and the newest row of a run stays fully in view.
TEST_F(MainFrameTest, ANewWindowShowsAllColumnsAndTheNewestRow) {
  ShownFrame(1000, 700);
  Frame().OnCommand(CommandId::New);
  CChildFrame2* child = Child(0);
  QApplication::processEvents();
  CListCtrlLap& list = child->View().List();
  // The summed column widths fit the viewport, so no column starts hidden.
  EXPECT_LE(list.horizontalHeader()->length(), list.viewport()->width());
  child->OnCommand(CommandId::Start);
  AwaitRunRows(child);
  // 25 laps push rows past the visible height. Each lap waits until the record holds more rows
  // than laps, counting the first row of the run.
  for (int lap = 1; lap <= 25; ++lap) {
    child->OnCommand(CommandId::Lap);
    test_support::ProcessUntil([&] { return child->Record().RowCount() > lap; });
  }
  child->OnCommand(CommandId::Stop);
  QApplication::processEvents();
  // The newest row's cell in the name column must lie wholly inside the viewport.
  const QRect newest = list.visualRect(list.model()->index(child->Record().RowCount() - 1, kColumnName));
  EXPECT_TRUE(list.viewport()->rect().contains(newest)) << "the newest row is cut off";
}

// A second start of the program brings the main window back as it was before it was minimised.
TEST_F(MainFrameTest, BringingToFrontKeepsAMaximisedWindowMaximised) {
  ShownFrame(800, 600);
  Frame().showMaximized();
  Frame().showMinimized();
  ASSERT_TRUE(Frame().isMinimized());
  // BringToFront restores the state from before minimising: a maximised window returns maximised
  // and a normal one returns normal.
  Frame().BringToFront();
  EXPECT_FALSE(Frame().isMinimized());
  EXPECT_TRUE(Frame().isMaximized());

  Frame().showNormal();
  Frame().showMinimized();
  Frame().BringToFront();
  EXPECT_FALSE(Frame().isMinimized());
  EXPECT_FALSE(Frame().isMaximized()) << "a normal window comes back normal";
}

}  // namespace
}  // namespace kronlet
