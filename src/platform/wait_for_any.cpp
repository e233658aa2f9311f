/*
 * Implements WaitForAny: one wait holds the shared StateLock, registers its own condition variable
 * as the waiter of every object, polls the objects in order, and sleeps until the earliest
 * deadline or a wake. The timeout overloads turn a relative timeout into an absolute give-up
 * instant; the initializer_list overloads forward as spans.
 */
#include "platform/wait_for_any.h"

#include <algorithm>
#include <stdexcept>

namespace kronlet {

using Clock = std::chrono::steady_clock;

namespace detail {

struct WaitAccess {
  static std::optional<std::size_t> Wait(std::span<Waitable* const> objects,
                                         std::optional<Clock::time_point> giveUpAt) {
    if (objects.empty()) throw std::invalid_argument("WaitForAny needs at least one object");
    if (std::find(objects.begin(), objects.end(), nullptr) != objects.end())
      throw std::invalid_argument("WaitForAny got a null object");

    std::unique_lock lock(Waitable::StateLock());
    std::condition_variable wakeUp;
    for (Waitable* object : objects) {
      // Every object is checked before any is registered, so a throw here leaves no object
      // pointing at this wait.
      if (object->waiter_ != nullptr && object->waiter_ != &wakeUp)
        throw std::logic_error("WaitForAny: object is already waited on by another thread");
    }
    for (Waitable* object : objects) object->waiter_ = &wakeUp;
    // Declared after the lock, so it is destroyed first and clears the waiters under the lock, on
    // a return or an exception alike.
    struct Unregister {
      std::span<Waitable* const> objects;
      ~Unregister() {
        for (Waitable* object : objects) object->waiter_ = nullptr;
      }
    } unregister{objects};

    for (;;) {
      const Clock::time_point now = Clock::now();
      for (std::size_t i = 0; i < objects.size(); ++i) {
        // Objects are polled before the give-up check, so a zero timeout still takes an object
        // already signalled.
        if (objects[i]->TakeIfSignalled(now)) return i;
      }
      if (giveUpAt && now >= *giveUpAt) return std::nullopt;

      // Sleeps until the earliest instant: give-up at +50 ms and a timer due at +20 ms sleep until
      // +20 ms. Spurious wakes only loop again.
      std::optional<Clock::time_point> wakeAt = giveUpAt;
      for (Waitable* object : objects) {
        if (const auto deadline = object->NextDeadline(); deadline && (!wakeAt || *deadline < *wakeAt))
          wakeAt = deadline;
      }
      if (wakeAt)
        wakeUp.wait_until(lock, *wakeAt);
      else
        wakeUp.wait(lock);
    }
  }
};

}  // namespace detail

std::size_t WaitForAny(std::span<Waitable* const> objects) {
  // Wait returns nothing only after a give-up instant, and none is given here.
  return *detail::WaitAccess::Wait(objects, std::nullopt);
}

std::size_t WaitForAny(std::initializer_list<Waitable*> objects) {
  return WaitForAny(std::span<Waitable* const>(objects.begin(), objects.size()));
}

std::optional<std::size_t> WaitForAny(std::span<Waitable* const> objects,
                                      std::chrono::milliseconds timeout) {
  const Clock::time_point now = Clock::now();
  // A timeout beyond the clock's range means waiting without limit.
  if (timeout >= std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now))
    return detail::WaitAccess::Wait(objects, std::nullopt);
  // A negative timeout is clamped to zero and only polls.
  return detail::WaitAccess::Wait(objects, now + std::max(timeout, std::chrono::milliseconds(0)));
}

std::optional<std::size_t> WaitForAny(std::initializer_list<Waitable*> objects,
                                      std::chrono::milliseconds timeout) {
  return WaitForAny(std::span<Waitable* const>(objects.begin(), objects.size()), timeout);
}

}  // namespace kronlet
