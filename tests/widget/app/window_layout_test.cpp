// Saving and restoring the window layout through the main window's commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScrollBar>
#include <limits>

#include "core/app/commands.h"
#include "core/app/layout_records.h"
#include "support/main_frame_fixture.h"
#include "support/modal_answers.h"
#include "support/next_dialog.h"
#include "widgets/app/tab_bar.h"
#include "widgets/extras/graph_frame.h"
#include "widgets/measure/child_frame.h"

namespace kronlet {
namespace {

class WindowLayoutTest : public test_support::MainFrameFixture {
 protected:
  // The frame's first QMdiArea child, which holds every child window.
  QMdiArea& Area() { return *Frame().findChild<QMdiArea*>(); }
  // The child windows still open, from the active one down the stacking order.
  std::vector<QMdiSubWindow*> Open() {
    // Pending events are processed first so that windows closed just before are already hidden
    // when the list is taken.
    QApplication::processEvents();
    const QList<QMdiSubWindow*> history = Area().subWindowList(QMdiArea::ActivationHistoryOrder);
    std::vector<QMdiSubWindow*> open;
    // The activation history lists the most recently active window last, so walking it backwards
    // gives the active window first. Hidden windows count as closed.
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
      if (!(*it)->isHidden()) open.push_back(*it);
    }
    return open;
  }
  CChildFrame2* NewWindow(const QString& title, QRect geometry) {
    CChildFrame2* child = Frame().NewMeasurementWindow();
    child->SetTitle(title);
    child->setGeometry(geometry);
    return child;
  }
  // Writes the layout straight into the settings, as a save would, so a restore can run without
  // any earlier save.
  void SetStoredLayout(const std::vector<ChildLayoutRecord>& records, std::int32_t count, std::string titles) {
    settings_.childWindow.count = count;
    settings_.childWindow.placement = EncodeChildLayout(records);
    settings_.childWindow.title = std::move(titles);
  }

  // Answers the next dialog that opens with a chosen button.
  test_support::NextDialog nextDialog_;
};

TEST_F(WindowLayoutTest, CommandsFollowTheirEnableRules) {
  ShownFrame(900, 700);
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::SaveLayout)) << "no measurement window";
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::RestoreLayout)) << "no saved layout";
  Frame().OnCommand(CommandId::New);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::SaveLayout));
  Frame().OnCommand(CommandId::SaveLayout);
  EXPECT_EQ(settings_.childWindow.count, 1);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::RestoreLayout));
}

TEST_F(WindowLayoutTest, RestoreBringsBackPlacesTitlesGraphsAndTheActiveWindow) {
  ShownFrame(1000, 750);
  CChildFrame2* alpha = NewWindow(QStringLiteral("Alpha"), {10, 20, 420, 300});
  CChildGraphFrame* graph = Frame().OpenGraph();
  graph->setGeometry(460, 30, 400, 280);
  CChildFrame2* beta = NewWindow(QStringLiteral("Beta"), {40, 330, 450, 290});
  // Opened and closed at once: it must not appear in Open() nor in the saved count.
  Frame().NewMeasurementWindow()->close();  // a closed window is no part of it
  Area().setActiveSubWindow(alpha);
  // The tab order differs from the stacking order, so the restore has to bring back both
  // separately.
  Frame().TabBar()->Reorder({beta, graph, alpha});
  const std::vector<QMdiSubWindow*> before = Open();
  ASSERT_EQ(before.size(), 3u);
  std::vector<std::pair<QString, QRect>> saved;
  // Recorded in active-first order so they can be compared by index after the restore.
  for (QMdiSubWindow* window : before) saved.emplace_back(window->windowTitle(), window->geometry());
  Frame().OnCommand(CommandId::SaveLayout);
  EXPECT_EQ(settings_.childWindow.count, 3);

  // Whatever is open at restore time goes.
  Frame().OnCommand(CommandId::CloseAll);
  // This window is open at restore time and must be gone afterwards.
  NewWindow(QStringLiteral("Other"), {0, 0, 300, 200});
  Frame().OnCommand(CommandId::RestoreLayout);
  const std::vector<QMdiSubWindow*> after = Open();
  ASSERT_EQ(after.size(), 3u);
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i]->windowTitle(), saved[i].first) << i;
    EXPECT_EQ(after[i]->geometry(), saved[i].second) << i;
  }
  EXPECT_EQ(Frame().CurrentChild(), after[0]);
  std::vector<QString> tabs;
  for (QMdiSubWindow* window : Frame().TabBar()->Windows()) tabs.push_back(window->windowTitle());
  // The graph's tab title is its source window's title with a suffix.
  EXPECT_EQ(tabs, (std::vector<QString>{QStringLiteral("Beta"), QStringLiteral("Alphaグラフ"), QStringLiteral("Alpha")}));
  // Once restored the windows stay as they are: none takes the keyboard back from another.
  int activations = 0;
  QObject counting;  // ends the connection with the test
  // The counting object is the connection's context, so the lambda is disconnected before
  // activations goes out of scope.
  QObject::connect(&Area(), &QMdiArea::subWindowActivated, &counting, [&activations] { ++activations; });
  // Gives any deferred activation time to arrive.
  QTest::qWait(50);
  EXPECT_EQ(activations, 0);
  EXPECT_EQ(Frame().CurrentChild(), after[0]);
  ASSERT_EQ(Frame().GraphWindows().size(), 1u);
  CChildGraphFrame* restoredGraph = Frame().GraphWindows()[0];
  ASSERT_NE(restoredGraph->Source(), nullptr);
  EXPECT_EQ(restoredGraph->Source()->Title(), QStringLiteral("Alpha"));
}

