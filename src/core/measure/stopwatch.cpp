#include "core/measure/stopwatch.h"

namespace kronlet {

Stopwatch::Stopwatch(TimeMs startTick)
    : lapStart_(startTick), runStart_(startTick), suspendedAt_(startTick) {}

std::optional<LiveTimes> Stopwatch::Refresh(TimeMs now) const {
  if (suspended_) return std::nullopt;
  return LiveTimes{static_cast<TimeMs>(now - runStart_), static_cast<TimeMs>(now - lapStart_)};
}

Stopwatch::LapTaken Stopwatch::Lap(TimeMs t) {
  if (!suspended_) {
    LapTaken taken{{t, lapStart_, runStart_}, std::nullopt};
    lapStart_ = t;
    return taken;
  }
  // The lap ends at the suspension instant. The suspension instant moves to the lap command
  // and the next lap starts there, so the resume removes only the time still suspended.
  LapTaken taken{{suspendedAt_, lapStart_, runStart_},
                 static_cast<TimeMs>(suspendedAt_ - lapStart_)};
  runStart_ += t - suspendedAt_;
  suspendedAt_ = t;
  lapStart_ = t;
  return taken;
}

std::optional<LiveTimes> Stopwatch::Suspend(TimeMs t) {
  if (suspended_) return std::nullopt;
  suspended_ = true;
  suspendedAt_ = t;
  return LiveTimes{static_cast<TimeMs>(t - runStart_), static_cast<TimeMs>(t - lapStart_)};
}

void Stopwatch::Resume(TimeMs t) {
  if (!suspended_) return;
  suspended_ = false;
  lapStart_ += t - suspendedAt_;
  runStart_ += t - suspendedAt_;
}

LapTicks Stopwatch::Stop(TimeMs t) {
  if (suspended_) {
    lapStart_ += t - suspendedAt_;
    runStart_ += t - suspendedAt_;
  }
  return LapTicks{t, lapStart_, runStart_};
}

}  // namespace kronlet
