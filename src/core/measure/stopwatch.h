#pragma once
// The arithmetic of one run, fed with explicit tick readings. It keeps three readings:
// L (lap start), R (run start) and S (suspension instant). Suspension is handled by shifting
// L and R by the time spent suspended, so suspended time never enters a lap or a split.
// All arithmetic is unsigned 32-bit and wraps with the tick counter.

#include <optional>

#include "core/measure/time_values.h"

namespace kronlet {

// The arguments a completed lap is recorded with: the end tick and the two start readings.
struct LapTicks {
  TimeMs now = 0;
  TimeMs lapStart = 0;
  TimeMs runStart = 0;
};

// Elapsed time of the run and of the current lap.
struct LiveTimes {
  TimeMs elapsed = 0;
  TimeMs lap = 0;
};

class Stopwatch {
 public:
  explicit Stopwatch(TimeMs startTick);

  bool suspended() const { return suspended_; }

  // Times to show at a display refresh; nothing while suspended (the displays stay frozen).
  std::optional<LiveTimes> Refresh(TimeMs now) const;

  struct LapTaken {
    LapTicks record;
    // A lap taken while suspended ends at the suspension instant; the lap display then shows it.
    std::optional<TimeMs> frozenLap;
  };
  LapTaken Lap(TimeMs t);

  // Freezes the run at t and returns the times the displays freeze at. A second suspension
  // before a resume changes nothing (the first instant stays), so no suspended time leaks in.
  std::optional<LiveTimes> Suspend(TimeMs t);

  // Removes the time suspended since the suspension instant; nothing when not suspended.
  void Resume(TimeMs t);

  // The last lap; a run stopped while suspended ends at its suspension instant.
  LapTicks Stop(TimeMs t);

 private:
  TimeMs lapStart_;
  TimeMs runStart_;
  TimeMs suspendedAt_;
  bool suspended_ = false;
};

}  // namespace kronlet
