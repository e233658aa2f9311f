// Keys and tips, global hotkeys, the current-time display, scheduled and countdown starts of the
// main window, driven the way their threads and the user drive them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "core/app/commands.h"
#include "core/measure/time_values.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "support/main_frame_fixture.h"
#include "support/next_dialog.h"
#include "widgets/app/clock_static.h"
#include "widgets/app/main_tool_bar.h"
#include "widgets/app/schedule_dialogs.h"
#include "widgets/app/timed_starts.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/indicator.h"
#include "widgets/results/cm_edit.h"

namespace kronlet {
namespace {

using test_support::ProcessUntil;

// Main-window fixture whose helpers read a measurement window's run buttons and the text of its
// stored rows; nextDialog_ holds the answer for the next dialog a test opens.
class TimedInputTest : public test_support::MainFrameFixture {
 protected:
  // The first four toolbar actions are taken as the run buttons, in the order start, lap, suspend,
  // stop that the tip test expects.
  static QList<QAction*> RunButtons(CChildFrame2* child) { return child->findChild<QToolBar*>()->actions().mid(0, 4); }
  // Reads a cell as the record stores it, not as a view draws it.
  static std::string Text(CChildFrame2* child, int row, int column) {
    return child->Record().Row(row).texts[static_cast<std::size_t>(column)];
  }
  // The expected text of an elapsed time is formatted at the record's own lap precision, so
  // comparisons hold whatever precision the window uses.
  static std::string Elapsed(CChildFrame2* child, int ms) {
    return FormatLapText(static_cast<TimeSumMs>(ms), child->Record().lapPrecision());
  }
  test_support::NextDialog nextDialog_;
};

// The tips carry the key in parentheses and change when the key settings are applied again.
TEST_F(TimedInputTest, RunButtonsAndIndicatorsCarryTipsThatFollowTheKeys) {
  CChildFrame2* child = Frame().NewMeasurementWindow();
  QStringList tips;
  for (QAction* action : RunButtons(child)) tips << action->toolTip();
  EXPECT_EQ(tips, (QStringList{"スタート (F5)", "ラップ (F6)", "一時停止 (F7)", "ストップ (F8)"}));
  EXPECT_EQ(child->findChild<CStaticIndicator*>()->toolTip(), "イベント計測");
  EXPECT_EQ(child->AutoStartIndicator()->toolTip(), "自動スタート");
  EXPECT_EQ(child->CountdownIndicator()->toolTip(), "カウントダウンスタート");

  settings_.shortcutKey.start = kKeyCtrl | 0x78;  // Ctrl+F9
  settings_.shortcutKey.lap = 0;
  // The window already open gets the new tips, so applying the settings reaches existing windows,
  // not only new ones.
  Frame().ApplyKeySettings();
  EXPECT_EQ(RunButtons(child)[0]->toolTip(), "スタート (Ctrl+F9)");
  EXPECT_EQ(RunButtons(child)[1]->toolTip(), "ラップ") << "no key, no parentheses";
}

TEST_F(TimedInputTest, ClockShowsEachReportedSecondInTheColoursOfItsHour) {
  // Builds the main frame first, so that its toolbar clock exists for findChild.
  Frame();
  CStaticEx* clock = Frame().findChild<CStaticEx*>();
  ASSERT_NE(clock, nullptr) << "the clock sits on the main toolbar";
  // Sized to its hint so the grabbed image has the pixel read below.
  clock->resize(clock->sizeHint());
  struct Case {
    const char* text;
    QColor box;
  };
  // The cases fall on each side of the 07:00 boundary and at 19:00; the box colour at pixel 1,1
  // follows the hour of the reported text.
  for (const Case& c : {Case{"06:59:59", QColor(230, 121, 2)}, Case{"07:00:00", QColor(255, 255, 120)},
                        Case{"19:00:00", QColor(0, 0, 0)}}) {
    // The report carries only the text; the zeroed instant gives no tick.
    Frame().Timers().OnClockReport({c.text, {0, 0}});
    EXPECT_EQ(clock->Text(), c.text);
    const QImage image = clock->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), c.box) << c.text;
  }
}

