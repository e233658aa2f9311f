#pragma once
// A user-interface thread for tests: the test's own thread runs the work that timing threads
// post, in order, whenever it pumps.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>

#include "core/measure/ui_dispatcher.h"

namespace kronlet::test_support {

class QueueDispatcher final : public IUiDispatcher {
 public:
  void Post(std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(fn));
    }
    wake_.notify_one();
  }

  void Send(std::function<void()> fn) override {
    std::promise<void> ran;
    std::future<void> done = ran.get_future();
    Post([&fn, &ran] {
      fn();
      ran.set_value();
    });
    done.wait();
  }

  // Runs queued work until done() holds; throws when that takes very long, so a broken engine
  // fails the test instead of hanging it.
  void PumpUntil(const std::function<bool()>& done) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      std::function<void()> next;
      {
        std::unique_lock lock(mutex_);
        if (!wake_.wait_until(lock, deadline, [this] { return !queue_.empty(); }) ||
            std::chrono::steady_clock::now() > deadline) {
          throw std::runtime_error("the awaited state never came");
        }
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      next();
    }
  }

  // Runs everything queued right now.
  void Drain() {
    for (;;) {
      std::function<void()> next;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      next();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace kronlet::test_support
