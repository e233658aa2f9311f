// Fuzzes the CSV reader. Every line becomes one row of well-formed UTF-8 texts, measured exactly when
// its lap text is a time, with that time's value; contents fed in two pieces give the rows of the
// whole; and rows written back and read again come back the same, except rows the writer reports as
// altered.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/app/text_encoding.h"
#include "core/results/csv_file.h"

using namespace kronlet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<LapRow> rows = ParseCsv(bytes, true);

  // A leading UTF-8 byte order mark is no text of the first line.
  std::string_view content = bytes;
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  const auto lineFeeds = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n'));
  if (rows.size() != lineFeeds + (!content.empty() && content.back() != '\n' ? 1 : 0)) __builtin_trap();
  for (const LapRow& row : rows) {
    for (const std::string& text : row.texts) {
      if (!IsValidUtf8(text) || text.find('\n') != std::string::npos) __builtin_trap();
    }
    const std::string& lap = row.texts[kColumnLap];
    const std::optional<TimeMs> time = ParseLapTimeText(lap);
    if (row.data.IsMeasured() != time.has_value()) __builtin_trap();
    if (time && (row.data.Value() != *time || *time != ParseTimeText(lap))) __builtin_trap();
  }

  const std::size_t split = size > 0 ? data[0] % (size + 1) : 0;
  CsvParser pieces(true);
  pieces.Feed(bytes.substr(0, split));
  pieces.Feed(bytes.substr(split));
  pieces.Finish();
  if (pieces.Rows().size() != rows.size()) __builtin_trap();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (pieces.Rows()[r].texts != rows[r].texts) __builtin_trap();
  }

  const LapRows stored(rows.begin(), rows.end());
  const CsvContents written = EncodeCsv(stored, kLogicalColumnOrder);
  const std::vector<LapRow> reread = ParseCsv(written.bytes, true);
  if (reread.size() != rows.size()) __builtin_trap();
  std::size_t altered = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (altered < written.alteredRows.size() && written.alteredRows[altered] == static_cast<int>(r)) {
      ++altered;
      continue;
    }
    if (reread[r].texts != rows[r].texts) __builtin_trap();
    if (reread[r].data.IsMeasured() != rows[r].data.IsMeasured()) __builtin_trap();
    if (rows[r].data.IsMeasured() && reread[r].data.Value() != rows[r].data.Value()) __builtin_trap();
  }
  return 0;
}
