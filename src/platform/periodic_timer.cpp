#include "platform/periodic_timer.h"

#include <stdexcept>

namespace kronlet {

void PeriodicTimer::Start(std::chrono::milliseconds period) {
  if (period.count() < 1) throw std::invalid_argument("PeriodicTimer period must be at least 1 ms");
  std::lock_guard lock(StateLock());
  running_ = true;
  period_ = period;
  next_ = Clock::now();
  WakeWaiter();
}

void PeriodicTimer::Stop() {
  std::lock_guard lock(StateLock());
  running_ = false;
}

bool PeriodicTimer::TakeIfSignalled(Clock::time_point now) {
  if (!running_ || now < next_) return false;
  // Skip every expiry that has already passed: they are all taken by this one wait.
  next_ += period_ * ((now - next_) / period_ + 1);
  return true;
}

std::optional<Waitable::Clock::time_point> PeriodicTimer::NextDeadline() const {
  if (!running_) return std::nullopt;
  return next_;
}

}  // namespace kronlet
