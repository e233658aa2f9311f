#include "core/results/xlsx_writer.h"

#include <xlsxwriter.h>

#include <map>
#include <tuple>

#include "core/app/atomic_file.h"
#include "core/app/text_encoding.h"

namespace kronlet {
namespace {

// The built-in number format "@" (text).
constexpr std::uint8_t kTextFormatIndex = 49;

// One workbook being written; frees it unless it was closed.
class Workbook {
 public:
  explicit Workbook(const std::filesystem::path& path) {
    lxw_workbook_options options{};
    // The sheets are written row by row, so the rows need not stay in memory.
    options.constant_memory = LXW_TRUE;
    workbook_ = workbook_new_opt(path.c_str(), &options);
  }
  ~Workbook() {
    if (workbook_ != nullptr) lxw_workbook_free(workbook_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  lxw_workbook* get() const { return workbook_; }
  lxw_error Close() {
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;
    return workbook_close(workbook);
  }

  // The format of a cell style shown with the given number format; nullptr when it cannot be made.
  lxw_format* Format(const CellStyle& style, const std::string& numberFormat) {
    const auto key = std::make_tuple(numberFormat, style.alignRight, style.borders);
    const auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    lxw_format* format = workbook_add_format(workbook_);
    if (format == nullptr) return nullptr;
    if (numberFormat == "@") {
      format_set_num_format_index(format, kTextFormatIndex);
    } else if (!numberFormat.empty()) {
      format_set_num_format(format, numberFormat.c_str());
    }
    if (style.alignRight) format_set_align(format, LXW_ALIGN_RIGHT);
    if (style.borders) format_set_border(format, LXW_BORDER_THIN);
    formats_.emplace(key, format);
    return format;
  }

 private:
  lxw_workbook* workbook_ = nullptr;
  std::map<std::tuple<std::string, bool, bool>, lxw_format*> formats_;
};

std::string Failure(const std::string& where, lxw_error error) { return where + ": " + lxw_strerror(error); }

// Writes one sheet; returns an empty text or why it failed.
std::string WriteSheet(Workbook& workbook, const Worksheet& sheet) {
  lxw_worksheet* ws = workbook_add_worksheet(workbook.get(), sheet.Name().c_str());
  if (ws == nullptr) return "sheet \"" + sheet.Name() + "\": the name is not accepted or memory ran out";
  const std::string where = "sheet \"" + sheet.Name() + "\"";
  // Column widths go first: rows already written cannot be revisited.
  for (const auto& [column, width] : sheet.ColumnWidths()) {
    const auto col = static_cast<lxw_col_t>(column - 1);
    if (const lxw_error e = worksheet_set_column(ws, col, col, width, nullptr); e != LXW_NO_ERROR) {
      return Failure(where + ", column " + ColumnName(column), e);
    }
  }
  std::string sanitized;
  for (const auto& [row, cells] : sheet.Rows()) {
    for (const SheetCell& cell : cells) {
      const CellStyle& style = sheet.StyleOf(cell);
      const std::string* text = &cell.text;
      if (!IsValidUtf8(*text)) {
        sanitized = SanitizeUtf8(*text);
        text = &sanitized;
      }
      const CellValue value = InterpretCellText(*text, style.numberFormat);
      const std::string& numberFormat = value.kind == CellValue::Kind::Time ? value.format : style.numberFormat;
      lxw_format* format =
          cell.style == 0 && value.kind != CellValue::Kind::Time ? nullptr : workbook.Format(style, numberFormat);
      const std::string address = where + ", cell " + CellAddress(row, cell.column);
      if (format == nullptr && (cell.style != 0 || value.kind == CellValue::Kind::Time)) {
        return address + ": the cell format could not be made";
      }
      const auto r = static_cast<lxw_row_t>(row - 1);
      const auto c = static_cast<lxw_col_t>(cell.column - 1);
      lxw_error e = LXW_NO_ERROR;
      switch (value.kind) {
        case CellValue::Kind::Blank:
          if (format != nullptr) e = worksheet_write_blank(ws, r, c, format);
          break;
        case CellValue::Kind::Text: e = worksheet_write_string(ws, r, c, text->c_str(), format); break;
        case CellValue::Kind::Time: e = worksheet_write_number(ws, r, c, value.days, format); break;
      }
      if (e != LXW_NO_ERROR) return Failure(address, e);
    }
  }
  return {};
}

}  // namespace

WorkbookWriteResult WriteWorkbook(const std::filesystem::path& path, const std::vector<ResultSheet>& sheets) {
  WorkbookWriteResult result;
  AtomicReplacement replacement(path);
  if (!replacement.ok()) {
    result.reason = path.string() + ": " + replacement.error().message();
    return result;
  }
  Workbook workbook(replacement.TemporaryPath());
  if (workbook.get() == nullptr) {
    result.reason = path.string() + ": the workbook could not be started";
    return result;
  }
  for (const ResultSheet& sheet : sheets) {
    result.reason = WriteSheet(workbook, sheet.sheet);
    if (!result.reason.empty()) return result;
  }
  if (const lxw_error e = workbook.Close(); e != LXW_NO_ERROR) {
    result.reason = Failure(path.string(), e);
    return result;
  }
  if (!replacement.Commit()) {
    result.reason = path.string() + ": " + replacement.error().message();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace kronlet
