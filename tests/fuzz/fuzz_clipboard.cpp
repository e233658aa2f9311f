// The private clipboard text can come from any program that writes its MIME type. Any byte
// sequence must read without fault, and what a pasted list copies again must read back the same.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/text_encoding.h"
#include "core/results/clipboard_text.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kronlet;
  static const AppSettings settings;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::vector<ClipboardLap> laps = ParsePrivateLapText(text);
  for (const ClipboardLap& lap : laps) {
    for (const std::string& field : lap.texts) {
      Check(field.find_first_of(std::string_view("\t\n\0", 3)) == std::string::npos);
      Check(IsValidUtf8(field));
    }
  }

  CLapRecord record(settings, static_cast<LapPrecision>(size % 4), 2, [] { return FileTime{0}; });
  ReplaceWithClipboardLaps(record, laps, size % 2 == 0);
  record.Recalculate();
  Check(record.RowCount() == static_cast<int>(laps.size()));
  // Only a lap text that is a time makes a lap.
  for (std::size_t i = 0; i < laps.size(); ++i) {
    Check(record.Row(static_cast<int>(i)).data.IsMeasured() == ParseLapTimeText(laps[i].texts[kColumnLap]).has_value());
  }

  std::vector<int> all(static_cast<std::size_t>(record.RowCount()));
  std::iota(all.begin(), all.end(), 0);
  const std::vector<ClipboardLap> again = ParsePrivateLapText(PrivateLapText(record.Rows(), all));
  Check(again.size() == laps.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    const LapRow& row = record.Row(static_cast<int>(i));
    for (std::size_t c = 0; c < again[i].texts.size(); ++c) {
      std::string expected = row.texts[c];
      std::replace(expected.begin(), expected.end(), '\r', ' ');
      Check(again[i].texts[c] == expected);
    }
    Check(again[i].checked == row.checked);
  }

  const std::string readable = ReadableLapText(record.Rows(), all, {5, 4, 3, 2, 1, 0});
  Check(static_cast<std::size_t>(std::count(readable.begin(), readable.end(), '\n')) ==
        (laps.empty() ? 0 : laps.size() + 1));
  return 0;
}
