// Lap and time correction of measurement window rows, driven through the main window's commands,
// the shortcut keys and double clicks on the list; the modal dialogs are answered from a timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <functional>
#include <thread>

#include "core/app/commands.h"
#include "core/app/settings_store.h"
#include "support/main_frame_fixture.h"
#include "support/next_dialog.h"
#include "widgets/app/main_frame.h"
#include "widgets/measure/child_frame.h"
#include "widgets/results/cm_edit.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {
namespace {

using test_support::ProcessUntil;

// Frame builds the main window at 900 by 640 the first time it is called, so a test can change
// settings_ before that. Dialogs are answered through NextDialog, which is armed before the call
// that opens the modal dialog.
class CorrectionTest : public test_support::MainFrameFixture {
 protected:
  CMainFrame& Frame() { return frame_ ? *frame_ : ShownFrame(900, 640); }
  // A measurement window with three finished laps of 1, 2 and 3 seconds (recalculated).
  CChildFrame2* WindowWithLaps() {
    CChildFrame2* child = Frame().NewMeasurementWindow();
    CLapRecord& record = child->Record();
    // Each lap text is formatted with the record's own precision, as a measured lap would be
    // shown; start and end are fixed texts that the time-correction tests later compare.
    for (const TimeMs lap : {1000u, 2000u, 3000u}) {
      const int row = record.AddNamedRow();
      record.SetLapData(row, CLapData(lap));
      record.SetText(row, kColumnLap, FormatLapText(lap, record.lapPrecision()));
      record.SetText(row, kColumnStart, "09:15:30.25");
      record.SetText(row, kColumnEnd, "09:16:00");
    }
    // Recalculate fills the split and average columns from the laps; with laps of 1, 2 and 3
    // seconds, the splits are 1, 3 and 6 seconds.
    record.Recalculate();
    return child;
  }
  // The row is selected whole and made current; EditLapTime becomes enabled only after this, as
  // the first test checks.
  static void Focus(CChildFrame2* child, int row) {
    CListCtrlLap& list = child->View().List();
    list.selectionModel()->setCurrentIndex(list.model()->index(row, kColumnName),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Double clicks the row; `answer` takes the modal dialog that opens.
  void DoubleClick(CChildFrame2* child, int row, std::function<void(QWidget*)> answer = {}) {
    CListCtrlLap& list = child->View().List();
    QApplication::processEvents();
    // processEvents first lets the view lay out its rows so that visualRect is valid; the clicks
    // aim at the centre of the lap cell.
    const QRect rect = list.visualRect(list.model()->index(row, kColumnLap));
    ASSERT_TRUE(rect.isValid());
    // The answer is armed before the clicks, because the double click opens the dialog modally and
    // the clicks return only after it has closed.
    if (answer) OnNextDialog(std::move(answer));
    // The first click selects the row, the second arrives as the double click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }
  void OnNextDialog(std::function<void(QWidget*)> answer) { nextDialog_.Answer(std::move(answer)); }
  static void Click(QWidget* dialog, const char* button) { test_support::NextDialog::Click(dialog, button); }
  // texts is indexed by column, and the cast turns the int column constants into indices.
  static std::string Text(CChildFrame2* child, int row, int column) {
    return child->Record().Row(row).texts[static_cast<std::size_t>(column)];
  }

  test_support::NextDialog nextDialog_;
  // context_ owns the single-shot timers started inside dialog answers, so their functors are
  // dropped if the fixture is destroyed first.
  QObject context_;
};

// Typing 0002 into the hours makes the lap 2:00:02, which is 7,202,000 ms. The recalculation then
// gives row 1 a split of 1 s + 7,202 s = 2:00:03 and row 2 a split of 2:00:06, with an average of
// 7,206 s / 3 = 2,402 s = 0:40:02.
TEST_F(CorrectionTest, LapCorrectionWritesTheLapAndRecalculates) {
  CChildFrame2* child = WindowWithLaps();
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::EditLapTime)) << "no focused row";
  Focus(child, 1);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::EditLapTime));

