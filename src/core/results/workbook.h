#pragma once
// Spreadsheet workbooks of results. A sheet is filled the way the export commands drive a spreadsheet
// program: cell formats over ranges first, then the title, then the block of headings and rows as
// texts, then borders and column widths. The texts are turned into cell values the way a spreadsheet
// program reads typed texts: a time text becomes a time value, "@" cells and every other text stay
// text. The model knows nothing of the file format; xlsx_writer.h writes it.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_settings.h"
#include "core/measure/history.h"
#include "core/measure/lap_record.h"
#include "core/results/column_order.h"
#include "core/results/unicode_text.h"

namespace kronlet {

// The size of a sheet of the workbook format (rows and columns count from 1).
inline constexpr std::int32_t kSheetRows = 1048576;
inline constexpr std::int32_t kSheetColumns = 16384;
// The longest text a cell holds, in characters.
inline constexpr std::size_t kCellTextMax = 32767;
// The widest column, in character widths.
inline constexpr double kColumnWidthMax = 255.0;

// "A" for 1, "Z" for 26, "AA" for 27, "IV" for 256, "XFD" for 16384; empty below 1.
std::string ColumnName(std::int32_t column);
// "B7" for row 7, column 2.
std::string CellAddress(std::int32_t row, std::int32_t column);

struct CellStyle {
  std::string numberFormat;  // empty: the general format
  bool alignRight = false;
  bool borders = false;  // thin lines on all four edges

  bool operator==(const CellStyle&) const = default;
};

// What a cell holds once its text is read.
struct CellValue {
  enum class Kind { Blank, Text, Time };
  Kind kind = Kind::Blank;
  double days = 0;  // Time: the value as a fraction of days
  // Time: the number format that shows the value exactly as the text was written (the cell's own
  // format when that does).
  std::string format;
};

// Reads a cell text as a spreadsheet program does under the cell's number format. An empty text is
// blank; under "@" everything is text. "H:MM:SS" with an optional fraction of one to three digits
// (minutes and seconds below 60) is a time; any other text, formulas included, stays text.
CellValue InterpretCellText(std::string_view text, std::string_view numberFormat);

struct SheetCell {
  std::int32_t column = 0;
  std::string text;
  std::uint16_t style = 0;  // index into Worksheet::Styles()
};

// A rectangle of cells, inclusive; the corners may be given in any order, as a spreadsheet program
// takes a range from two cell addresses.
struct CellRange {
  std::int32_t row1, column1, row2, column2;
};

// One sheet: its cells by row, the styles they use, and column widths.
class Worksheet {
 public:
  explicit Worksheet(std::string name);

  const std::string& Name() const { return name_; }

  // The operations the export applies; cells outside the sheet are left out.
  void SetNumberFormat(const CellRange& range, std::string_view format);
  void SetAlignRight(const CellRange& range);
  void SetBorders(const CellRange& range);
  void SetText(std::int32_t row, std::int32_t column, std::string text);
  // Texts of `rows` rows by `columns` columns from the range's top-left cell: text(r, c) for r from 0.
  void SetTexts(std::int32_t row, std::int32_t column, std::int64_t rows, std::int32_t columns,
                const std::function<const std::string&(std::int64_t r, std::int32_t c)>& text);
  // Every column that holds text becomes as wide as its widest shown text plus a margin.
  void AutoFitColumns();

  // Rows in ascending order, each with its cells in ascending columns.
  const std::map<std::int32_t, std::vector<SheetCell>>& Rows() const { return rows_; }
  const std::vector<CellStyle>& Styles() const { return styles_; }
  const std::map<std::int32_t, double>& ColumnWidths() const { return widths_; }
  // The cell, or nullptr when it was never formatted or written.
  const SheetCell* Find(std::int32_t row, std::int32_t column) const;
  const CellStyle& StyleOf(const SheetCell& cell) const { return styles_[cell.style]; }

 private:
  SheetCell& Cell(std::int32_t row, std::int32_t column);
  template <typename Change>
  void Restyle(const CellRange& range, Change change);
  std::uint16_t Intern(const CellStyle& style);

  std::string name_;
  std::map<std::int32_t, std::vector<SheetCell>> rows_;
  std::vector<CellStyle> styles_{CellStyle{}};
  std::map<std::int32_t, double> widths_;
};

// The export layout of the EXLSAVE settings, with the stored cell positions brought into the ranges
// the options page offers (columns 1 to 251, title row 1 to 65536, data row 1 to 65535).
struct ExportLayout {
  bool lines = false;
  bool title = true;
  std::int32_t titleColumn = 1;
  std::int32_t titleRow = 1;
  std::int32_t dataColumn = 1;
  std::int32_t dataRow = 2;
  // The last row of a sheet of the target format.
  std::int32_t sheetRows = kSheetRows;
};
ExportLayout MakeExportLayout(const AppSettings::ExlSave& settings);

// What every sheet of one export shares: the window's title, the list's headings (by logical column),
// the display order of the columns and the cell formats of the window's precisions.
struct SheetSource {
  std::string title;
  std::array<std::string, kLapColumnCount> headings;
  ColumnOrder order = kLogicalColumnOrder;
  std::array<CColumnFormat, kLapColumnCount> formats;
};

// The lap list's column headings by logical column.
std::array<std::string, kLapColumnCount> ListHeadings();

// The texts of row r by logical column.
using RowTextsAt = std::function<const std::array<std::string, kLapColumnCount>&(std::size_t r)>;

struct ResultSheet {
  Worksheet sheet;
  // Rows of the list that fell below the sheet's last row and are not in it.
  std::int64_t droppedRows = 0;
};

// One sheet of results: formats, title, headings and rows, borders and widths in the export's order.
ResultSheet BuildResultSheet(std::string name, const SheetSource& source, const ExportLayout& layout,
                             std::size_t rowCount, const RowTextsAt& rowTexts);

// The workbook of a lap list: one sheet.
std::vector<ResultSheet> BuildListWorkbook(const SheetSource& source, const ExportLayout& layout, const LapRows& rows);
// The workbook of a history: one sheet per entry, named "履歴1", "履歴2", ...; one empty sheet
// when there is no entry.
std::vector<ResultSheet> BuildHistoryWorkbook(const SheetSource& source, const ExportLayout& layout,
                                              const std::vector<const HistoryEntry*>& entries);

}  // namespace kronlet
