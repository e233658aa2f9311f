// Fuzzes what result files turn into: the workbook sheet, the cell values, the wrapped lines, the
// printed pages and the graph. The first bytes choose the cell positions, the page margins and the
// drawing size; the rest is read as a CSV file. Every sheet holds the rows' texts where the layout
// puts them; wrapping loses no character but spaces and line ends; every printed item lies on the
// paper and every page holds rows; the graph stays inside its drawing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../unit/results/fixed_measurer.h"
#include "core/extras/graph.h"
#include "core/results/csv_file.h"
#include "core/results/print_layout.h"
#include "core/results/workbook.h"

using namespace kronlet;

namespace {

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const auto byte = [data](std::size_t i) { return static_cast<std::int32_t>(data[i]); };
  const std::string_view csv(reinterpret_cast<const char*>(data) + 8, size - 8);
  const std::vector<LapRow> parsed = ParseCsv(csv, true);
  const LapRows rows(parsed.begin(), parsed.end());
  testing::FixedMeasurer measurer;

  // The sheet: every text where the layout puts it.
  AppSettings::ExlSave settings;
  settings.line = byte(0) & 1;
  settings.title = byte(0) & 2;
  settings.titleX = byte(1) - 4;
  settings.titleY = byte(2) * 300 - 100;
  settings.dataX = byte(3) - 4;
  settings.dataY = byte(4) * 300 - 100;
  const ExportLayout layout = MakeExportLayout(settings);
  SheetSource source;
  source.title = "t";
  source.headings = ListHeadings();
  source.formats = MakeColumnFormats(byte(5) % 4, byte(5) % 3);
  source.order = {5, 3, 1, 0, 2, 4};
  const ResultSheet sheet = BuildListWorkbook(source, layout, rows)[0];
  for (std::size_t r = 0; r < rows.size() && layout.dataRow + 1 + static_cast<std::int64_t>(r) <= kSheetRows; ++r) {
    for (int i = 0; i < kLapColumnCount; ++i) {
      const SheetCell* cell =
          sheet.sheet.Find(layout.dataRow + 1 + static_cast<std::int32_t>(r), layout.dataColumn + i);
      if (cell == nullptr ||
          cell->text != rows[r].texts[static_cast<std::size_t>(source.order[static_cast<std::size_t>(i)])]) {
        __builtin_trap();
      }
      const CellValue value = InterpretCellText(cell->text, sheet.sheet.StyleOf(*cell).numberFormat);
      if (value.kind == CellValue::Kind::Time && (value.days < 0 || value.format.empty())) __builtin_trap();
      if (value.kind == CellValue::Kind::Blank && !cell->text.empty()) __builtin_trap();
    }
  }
  for (const auto& [column, width] : sheet.sheet.ColumnWidths()) {
    if (width < 1 || width > kColumnWidthMax) __builtin_trap();
  }

  // Wrapping keeps every character but blanks.
  const int width = byte(6) * 4;
  for (const LapRow& row : rows) {
    const std::string& name = row.texts[kColumnName];
    std::string joined;
    for (const std::string_view line : WrapText(measurer, LayoutFont::PrintBody, name, width)) {
      if (measurer.Width(LayoutFont::PrintBody, line) > width && CountCharacters(line) > 1) __builtin_trap();
      joined += line;
    }
    if (WithoutBlanks(joined) != WithoutBlanks(name)) __builtin_trap();
  }

  // Pages: items on the paper, rows on every page.
  PrintSetup setup;
  setup.date = "2024/01/01";
  setup.precision = byte(5) % 4;
  setup.distances.top = byte(7) * 10;
  setup.distances.line = byte(1) * 40;
  setup.distances.left = byte(2) * 4;
  const PrintLayout print(setup, {CheckedRowsRun("title", rows)}, measurer);
  // Right-aligned: the date, five headings and five cells of every row on the page.
  std::size_t printedRows = 0;
  for (int k = 0; k < print.PageCount(); ++k) {
    const PrintPage page = print.Page(k);
    std::size_t right = 0;
    for (const PrintTextItem& item : page.items) {
      if (item.box.top < 0 || item.box.bottom > kA4Height || item.box.left < 0 || item.box.right > kA4Width) {
        __builtin_trap();
      }
      if (item.box.top > item.box.bottom || item.box.left > item.box.right) __builtin_trap();
      if (item.align == PrintAlign::Right) ++right;
    }
    if (right < 6 || (right - 6) % 5 != 0 || (!rows.empty() && right == 6)) __builtin_trap();
    printedRows += (right - 6) / 5;
  }
  if (print.status() == PrintLayout::Status::Ok && printedRows != rows.size()) __builtin_trap();
  if (print.status() == PrintLayout::Status::Ok && print.PageCount() == 0) __builtin_trap();

  // The graph at a size from the input.
  CGraphModel graph(byte(5) % 4);
  graph.Rebuild(rows, measurer);
  graph.Fit(byte(6) * 8, byte(7) * 8);
  graph.Layout(measurer);
  const GraphLayout& g = graph.layout();
  for (const CGraphData& p : graph.Points()) {
    if (p.x < 0 || p.x >= g.width || p.y < g.plot.top || p.y > g.baseline) __builtin_trap();
  }
  for (std::int32_t x = 0; x < g.width; x += 7) graph.TipAt(x, g.baseline + 5);
  const GraphPointRange all = graph.PointsIn(0, g.width);
  if (graph.LinePoints(all).size() > 4 * (all.end - all.first)) __builtin_trap();
  return 0;
}