  QString shown;
  QString selected;
  OnNextDialog([&](QWidget* dialog) {
    auto* edit = dialog->findChild<CmEdit*>(QStringLiteral("lapEdit"));
    ASSERT_NE(edit, nullptr);
    shown = edit->text();
    selected = edit->selectedText();
    QTest::keyClicks(edit, QStringLiteral("0002"));
    Click(dialog, "okButton");
  });
  Frame().OnCommand(CommandId::EditLapTime);
  ASSERT_TRUE(nextDialog_.Opened());
  EXPECT_EQ(shown, QStringLiteral("0000:00:02.000"));
  EXPECT_EQ(selected, QStringLiteral("0000")) << "the hours are selected first";

  EXPECT_EQ(Text(child, 1, kColumnLap), "2:00:02.000") << "no leading hour zeros";
  EXPECT_EQ(child->Record().Row(1).data.Value(), 7'202'000u);
  EXPECT_EQ(Text(child, 1, kColumnSplit), "2:00:03.000");
  EXPECT_EQ(Text(child, 2, kColumnSplit), "2:00:06.000") << "later splits follow";
  EXPECT_EQ(Text(child, 2, kColumnAverage), "0:40:02.000");
  EXPECT_EQ(Text(child, 0, kColumnSplit), "0:00:01.000");
}

// The raw text one above 11930247295 is refused with an error box while the edit dialog stays
// open. The box opens modally from the OK click, so it is answered by a zero-delay timer queued
// before the click, which runs inside the box's modal loop.
TEST_F(CorrectionTest, ATimeBeyondTheLimitIsRefusedAndTheDialogStaysOpen) {
  CChildFrame2* child = WindowWithLaps();
  Focus(child, 0);
  QString message;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool stayedOpen = false;
  OnNextDialog([&](QWidget* dialog) {
    QTimer::singleShot(0, &context_, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      message = box->text();
      caption = box->windowTitle();
      icon = box->icon();
      box->accept();
    });
    auto* edit = dialog->findChild<CmEdit*>(QStringLiteral("lapEdit"));
    edit->SetRawText(QStringLiteral("11930247296"));
    Click(dialog, "okButton");
    // This is read before cancelling: the OK click has returned after the error box was accepted,
    // and the dialog is still shown.
    stayedOpen = dialog->isVisible();
    Click(dialog, "cancelButton");
  });
  child->OnCommand(CommandId::EditLapTime);
  ASSERT_TRUE(nextDialog_.Opened());
  EXPECT_EQ(message, QStringLiteral("設定値が大きすぎます（1193:02:47.295まで）"));
  EXPECT_EQ(caption, QStringLiteral("エラー"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Text(child, 0, kColumnLap), "0:00:01.000") << "cancelled: unchanged";

  // The largest count itself is taken.
  OnNextDialog([](QWidget* dialog) {
    // This raw text is exactly the limit the message names, and it is stored as kMaxTimeMs.
    dialog->findChild<CmEdit*>(QStringLiteral("lapEdit"))->SetRawText(QStringLiteral("11930247295"));
    Click(dialog, "okButton");
  });
  child->OnCommand(CommandId::EditLapTime);
  EXPECT_EQ(Text(child, 0, kColumnLap), "1193:02:47.295");
  EXPECT_EQ(child->Record().Row(0).data.Value(), kMaxTimeMs);
}

