#include "core/results/clipboard_text.h"

#include <algorithm>
#include <cctype>

#include "core/app/text_encoding.h"
#include "core/app/texts.h"

namespace kronlet {

namespace {

// Ascending valid row indexes, each once.
std::vector<int> RowsToCopy(const LapRows& rows, std::vector<int> selected) {
  const int count = static_cast<int>(rows.size());
  std::erase_if(selected, [count](int r) { return r < 0 || r >= count; });
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  return selected;
}

// A tab or a line break inside a cell would split the table; a name pasted into the name editor
// may hold either.
void AppendCell(std::string& out, std::string_view text) {
  for (const char c : text) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

// The check mark of a line: a leading decimal number after optional spaces and sign.
std::optional<bool> ParseCheck(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  const std::size_t digits = i;
  bool nonZero = false;
  while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) {
    nonZero = nonZero || field[i] != '0';
    ++i;
  }
  if (i == digits) return std::nullopt;
  return nonZero;
}

ClipboardLap ParseLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  ClipboardLap lap;
  for (int field = 0; field <= kLapColumnCount; ++field) {
    const std::size_t tab = line.find('\t');
    const std::string_view text = line.substr(0, tab);
    if (field < kLapColumnCount) {
      lap.texts[static_cast<std::size_t>(field)] = SanitizeUtf8(text);
    } else {
      lap.checked = ParseCheck(text);
    }
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  return lap;
}

}  // namespace

std::string ReadableLapText(const LapRows& rows, const std::vector<int>& selectedRows,
                            const ColumnOrder& order) {
  const std::vector<int> copied = RowsToCopy(rows, selectedRows);
  if (copied.empty()) return {};
  const ColumnOrder& columns = IsColumnPermutation(order) ? order : kLogicalColumnOrder;
  std::string text;
  const auto appendLine = [&](auto&& cellText) {
    for (int position = 0; position < kLapColumnCount; ++position) {
      if (position > 0) text += '\t';
      AppendCell(text, cellText(columns[static_cast<std::size_t>(position)]));
    }
    text += "\r\n";
  };
  appendLine([](int column) { return LoadText(kTextColumnLapName + column); });
  for (const int r : copied) {
    const LapRow& row = rows[static_cast<std::size_t>(r)];
    appendLine([&row](int column) -> std::string_view { return row.texts[static_cast<std::size_t>(column)]; });
  }
  return text;
}

std::string PrivateLapText(const LapRows& rows, const std::vector<int>& selectedRows) {
  std::string text;
  for (const int r : RowsToCopy(rows, selectedRows)) {
    const LapRow& row = rows[static_cast<std::size_t>(r)];
    for (const std::string& cell : row.texts) {
      AppendCell(text, cell);
      text += '\t';
    }
    text += row.checked ? "1\n" : "0\n";
  }
  return text;
}

std::vector<ClipboardLap> ParsePrivateLapText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<ClipboardLap> laps;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    laps.push_back(ParseLine(text.substr(0, end)));
    text.remove_prefix(end + 1);
  }
  return laps;
}

void ReplaceWithClipboardLaps(CLapRecord& record, const std::vector<ClipboardLap>& laps,
                              bool defaultCheck) {
  CLapRecord::Batch batch(record);
  record.DeleteAllRows();
  for (const ClipboardLap& lap : laps) {
    const int r = record.AddLapRow(lap.texts[kColumnName], CLapData(), lap.checked.value_or(defaultCheck));
    // A lap text that is not a time (another program may write anything) makes no lap: the row
    // stays named only, as one without a lap text.
    const std::optional<TimeMs> lapTime = ParseLapTimeText(lap.texts[kColumnLap]);
    if (!lapTime) continue;
    record.SetText(r, kColumnStart, lap.texts[kColumnStart]);
    // With no earlier split in the row, the lap stands in for the split until the recalculation.
    TimeMs ms = *lapTime;
    TimeMs split = ms;
    record.FillLapRow(r, lap.texts[kColumnEnd], ms, split);
  }
}

}  // namespace kronlet
