#pragma once
// A test's user-interface thread that also counts what workers posted, so a test can wait until a
// worker has posted something before it decides what happens first on the user-interface thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/queue_dispatcher.h"

namespace kronlet::test_support {

class CountingDispatcher final : public IUiDispatcher {
 public:
  void Post(std::function<void()> fn) override {
    queue_.Post(std::move(fn));
    ++posted_;
  }
  void Send(std::function<void()> fn) override { queue_.Send(std::move(fn)); }
  void PumpUntil(const std::function<bool()>& done) override { queue_.PumpUntil(done); }
  void Drain() { queue_.Drain(); }
  int Posted() const { return posted_; }

  // Waits until `count` posts have been made in all.
  void WaitForPosts(int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (posted_ < count) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "only " << posted_ << " of " << count << " posted";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  QueueDispatcher queue_;
  std::atomic<int> posted_{0};
};

}  // namespace kronlet::test_support
