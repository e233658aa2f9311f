// Result files of 100 000 rows: writing and reading them, and the memory the rows take once read.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/measure/lap_record.h"
#include "core/results/csv_file.h"

namespace kronlet {
namespace {

// Times encoding 100 000 generated rows to CSV bytes, saving them to a file, parsing the bytes
// back and reading the file, then measures the heap and resident memory the read rows take inside
// a CLapRecord. MeasuredRows builds each benchmark's input before its timed loop, so building rows
// is never timed. BenchFile gives the file benchmarks a per-process temporary path that its
// destructor deletes. The read and memory benchmarks write their file once before the loop, so
// only reading is measured.
constexpr int kRows = 100000;

LapRows MeasuredRows(int count) {
  LapRows rows(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    LapRow& row = rows[static_cast<std::size_t>(r)];
    // r % 997 runs 0..996, so lap cycles through 1000..1996 ms; for example r = 998 gives 1001.
    const TimeMs lap = 1000u + static_cast<TimeMs>(r % 997);
    row.texts = {"ラップ" + std::to_string(r + 1), "09:00:00.00", "09:00:01.23", FormatLapText(lap * r, 0),
                 FormatLapText(lap, 0), FormatAverageText(lap, 0)};
    row.data.SetValue(lap);
  }
  return rows;
}

// A file in the temporary folder, removed at the end.
class BenchFile {
 public:
  // The process id in the name keeps benchmark processes running at once from sharing one file.
  BenchFile()
      : path_(std::filesystem::temp_directory_path() /
              ("kronlet-bench-" + std::to_string(::getpid()) + ".csv")) {}
  ~BenchFile() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_EncodeCsv(benchmark::State& state) {
  const LapRows rows = MeasuredRows(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const CsvContents contents = EncodeCsv(rows, kLogicalColumnOrder);
    // Every iteration encodes the same rows, so the last size stands for all of them.
    bytes = contents.bytes.size();
    benchmark::DoNotOptimize(contents.bytes.data());
  }
  // Throughput is one encoded file's size times the iteration count.
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_EncodeCsv)->Arg(kRows)->Unit(benchmark::kMillisecond);

// The whole save: encoding, writing, flushing to disk and replacing the file.
void BM_WriteCsvFile(benchmark::State& state) {
  const LapRows rows = MeasuredRows(static_cast<int>(state.range(0)));
  const BenchFile file;
  for (auto _ : state) {
    if (!WriteCsvFile(file.path(), rows, kLogicalColumnOrder).ok()) state.SkipWithError("cannot write");
  }
}
BENCHMARK(BM_WriteCsvFile)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_ParseCsv(benchmark::State& state) {
  const std::string bytes = EncodeCsv(MeasuredRows(static_cast<int>(state.range(0))), kLogicalColumnOrder).bytes;
  for (auto _ : state) benchmark::DoNotOptimize(ParseCsv(bytes, true).size());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size() * state.iterations()));
}
BENCHMARK(BM_ParseCsv)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_ReadCsvFile(benchmark::State& state) {
  const BenchFile file;
  WriteCsvFile(file.path(), MeasuredRows(static_cast<int>(state.range(0))), kLogicalColumnOrder);
  for (auto _ : state) benchmark::DoNotOptimize(ReadCsvFile(file.path(), true).rows.size());
}
BENCHMARK(BM_ReadCsvFile)->Arg(kRows)->Unit(benchmark::kMillisecond);

std::size_t HeapInUse() { return mallinfo2().uordblks; }

std::size_t ResidentBytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    // A short read zeroes resident, so a failed read of statm reports 0 bytes.
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  // The second field of statm counts resident pages, so it is scaled by the page size.
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Memory of the rows of a file read into a measurement record: heap in use and resident size
// grown between before reading and after the rows are in the record (the file's buffers freed).
void BM_CsvRowsMemory(benchmark::State& state) {
  const BenchFile file;
  WriteCsvFile(file.path(), MeasuredRows(static_cast<int>(state.range(0))), kLogicalColumnOrder);
  const AppSettings settings;
  double heapMb = 0;
  double residentMb = 0;
  for (auto _ : state) {
    CLapRecord record(settings, 0, 0);
    // Trimming before the samples hands freed heap back to the system, so the growth measured
    // comes from the read.
    malloc_trim(0);
    const std::size_t heapBefore = HeapInUse();
    const std::size_t residentBefore = ResidentBytes();
    record.ReplaceRows(ReadCsvFile(file.path(), true).rows);
    heapMb = static_cast<double>(HeapInUse() - heapBefore) / 1e6;
    // Converting before subtracting lets a shrink show as a negative figure instead of wrapping
    // around.
    residentMb = (static_cast<double>(ResidentBytes()) - static_cast<double>(residentBefore)) / 1e6;
    benchmark::DoNotOptimize(record.RowCount());
  }
  state.counters["heap_MB"] = heapMb;
  state.counters["rss_MB"] = residentMb;
}
// A single iteration, since the counters keep only the last iteration's sample.
BENCHMARK(BM_CsvRowsMemory)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kronlet
