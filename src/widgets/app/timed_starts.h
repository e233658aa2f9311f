#pragma once
// The starts that time makes: the current-time display on the main toolbar with its clock thread,
// the scheduled starts it fires once a second, and the countdowns. Both threads only post to the
// user-interface thread; every start goes to a window that is still open.

#include <QObject>
#include <QSize>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/clock_display.h"
#include "core/measure/auto_start.h"
#include "core/measure/countdown.h"
#include "widgets/measure/qt_ui_dispatcher.h"

class QWidget;

namespace kronlet {

class CChildFrame2;
class MainToolBar;

class TimedStarts final : public QObject {
  Q_OBJECT

 public:
  // `windows`: the measurement windows from the active one down the stacking order.
  TimedStarts(QWidget& frame, MainToolBar& toolBar, std::function<std::vector<CChildFrame2*>()> windows);
  ~TimedStarts() override;

  // Starts the clock thread.
  void Start();
  // Ends the clock and the countdowns (the main window closes); nothing starts any more.
  void Stop();

  // A new measurement window: its indicators open the dialogs. A closing window's schedule and
  // countdown go with it.
  void Attach(CChildFrame2* window);
  void Forget(WindowId window);

  // The dialogs of scheduled starts and countdowns; `selected` is the window whose row is
  // selected at first (0: none).
  void EditSchedules(WindowId selected = 0);
  void EditCountdowns(WindowId selected = 0);

  // One report of the clock: the text shown and the starts due at that second.
  void OnClockReport(const ClockReport& report);

  AutoStartSchedules& Schedules() { return schedules_; }
  // Null once stopped.
  Countdowns* CountdownStarts() { return countdowns_.get(); }
  // The window's indicator follows its schedule or countdown.
  void ShowSchedule(WindowId window);
  void ShowCountdown(WindowId window);

 private:
  CChildFrame2* FindWindow(WindowId window) const;
  bool IsOpen(WindowId window) const { return FindWindow(window) != nullptr; }

  QWidget& frame_;
  MainToolBar& toolBar_;
  std::function<std::vector<CChildFrame2*>()> windows_;
  QtUiDispatcher dispatcher_;
  AutoStartSchedules schedules_;
  std::unique_ptr<Countdowns> countdowns_;
  std::unique_ptr<ClockThread> clock_;
  // The dialogs reopen at the larger of their least size and their last size.
  QSize scheduleDialogSize_;
  QSize countdownDialogSize_;
};

}  // namespace kronlet
