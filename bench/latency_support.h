#pragma once
// What the latency benchmarks share: the X display they run on and the figures they report.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/xvfb.h"

namespace kronlet::bench {

// The display named by KRONLET_BENCH_DISPLAY, else that of a private Xvfb started into `server`.
inline std::string BenchDisplay(std::unique_ptr<test_support::XvfbServer>& server) {
  if (const char* given = std::getenv("KRONLET_BENCH_DISPLAY")) return given;
  server = std::make_unique<test_support::XvfbServer>();
  return server->Display();
}

inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// The median, 99th percentile and maximum of latencies in microseconds, as the benchmark's counters.
inline void ReportLatencies(benchmark::State& state, const std::vector<double>& micros) {
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = Percentile(micros, 1.0);
}

}  // namespace kronlet::bench
