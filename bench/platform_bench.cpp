// Lap wake-up latency: from setting the lap event on one thread to the timing thread, blocked in
// WaitForAny on a running 10 ms timer and four events, reading the tick.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/auto_reset_event.h"
#include "platform/periodic_timer.h"
#include "platform/realtime_thread.h"
#include "platform/tick_source.h"
#include "platform/wait_for_any.h"

namespace kronlet {
namespace {

using Clock = std::chrono::steady_clock;

// Both threads read the same steady clock, so a difference of two of these values is a latency in
// nanoseconds.
std::int64_t Nanoseconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

void BM_LapWakeLatency(benchmark::State& state) {
  const auto laps = static_cast<std::size_t>(state.range(0));
  std::vector<std::int64_t> latencies;
  latencies.reserve(laps);

  for (auto _ : state) {
    latencies.clear();
    PeriodicTimer timer;
    AutoResetEvent stop, lap, suspend, restart, taken;
    std::atomic<std::int64_t> setAt{0};
    std::atomic<std::int64_t> wokeAt{0};
    // The thread captures the timer, the events and the atomics by reference, so it must be joined
    // before they go out of scope.
    std::thread timing = StartTimeCriticalThread([&] {
      timer.Start(std::chrono::milliseconds(10));
      for (;;) {
        // The list order fixes the returned index: 0 timer, 1 stop, 2 lap; suspend and restart are
        // never set here.
        const std::size_t which = WaitForAny({&timer, &stop, &lap, &suspend, &restart});
        const std::uint32_t tick = SystemTicks().Now();
        benchmark::DoNotOptimize(tick);
        if (which == 1) break;
        if (which == 2) {
          wokeAt.store(Nanoseconds(Clock::now()));
          taken.Set();
        }
      }
      timer.Stop();
    });
    for (std::size_t i = 0; i < laps; ++i) {
      // The time is stored before the event is set, so wokeAt always follows it.
      setAt.store(Nanoseconds(Clock::now()));
      lap.Set();
      // Waiting for taken keeps one lap in flight, so neither timestamp is overwritten before it
      // is read.
      WaitForAny({&taken});
      latencies.push_back(wokeAt.load() - setAt.load());
    }
    stop.Set();
    timing.join();
  }

  std::sort(latencies.begin(), latencies.end());
  // With 10000 laps the median is index 5000 and p99 index 9900; at least one lap is needed.
  state.counters["median_ns"] = static_cast<double>(latencies[latencies.size() / 2]);
  state.counters["p99_ns"] = static_cast<double>(latencies[latencies.size() * 99 / 100]);
  state.counters["max_ns"] = static_cast<double>(latencies.back());
}
BENCHMARK(BM_LapWakeLatency)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kronlet
