/*
 * Connects the clock thread and the countdowns to the measurement windows. Both are built on
 * dispatcher_, through which their callbacks reach this object. Each window is looked up by id
 * through windows_ at the moment of use, so closed windows are skipped. Clock reports update the
 * toolbar text and fire scheduled starts that are due; countdown handlers refresh a window's
 * indicator or start its countdown. Stop ends the clock and destroys the countdowns. After that
 * countdowns_ is null, and each use here checks for that.
 */
#include "widgets/app/timed_starts.h"

#include <QWidget>

#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "widgets/app/main_tool_bar.h"
#include "widgets/app/schedule_dialogs.h"
#include "widgets/common/qt_text.h"
#include "widgets/measure/child_frame.h"

namespace kronlet {

// dispatcher_ is declared before countdowns_ and clock_, so it already exists when the constructor
// body hands it to them.
TimedStarts::TimedStarts(QWidget& frame, MainToolBar& toolBar, std::function<std::vector<CChildFrame2*>()> windows)
    : QObject(&frame), frame_(frame), toolBar_(toolBar), windows_(std::move(windows)), dispatcher_(this) {
  countdowns_ = std::make_unique<Countdowns>(dispatcher_, SystemTicks(), SystemTimeAsFileTime,
                                             Countdowns::Handlers{[this](WindowId window) { ShowCountdown(window); },
                                                                  [this](const CountdownStart& start) {
                                                                    if (CChildFrame2* window = FindWindow(start.window))
                                                                      window->StartCountdown(start.at);
                                                                  }});
  clock_ = std::make_unique<ClockThread>(dispatcher_, SystemTicks(), SystemTimeAsFileTime,
                                         [this](const ClockReport& report) { OnClockReport(report); });
}

TimedStarts::~TimedStarts() { Stop(); }

void TimedStarts::Start() { clock_->Start(); }

void TimedStarts::Stop() {
  clock_->Stop();
  // Countdown reports still queued are dropped with it.
  countdowns_.reset();
}

void TimedStarts::Attach(CChildFrame2* window) {
  const WindowId id = window->Id();
  connect(window, &CChildFrame2::AutoStartIndicatorClicked, this, [this, id] { EditSchedules(id); });
  connect(window, &CChildFrame2::CountdownIndicatorClicked, this, [this, id] { EditCountdowns(id); });
}

void TimedStarts::Forget(WindowId window) {
  schedules_.Forget(window);
  if (countdowns_) countdowns_->Cancel(window);
}

CChildFrame2* TimedStarts::FindWindow(WindowId window) const {
  // Searches the current window list on each call; a closed window is no longer in it, which is
  // what IsOpen relies on.
  for (CChildFrame2* w : windows_()) {
    if (w->Id() == window) return w;
  }
  return nullptr;
}

void TimedStarts::ShowSchedule(WindowId window) {
  if (CChildFrame2* w = FindWindow(window)) {
    const std::optional<std::string> scheduled = schedules_.ScheduleOf(window);
    w->SetAutoStartIndicator(scheduled.has_value(), ToQString(AutoStartIndicatorText(scheduled)));
  }
}

void TimedStarts::ShowCountdown(WindowId window) {
  if (CChildFrame2* w = FindWindow(window); w != nullptr && countdowns_) {
    w->SetCountdownIndicator(countdowns_->IsPending(window), ToQString(countdowns_->IndicatorText(window)));
  }
}

void TimedStarts::OnClockReport(const ClockReport& report) {
  toolBar_.SetClockText(ToQString(report.text));
  // With no schedules, only the clock text changes.
  if (schedules_.Empty()) return;
  // Every window due at this second starts with the second's one tick and stamp.
  for (WindowId id : schedules_.TakeDue(report.text)) {
    if (CChildFrame2* window = FindWindow(id)) {
      window->StartScheduled(report.at, report.text);
      // Refreshes the indicator from whatever ScheduleOf returns after the start.
      ShowSchedule(id);
    }
  }
}

void TimedStarts::EditSchedules(WindowId selected) {
  std::vector<ScheduledWindow> rows;
  for (CChildFrame2* window : windows_()) {
    // The dialog gets a snapshot of the open windows with their current schedules.
    rows.push_back({window->Id(), window->Title().toStdString(), schedules_.ScheduleOf(window->Id())});
  }
  CAutoStartDlg dialog(MakeAutoStartList(rows), scheduleDialogSize_, &frame_);
  if (selected != 0) dialog.SelectWindow(selected);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The size is kept even when the dialog is cancelled.
  scheduleDialogSize_ = dialog.size();
  if (!accepted) return;
  const std::vector<ScheduleChange> changes = AutoStartChanges(dialog.List());
  // The changes are checked against IsOpen after the dialog closes, so a window that closed
  // meanwhile is judged by the live list; each id returned gets its indicator refreshed.
  for (WindowId id : ApplyAutoStartChanges(schedules_, changes, [this](WindowId id) { return IsOpen(id); })) {
    ShowSchedule(id);
  }
}

void TimedStarts::EditCountdowns(WindowId selected) {
  if (!countdowns_) return;
  std::vector<CountdownWindow> rows;
  for (CChildFrame2* window : windows_()) rows.push_back({window->Id(), window->Title().toStdString()});
  CCountDownDlg2 dialog(MakeCountdownList(rows), countdownDialogSize_, &frame_);
  if (selected != 0) dialog.SelectWindow(selected);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  countdownDialogSize_ = dialog.size();
  // The program may have begun closing while the dialog was open.
  if (!accepted || !countdowns_) return;
  const std::vector<ScheduleChange> changes = CountdownChanges(dialog.List());
  // As with schedules, each id that Apply returns gets its indicator refreshed.
  for (WindowId id : countdowns_->Apply(changes, [this](WindowId id) { return IsOpen(id); })) ShowCountdown(id);
}

}  // namespace kronlet
