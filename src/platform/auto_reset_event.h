#pragma once

#include "platform/waitable.h"

namespace kronlet {

// An event created non-signalled. Set() keeps it signalled until one wait takes it, which resets
// it; setting it again before that has no further effect.
class AutoResetEvent final : public Waitable {
 public:
  void Set();

 private:
  bool TakeIfSignalled(Clock::time_point now) override;

  bool signalled_ = false;  // guarded by StateLock
};

}  // namespace kronlet
