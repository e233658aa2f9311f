#pragma once
// Base of the objects WaitForAny can wait on. All signal state of every waitable is guarded by one
// process-wide lock, so a wait can check several objects atomically. An object is waited on by at
// most one thread at a time; it may be signalled from any thread.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace kronlet {

namespace detail {
struct WaitAccess;
}

class Waitable {
 public:
  virtual ~Waitable() = default;
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;

 protected:
  using Clock = std::chrono::steady_clock;

  Waitable() = default;

  // The lock guarding the signal state of all waitables.
  static std::mutex& StateLock();
  // Wakes the thread currently waiting on this object, if any; call with StateLock held.
  void WakeWaiter();

 private:
  friend struct detail::WaitAccess;

  // Both are called with StateLock held.
  // When signalled at `now`, consumes the signal and returns true.
  virtual bool TakeIfSignalled(Clock::time_point now) = 0;
  // The instant this object becomes signalled on its own, if it has one.
  virtual std::optional<Clock::time_point> NextDeadline() const { return std::nullopt; }

  std::condition_variable* waiter_ = nullptr;
};

}  // namespace kronlet
