#pragma once

#include <chrono>
#include <optional>

#include "platform/waitable.h"

namespace kronlet {

// A periodic auto-reset timer. Once started it is signalled at once and then at every multiple of
// the period after the start; expiries nobody took in time coalesce into one signal, and the
// schedule keeps its phase. Has no thread of its own: a wait sleeps until the next expiry.
class PeriodicTimer final : public Waitable {
 public:
  // Starts or restarts the schedule. Throws std::invalid_argument for a period below 1 ms.
  void Start(std::chrono::milliseconds period);
  // Disarms the timer and drops a pending expiry.
  void Stop();

 private:
  bool TakeIfSignalled(Clock::time_point now) override;
  std::optional<Clock::time_point> NextDeadline() const override;

  // Guarded by StateLock.
  bool running_ = false;
  Clock::duration period_{};
  Clock::time_point next_{};
};

}  // namespace kronlet
