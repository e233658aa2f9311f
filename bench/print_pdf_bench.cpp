// 100 000 checked rows printed into a PDF file: the page layout, every page drawn through the PDF
// engine and the file written, as `kronlet --export pdf` and print-to-file do it.

#include <benchmark/benchmark.h>

#include <QPdfWriter>
#include <QTemporaryDir>

#include "core/results/print_layout.h"
#include "core/measure/time_values.h"
#include "widgets/results/print_pages.h"

namespace kronlet {
namespace {

std::vector<PrintRun> Runs(int rows) {
  PrintRun run{"計測ウィンドウ1", {}};
  TimeMs split = 0;
  for (int r = 0; r < rows; ++r) {
    const TimeMs lap = 1000u + static_cast<TimeMs>((r * 7919) % 60000);
    split += lap;
    run.rows.push_back({"ラップ" + std::to_string(r + 1), "12:00:00", "12:01:05", FormatLapText(split, 0),
                        FormatLapText(lap, 0), FormatAverageText(split / static_cast<TimeMs>(r + 1), 0)});
  }
  return {run};
}

void BM_PrintRowsToPdf(benchmark::State& state) {
  const std::vector<PrintRun> runs = Runs(static_cast<int>(state.range(0)));
  QTemporaryDir dir;
  int pages = 0;
  for (auto _ : state) {
    QPdfWriter writer(dir.filePath(QStringLiteral("rows.pdf")));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PrintSetup setup;
    setup.date = "2026/12/13";
    pages = PrintRuns(writer, setup, runs).pages;
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintRowsToPdf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace kronlet
