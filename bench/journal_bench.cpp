// The run journal: what a lap costs on the thread that records it, how many bytes it adds, and how
// long a start takes to read back the journals of many windows.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/measure/journal_recorder.h"
#include "core/measure/journal_store.h"
#include "core/measure/lap_record.h"

namespace kronlet {
namespace {

constexpr FileTime kStamp = kFileTimeUnixEpoch + 1704153600ULL * 10000000ULL;

class StringSink final : public IJournalSink {
 public:
  explicit StringSink(std::string& bytes) : bytes_(bytes) {}
  void Append(std::string bytes) override { bytes_ += bytes; }
  void Discard() override {}

 private:
  std::string& bytes_;
};

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kronlet-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A run of `laps` laps of a little over a minute each, as the timing thread hands them over.
struct Run {
  explicit Run(CLapRecord& record) : record_(record) {
    record_.ResetRunState(0);
    record_.BeginRunRow(StartKind::Own, 0, "");
  }
  void Lap() {
    const TimeMs lapStart = now_;
    now_ += 61234 + (now_ % 997);
    record_.RecordLap(now_, lapStart, 0);
  }
  CLapRecord& record_;
  TimeMs now_ = 0;
};

enum class Journal { Off, Memory, Disk };

// 10 000 laps per iteration on the calling thread: the lap itself, and with a journal the
// encoding and the hand-over to the sink. With the journal on disk the writer thread writes and
// syncs meanwhile. Reports the mean and the 99th percentile of one lap and the journal bytes per lap.
void BM_JournalLapOnCallingThread(benchmark::State& state) {
  const auto mode = static_cast<Journal>(state.range(0));
  constexpr int kLaps = 10000;
  const AppSettings settings;
  TemporaryFolder folder;
  std::unique_ptr<JournalStore> store;
  if (mode == Journal::Disk) {
    store = JournalStore::Open(folder.path() / "Kronlet", nullptr);
    if (!store) {
      state.SkipWithError("cannot open the journal folder");
      return;
    }
  }
  std::vector<double> lapNs;
  lapNs.reserve(static_cast<std::size_t>(kLaps) * 8);
  std::uint64_t journalBytes = 0;
  std::int64_t laps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string bytes;
    auto record = std::make_unique<CLapRecord>(settings, 0, 0, [] { return kStamp; });
    std::unique_ptr<CJournalRecorder> recorder;
    if (mode == Journal::Memory) {
      recorder = std::make_unique<CJournalRecorder>(*record, std::make_unique<StringSink>(bytes), "計測1", 99,
                                                    [] { return kStamp; });
    } else if (mode == Journal::Disk) {
      recorder =
          std::make_unique<CJournalRecorder>(*record, store->CreateJournal(), "計測1", 99, [] { return kStamp; });
    }
    Run run(*record);
    if (recorder) recorder->RunStarted();
    const std::uint64_t before = recorder ? recorder->BytesRecorded() : 0;
    state.ResumeTiming();
    for (int i = 0; i < kLaps; ++i) {
      const auto start = std::chrono::steady_clock::now();
      run.Lap();
      lapNs.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    state.PauseTiming();
    if (recorder) journalBytes += recorder->BytesRecorded() - before;
    laps += kLaps;
    if (store) store->Flush();
    recorder.reset();
    record.reset();
    if (store) store->Flush();
    state.ResumeTiming();
  }
  std::sort(lapNs.begin(), lapNs.end());
  double sum = 0;
  for (const double ns : lapNs) sum += ns;
  state.counters["lap_mean_ns"] = sum / static_cast<double>(lapNs.size());
  state.counters["lap_p50_ns"] = lapNs[lapNs.size() / 2];
  state.counters["lap_p99_ns"] = lapNs[lapNs.size() * 99 / 100];
  state.counters["bytes_per_lap"] = static_cast<double>(journalBytes) / static_cast<double>(laps);
  state.SetItemsProcessed(laps);
}
BENCHMARK(BM_JournalLapOnCallingThread)
    ->ArgName("journal_off0_memory1_disk2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// From recording a lap to its record being written and synced (fdatasync) by the writer thread,
// for laps one at a time: how soon a lap survives a power loss.
void BM_JournalLapReachesDisk(benchmark::State& state) {
  const AppSettings settings;
  TemporaryFolder folder;
  std::unique_ptr<JournalStore> store = JournalStore::Open(folder.path() / "Kronlet", nullptr);
  if (!store) {
    state.SkipWithError("cannot open the journal folder");
    return;
  }
  CLapRecord record(settings, 0, 0, [] { return kStamp; });
  CJournalRecorder recorder(record, store->CreateJournal(), "計測1", 99, [] { return kStamp; });
  Run run(record);
  store->Flush();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run.Lap();
    store->Flush();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_JournalLapReachesDisk)->Iterations(500)->Unit(benchmark::kMillisecond);

// The journals of 20 windows of 1000 rows each, recorded lap by lap with a stop into the history,
// left by a program that is gone: the time a start needs to find, read and rebuild them all.
void BM_JournalRecoverWindows(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  TemporaryFolder folder;
  const std::filesystem::path journals = folder.path() / "Kronlet";
  std::filesystem::create_directory(journals);
  const AppSettings settings;
  std::uint64_t totalBytes = 0;
  for (int w = 0; w < windows; ++w) {
    std::string bytes;
    CLapRecord record(settings, 1, 0, [] { return kStamp; });
    {
      CJournalRecorder recorder(record, std::make_unique<StringSink>(bytes), "計測" + std::to_string(w + 1), 99,
                                [] { return kStamp; });
      recorder.RunStarted();
      Run run(record);
      for (int r = 1; r < rows; ++r) run.Lap();
      recorder.HistoryAdded(HistoryEntry(record.Rows(), "0000:17:00.00", "0000:01:01.23"));
      // The program is killed here: the journal never gets its closing record.
      const std::string left = bytes;
      std::ofstream(journals / ("0000000000000001-1." + std::to_string(w + 1) + ".kjournal"), std::ios::binary) << left;
      totalBytes += left.size();
    }
  }
  std::size_t found = 0;
  for (auto _ : state) {
    std::unique_ptr<JournalStore> store = JournalStore::Open(journals, nullptr);
    const JournalScan scan = store->FindUnfinished();
    found = scan.windows.size();
    benchmark::DoNotOptimize(scan.windows.data());
    // Ending without DiscardFound leaves the journals for the next iteration.
  }
  if (found != static_cast<std::size_t>(windows)) state.SkipWithError("not every window was recovered");
  state.counters["journal_MB"] = static_cast<double>(totalBytes) / 1e6;
  state.counters["windows"] = static_cast<double>(found);
}
BENCHMARK(BM_JournalRecoverWindows)->Args({20, 1000})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kronlet
