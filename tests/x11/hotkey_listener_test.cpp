// The hotkey listener against a real X server (a private Xvfb), with real key events: xdotool's
// and XTest's key presses go through the server's input path like a keyboard's.

#include "platform/x11/hotkey_listener.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "core/app/commands.h"
#include "platform/x11/x11_event_thread.h"
#include "support/xvfb.h"

namespace kronlet {
namespace {

using test_support::RunningProgram;
using test_support::RunProgram;
using test_support::XvfbServer;

constexpr int kVkF9 = 0x78;
constexpr int kVkF10 = 0x79;

// Collects the presses the listener hands on, from its thread.
class Presses {
 public:
  HotkeyMatcher::Callback Callback() {
    return [this](const HotkeyPress& p) {
      std::lock_guard lock(mutex_);
      seen_.push_back(p);
      changed_.notify_all();
    };
  }
  // Waits (at most 30 s) for `count` presses in all and returns them.
  std::vector<HotkeyPress> WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(30), [&] { return seen_.size() >= count; });
    return seen_;
  }
  std::vector<CommandId> Commands() {
    std::lock_guard lock(mutex_);
    std::vector<CommandId> commands;
    for (const HotkeyPress& p : seen_) commands.push_back(p.command);
    return commands;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<HotkeyPress> seen_;
};

class X11InputOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    control_ = XOpenDisplay(server_.Display().c_str());
    ASSERT_NE(control_, nullptr) << "no connection to " << server_.Display();
  }
  void TearDown() override {
    listener_.Stop();
    if (control_ != nullptr) XCloseDisplay(control_);
  }

  bool Start(const KeyAssignments& keys) {
    std::string whyNot;
    const bool started = listener_.Start(std::make_shared<HotkeyTable>(keys), whyNot, server_.Display());
    EXPECT_TRUE(started) << whyNot;
    return started;
  }

  // A key of the control connection's keyboard, pressed or released through XTest.
  void Key(unsigned long keysym, bool down) {
    XTestFakeKeyEvent(control_, XKeysymToKeycode(control_, keysym), down ? True : False, CurrentTime);
    XSync(control_, False);
  }
  void Tap(unsigned long keysym) {
    Key(keysym, true);
    Key(keysym, false);
  }

  XvfbServer server_;
  Display* control_ = nullptr;
  Presses presses_;
  HotkeyListener listener_{SystemTicks(), presses_.Callback()};
};

TEST_F(X11InputOnXvfb, AHotkeyTypedIntoAnotherProgramReachesTheListenerAndThatProgram) {
  RunningProgram xev({"xev", "-geometry", "200x200+10+10"}, server_.Display());
  const std::string window = RunProgram({"xdotool", "search", "--sync", "--name", "^Event Tester$"}, server_.Display());
  ASSERT_FALSE(window.empty());
  RunProgram({"xdotool", "windowfocus", "--sync", window.substr(0, window.find('\n'))}, server_.Display());

  KeyAssignments keys;
  keys.start = kKeyCtrl | kKeyAlt | 'S';
  keys.lap = kVkF9;
  ASSERT_TRUE(Start(keys));

  const std::uint32_t before = SystemTicks().Now();
  RunProgram({"xdotool", "key", "ctrl+alt+s"}, server_.Display());
  const std::vector<HotkeyPress> first = presses_.WaitFor(1);
  const std::uint32_t after = SystemTicks().Now();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].command, CommandId::Start);
  // The tick is read at the press, on the listening thread.
  EXPECT_LE(static_cast<std::uint32_t>(first[0].at.tick - before), static_cast<std::uint32_t>(after - before));

  // The focused program got the key all the same: the listener never takes it.
  EXPECT_TRUE(xev.WaitForOutput("(keysym 0x73, s)")) << xev.Output();

  // The same letter without its modifiers is no hotkey; F9 is.
  RunProgram({"xdotool", "key", "s"}, server_.Display());
  RunProgram({"xdotool", "key", "F9"}, server_.Display());
  presses_.WaitFor(2);
  EXPECT_EQ(presses_.Commands(), (std::vector<CommandId>{CommandId::Start, CommandId::Lap}));
  EXPECT_TRUE(xev.WaitForOutput("(keysym 0xffc6, F9)")) << xev.Output();
}

