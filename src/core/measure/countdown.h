#pragma once
// Countdown start: a measurement window starts by itself when a set duration has run out. The
// countdowns of all windows run on one thread over the tick source; it only posts to the
// user-interface thread, which checks that a countdown is still the one that was set before it
// shows its remaining time or starts its window.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/measure/auto_start.h"
#include "core/measure/engine.h"
#include "core/measure/schedule_list.h"
#include "core/measure/time_values.h"
#include "core/measure/ui_dispatcher.h"
#include "core/measure/window_id.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"

namespace kronlet {

// The indicator of a window: "ｶｳﾝﾄﾀﾞｳﾝ" over the value or the remaining time, or over "未設定".
std::string CountdownIndicatorText(const std::optional<std::string>& shown);

// The length of a countdown value "HH:MM:SS" (hours 00 to 99, minutes and seconds 00 to 59);
// nothing for any other text.
std::optional<std::int32_t> CountdownLengthMs(std::string_view value);

// OK of the value dialog: the number of the error text to show (the value must be at least one
// second), or 0 when the value is accepted.
int CountdownValueError(std::string_view value);

// The remaining whole seconds, rounded up; 0 or less once the countdown has run out.
std::int32_t CountdownRemainingSeconds(std::int32_t lengthMs, TimeMs elapsed);
// "HH:MM:SS" of a number of seconds.
std::string CountdownRemainingText(std::int32_t seconds);

// The rows of the countdown dialog: every window shows "未設定" and no tick, whatever countdown it
// has, in the order of the child windows starting with the active one.
struct CountdownWindow {
  WindowId window = 0;
  std::string title;
};
ScheduleList MakeCountdownList(std::span<const CountdownWindow> windows);

// What the masked edit of the value dialog starts with: the single selected row's value without
// its colons, else nothing (the edit then shows its prompt zeros).
std::string CountdownEditInitialText(const ScheduleList& list, std::span<const WindowId> selected);

// OK of the countdown dialog: the number of the error text (no row ticked), or 0.
int CountdownOkError(const ScheduleList& list);

// The ticked rows, in row order: set to their value, or cancelled for "未設定".
std::vector<ScheduleChange> CountdownChanges(const ScheduleList& list);

// A countdown that reached zero: start its window with this tick and stamp, the instant of zero.
struct CountdownStart {
  WindowId window = 0;
  SharedInstant at;
};

class Countdowns {
 public:
  // Both run on the user-interface thread.
  struct Handlers {
    // The window's indicator text changed (ask IndicatorText).
    std::function<void(WindowId)> indicatorChanged;
    // The window's countdown ran out; it is no longer pending.
    std::function<void(const CountdownStart&)> start;
  };

  Countdowns(IUiDispatcher& ui, const TickSource& ticks, std::function<FileTime()> clock, Handlers handlers);
  // Ends the thread; reports still queued are dropped.
  ~Countdowns();
  Countdowns(const Countdowns&) = delete;
  Countdowns& operator=(const Countdowns&) = delete;

  // User-interface thread. (Re)starts the window's countdown from now; the indicator shows `value`.
  void Set(WindowId window, std::int32_t lengthMs, std::string value);
  // Ends the window's countdown ("未設定", or the window closes). A start already posted for it
  // is dropped when it arrives.
  void Cancel(WindowId window);

  bool IsPending(WindowId window) const;
  std::string IndicatorText(WindowId window) const;

  // OK of the countdown dialog for the windows still open; returns those whose indicator changed.
  // A value that is not a countdown length cancels like "未設定".
  std::vector<WindowId> Apply(std::span<const ScheduleChange> changes, const std::function<bool(WindowId)>& isOpen);

 private:
  struct State;
  struct Report;

  void Run();
  static void Deliver(const std::shared_ptr<State>& state, const Report& report);

  IUiDispatcher& ui_;
  const TickSource& ticks_;
  std::function<FileTime()> clock_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace kronlet
