// The result history of a real measurement window: runs stored in the history box, entries
// brought back, deleted one by one or all at once, and the enable states across runs.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <thread>
#include <vector>

#include "core/app/commands.h"
#include "core/app/settings_store.h"
#include "support/main_frame_fixture.h"
#include "widgets/app/main_frame.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/digital_display.h"
#include "widgets/measure/history_combo_box.h"
#include "widgets/measure/lap_dlg_bar.h"

namespace kronlet {
namespace {

using test_support::ProcessUntil;

// What the window shows after a run: its rows and both displays.
struct Shown {
  std::vector<LapRow> rows;
  QString elapsed;
  QString lap;
};

class HistoryBoxTest : public test_support::MainFrameFixture {
 protected:
  // The main window with one measurement window, created with the settings as they are now.
  CChildFrame2& Window() {
    if (!frame_) {
      Frame().resize(1000, 600);
      frame_->show();
      frame_->OnCommand(CommandId::New);
      window_ = static_cast<CChildFrame2*>(frame_->MeasurementWindowsInVisitOrder().at(0));
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window_));
    }
    return *window_;
  }
  CLapDlgBar2& Bar() { return Window().Bar(); }
  CHistoryComboBox& Box() { return *Bar().HistoryBox(); }
  QCheckBox& Switch() { return *Bar().findChild<QCheckBox*>(QStringLiteral("historySwitch")); }
  QString DisplayText(const char* name) {
    return Bar().findChild<CDigitalBtn2*>(QString::fromLatin1(name))->Text();
  }
  QToolButton* ButtonOf(CommandId command) {
    for (QToolButton* button : Bar().findChildren<QToolButton*>())
      if (button->defaultAction() && button->defaultAction()->data().toInt() == CommandNumber(command)) return button;
    ADD_FAILURE() << "no button for " << command;
    return nullptr;
  }


