#pragma once
// The printed result: pages in units of 0.1 mm measured from the top-left corner of the paper, with a
// date line, the window title, a heading line and one line per lap (names wrapped in their column),
// repeated over as many pages as the rows need, with page numbers "k / M". The layout only positions
// texts; a painter (the print dialog's printer, a PDF writer) draws each page's items in order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_settings.h"
#include "core/measure/history.h"
#include "core/measure/lap_record.h"
#include "core/results/column_order.h"
#include "core/results/text_measurer.h"
#include "platform/wall_clock.h"

namespace kronlet {

// A4 portrait, the paper the print commands ask for.
inline constexpr std::int32_t kA4Width = 2100;
inline constexpr std::int32_t kA4Height = 2970;

struct PrintRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PrintRect&) const = default;
};

enum class PrintAlign { Left, Center, Right };

// One line of text: drawn inside `box` (and clipped to it), aligned horizontally as given, at the
// top of the box, or at its bottom with `bottom`.
struct PrintTextItem {
  LayoutFont font = LayoutFont::PrintBody;
  PrintRect box;
  PrintAlign align = PrintAlign::Left;
  bool bottom = false;
  std::string text;
};

struct PrintPage {
  int run = 0;     // which run of pages (history entry) the page belongs to
  int number = 1;  // 1-based within its run
  int count = 1;   // pages of its run
  std::vector<PrintTextItem> items;
};

// One run of pages: a title and its rows, each the six texts by logical column.
struct PrintRun {
  std::string title;
  std::vector<std::array<std::string, kLapColumnCount>> rows;
};

struct PrintSetup {
  std::string date;            // "YYYY/MM/DD"
  LapPrecision precision = 0;  // the window's: starting widths of the time columns
  ColumnOrder order = kLogicalColumnOrder;
  AppSettings::Print distances;        // margins and gaps; values outside 0..32767 are brought into it
  std::int32_t paperWidth = kA4Width;  // the printer's paper, 0.1 mm
  std::int32_t paperHeight = kA4Height;
};

// The date line's text: the local date of the stamp as "%Y/%m/%d".
std::string PrintDateText(FileTime now);
// The title of history entry e (from 0): "title（履歴e+1）".
std::string HistoryPrintTitle(std::string_view title, int entry);
// The headings on paper by logical column ("ラップ名称" for the name).
std::array<std::string, kLapColumnCount> PrintHeadings();
// The starting character counts of the columns (logical) for a lap precision.
std::array<int, kLapColumnCount> PrintColumnChars(LapPrecision precision);

// The rows whose check box is on, in row order.
PrintRun CheckedRowsRun(std::string title, const LapRows& rows);
// One run per history entry, all its laps, titled by HistoryPrintTitle.
std::vector<PrintRun> HistoryRuns(std::string_view title, const std::vector<const HistoryEntry*>& entries);

class PrintLayout {
 public:
  enum class Status {
    Ok,
    // The margins and gaps (or a title taller than the page) leave no room for one line of rows, or
    // the page is narrower than the time columns: nothing is printed.
    NoRoom,
  };

  // Places the rows of every run. The measurer is kept for Page() and must outlive the layout.
  PrintLayout(PrintSetup setup, std::vector<PrintRun> runs, const TextMeasurer& measurer);

  Status status() const { return status_; }
  // Pages of all runs together; 0 with NoRoom.
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // The items of page `index` (0-based over all runs): date, title lines, headings, rows, page number.
  PrintPage Page(int index) const;

 private:
  struct RowPlace {
    std::int32_t y = 0;
    std::int32_t lines = 1;  // name lines shown; fewer than the name has when it is taller than a page
    bool nameFits = false;   // the whole name is its one line, so drawing it needs no second wrap
  };
  struct RunGeometry {
    std::vector<std::string> titleLines;
    std::int32_t titleTop = 0;
    std::int32_t headingTop = 0;
    std::array<PrintRect, kLapColumnCount> columns;  // by display position, x only
    std::vector<RowPlace> rows;
  };
  struct PageRange {
    int run = 0;
    std::size_t firstRow = 0, endRow = 0;
    int number = 1, count = 1;
  };

  bool LayOutRun(int run);

  PrintSetup setup_;
  std::vector<PrintRun> runs_;
  const TextMeasurer& measurer_;
  Status status_ = Status::Ok;
  PrintRect page_;         // the paper less the margins
  std::int32_t line_ = 0;  // body line height
  std::vector<RunGeometry> geometry_;
  std::vector<PageRange> pages_;
};

}  // namespace kronlet
