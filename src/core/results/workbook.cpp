/*
 * Builds the worksheet model for exporting the lap list and the history. A Worksheet keeps its
 * cells in rows keyed by row number, each row sorted by column, and refers to styles by index into
 * a table in which Intern never stores a style twice. BuildResultSheet writes one block, a heading
 * row then the rows, at the layout's position; it sets number formats, right alignment, texts and
 * borders, then fits the column widths. The two workbook builders call it once per sheet.
 * InterpretCellText decides whether a cell's text becomes a time value and with which number
 * format.
 */
#include "core/results/workbook.h"

#include <algorithm>
#include <utility>

#include "core/app/texts.h"
#include "core/results/unicode_text.h"

namespace kronlet {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads `count` digits at text[pos]; false when they are not all there.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, std::uint64_t& value) {
  // The length is checked before reading, so a short text returns false without reading past its
  // end.
  if (pos + count > text.size()) return false;
  value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (!IsDigit(text[i])) return false;
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  return true;
}

}  // namespace

std::string ColumnName(std::int32_t column) {
  std::string name;
  // Letters are written as bijective base 26: 1 gives "A", 26 gives "Z", 27 gives "AA" (27 yields
  // 'A', then c = 1 yields another 'A'), and 28 gives "AB". A column of 0 or less gives an empty
  // name.
  for (std::int64_t c = column; c > 0; c = (c - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
  return name;
}

std::string CellAddress(std::int32_t row, std::int32_t column) { return ColumnName(column) + std::to_string(row); }

CellValue InterpretCellText(std::string_view text, std::string_view numberFormat) {
  CellValue value;
  // An empty text keeps the default kind; any other text is at least Text.
  if (text.empty()) return value;
  value.kind = CellValue::Kind::Text;
  // The "@" format keeps the text from ever being read as a time.
  if (numberFormat == "@") return value;

  // Hours of one to nine digits, then ":MM:SS" and an optional fraction.
  std::size_t hourDigits = 0;
  while (hourDigits < text.size() && IsDigit(text[hourDigits])) ++hourDigits;
  // More than nine hour digits leave the text as text; nine digits fit easily in 64 bits.
  if (hourDigits == 0 || hourDigits > 9) return value;
  std::uint64_t hours = 0, minutes = 0, seconds = 0, fraction = 0;
  // This read cannot fail, because every one of the hourDigits digits was just checked.
  ReadDigits(text, 0, hourDigits, hours);
  std::size_t pos = hourDigits;
  if (pos >= text.size() || text[pos] != ':' || !ReadDigits(text, pos + 1, 2, minutes)) return value;
  pos += 3;
  if (pos >= text.size() || text[pos] != ':' || !ReadDigits(text, pos + 1, 2, seconds)) return value;
  pos += 3;
  std::size_t fractionDigits = 0;
  if (pos < text.size()) {
    // Anything after the seconds must be "." and one to three digits; "1:00:00." has 0 fraction
    // digits and stays text.
    fractionDigits = text.size() - pos - 1;
    if (text[pos] != '.' || fractionDigits < 1 || fractionDigits > 3) return value;
    if (!ReadDigits(text, pos + 1, fractionDigits, fraction)) return value;
  }
  // Minutes or seconds above 59 leave the text as text; hours have no upper limit.
  if (minutes >= 60 || seconds >= 60) return value;

  // The format must show the text as it stands: "hh" pads to two digits and stays below a day,
  // "[h]" shows the hours without leading zeros.
  const bool twoDigitClock = hourDigits == 2 && hours < 24;
  const bool plainHours = hourDigits == 1 || text[0] != '0';
  const bool clockColumn = numberFormat.substr(0, 2) == "hh";
  std::string format;
  // Examples: "09:30:00" has a leading zero, so it gets "hh:mm:ss". "12:30:00" gets "hh:mm:ss"
  // only in a column whose format starts with "hh", otherwise "[h]:mm:ss". "007:00:00" stays text.
  if (twoDigitClock && (clockColumn || !plainHours)) {
    format = "hh:mm:ss";
  } else if (plainHours) {
    format = "[h]:mm:ss";
  } else {
    return value;
  }
  // The format gets one "0" per fraction digit, so ".5" adds ".0".
  if (fractionDigits > 0) format += "." + std::string(fractionDigits, '0');

  std::uint64_t ms = ((hours * 60 + minutes) * 60 + seconds) * 1000;
  // The fraction is scaled to milliseconds: ".5" reads 5 and becomes 500, so "1:02:03.5" is
  // 3723500 ms, or 3723500 / 86400000 days.
  for (std::size_t d = fractionDigits; d < 3; ++d) fraction *= 10;
  ms += fraction;
  value.kind = CellValue::Kind::Time;
  value.days = static_cast<double>(ms) / 86400000.0;
  value.format = std::move(format);
  return value;
}

// --- Worksheet ---

Worksheet::Worksheet(std::string name) : name_(std::move(name)) {}

SheetCell& Worksheet::Cell(std::int32_t row, std::int32_t column) {
  std::vector<SheetCell>& cells = rows_[row];
  auto it = std::lower_bound(cells.begin(), cells.end(), column,
                             [](const SheetCell& cell, std::int32_t c) { return cell.column < c; });
  // A missing cell is inserted at its sorted place with style 0, so Cell always returns a cell and
  // may grow the sheet.
  if (it == cells.end() || it->column != column) it = cells.insert(it, SheetCell{column, {}, 0});
  return *it;
}

// Find only looks: a missing row or column gives nullptr without creating either.
const SheetCell* Worksheet::Find(std::int32_t row, std::int32_t column) const {
  const auto r = rows_.find(row);
  if (r == rows_.end()) return nullptr;
  for (const SheetCell& cell : r->second) {
    if (cell.column == column) return &cell;
  }
  return nullptr;
}

std::uint16_t Worksheet::Intern(const CellStyle& style) {
  const auto it = std::find(styles_.begin(), styles_.end(), style);
  // An equal style already in the table reuses its index, so cells with equal styles share one
  // index.
  if (it != styles_.end()) return static_cast<std::uint16_t>(it - styles_.begin());
  styles_.push_back(style);
  return static_cast<std::uint16_t>(styles_.size() - 1);
}

template <typename Change>
void Worksheet::Restyle(const CellRange& range, Change change) {
  // The corners may come in either order; the range is clamped to the sheet, and an empty result
  // changes nothing.
  const std::int32_t top = std::max(1, std::min(range.row1, range.row2));
  const std::int32_t bottom = std::min(kSheetRows, std::max(range.row1, range.row2));
  const std::int32_t left = std::max(1, std::min(range.column1, range.column2));
  const std::int32_t right = std::min(kSheetColumns, std::max(range.column1, range.column2));
  // Styles are few: remember what each old style becomes instead of comparing for every cell.
  std::vector<std::int32_t> becomes;
  for (std::int32_t r = top; r <= bottom; ++r) {
    for (std::int32_t c = left; c <= right; ++c) {
      // Every cell of the range is created if absent, so styled empty cells exist in the sheet
      // afterwards.
      SheetCell& cell = Cell(r, c);
      // becomes maps each old style index to its new one, with -1 where that is not yet computed;
      // it grows as higher old indexes appear.
      if (cell.style >= becomes.size()) becomes.resize(cell.style + 1u, -1);
      if (becomes[cell.style] < 0) {
        CellStyle style = styles_[cell.style];
        change(style);
        becomes[cell.style] = Intern(style);
      }
      cell.style = static_cast<std::uint16_t>(becomes[cell.style]);
    }
  }
}

void Worksheet::SetNumberFormat(const CellRange& range, std::string_view format) {
  Restyle(range, [format](CellStyle& style) { style.numberFormat = format; });
}

void Worksheet::SetAlignRight(const CellRange& range) {
  Restyle(range, [](CellStyle& style) { style.alignRight = true; });
}

void Worksheet::SetBorders(const CellRange& range) {
  Restyle(range, [](CellStyle& style) { style.borders = true; });
}

void Worksheet::SetText(std::int32_t row, std::int32_t column, std::string text) {
  if (row < 1 || row > kSheetRows || column < 1 || column > kSheetColumns) return;
  Cell(row, column).text = std::move(text);
}

void Worksheet::SetTexts(std::int32_t row, std::int32_t column, std::int64_t rows, std::int32_t columns,
                         const std::function<const std::string&(std::int64_t, std::int32_t)>& text) {
  // Rows and columns before 1 are skipped, and those past the sheet's end stop the loops. The
  // 64-bit row count keeps row + r from overflowing.
  for (std::int64_t r = 0; r < rows && row + r <= kSheetRows; ++r) {
    if (row + r < 1) continue;
    for (std::int32_t c = 0; c < columns && static_cast<std::int64_t>(column) + c <= kSheetColumns; ++c) {
      if (column + c < 1) continue;
      Cell(static_cast<std::int32_t>(row + r), column + c).text = text(r, c);
    }
  }
}

void Worksheet::AutoFitColumns() {
  std::map<std::int32_t, std::size_t> widest;
  for (const auto& [row, cells] : rows_) {
    for (const SheetCell& cell : cells) {
      // Empty texts do not widen a column.
      if (cell.text.empty()) continue;
      std::size_t& w = widest[cell.column];
      w = std::max(w, DisplayWidth(cell.text));
    }
  }
  widths_.clear();
  for (const auto& [column, width] : widest) {
    // One character of padding is added: a widest text of display width 7 gives 8, capped at
    // kColumnWidthMax. Columns without text get no width, and earlier widths are dropped.
    widths_[column] = std::min(kColumnWidthMax, static_cast<double>(width) + 1.0);
  }
}

// --- Result sheets ---

ExportLayout MakeExportLayout(const AppSettings::ExlSave& settings) {
  ExportLayout layout;
  layout.lines = settings.line != 0;
  layout.title = settings.title != 0;
  // Positions from the settings are clamped so the block starts inside the sheet.
  layout.titleColumn = std::clamp(settings.titleX, 1, 251);
  layout.titleRow = std::clamp(settings.titleY, 1, 65536);
  layout.dataColumn = std::clamp(settings.dataX, 1, 251);
  layout.dataRow = std::clamp(settings.dataY, 1, 65535);
  return layout;
}

std::array<std::string, kLapColumnCount> ListHeadings() {
  std::array<std::string, kLapColumnCount> headings;
  for (int c = 0; c < kLapColumnCount; ++c) headings[static_cast<std::size_t>(c)] = LoadText(kTextColumnLapName + c);
  return headings;
}

ResultSheet BuildResultSheet(std::string name, const SheetSource& source, const ExportLayout& layout,
                             std::size_t rowCount, const RowTextsAt& rowTexts) {
  const ColumnOrder order = IsColumnPermutation(source.order) ? source.order : kLogicalColumnOrder;
  const auto logical = [&order](std::int32_t position) {
    return static_cast<std::size_t>(order[static_cast<std::size_t>(position)]);
  };
  const std::int32_t top = layout.dataRow;
  const std::int32_t left = layout.dataColumn;
  const std::int32_t right = left + kLapColumnCount - 1;
  // The last row of the block; rows of the list below the sheet's end are not written.
  const std::int64_t wanted = static_cast<std::int64_t>(top) + static_cast<std::int64_t>(rowCount);
  // Example: top 2 with 5 rows wants rows up to 7; with sheetRows 5 the block ends at row 5.
  const auto last =
      static_cast<std::int32_t>(std::min<std::int64_t>(std::clamp(layout.sheetRows, 1, kSheetRows), wanted));

  // The second field holds wanted − last, the rows that were not written: 2 in that example.
  ResultSheet result{Worksheet(std::move(name)), wanted - last};
  Worksheet& sheet = result.sheet;
  for (std::int32_t i = 0; i < kLapColumnCount; ++i) {
    // Data rows get each column's number format, taken from the logical column shown at position
    // i.
    sheet.SetNumberFormat({top + 1, left + i, last, left + i}, source.formats[logical(i)].numberFormat);
  }
  if (layout.title) {
    sheet.SetNumberFormat({layout.titleRow, layout.titleColumn, layout.titleRow, layout.titleColumn}, "@");
  }
  // The heading row takes the "@" format, as the title cell does.
  sheet.SetNumberFormat({top, left, top, right}, "@");
  for (std::int32_t i = 0; i < kLapColumnCount; ++i) {
    // Only the headings of columns whose format kind is 1 are right-aligned.
    if (source.formats[logical(i)].kind == 1) sheet.SetAlignRight({top, left + i, top, left + i});
  }
  if (layout.title) sheet.SetText(layout.titleRow, layout.titleColumn, source.title);
  // The block of headings and rows; a title cell inside it takes the block's text.
  sheet.SetTexts(top, left, static_cast<std::int64_t>(last) - top + 1, kLapColumnCount,
                 [&](std::int64_t r, std::int32_t c) -> const std::string& {
                   // Row 0 of the block is the headings; block row r shows list row r − 1.
                   return r == 0 ? source.headings[logical(c)] : rowTexts(static_cast<std::size_t>(r - 1))[logical(c)];
                 });
  // Borders cover the heading row and every written row.
  if (layout.lines) sheet.SetBorders({top, left, last, right});
  sheet.AutoFitColumns();
  return result;
}

std::vector<ResultSheet> BuildListWorkbook(const SheetSource& source, const ExportLayout& layout, const LapRows& rows) {
  std::vector<ResultSheet> sheets;
  // The list always becomes one sheet named "Sheet1".
  sheets.push_back(BuildResultSheet(
      "Sheet1", source, layout, rows.size(), [&rows](std::size_t r) -> const auto& { return rows[r].texts; }));
  return sheets;
}

std::vector<ResultSheet> BuildHistoryWorkbook(const SheetSource& source, const ExportLayout& layout,
                                              const std::vector<const HistoryEntry*>& entries) {
  std::vector<ResultSheet> sheets;
  if (entries.empty()) {
    // With no entries, the workbook still has one empty sheet, with no rows dropped.
    sheets.push_back({Worksheet("Sheet1"), 0});
    return sheets;
  }
  const std::string prefix(LoadText(kTextHistory));
  for (std::size_t e = 0; e < entries.size(); ++e) {
    // The rows are held for the whole call, so the references the callback returns stay valid
    // while BuildResultSheet reads them.
    const std::vector<LapRow> rows = entries[e]->Rows();
    // Sheets are named by the history prefix and a number counted from 1.
    sheets.push_back(BuildResultSheet(
        prefix + std::to_string(e + 1), source, layout,
        rows.size(), [&rows](std::size_t r) -> const auto& { return rows[r].texts; }));
  }
  return sheets;
}

}  // namespace kronlet