TEST_F(X11InputOnXvfb, ModifiersHeldBeforeListeningCountAndEitherSideServes) {
  Key(XK_Control_R, true);  // held before the listener starts

  KeyAssignments keys;
  keys.lap = kKeyCtrl | kVkF9;
  keys.stop = kVkF9;
  ASSERT_TRUE(Start(keys));

  Tap(XK_F9);
  presses_.WaitFor(1);
  Key(XK_Control_R, false);
  Tap(XK_F9);
  presses_.WaitFor(2);
  Key(XK_Control_L, true);
  Tap(XK_F9);
  Key(XK_Control_L, false);
  presses_.WaitFor(3);
  EXPECT_EQ(presses_.Commands(), (std::vector<CommandId>{CommandId::Lap, CommandId::Stop, CommandId::Lap}));

  // A new table takes over for the presses after it.
  KeyAssignments swapped;
  swapped.allStop = kVkF9;
  listener_.SetTable(std::make_shared<HotkeyTable>(swapped));
  Tap(XK_F9);
  presses_.WaitFor(4);
  EXPECT_EQ(presses_.Commands().back(), CommandId::AllStop);
}

TEST_F(X11InputOnXvfb, FollowsAChangeOfTheKeyboardMapping) {
  KeyAssignments keys;
  keys.allLap = kVkF10;
  ASSERT_TRUE(Start(keys));

  // The key that was F9 now types F10.
  const KeyCode f9 = XKeysymToKeycode(control_, XK_F9);
  ASSERT_NE(f9, 0);
  KeySym f10 = XK_F10;
  XChangeKeyboardMapping(control_, f9, 1, &f10, 1);
  XSync(control_, False);
  XTestFakeKeyEvent(control_, f9, True, CurrentTime);
  XTestFakeKeyEvent(control_, f9, False, CurrentTime);
  XSync(control_, False);
  presses_.WaitFor(1);
  EXPECT_EQ(presses_.Commands(), std::vector<CommandId>{CommandId::AllLap});
}

TEST_F(X11InputOnXvfb, AServerThatGoesAwayEndsTheListenerAndNotTheProgram) {
  KeyAssignments keys;
  keys.lap = kVkF9;
  ASSERT_TRUE(Start(keys));
  XCloseDisplay(control_);
  control_ = nullptr;
  server_.Kill();

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!listener_.Lost() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(listener_.Lost());
  listener_.Stop();
  EXPECT_FALSE(listener_.Running());
  // Starting again says why it cannot, instead of ending the program.
  std::string whyNot;
  EXPECT_FALSE(listener_.Start(std::make_shared<HotkeyTable>(keys), whyNot, server_.Display()));
  EXPECT_NE(whyNot.find("cannot connect"), std::string::npos) << whyNot;
}

// The connection and thread pattern the other users of the layer (event and mouse measurement)
// build on: requests made on the event thread, events of other programs' windows, and a window
// that vanishes before a request about it.
TEST_F(X11InputOnXvfb, TheEventThreadMakesRequestsAndOutlivesErrorsAboutVanishedWindows) {
  std::string whyNot;
  const std::unique_ptr<X11Connection> connection = X11Connection::Open(server_.Display(), whyNot);
  ASSERT_TRUE(connection) << whyNot;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> eventTypes;
  X11EventThread thread(*connection, [&](XEvent& event) {
    std::lock_guard lock(mutex);
    eventTypes.push_back(event.type);
    changed.notify_all();
  });
  thread.Start(false);

  // Another program's window.
  const Window window = XCreateSimpleWindow(control_, DefaultRootWindow(control_), 0, 0, 10, 10, 0, 0, 0);
  XSync(control_, False);

  auto onThread = [&](std::function<int()> requests) {
    auto done = std::make_shared<std::promise<std::pair<std::thread::id, int>>>();
    std::future<std::pair<std::thread::id, int>> result = done->get_future();
    thread.Post([done, requests] { done->set_value({std::this_thread::get_id(), requests()}); });
    EXPECT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    return result.get();
  };
  const auto [selectedOn, selectError] = onThread(
      [&] { return connection->Checked([&] { XSelectInput(connection->display(), window, StructureNotifyMask); }); });
  EXPECT_NE(selectedOn, std::this_thread::get_id());
  EXPECT_EQ(selectError, 0);

  XDestroyWindow(control_, window);
  XSync(control_, False);
  {
    std::unique_lock lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] {
      return std::find(eventTypes.begin(), eventTypes.end(), DestroyNotify) != eventTypes.end();
    }));
  }

  // A request about the vanished window fails with BadWindow and the program goes on.
  const auto [queriedOn, queryError] = onThread([&] {
    return connection->Checked([&] {
      XWindowAttributes attributes;
      XGetWindowAttributes(connection->display(), window, &attributes);
    });
  });
  EXPECT_EQ(queryError, BadWindow);
  EXPECT_EQ(connection->ErrorCount(), 1);
  EXPECT_FALSE(connection->Lost());
  thread.Stop();
  EXPECT_FALSE(thread.Running());
}

}  // namespace
}  // namespace kronlet