TEST_F(TimedInputTest, WindowsArmedForOneSecondStartTogetherAtThatSecond) {
  // Precision 0 gives two decimals, hence the expected "12:00:00.00" below.
  settings_.lap.precisionSe = 0;  // 1/100 s
  CChildFrame2* first = Frame().NewMeasurementWindow();
  CChildFrame2* second = Frame().NewMeasurementWindow();
  CChildFrame2* later = Frame().NewMeasurementWindow();
  TimedStarts& timers = Frame().Timers();
  for (CChildFrame2* w : {first, second}) {
    timers.Schedules().Set(w->Id(), "12:00:00");
    timers.ShowSchedule(w->Id());
  }
  timers.Schedules().Set(later->Id(), "12:00:02");
  timers.ShowSchedule(later->Id());
  EXPECT_TRUE(first->AutoStartIndicator()->IsOn());
  EXPECT_EQ(first->AutoStartIndicator()->Text(), "自動ｽﾀｰﾄ\n12:00:00");

  // The report's instant lies 3000 ticks in the past, so the windows must start from that tick and
  // not from when the report was handled.
  const SharedInstant at{SystemTicks().Now() - 3000, SystemTimeAsFileTime()};
  timers.OnClockReport({"12:00:00", at});
  AwaitRunRows(first);
  AwaitRunRows(second);
  // later is armed for 12:00:02, so a report of 12:00:00 leaves it idle.
  EXPECT_EQ(later->State(), RunStateKind::Idle) << "armed for another second";
  EXPECT_FALSE(first->AutoStartIndicator()->IsOn());
  EXPECT_EQ(first->AutoStartIndicator()->Text(), "自動ｽﾀｰﾄ\n未設定");
  // The first start column shows the scheduled second itself at the window's clock precision.
  EXPECT_EQ(Text(first, 0, kColumnStart), "12:00:00.00");
  EXPECT_EQ(Text(second, 0, kColumnStart), "12:00:00.00");

  // Stopped together, both measured from the one shared tick.
  Frame().OnCommand(CommandId::AllStop);
  ProcessUntil([&] { return first->State() == RunStateKind::Idle && second->State() == RunStateKind::Idle; });
  EXPECT_EQ(Text(first, 0, kColumnSplit), Text(second, 0, kColumnSplit));
  EXPECT_EQ(later->State(), RunStateKind::Idle) << "the all-window stop does not start anything";

  // The same second reported again finds no schedule armed, so first stays idle.
  timers.OnClockReport({"12:00:00", at});
  EXPECT_EQ(first->State(), RunStateKind::Idle) << "a schedule fires once";
}

TEST_F(TimedInputTest, AScheduleDialogOkChangesOnlyTheRowsTheUserChanged) {
  CChildFrame2* a = Frame().NewMeasurementWindow();
  CChildFrame2* b = Frame().NewMeasurementWindow();
  TimedStarts& timers = Frame().Timers();
  timers.Schedules().Set(a->Id(), "08:00:00");
  // The answer runs while the schedule list is open, so the clock report inside it fires a's
  // schedule under the open dialog.
  nextDialog_.Answer([&](QWidget* dialog) {
    auto* list = static_cast<CAutoStartDlg*>(dialog);
    // Meanwhile the clock fires a's schedule; the dialog still shows it.
    timers.OnClockReport({"08:00:00", {SystemTicks().Now(), SystemTimeAsFileTime()}});
    // Only b's row is set in the dialog; a's row is left as the dialog first showed it.
    list->SelectWindow(b->Id());
    test_support::NextDialog picker;
    picker.Answer([](QWidget* set) {
      // The picker dialog opened by the Set button is answered with 09:30:15 and confirmed.
      static_cast<CAutoStartSet*>(set)->Picker()->setTime(QTime(9, 30, 15));
      test_support::NextDialog::Click(set, "okButton");
    });
    list->SetButton()->click();
    test_support::NextDialog::Click(dialog, "okButton");
  });
  ASSERT_TRUE(Frame().IsCommandEnabled(CommandId::AutoStart));
  Frame().OnCommand(CommandId::AutoStart);
  ASSERT_TRUE(nextDialog_.Opened());
  EXPECT_EQ(timers.Schedules().ScheduleOf(a->Id()), std::nullopt) << "a fired schedule is not armed again";
  EXPECT_EQ(timers.Schedules().ScheduleOf(b->Id()), "09:30:15");
  EXPECT_EQ(b->AutoStartIndicator()->Text(), "自動ｽﾀｰﾄ\n09:30:15");
  // a was started when its schedule fired, so it is stopped here.
  a->OnCommand(CommandId::Stop);
}

