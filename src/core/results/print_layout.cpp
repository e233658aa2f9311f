/*
 * Turns runs of lap rows into printed pages. The constructor clamps the distances, settles the
 * column order and the printable box, then calls LayOutRun for each run. LayOutRun measures the
 * run once and stores its title lines, column x ranges, row y positions and page ranges in vectors
 * shared by all runs. Page() later rebuilds one page's text items from that stored geometry, so it
 * needs the same measurer, and wraps a name again only where the name did not fit on one line. If
 * any run leaves no room, every page is discarded, so nothing partial is printed.
 */
#include "core/results/print_layout.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/app/texts.h"
#include "core/results/unicode_text.h"

namespace kronlet {
namespace {

// The options page keeps every distance within 0..32767; a settings file may hold anything.
std::int32_t Distance(std::int32_t value) { return std::clamp(value, 0, 32767); }

}  // namespace

std::string PrintDateText(FileTime now) {
  const LocalTimeFields t = ToLocalTimeFields(now);
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.year, t.month, t.day);
  return text;
}

std::string HistoryPrintTitle(std::string_view title, int entry) {
  // The label counts entries from 1: entry 0 is shown as 1, entry 2 as 3.
  return std::string(title) + "（" + std::string(LoadText(kTextHistory)) + std::to_string(entry + 1) + "）";
}

std::array<std::string, kLapColumnCount> PrintHeadings() {
  std::array<std::string, kLapColumnCount> headings;
  headings[kColumnName] = LoadText(kTextLapName);
  // Every position from 1 on takes the text c steps after kTextColumnLapName; the name column gets
  // its own heading text instead.
  for (int c = 1; c < kLapColumnCount; ++c) headings[static_cast<std::size_t>(c)] = LoadText(kTextColumnLapName + c);
  return headings;
}

std::array<int, kLapColumnCount> PrintColumnChars(LapPrecision precision) {
  // A precision outside the known ones falls back to index 0, which gives the widest time columns.
  const std::size_t p = IsLapPrecision(precision) ? static_cast<std::size_t>(precision) : 0;
  constexpr int kSplit[4] = {11, 10, 9, 9};
  constexpr int kLap[4] = {11, 10, 9, 7};
  constexpr int kAverage[4] = {11, 10, 9, 8};
  // For precision 3 this gives {10, 8, 8, 9, 7, 8}; the first three counts are the same for every
  // precision.
  return {10, 8, 8, kSplit[p], kLap[p], kAverage[p]};
}

PrintRun CheckedRowsRun(std::string title, const LapRows& rows) {
  PrintRun run{std::move(title), {}};
  for (const LapRow& row : rows) {
    // Checked rows keep their order; with none checked the run has its title and no rows.
    if (row.checked) run.rows.push_back(row.texts);
  }
  return run;
}

std::vector<PrintRun> HistoryRuns(std::string_view title, const std::vector<const HistoryEntry*>& entries) {
  std::vector<PrintRun> runs;
  runs.reserve(entries.size());
  for (std::size_t e = 0; e < entries.size(); ++e) {
    PrintRun& run = runs.emplace_back();
    run.title = HistoryPrintTitle(title, static_cast<int>(e));
    // Each entry keeps its rows in order and is titled with its position in entries.
    for (LapRow& row : entries[e]->Rows()) run.rows.push_back(std::move(row.texts));
  }
  return runs;
}

PrintLayout::PrintLayout(PrintSetup setup, std::vector<PrintRun> runs, const TextMeasurer& measurer)
    : setup_(std::move(setup)), runs_(std::move(runs)), measurer_(measurer) {
  AppSettings::Print& d = setup_.distances;
  // Every distance is brought into 0..32767 before use, so sums such as the five column gaps below
  // stay far from overflow.
  for (std::int32_t* value : {&d.left, &d.top, &d.right, &d.bottom, &d.dateTitle, &d.titleItem, &d.itemLine, &d.line,
                              &d.linePage, &d.column}) {
    *value = Distance(*value);
  }
  // An order that is not a permutation would repeat or skip columns, so the logical order is used
  // instead.
  if (!IsColumnPermutation(setup_.order)) setup_.order = kLogicalColumnOrder;
  // When the margins exceed the paper, this box is empty, and LayOutRun then reports NoRoom.
  page_ = {d.left, d.top, setup_.paperWidth - d.right, setup_.paperHeight - d.bottom};
  // The height is at least 1, so the divisions by line_ in LayOutRun never divide by zero.
  line_ = std::max(1, measurer_.LineHeight(LayoutFont::PrintBody));
  // The vector is sized before the loop because LayOutRun writes its own run's slot by index.
  geometry_.resize(runs_.size());
  for (int run = 0; run < static_cast<int>(runs_.size()); ++run) {
    if (!LayOutRun(run)) {
      // One run without room clears all pages and geometry, so PageCount() is 0 and Page() returns
      // empty pages.
      status_ = Status::NoRoom;
      pages_.clear();
      geometry_.clear();
      return;
    }
  }
}

