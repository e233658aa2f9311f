// Results of 100 000 rows turned into a workbook, printed pages and a graph.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/extras/graph.h"
#include "core/results/print_layout.h"
#include "core/results/unicode_text.h"
#include "core/results/workbook.h"
#include "core/results/xlsx_writer.h"

namespace kronlet {
namespace {

constexpr int kRows = 100000;

LapRows MeasuredRows(int count) {
  LapRows rows(static_cast<std::size_t>(count));
  TimeMs split = 0;
  for (int r = 0; r < count; ++r) {
    LapRow& row = rows[static_cast<std::size_t>(r)];
    const TimeMs lap = 1000u + static_cast<TimeMs>((r * 7919) % 60000);
    split += lap;
    row.texts = {"ラップ" + std::to_string(r + 1),
                 "09:00:00.00",
                 "09:00:01.23",
                 FormatLapText(split, 0),
                 FormatLapText(lap, 0),
                 FormatAverageText(split / static_cast<TimeMs>(r + 1), 0)};
    row.data.SetValue(lap);
  }
  return rows;
}

// Monospace widths, as the program's Japanese fonts measure: half-width characters 0.5 em, wide 1 em.
class MonospaceMeasurer : public TextMeasurer {
 public:
  int Width(LayoutFont font, std::string_view utf8) const override {
    return static_cast<int>(DisplayWidth(utf8)) * Em(font) / 2;
  }
  int LineHeight(LayoutFont font) const override { return Em(font) + Em(font) / 8; }

 private:
  static int Em(LayoutFont font) {
    // Print fonts in 0.1 mm, graph fonts in pixels at 96 dots per inch.
    const int points = LayoutFontPoints(font);
    const bool print = font == LayoutFont::PrintBody || font == LayoutFont::PrintTitle;
    return print ? PointsToTenthsOfMm(points) : (points * 96 + 36) / 72;
  }
};

SheetSource Source() {
  SheetSource source;
  source.title = "計測ウィンドウ1";
  source.headings = ListHeadings();
  source.formats = MakeColumnFormats(0, 0);
  return source;
}

AppSettings::ExlSave WithLines() {
  AppSettings::ExlSave settings;
  settings.line = 1;
  return settings;
}

void BM_BuildWorkbookSheet(benchmark::State& state) {
  const LapRows rows = MeasuredRows(static_cast<int>(state.range(0)));
  const ExportLayout layout = MakeExportLayout(WithLines());
  for (auto _ : state) {
    std::vector<ResultSheet> sheets = BuildListWorkbook(Source(), layout, rows);
    benchmark::DoNotOptimize(sheets.data());
  }
}
BENCHMARK(BM_BuildWorkbookSheet)->Arg(kRows)->Unit(benchmark::kMillisecond);

// The whole save: the sheet, the .xlsx written to a temporary file, flushed and moved into place.
void BM_WriteWorkbook(benchmark::State& state) {
  const LapRows rows = MeasuredRows(static_cast<int>(state.range(0)));
  const ExportLayout layout = MakeExportLayout(WithLines());
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kronlet-bench-" + std::to_string(::getpid()) + ".xlsx");
  for (auto _ : state) {
    const WorkbookWriteResult result = WriteWorkbook(path, BuildListWorkbook(Source(), layout, rows));
    if (!result.ok) state.SkipWithError(result.reason.c_str());
  }
  std::error_code error;
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path, error)) / 1e6;
  std::filesystem::remove(path, error);
}
BENCHMARK(BM_WriteWorkbook)->Arg(kRows)->Unit(benchmark::kMillisecond);

// Placing the rows on pages and producing every page's items, as a PDF export walks them.
void BM_PrintLayout(benchmark::State& state) {
  const LapRows rows = MeasuredRows(static_cast<int>(state.range(0)));
  const MonospaceMeasurer measurer;
  PrintSetup setup;
  setup.date = "2024/03/05";
  std::int64_t pages = 0;
  for (auto _ : state) {
    const PrintLayout layout(setup, {CheckedRowsRun("計測ウィンドウ1", rows)}, measurer);
    std::size_t items = 0;
    for (int k = 0; k < layout.PageCount(); ++k) items += layout.Page(k).items.size();
    benchmark::DoNotOptimize(items);
    pages = layout.PageCount();
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_PrintLayout)->Arg(kRows)->Unit(benchmark::kMillisecond);

// Opening or refreshing a graph: points, statistics, a fit and the layout.
void BM_GraphRebuild(benchmark::State& state) {
  const LapRows rows = MeasuredRows(static_cast<int>(state.range(0)));
  const MonospaceMeasurer measurer;
  for (auto _ : state) {
    CGraphModel model(0);
    model.Rebuild(rows, measurer);
    model.Fit(1000, 700);
    model.Layout(measurer);
    benchmark::DoNotOptimize(model.layout().averageY);
  }
}
BENCHMARK(BM_GraphRebuild)->Arg(kRows)->Unit(benchmark::kMillisecond);

// One zoom step: the layout again at a new size.
void BM_GraphZoomLayout(benchmark::State& state) {
  const LapRows rows = MeasuredRows(static_cast<int>(state.range(0)));
  const MonospaceMeasurer measurer;
  CGraphModel model(0);
  model.Rebuild(rows, measurer);
  model.Fit(1000, 700);
  for (auto _ : state) {
    model.GrowHorizontally();
    model.Layout(measurer);
    benchmark::DoNotOptimize(model.layout().averageY);
  }
}
BENCHMARK(BM_GraphZoomLayout)->Arg(kRows)->Unit(benchmark::kMillisecond);

// What a repaint of a 1000-pixel-wide view asks of the model: fitted (every point on a few columns)
// and zoomed in to 10 pixels a point (a thousandth of the drawing in view).
void BM_GraphPaintLists(benchmark::State& state) {
  const LapRows rows = MeasuredRows(kRows);
  const MonospaceMeasurer measurer;
  CGraphModel model(0);
  model.Rebuild(rows, measurer);
  const bool zoomed = state.range(0) != 0;
  model.Fit(zoomed ? 10 * kRows + 100 : 1000, 700);
  model.Layout(measurer);
  const std::int32_t left = zoomed ? model.Width() / 2 : 0;
  std::size_t drawn = 0;
  for (auto _ : state) {
    const GraphPointRange range = model.PointsIn(left, left + 1000);
    const std::vector<std::size_t> line = model.LinePoints(range);
    const std::vector<std::size_t> markers = model.MarkerPoints(range);
    const std::vector<std::size_t> columns = model.ColumnStarts(range);
    drawn = line.size() + markers.size() + columns.size();
    benchmark::DoNotOptimize(drawn);
  }
  state.counters["items"] = static_cast<double>(drawn);
  state.SetLabel(zoomed ? "zoomed" : "fitted");
}
BENCHMARK(BM_GraphPaintLists)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kronlet
