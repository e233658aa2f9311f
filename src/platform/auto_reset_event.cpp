#include "platform/auto_reset_event.h"

namespace kronlet {

void AutoResetEvent::Set() {
  std::lock_guard lock(StateLock());
  signalled_ = true;
  WakeWaiter();
}

bool AutoResetEvent::TakeIfSignalled(Clock::time_point) {
  const bool was = signalled_;
  signalled_ = false;
  return was;
}

}  // namespace kronlet