bool PrintLayout::LayOutRun(int run) {
  const AppSettings::Print& d = setup_.distances;
  const PrintRun& source = runs_[static_cast<std::size_t>(run)];
  RunGeometry& g = geometry_[static_cast<std::size_t>(run)];
  const std::int32_t pageWidth = page_.right - page_.left;
  if (pageWidth <= 0 || page_.bottom <= page_.top) return false;

  // Date line, then the title wrapped in the page's width.
  const std::int32_t titleLine = std::max(1, measurer_.LineHeight(LayoutFont::PrintTitle));
  // The date takes the first body line at page_.top; the title starts below it after the dateTitle
  // gap.
  g.titleTop = page_.top + line_ + d.dateTitle;
  // A title with more lines than the paper holds leaves no room anyway: stop wrapping there.
  const auto titleLines = static_cast<std::size_t>(std::max(0, page_.bottom - g.titleTop) / titleLine + 1);
  for (const std::string_view line : WrapText(measurer_, LayoutFont::PrintTitle, source.title, pageWidth, titleLines)) {
    g.titleLines.emplace_back(line);
  }
  // These are 64-bit sums because each gap may be up to 32767 and a title may have many lines.
  const std::int64_t titleBottom = g.titleTop + static_cast<std::int64_t>(g.titleLines.size()) * titleLine;
  const std::int64_t headingTop = titleBottom + d.titleItem;
  const std::int64_t firstRowTop = headingTop + line_ + d.itemLine;
  // Rows end above the page number line, less the gap kept above it.
  const std::int64_t rowLimit = static_cast<std::int64_t>(page_.bottom) - line_ - d.linePage;
  // At least one body line of rows must fit below the headings, otherwise the run fails.
  if (firstRowTop + line_ > rowLimit) return false;
  g.headingTop = static_cast<std::int32_t>(headingTop);
  const auto y0 = static_cast<std::int32_t>(firstRowTop);
  // Whole name lines that fit on an empty page: a taller name is cut to them.
  const auto pageLines = static_cast<std::size_t>((rowLimit - y0) / line_);

  // Column widths: at least the starting character counts, at least each cell's characters, in
  // widths of the digit "0".
  std::array<std::int64_t, kLapColumnCount> chars{};
  const std::array<int, kLapColumnCount> start = PrintColumnChars(setup_.precision);
  for (std::size_t c = 0; c < kLapColumnCount; ++c) chars[c] = start[c];
  for (const auto& row : source.rows) {
    for (std::size_t c = 0; c < kLapColumnCount; ++c) {
      chars[c] = std::max<std::int64_t>(chars[c], static_cast<std::int64_t>(CountCharacters(row[c])));
    }
  }
  // A column's width is its character count times the width of "0", and a wide character is
  // counted as one character like any other.
  const std::int64_t digit = measurer_.Width(LayoutFont::PrintBody, "0");
  std::array<std::int64_t, kLapColumnCount> widths{};
  std::int64_t others = 0;
  for (std::size_t c = 0; c < kLapColumnCount; ++c) {
    widths[c] = chars[c] * digit;
    if (c != kColumnName) others += widths[c];
  }
  // The name column gives way so that the table ends at the right margin.
  const std::int64_t room = static_cast<std::int64_t>(pageWidth) - 5 * static_cast<std::int64_t>(d.column) - others;
  if (room <= 0) return false;
  // Only the name column shrinks, and it never grows past its measured width.
  widths[kColumnName] = std::min(widths[kColumnName], room);
  std::int64_t x = page_.left;
  for (std::size_t j = 0; j < kLapColumnCount; ++j) {
    // Columns are placed left to right by display position j, each with the width of the logical
    // column order[j] shows. The y fields stay 0 because rows carry their own y.
    const std::int64_t w = widths[static_cast<std::size_t>(setup_.order[j])];
    g.columns[j] = {static_cast<std::int32_t>(std::min<std::int64_t>(x, INT32_MAX)), 0,
                    static_cast<std::int32_t>(std::min<std::int64_t>(x + w, INT32_MAX)), 0};
    x += w + d.column;
  }
  const auto nameWidth = static_cast<int>(widths[kColumnName]);

  // Rows go down the page; one that does not fit above the page number starts the next page. A row
  // taller than a whole page starts a page of its own and shows the name lines that fit.
  g.rows.resize(source.rows.size());
  std::int64_t y = y0;
  // The range starts at row 0 as page 1; its count is filled in once the run's pages are known.
  PageRange page{run, 0, 0, 1, 1};
  const std::size_t firstPage = pages_.size();
  for (std::size_t r = 0; r < source.rows.size(); ++r) {
    const std::string& name = source.rows[r][kColumnName];
    // Asking for pageLines + 1 lines is enough to tell a name taller than a page from one that
    // fits.
    const std::vector<std::string_view> nameLines =
        WrapText(measurer_, LayoutFont::PrintBody, name, nameWidth, pageLines + 1);
    const std::size_t lines = nameLines.size();
    std::int64_t height = static_cast<std::int64_t>(lines) * line_;
    // Because of the y != y0 test, a row that is too tall even on a fresh page stays at that
    // page's top, so no empty page is emitted.
    if (y + height > rowLimit && y != y0) {
      page.endRow = r;
      pages_.push_back(page);
      page = {run, r, r, page.number + 1, 1};
      y = y0;
    }
    RowPlace& place = g.rows[r];
    place.y = static_cast<std::int32_t>(y);
    // A name taller than a page shows only pageLines lines, and the spacing below uses the shown
    // count.
    place.lines = static_cast<std::int32_t>(std::min(lines, pageLines));
    // This is true only when one line holds the whole name untrimmed; Page() then draws the text
    // as it stands.
    place.nameFits = lines == 1 && nameLines.front().size() == name.size();
    height = static_cast<std::int64_t>(place.lines) * line_;
    y += height + d.line;
  }
  page.endRow = source.rows.size();
  pages_.push_back(page);
  // Example: a run that takes 3 pages gets count 3 on each, printed "1 / 3", "2 / 3", "3 / 3".
  for (std::size_t k = firstPage; k < pages_.size(); ++k) pages_[k].count = static_cast<int>(pages_.size() - firstPage);
  return true;
}

