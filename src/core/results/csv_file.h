#pragma once
// Result files: the lap list as comma-separated text in code page 932. Every line is one row and
// ends with CR LF; there is no header, no quoting and no escaping. A line holds the six texts of its
// row in the order the list displays its columns; a reader takes them in the logical order (name,
// start clock, end clock, split, lap, average).

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/measure/lap_record.h"
#include "core/results/column_order.h"

namespace kronlet {

// Written in place of a character that code page 932 cannot hold. A line feed inside a text
// becomes a space, so that every row stays one line.
inline constexpr std::string_view kCsvReplacement = "?";

// --- Writing ---

struct CsvContents {
  std::string bytes;
  // Indexes of the rows whose texts could not be written unchanged, ascending.
  std::vector<int> alteredRows;
};

// The file contents of the rows, the texts of each in the given display order. An order that is not
// a permutation of the six columns is taken as the logical order.
CsvContents EncodeCsv(const LapRows& rows, const ColumnOrder& order);

struct CsvWriteResult {
  std::error_code error;  // none when the file was written
  std::vector<int> alteredRows;
  bool ok() const { return !error; }
};

// Writes the rows to the file, replacing it as a whole: when writing fails the old file stays.
CsvWriteResult WriteCsvFile(const std::filesystem::path& path, const LapRows& rows,
                            const ColumnOrder& order);

// --- Reading ---

// The six logical texts of one line (UTF-8, without its line end). Fewer than six fields are taken
// by position; with six or more, the last five are start, end, split, lap and average and the name
// is everything before them, commas included.
std::array<std::string, kLapColumnCount> SplitCsvLine(std::string_view line);

// A split, lap or average text as read: a fraction of fewer than three characters after the first
// "." is padded with zeros to three ("0:01:05.5" -> "0:01:05.500"), dropping anything after a second
// "."; longer fractions and texts without "." (whole seconds) stay as they are.
std::string NormaliseTimeFraction(std::string_view text);

// The row of one decoded line: the texts with normalised times, the given check mark, and the lap
// record measured with the value of the normalised lap text when that is a time (ParseLapTimeText);
// a row whose lap text is empty or not a time stays unmeasured, its texts as read.
LapRow CsvLineToRow(std::string_view line, bool checked);

// Turns file contents given in pieces of any size into rows: every line becomes a row, an empty one
// included; a last line without a line end counts as well. Lines end with LF, a CR before it is
// dropped. The contents are code page 932, or UTF-8 when they start with the UTF-8 byte order mark
// (as spreadsheet programs write it); bytes that are not of the encoding become U+FFFD.
class CsvParser {
 public:
  explicit CsvParser(bool checked) : checked_(checked) {}

  void Feed(std::string_view bytes);
  // The end of the contents: the last line without a line end becomes a row.
  void Finish();

  std::vector<LapRow>& Rows() { return rows_; }

 private:
  static constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

  void DecideEncoding();
  void FeedLines(std::string_view bytes);
  void ParseLines(std::string_view completeLines);
  std::string Decode(std::string_view bytes) const;

  bool checked_;
  bool encodingKnown_ = false;  // false until the first three bytes are in (or the contents end)
  bool utf8_ = false;
  std::string pending_;  // bytes after the last line end so far
  std::vector<LapRow> rows_;
};

// The rows of whole file contents.
std::vector<LapRow> ParseCsv(std::string_view bytes, bool checked);

enum class CsvReadStatus { Ok, CannotOpen, ReadFailed, Cancelled };

struct CsvReadResult {
  CsvReadStatus status = CsvReadStatus::Ok;
  std::error_code error;  // why the file could not be opened or read
  std::vector<LapRow> rows;  // empty unless the whole file was read
};

// Called while a file is read, with the bytes read so far and the file's size; returning false
// cancels the reading.
using CsvProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Reads a whole file into rows whose check marks are `checked`.
CsvReadResult ReadCsvFile(const std::filesystem::path& path, bool checked,
                          const CsvProgress& progress = {});

}  // namespace kronlet