TEST_F(WindowLayoutTest, AHostileLayoutOpensEveryWindowInsideTheArea) {
  // The records use extreme and inverted rectangles, a duplicate ordinal, links to an absent
  // ordinal, tab indexes of 7 and -1 and an unknown kind 5. The stored count of 99 does not match
  // the six records, and there are only two titles.
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const auto record = [](std::int32_t kind, std::int32_t ordinal, std::int32_t link, std::int32_t tab, Rect32 rect) {
    ChildLayoutRecord r{kind, ordinal, link, tab, {}};
    r.placement.normalPosition = rect;
    return r;
  };
  SetStoredLayout({record(0, 1, 9, 1, {kMin, kMin, kMax, kMax}), record(0, 1, 1, 1, {kMax, kMax, kMin, kMin}),
                   record(0, 2, 3, 7, {5000, 5000, 5100, 5100}), record(1, 3, 0, -1, {-300, -300, -100, -100}),
                   record(0, 4, 3, 0, {0, 0, 0, 0}), record(5, 5, 0, 0, {0, 0, 10, 10})},
                  99, "A\tB");
  ShownFrame(900, 700);
  Frame().OnCommand(CommandId::RestoreLayout);
  const std::vector<QMdiSubWindow*> windows = Open();
  // Kind 0 appears four times (ordinals 1, 1, 2 and 4) and kind 1 once, giving 4 + 1 = 5 windows.
  // The kind 5 record opens nothing.
  EXPECT_EQ(windows.size(), 5u) << "four measurement windows and one graph";
  EXPECT_EQ(Frame().GraphWindows().size(), 1u);
  // The viewport's own rectangle, so every window must fit inside the visible part of the area.
  const QRect area = Area().viewport()->rect();
  for (QMdiSubWindow* window : windows) {
    EXPECT_TRUE(area.contains(window->geometry())) << window->windowTitle().toStdString();
  }
  // The area has not grown scroll bars: everything is in view.
  QTest::qWait(20);
  // Scroll bars appear only after a layout pass, hence the short wait above.
  EXPECT_FALSE(Area().horizontalScrollBar()->isVisible());
  EXPECT_FALSE(Area().verticalScrollBar()->isVisible());
}

TEST_F(WindowLayoutTest, CancellingTheCloseQuestionLeavesEverythingAsItWas) {
  // With endConfirm set, the restore asks before closing the running window, and the cancel answer
  // must stop the whole restore.
  settings_.window.endConfirm = 1;
  ShownFrame(900, 700);
  SetStoredLayout({ChildLayoutRecord{}}, 1, "Saved");
  CChildFrame2* child = NewWindow(QStringLiteral("Running"), {30, 40, 400, 300});
  child->OnCommand(CommandId::Start);
  AwaitRunRows(child);
  const QRect place = child->geometry();
  nextDialog_.AnswerWith("cancelButton");
  Frame().OnCommand(CommandId::RestoreLayout);
  EXPECT_TRUE(nextDialog_.Opened());
  const std::vector<QMdiSubWindow*> windows = Open();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0], child);
  EXPECT_EQ(child->State(), RunStateKind::Running);
  EXPECT_EQ(child->geometry(), place);
  // Stops the run this test started.
  Frame().OnCommand(CommandId::AllStop);
}

TEST_F(WindowLayoutTest, WithAutoStartTheRestoredWindowsStartTogether) {
  ShownFrame(900, 700);
  NewWindow(QStringLiteral("A"), {0, 0, 400, 300});
  NewWindow(QStringLiteral("B"), {420, 0, 400, 300});
  Frame().OnCommand(CommandId::SaveLayout);
  // Set after the save, so only the restore is affected.
  settings_.child.autoStart = 1;
  Frame().OnCommand(CommandId::RestoreLayout);
  ASSERT_EQ(Open().size(), 2u);
  for (CChildFrame2* window : Frame().MeasurementFramesInVisitOrder()) {
    if (window->isHidden()) continue;
    AwaitRunRows(window);
    // Each restored window's first row matches the first child's, which shows they all began from
    // one start.
    EXPECT_EQ(window->Record().Row(0).texts, Child(0)->Record().Row(0).texts) << "one shared start";
  }
  // The restore must not switch off the setting it obeyed.
  EXPECT_EQ(settings_.child.autoStart, 1);
  Frame().OnCommand(CommandId::AllStop);
}

TEST_F(WindowLayoutTest, ALayoutTooLargeForTheSettingsFileIsRefusedWithAWarning) {
  ShownFrame(900, 700);
  NewWindow(QStringLiteral("Kept"), {0, 0, 400, 300});
  Frame().OnCommand(CommandId::SaveLayout);
  const AppSettings::ChildWindow kept = settings_.childWindow;
  // With the first window, 35 measurement windows are now open.
  for (int i = 0; i < 34; ++i) Frame().NewMeasurementWindow();
  std::vector<test_support::SeenModal> seen;
  // Clicks Ok on the modal raised during SaveLayout and records its icon and text in seen.
  test_support::AnswerModals({test_support::Button(QMessageBox::Ok)},
                             [&] { Frame().OnCommand(CommandId::SaveLayout); }, seen);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(seen[0].text.contains(QStringLiteral("34"))) << seen[0].text.toStdString();
  // The earlier saved layout must survive the refused save unchanged.
  EXPECT_EQ(settings_.childWindow, kept);
}

}  // namespace
}  // namespace kronlet