TEST_F(TimedInputTest, ACountdownStartsItsWindowAtZeroAndACancelledOneNever) {
  CChildFrame2* counting = Frame().NewMeasurementWindow();
  CChildFrame2* cancelled = Frame().NewMeasurementWindow();
  Countdowns& countdowns = *Frame().Timers().CountdownStarts();
  // A countdown of 1000 ms whose shown value is "00:00:01".
  countdowns.Set(counting->Id(), 1000, "00:00:01");
  countdowns.Set(cancelled->Id(), 300, "00:00:01");
  Frame().Timers().ShowCountdown(counting->Id());
  EXPECT_TRUE(counting->CountdownIndicator()->IsOn());
  // Cancelled before its 300 ms run out, so it must never start its window.
  countdowns.Cancel(cancelled->Id());
  // Showing a cancelled countdown turns its indicator to 未設定.
  Frame().Timers().ShowCountdown(cancelled->Id());
  AwaitRunRows(counting);
  EXPECT_FALSE(counting->CountdownIndicator()->IsOn());
  EXPECT_EQ(counting->CountdownIndicator()->Text(), "ｶｳﾝﾄﾀﾞｳﾝ\n未設定");
  EXPECT_EQ(cancelled->State(), RunStateKind::Idle);
  EXPECT_EQ(cancelled->CountdownIndicator()->Text(), "ｶｳﾝﾄﾀﾞｳﾝ\n未設定");
  counting->OnCommand(CommandId::Stop);

  // A window closed during its countdown: no start, no crash.
  CChildFrame2* closing = Frame().NewMeasurementWindow();
  // A 200 ms countdown; the window closes at once and the loop below lets more than twice that
  // pass while events run.
  countdowns.Set(closing->Id(), 200, "00:00:01");
  closing->close();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until) QApplication::processEvents(QEventLoop::AllEvents, 10);
  // The countdown of a closed window is no longer pending.
  EXPECT_FALSE(countdowns.IsPending(closing->Id()));
}

TEST_F(TimedInputTest, TheCountdownValueIsTypedIntoItsMaskAndMustBeASecondAtLeast) {
  CCountDownDlg typed{QString()};
  typed.show();
  // The six digits fill the mask's hour, minute and second fields, read back as "00:01:03".
  QTest::keyClicks(typed.Edit(), QStringLiteral("000103"));
  typed.accept();
  EXPECT_EQ(typed.result(), QDialog::Accepted);
  EXPECT_EQ(typed.Value(), "00:01:03");

  // Zero seconds: accept shows a message box instead of closing.
  CCountDownDlg zero(QStringLiteral("000000"));
  zero.show();
  QString error;
  nextDialog_.Answer([&error](QWidget* box) {
    error = static_cast<QMessageBox*>(box)->text();
    static_cast<QMessageBox*>(box)->accept();
  });
  // The message box answered above is opened by this accept.
  zero.accept();
  EXPECT_EQ(error, "１秒以上を設定してください");
  EXPECT_TRUE(zero.isVisible()) << "the dialog stays open";
}

TEST_F(TimedInputTest, HotkeysActAtTheirPressOnlyWhileTheProgramIsInTheBackground) {
  CChildFrame2* child = Frame().NewMeasurementWindow();
  // No active window means the program is in the background, where hotkeys act.
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  // Press ticks are set 5000 ms in the past so their offsets, not handling time, decide the laps.
  const TimeMs t0 = SystemTicks().Now() - 5000;
  const FileTime stamp = SystemTimeAsFileTime();
  Frame().OnHotkey(CommandId::Start, {t0, stamp});
  AwaitRunRows(child);
  // A lap 1234 ms after the start press, so the first lap shows 1234 ms.
  Frame().OnHotkey(CommandId::Lap, {t0 + 1234, stamp});
  // While running, StartOrSuspend suspends, at 2000 ms after the start.
  Frame().OnHotkey(CommandId::StartOrSuspend, {t0 + 2000, stamp});
  ProcessUntil([&] { return child->State() == RunStateKind::Suspended; });
  // Stop while suspended takes the window back to idle.
  Frame().OnHotkey(CommandId::Stop, {t0 + 2500, stamp});
  ProcessUntil([&] { return child->State() == RunStateKind::Idle; });
  // The laps were taken at the presses' ticks, not when the user-interface thread got to them.
  EXPECT_EQ(Text(child, 0, kColumnLap), Elapsed(child, 1234));
  // The second row's split is the suspend press at 2000 ms.
  EXPECT_EQ(Text(child, 1, kColumnSplit), Elapsed(child, 2000)) << "suspended at the press";

  // In front, the key is a shortcut of the active window: the hotkey does nothing.
  ShownFrame(600, 400);
  Frame().OnHotkey(CommandId::Start, {SystemTicks().Now(), stamp});
  QApplication::processEvents();
  // The window stopped earlier stays idle: the start hotkey was ignored.
  EXPECT_EQ(child->State(), RunStateKind::Idle);
}

}  // namespace
}  // namespace kronlet
