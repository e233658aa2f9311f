// The pointer and keyboard grab of mouse measurement against a real X server (a private Xvfb),
// with real presses from xdotool: while the grab is held the presses come to it and not to the
// program under the pointer; after the release they reach that program again.

#include "platform/x11/input_grab.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/app/keys.h"
#include "support/xvfb.h"

namespace kronlet {
namespace {

using test_support::RunningProgram;
using test_support::RunProgram;
using test_support::XvfbServer;

// What the grab hands on, from its thread.
class Inputs {
 public:
  X11InputGrab::Handlers Handlers() {
    return {[this](const PointerPress& p) { Add(p.button); }, [this](std::int32_t key) { Add(-key); }, {}};
  }
  // Waits (at most 30 s) for `count` inputs in all: buttons as they are, keys negated.
  std::vector<int> WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(30), [&] { return seen_.size() >= count; });
    return seen_;
  }

 private:
  void Add(int value) {
    std::lock_guard lock(mutex_);
    seen_.push_back(value);
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> seen_;
};

TEST(X11InputGrabOnXvfb, PressesComeToTheGrabUntilItIsReleased) {
  XvfbServer server;
  RunningProgram xev({"xev", "-geometry", "300x300+0+0"}, server.Display());
  ASSERT_FALSE(RunProgram({"xdotool", "search", "--sync", "--name", "^Event Tester$"}, server.Display()).empty());
  RunProgram({"xdotool", "mousemove", "--sync", "150", "150"}, server.Display());

  Inputs inputs;
  X11InputGrab grab(inputs.Handlers(), server.Display());
  std::string whyNot;
  ASSERT_TRUE(grab.Take(whyNot)) << whyNot;

  // A second grab (another program's) is refused while this one is held, and says why.
  Inputs other;
  X11InputGrab second(other.Handlers(), server.Display());
  EXPECT_FALSE(second.Take(whyNot));
  EXPECT_NE(whyNot.find("another program holds it"), std::string::npos) << whyNot;
  EXPECT_FALSE(second.Held());

  RunProgram({"xdotool", "click", "1"}, server.Display());
  RunProgram({"xdotool", "click", "3"}, server.Display());
  RunProgram({"xdotool", "click", "5"}, server.Display());
  RunProgram({"xdotool", "key", "2"}, server.Display());
  RunProgram({"xdotool", "key", "ctrl+Tab"}, server.Display());
  RunProgram({"xdotool", "key", "Escape"}, server.Display());
  EXPECT_EQ(inputs.WaitFor(6), (std::vector<int>{1, 3, 5, -'2', -(kVkTab | kKeyCtrl), -kVkEscape}));

  grab.Release();
  EXPECT_FALSE(grab.Held());
  // The program under the pointer saw none of the grabbed presses; after the release it gets one.
  RunProgram({"xdotool", "click", "2"}, server.Display());
  ASSERT_TRUE(xev.WaitForOutput("button 2")) << xev.Output();
  EXPECT_EQ(xev.Output().find("button 1,"), std::string::npos) << xev.Output();
  EXPECT_EQ(xev.Output().find("button 3,"), std::string::npos) << xev.Output();
  // And another grab can be taken now.
  EXPECT_TRUE(second.Take(whyNot)) << whyNot;
}

}  // namespace
}  // namespace kronlet
