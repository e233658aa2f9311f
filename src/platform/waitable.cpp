/*
 * Holds the one lock of all signal state and wakes an object's waiter.
 */
#include "platform/waitable.h"

namespace kronlet {

std::mutex& Waitable::StateLock() {
  static std::mutex lock;
  return lock;
}

void Waitable::WakeWaiter() {
  if (waiter_ != nullptr) waiter_->notify_one();
}

}  // namespace kronlet
