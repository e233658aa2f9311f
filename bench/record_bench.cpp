// Lap recording must not depend on the length of the list; recalculation walks it once.

#include <benchmark/benchmark.h>

#include "core/measure/lap_record.h"

namespace kronlet {
namespace {

constexpr FileTime kStamp = kFileTimeUnixEpoch + 1704153600ULL * 10000000ULL;

// A list of `rows` measured rows, as a finished run leaves it.
void FillMeasured(CLapRecord& record, int rows) {
  std::vector<LapRow> all(static_cast<std::size_t>(rows));
  TimeMs split = 0;
  for (int r = 0; r < rows; ++r) {
    LapRow& row = all[static_cast<std::size_t>(r)];
    const TimeMs lap = 1000u + static_cast<TimeMs>(r % 997);
    split += lap;
    row.texts[kColumnName] = "ラップ" + std::to_string(r + 1);
    row.texts[kColumnStart] = "09:00:00";
    row.texts[kColumnEnd] = "09:00:01";
    row.texts[kColumnSplit] = FormatLapText(split, 0);
    row.texts[kColumnLap] = FormatLapText(lap, 0);
    row.data.SetValue(lap);
  }
  record.ReplaceRows(std::move(all));
}

// Laps recorded over an existing list, wrapping back to the top when the run reaches the end.
void BM_RecordLap(benchmark::State& state) {
  const AppSettings settings;
  CLapRecord record(settings, 1, 2, [] { return kStamp; });
  const int rows = static_cast<int>(state.range(0));
  FillMeasured(record, rows);
  record.ResetRunState(0);
  record.BeginRunRow(StartKind::Own, 0, "");
  TimeMs now = 0;
  for (auto _ : state) {
    const TimeMs lapStart = now;
    now += 1234;
    benchmark::DoNotOptimize(record.RecordLap(now, lapStart, 0));
    if (record.runState().current == rows - 1) record.runState().current = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordLap)->Arg(10)->Arg(100000);

// Laps that each append a new row to a growing list.
void BM_RecordLapAppending(benchmark::State& state) {
  const AppSettings settings;
  CLapRecord record(settings, 1, 2, [] { return kStamp; });
  record.ResetRunState(0);
  record.BeginRunRow(StartKind::Own, 0, "");
  TimeMs now = 0;
  for (auto _ : state) {
    const TimeMs lapStart = now;
    now += 1234;
    benchmark::DoNotOptimize(record.RecordLap(now, lapStart, 0));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordLapAppending);

void BM_Recalculate(benchmark::State& state) {
  AppSettings settings;
  settings.lap.excMaxMin = static_cast<std::int32_t>(state.range(1));
  CLapRecord record(settings, 0, 2);
  FillMeasured(record, static_cast<int>(state.range(0)));
  for (auto _ : state) record.Recalculate();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Recalculate)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kronlet
