// Hotkey latency: from an XTest key press to the hotkey listener's callback, which carries the tick
// read at the press. Runs on a private Xvfb, or on the display named by KRONLET_BENCH_DISPLAY.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "latency_support.h"
#include "platform/x11/hotkey_listener.h"

namespace kronlet {
namespace {

using Clock = std::chrono::steady_clock;

// What the listener's callback saw of the last press.
struct Seen {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  Clock::time_point at;
  std::uint32_t tick = 0;
};

void BM_HotkeyPressToListener(benchmark::State& state) {
  std::unique_ptr<test_support::XvfbServer> server;
  const std::string display = bench::BenchDisplay(server);
  Display* control = XOpenDisplay(display.c_str());
  if (control == nullptr) {
    state.SkipWithError("no X display");
    return;
  }
  const KeyCode key = XKeysymToKeycode(control, XK_F9);

  Seen seen;
  HotkeyListener listener(SystemTicks(), [&seen](const HotkeyPress& press) {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(seen.mutex);
    seen.at = now;
    seen.tick = press.at.tick;
    ++seen.count;
    seen.changed.notify_one();
  });
  KeyAssignments keys;
  keys.lap = 0x78;  // F9
  std::string whyNot;
  if (!listener.Start(std::make_shared<HotkeyTable>(keys), whyNot, display)) {
    state.SkipWithError(whyNot.c_str());
    XCloseDisplay(control);
    return;
  }

  auto press = [&](Clock::time_point& sent, std::uint32_t& tickBefore) {
    int before = 0;
    {
      std::lock_guard lock(seen.mutex);
      before = seen.count;
    }
    tickBefore = SystemTicks().Now();
    sent = Clock::now();
    XTestFakeKeyEvent(control, key, True, CurrentTime);
    XFlush(control);
    std::unique_lock lock(seen.mutex);
    const bool arrived = seen.changed.wait_for(lock, std::chrono::seconds(5), [&] { return seen.count > before; });
    lock.unlock();
    XTestFakeKeyEvent(control, key, False, CurrentTime);
    XSync(control, False);
    return arrived;
  };

  // The first presses also pay for the server's and the listener's first use.
  Clock::time_point sent;
  std::uint32_t tickBefore = 0;
  for (int i = 0; i < 20; ++i) press(sent, tickBefore);

  std::vector<double> micros;
  std::vector<double> tickLag;
  for (auto _ : state) {
    if (!press(sent, tickBefore)) {
      state.SkipWithError("a press never reached the listener");
      break;
    }
    const double us = std::chrono::duration<double, std::micro>(seen.at - sent).count();
    micros.push_back(us);
    tickLag.push_back(static_cast<double>(static_cast<std::uint32_t>(seen.tick - tickBefore)));
    state.SetIterationTime(us / 1e6);
  }
  listener.Stop();
  XCloseDisplay(control);

  bench::ReportLatencies(state, micros);
  // The press tick minus a tick read just before sending: how late the listener read its tick.
  state.counters["tick_lag_p99_ms"] = bench::Percentile(tickLag, 0.99);
}
BENCHMARK(BM_HotkeyPressToListener)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kronlet