// Frame is first called only after precision 3 is set, so the edit mask has no fraction and eight
// digits fill hours, minutes and seconds. 00020000 becomes 2:00:00, which is 7,200,000 ms, and the
// empty row becomes measured.
TEST_F(CorrectionTest, WholeSecondWindowsEditWithoutFraction) {
  settings_.lap.precision = 3;
  CChildFrame2* child = Frame().NewMeasurementWindow();
  child->Record().AddNamedRow();
  Focus(child, 0);
  QString shown;
  OnNextDialog([&](QWidget* dialog) {
    auto* edit = dialog->findChild<CmEdit*>(QStringLiteral("lapEdit"));
    shown = edit->text();
    QTest::keyClicks(edit, QStringLiteral("00020000"));
    QTest::keyClick(edit, Qt::Key_Return);  // Enter presses the OK button
  });
  child->OnCommand(CommandId::EditLapTime);
  EXPECT_EQ(shown, QStringLiteral("0000:00:00")) << "an empty lap";
  EXPECT_EQ(Text(child, 0, kColumnLap), "2:00:00");
  EXPECT_EQ(child->Record().Row(0).data.Value(), 7'200'000u);
  EXPECT_TRUE(child->Record().Row(0).data.IsMeasured());
}

// The start edit shows the time without its fraction, and OK writes both clock texts as hh:mm:ss,
// so the unchanged start 09:15:30.25 is stored as 09:15:30.
TEST_F(CorrectionTest, TimeCorrectionSetsBothClockTexts) {
  CChildFrame2* child = WindowWithLaps();
  Focus(child, 2);
  QTime startShown;
  QString startText;
  OnNextDialog([&](QWidget* dialog) {
    startShown = dialog->findChild<QTimeEdit*>(QStringLiteral("startTime"))->time();
    startText = dialog->findChild<QTimeEdit*>(QStringLiteral("startTime"))->text();
    dialog->findChild<QTimeEdit*>(QStringLiteral("endTime"))->setTime(QTime(10, 0, 5));
    Click(dialog, "okButton");
  });
  Frame().OnCommand(CommandId::EditClockTime);
  ASSERT_TRUE(nextDialog_.Opened());
  EXPECT_EQ(startShown, QTime(9, 15, 30));
  EXPECT_EQ(startText, QStringLiteral("09:15:30")) << "two-digit hours, as the list shows them";
  EXPECT_EQ(Text(child, 2, kColumnStart), "09:15:30") << "the fraction is gone";
  EXPECT_EQ(Text(child, 2, kColumnEnd), "10:00:05");
  EXPECT_EQ(Text(child, 2, kColumnLap), "0:00:03.000") << "nothing else changes";

  OnNextDialog([](QWidget* dialog) {
    dialog->findChild<QTimeEdit*>(QStringLiteral("startTime"))->setTime(QTime(1, 2, 3));
    Click(dialog, "cancelButton");
  });
  Frame().OnCommand(CommandId::EditClockTime);
  EXPECT_EQ(Text(child, 2, kColumnStart), "09:15:30") << "cancelled";
}

TEST_F(CorrectionTest, ShortcutKeysOpenTheCorrections) {
  CChildFrame2* child = WindowWithLaps();
  Focus(child, 0);
  // Shortcuts are found on the main window by their key sequence and fired by emitting activated,
  // which needs neither keyboard focus nor an active window.
  auto trigger = [&](QKeySequence key) {
    for (QShortcut* shortcut : Frame().findChildren<QShortcut*>()) {
      if (shortcut->key() == key) {
        Q_EMIT shortcut->activated();
        return;
      }
    }
    ADD_FAILURE() << key.toString().toStdString() << " has no shortcut";
  };
  QString title;
  OnNextDialog([&](QWidget* dialog) {
    title = dialog->windowTitle();
    Click(dialog, "cancelButton");
  });
  trigger(QKeySequence(Qt::CTRL | Qt::Key_F2));
  EXPECT_EQ(title, QStringLiteral("ラップ修正"));
  OnNextDialog([&](QWidget* dialog) {
    title = dialog->windowTitle();
    Click(dialog, "cancelButton");
  });
  trigger(QKeySequence(Qt::CTRL | Qt::Key_T));
  EXPECT_EQ(title, QStringLiteral("時刻修正"));
}

