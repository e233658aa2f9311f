// Event measurement latency: from an XTest button press on a target window to the companion
// library's report arriving at the notify window (the measurement window turns it into its Lap at
// once). Runs on a private Xvfb, or on the display named by KRONLET_BENCH_DISPLAY.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "latency_support.h"
#include "platform/hook/hook_exports.h"
#include "platform/hook_library.h"

namespace kronlet {
namespace {

using Clock = std::chrono::steady_clock;

// Waits (at most 5 s) for the next report at the notify connection.
bool NextReport(Display* notify, Atom reportAtom) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    while (XPending(notify) > 0) {
      XEvent event;
      XNextEvent(notify, &event);
      if (event.type == ClientMessage && event.xclient.message_type == reportAtom) return true;
    }
    pollfd p{ConnectionNumber(notify), POLLIN, 0};
    poll(&p, 1, 100);
  }
  return false;
}

void BM_ClickToReport(benchmark::State& state) {
  std::unique_ptr<test_support::XvfbServer> server;
  const std::string display = bench::BenchDisplay(server);
  setenv("DISPLAY", display.c_str(), 1);
  Display* control = XOpenDisplay(display.c_str());
  Display* notify = XOpenDisplay(display.c_str());
  if (control == nullptr || notify == nullptr) {
    state.SkipWithError("no X display");
    return;
  }
  HookLibrary library;
  std::string whyNot;
  if (!library.Load(KRONLET_HOOK_LIBRARY, whyNot)) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  // The target: a window of the control connection under the pointer. As many further targets
  // as the argument asks, all watched.
  const Window root = DefaultRootWindow(control);
  const Window target = XCreateSimpleWindow(control, root, 0, 0, 200, 200, 0, 0, 0);
  XMapWindow(control, target);
  std::vector<unsigned long> laps{target};
  for (int i = 1; i < state.range(0); ++i) laps.push_back(XCreateSimpleWindow(control, root, 300, 0, 10, 10, 0, 0, 0));
  XWarpPointer(control, None, root, 0, 0, 0, 0, 100, 100);
  XSync(control, False);
  const Window notifyWindow = XCreateSimpleWindow(notify, DefaultRootWindow(notify), 0, 0, 1, 1, 0, 0, 0);
  const Atom reportAtom = XInternAtom(notify, hook::kReportAtomName, False);
  XSync(notify, False);
  if (library.SetHook()(notifyWindow, 0, 0, laps.data(), nullptr, static_cast<int>(laps.size()), 0, 0, 0, 0) == -1) {
    state.SkipWithError("SetHook failed");
    return;
  }

  auto click = [&](Clock::time_point& sent) {
    sent = Clock::now();
    XTestFakeButtonEvent(control, 1, True, CurrentTime);
    XFlush(control);
    const bool arrived = NextReport(notify, reportAtom);
    XTestFakeButtonEvent(control, 1, False, CurrentTime);
    XSync(control, False);
    return arrived;
  };
  Clock::time_point sent;
  for (int i = 0; i < 20; ++i) click(sent);  // the first clicks pay for first use

  std::vector<double> micros;
  for (auto _ : state) {
    if (!click(sent)) {
      state.SkipWithError("a click was never reported");
      break;
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
    micros.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  library.EndHook()();
  XCloseDisplay(notify);
  XCloseDisplay(control);
  bench::ReportLatencies(state, micros);
}
BENCHMARK(BM_ClickToReport)->Arg(1)->Arg(100)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The processor time this process spends while the library watches as many windows as the
// argument says (0: no watching at all) and nothing is clicked, per second of waiting.
void BM_IdleWatching(benchmark::State& state) {
  test_support::XvfbServer server;
  setenv("DISPLAY", server.Display().c_str(), 1);
  Display* control = XOpenDisplay(server.Display().c_str());
  HookLibrary library;
  std::string whyNot;
  if (control == nullptr || !library.Load(KRONLET_HOOK_LIBRARY, whyNot)) {
    state.SkipWithError("no X display or no library");
    return;
  }
  const Window root = DefaultRootWindow(control);
  std::vector<unsigned long> laps;
  for (int i = 0; i < state.range(0); ++i) laps.push_back(XCreateSimpleWindow(control, root, i, 0, 10, 10, 0, 0, 0));
  const Window notifyWindow = XCreateSimpleWindow(control, root, 0, 0, 1, 1, 0, 0, 0);
  XSync(control, False);
  const bool watching = !laps.empty();
  if (watching && library.SetHook()(notifyWindow, 0, 0, laps.data(), nullptr, static_cast<int>(laps.size()), 1, 0,
                                    0, 0) == -1) {
    state.SkipWithError("SetHook failed");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the watching thread's own start is not idling
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double before = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    cpu += ProcessCpuSeconds() - before;
  }
  if (watching) library.EndHook()();
  XCloseDisplay(control);
  state.counters["cpu_ms_per_s"] = wall > 0 ? cpu * 1000 / wall : 0;
}
BENCHMARK(BM_IdleWatching)->Arg(0)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kronlet
