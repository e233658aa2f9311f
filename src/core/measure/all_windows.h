#pragma once
// The all-window commands: start, lap, suspend and stop every measurement window with one instant,
// and clear every window that is not measuring. The instant is read once, before the first window
// is visited, so every window records the same one.

#include <functional>
#include <span>

#include "core/measure/engine.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"

namespace kronlet {

// What the all-window commands need of a measurement window.
class IMeasurement {
 public:
  virtual ~IMeasurement() = default;

  virtual RunStateKind State() const = 0;
  bool IsMeasuring() const { return State() != RunStateKind::Idle; }

  // A new run from the instant when idle, a resume at it when suspended.
  virtual void StartShared(const SharedInstant& at) = 0;
  virtual void LapShared(const SharedInstant& at) = 0;
  virtual void SuspendShared(const SharedInstant& at) = 0;
  virtual void StopShared(const SharedInstant& at) = 0;
  // Clears the results of a window that is not measuring.
  virtual void ClearResults() = 0;
};

// Windows are visited in the order given: the active window first, then down the stacking order.
using MeasurementWindows = std::span<IMeasurement* const>;

class AllWindowCommands {
 public:
  AllWindowCommands(const TickSource& ticks, std::function<FileTime()> clock)
      : ticks_(ticks), clock_(std::move(clock)) {}

  void Start(MeasurementWindows windows) const { Start(windows, Now()); }
  void Lap(MeasurementWindows windows) const { Lap(windows, Now()); }
  void Suspend(MeasurementWindows windows) const { Suspend(windows, Now()); }
  void Stop(MeasurementWindows windows) const { Stop(windows, Now()); }
  // With an instant read earlier: a hotkey's press.
  static void Start(MeasurementWindows windows, const SharedInstant& at);
  static void Lap(MeasurementWindows windows, const SharedInstant& at);
  static void Suspend(MeasurementWindows windows, const SharedInstant& at);
  static void Stop(MeasurementWindows windows, const SharedInstant& at);
  void ClearAll(MeasurementWindows windows) const;

  // Enable rules: something to start, to lap or stop, to suspend, and all windows idle to clear.
  static bool CanStart(MeasurementWindows windows);
  static bool CanLapOrStop(MeasurementWindows windows);
  static bool CanSuspend(MeasurementWindows windows);
  static bool CanClearAll(MeasurementWindows windows);

 private:
  SharedInstant Now() const { return {ticks_.Now(), clock_()}; }

  const TickSource& ticks_;
  std::function<FileTime()> clock_;
};

}  // namespace kronlet