  // One run with `laps` laps, so it leaves laps + 1 rows; returns what the window shows at its end.
  Shown Run(int laps) {
    CLapRecord& record = Window().Record();
    Window().OnCommand(CommandId::Start);
    ProcessUntil([&] { return record.RowCount() > 0 && record.Row(0).running; });
    EXPECT_FALSE(Box().isEnabled()) << "no history while measuring";
    for (CommandId command : {CommandId::DeleteHistory, CommandId::ExcelAllHistory, CommandId::PrintAllHistory})
      EXPECT_FALSE(ButtonOf(command)->isEnabled()) << command;
    for (int lap = 1; lap <= laps; ++lap) {
      std::this_thread::sleep_for(std::chrono::milliseconds(12));
      Window().OnCommand(CommandId::Lap);
      ProcessUntil([&] { return record.RowCount() > lap && record.Row(lap).running; });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    Window().OnCommand(CommandId::Stop);
    EXPECT_EQ(Window().State(), RunStateKind::Idle);
    return Current();
  }
  Shown Current() {
    const LapRows& rows = Window().Record().Rows();
    return {std::vector<LapRow>(rows.begin(), rows.end()), DisplayText("elapsedDisplay"),
            DisplayText("lapDisplay")};
  }
  void ExpectShows(const Shown& expected) {
    const Shown now = Current();
    ASSERT_EQ(now.rows.size(), expected.rows.size());
    for (std::size_t i = 0; i < now.rows.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(now.rows[i].texts, expected.rows[i].texts);
      EXPECT_EQ(now.rows[i].checked, expected.rows[i].checked);
      EXPECT_EQ(now.rows[i].data.IsMeasured(), expected.rows[i].data.IsMeasured());
      EXPECT_EQ(now.rows[i].data.Value(), expected.rows[i].data.Value());
    }
    EXPECT_EQ(now.elapsed, expected.elapsed);
    EXPECT_EQ(now.lap, expected.lap);
  }

  QStringList Items() {
    QStringList items;
    for (int i = 0; i < Box().count(); ++i) items << Box().itemText(i);
    return items;
  }
  // Picks an item the way a user does: opens the list, moves onto the item and takes it.
  void Pick(int index) {
    Box().showPopup();
    QAbstractItemView* list = Box().view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    list->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ProcessUntil([&] { return !list->window()->isVisible(); });
  }
  // Clicks the delete button, holding Ctrl while clicking when asked.
  void DeleteClick(bool withCtrl = false) {
    QToolButton* button = ButtonOf(CommandId::DeleteHistory);
    if (!withCtrl) {
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
    QTest::keyPress(button, Qt::Key_Control, Qt::ControlModifier);
    QTest::mouseClick(button, Qt::LeftButton, Qt::ControlModifier);
    QTest::keyRelease(button, Qt::Key_Control);
  }
  void ExpectTools(bool box, bool buttons) {
    EXPECT_EQ(Box().isEnabled(), box);
    EXPECT_EQ(ButtonOf(CommandId::DeleteHistory)->isEnabled(), buttons);
    // Printing and workbook export of the history go with the other history tools.
    for (CommandId command : {CommandId::ExcelAllHistory, CommandId::PrintAllHistory})
      EXPECT_EQ(ButtonOf(command)->isEnabled(), buttons) << command;
  }

  CChildFrame2* window_ = nullptr;
};

TEST_F(HistoryBoxTest, RunsBecomeEntriesThatComeBack) {
  ExpectTools(false, false);
  Switch().click();
  const Shown first = Run(1);
  EXPECT_EQ(Items(), QStringList{QStringLiteral("1")});
  EXPECT_EQ(Box().currentIndex(), 0);
  ExpectTools(true, true);

  // A row the user unticks between runs stays unticked in the next run's entry.
  Window().Record().SetChecked(0, false);
  const Shown second = Run(2);
  ASSERT_EQ(second.rows.size(), 3u);
  EXPECT_FALSE(second.rows[0].checked);
  EXPECT_EQ(Items(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(Box().currentIndex(), 1) << "the newest entry is selected";
  ExpectShows(second);

  Pick(0);
  ExpectShows(first);
  Pick(1);
  ExpectShows(second);
}

TEST_F(HistoryBoxTest, DeleteLoadsTheFollowerAndCtrlDeletesAll) {
  Switch().click();
  const Shown runs[] = {Run(0), Run(1), Run(2)};

  Pick(1);
  ExpectShows(runs[1]);
  DeleteClick();
  EXPECT_EQ(Items(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(Box().currentIndex(), 1);
  ExpectShows(runs[2]);
  ExpectTools(true, true);

  Pick(0);
  ExpectShows(runs[0]);
  DeleteClick(true);
  EXPECT_EQ(Box().count(), 0);
  ExpectShows(runs[0]);
  ExpectTools(false, false);
}

TEST_F(HistoryBoxTest, DeletingTheOnlyEntryLeavesTheRows) {
  Switch().click();
  Run(1);
  Window().Record().SetName(0, "edited");
  DeleteClick();
  EXPECT_EQ(Box().count(), 0);
  EXPECT_EQ(Window().Record().RowCount(), 2);
  EXPECT_EQ(Window().Record().Row(0).texts[kColumnName], "edited");
  ExpectTools(false, false);
}

TEST_F(HistoryBoxTest, AFullBoxDropsTheOldest) {
  settings_.lap.history = 2;
  Window();
  settings_.lap.history = 5;  // an open window keeps the capacity it was created with
  Switch().click();
  Run(0);
  const Shown second = Run(1);
  const Shown third = Run(2);
  EXPECT_EQ(Items(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(Box().currentIndex(), 1);
  Pick(0);
  ExpectShows(second);
  Pick(1);
  ExpectShows(third);
}

TEST_F(HistoryBoxTest, TheSwitchDecidesAtTheEndOfEachRun) {
  Run(0);
  EXPECT_EQ(Box().count(), 0) << "history off keeps nothing";
  ExpectTools(false, false);

  Switch().click();
  {
    SCOPED_TRACE("switching on changes nothing before the next run ends");
    ExpectTools(false, false);
  }
  const Shown kept = Run(1);
  EXPECT_EQ(Box().count(), 1);

  Switch().click();
  Run(2);
  EXPECT_EQ(Box().count(), 1);
  // The box stays usable for the kept entry; the buttons keep the state the start gave them.
  ExpectTools(true, false);
  Pick(0);
  ExpectShows(kept);
}

}  // namespace
}  // namespace kronlet