// The doubleClick setting is read at each click: 1 opens lap correction and 2 opens time
// correction. Making row 1's lap 1:00:02 puts row 2's split at 1 s + 3,602 s + 3 s = 1:00:06.
TEST_F(CorrectionTest, DoubleClickActionsOpenTheCorrections) {
  CChildFrame2* child = WindowWithLaps();
  settings_.window.doubleClick = 1;
  DoubleClick(child, 1, [](QWidget* dialog) {
    QTest::keyClicks(dialog->findChild<CmEdit*>(QStringLiteral("lapEdit")), QStringLiteral("0001"));
    Click(dialog, "okButton");
  });
  ASSERT_TRUE(nextDialog_.Opened());
  EXPECT_EQ(Text(child, 1, kColumnLap), "1:00:02.000");
  EXPECT_EQ(Text(child, 2, kColumnSplit), "1:00:06.000") << "recalculated";

  settings_.window.doubleClick = 2;
  DoubleClick(child, 0, [](QWidget* dialog) {
    dialog->findChild<QTimeEdit*>(QStringLiteral("startTime"))->setTime(QTime(8, 0, 0));
    Click(dialog, "okButton");
  });
  ASSERT_TRUE(nextDialog_.Opened());
  EXPECT_EQ(Text(child, 0, kColumnStart), "08:00:00");
  EXPECT_EQ(Text(child, 1, kColumnStart), "09:15:30.25") << "only the clicked row";
}

// While row 0 is running, both commands are disabled. Calling them directly, calling CorrectLap
// and CorrectTimes, or double clicking with either action opens no dialog; CorrectLap gives -1 and
// CorrectTimes false.
TEST_F(CorrectionTest, TheRunningRowIsNeverCorrected) {
  CChildFrame2* child = Frame().NewMeasurementWindow();
  child->OnCommand(CommandId::Start);
  ProcessUntil([&] { return child->Record().RowCount() > 0 && child->Record().Row(0).running; });
  Focus(child, 0);
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::EditLapTime));
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::EditClockTime));

  // Any dialog that opens is noted and closed, so that a fault cannot hang the test.
  bool anyDialog = false;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      anyDialog = true;
      dialog->close();
    }
  });
  guard.start(10);
  Frame().OnCommand(CommandId::EditLapTime);
  Frame().OnCommand(CommandId::EditClockTime);
  EXPECT_EQ(child->View().CorrectLap(), -1);
  EXPECT_FALSE(child->View().CorrectTimes());
  for (const int action : {1, 2}) {
    settings_.window.doubleClick = action;
    DoubleClick(child, 0);
  }
  // qWait keeps the event loop turning long enough for the 10 ms guard to fire a few times after
  // the double clicks.
  QTest::qWait(30);
  EXPECT_FALSE(anyDialog);
  guard.stop();

  // Another row may be corrected during the run; but when a lap makes it the running row while
  // the dialog is open, the correction is dropped.
  child->Record().AddNamedRow();
  Focus(child, 1);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::EditLapTime));
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::EditClockTime));
  OnNextDialog([&](QWidget* dialog) {
    // The lap is taken inside the dialog answer, while the dialog is open, so row 1 is already the
    // running row when OK is clicked; the correction is then dropped and row 1 keeps an empty lap
    // text.
    child->OnCommand(CommandId::Lap);
    ProcessUntil([&] { return child->Record().Row(1).running; });
    dialog->findChild<CmEdit*>(QStringLiteral("lapEdit"))->SetRawText(QStringLiteral("00020000000"));
    Click(dialog, "okButton");
  });
  Frame().OnCommand(CommandId::EditLapTime);
  ASSERT_TRUE(nextDialog_.Opened());
  EXPECT_TRUE(child->Record().Row(1).running);
  EXPECT_EQ(Text(child, 1, kColumnLap), "");
  child->OnCommand(CommandId::Stop);
  // Stopping writes the row's own measured lap, well under a minute, and not the two hours typed
  // into the dialog.
  EXPECT_LT(child->Record().Row(1).data.Value(), 60'000u) << "the row holds its measured lap";
}

}  // namespace
}  // namespace kronlet