PrintPage PrintLayout::Page(int index) const {
  PrintPage out;
  // An index out of range gives a page with run 0, number 1, count 1 and no items.
  if (index < 0 || index >= PageCount()) return out;
  const PageRange& range = pages_[static_cast<std::size_t>(index)];
  const PrintRun& source = runs_[static_cast<std::size_t>(range.run)];
  const RunGeometry& g = geometry_[static_cast<std::size_t>(range.run)];
  out.run = range.run;
  out.number = range.number;
  out.count = range.count;
  const auto add = [&out](LayoutFont font, PrintRect box, PrintAlign align, std::string text, bool bottom = false) {
    out.items.push_back({font, box, align, bottom, std::move(text)});
  };

  add(LayoutFont::PrintBody, {page_.left, page_.top, page_.right, page_.top + line_}, PrintAlign::Right, setup_.date);
  const std::int32_t titleLine = std::max(1, measurer_.LineHeight(LayoutFont::PrintTitle));
  for (std::size_t i = 0; i < g.titleLines.size(); ++i) {
    const auto top = static_cast<std::int32_t>(g.titleTop + static_cast<std::int64_t>(i) * titleLine);
    add(LayoutFont::PrintTitle, {page_.left, top, page_.right, top + titleLine}, PrintAlign::Center, g.titleLines[i]);
  }
  // Headings are chosen by logical column and placed by display position; only the name heading is
  // left-aligned.
  const std::array<std::string, kLapColumnCount> headings = PrintHeadings();
  for (std::size_t j = 0; j < kLapColumnCount; ++j) {
    const auto logical = static_cast<std::size_t>(setup_.order[j]);
    add(LayoutFont::PrintBody, {g.columns[j].left, g.headingTop, g.columns[j].right, g.headingTop + line_},
        logical == kColumnName ? PrintAlign::Left : PrintAlign::Right, headings[logical]);
  }
  for (std::size_t r = range.firstRow; r < range.endRow; ++r) {
    const RowPlace& place = g.rows[r];
    const auto& texts = source.rows[r];
    for (std::size_t j = 0; j < kLapColumnCount; ++j) {
      const auto logical = static_cast<std::size_t>(setup_.order[j]);
      const PrintRect& column = g.columns[j];
      if (logical != kColumnName) {
        add(LayoutFont::PrintBody, {column.left, place.y, column.right, place.y + line_}, PrintAlign::Right,
            texts[logical]);
        continue;
      }
      // The name is wrapped again at the column's width with at most place.lines lines, the count
      // LayOutRun kept.
      const std::vector<std::string_view> lines =
          place.nameFits ? std::vector<std::string_view>{texts[kColumnName]}
                         : WrapText(measurer_, LayoutFont::PrintBody, texts[kColumnName], column.right - column.left,
                                    static_cast<std::size_t>(place.lines));
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t top = place.y + static_cast<std::int32_t>(i) * line_;
        add(LayoutFont::PrintBody, {column.left, top, column.right, top + line_}, PrintAlign::Left,
            std::string(lines[i]));
      }
    }
  }
  // The page number takes the last body line and is drawn at the bottom of its box, counted within
  // its run.
  add(LayoutFont::PrintBody, {page_.left, page_.bottom - line_, page_.right, page_.bottom}, PrintAlign::Center,
      std::to_string(range.number) + " / " + std::to_string(range.count), true);
  return out;
}

}  // namespace kronlet
