// Time texts come from CSV files and the clipboard: any byte sequence must parse without fault.
// The first four bytes also serve as a value whose formatted texts must read back exactly.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/measure/time_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kronlet::TimeMs parsed = kronlet::ParseTimeText(text);
  // A text the strict reader takes is a time, and both readers give it the same value.
  if (const auto time = kronlet::ParseLapTimeText(text); time && *time != parsed) __builtin_trap();

  if (size >= sizeof(kronlet::TimeMs)) {
    kronlet::TimeMs ms = 0;
    std::memcpy(&ms, data, sizeof ms);
    for (kronlet::LapPrecision p = 0; p <= 3; ++p) {
      const kronlet::TimeMs unit = kronlet::LapPrecisionUnit(p);
      const kronlet::TimeMs truncated = ms / unit * unit;
      if (kronlet::ParseTimeText(kronlet::FormatLapText(ms, p)) != truncated) __builtin_trap();
      if (kronlet::ParseTimeText(kronlet::FormatDisplayText(ms, p)) != truncated) __builtin_trap();
      // What the program writes is a time to the strict reader as well.
      if (kronlet::ParseLapTimeText(kronlet::FormatLapText(ms, p)) != truncated) __builtin_trap();
      if (kronlet::ParseLapTimeText(kronlet::FormatDisplayText(ms, p)) != truncated) __builtin_trap();
    }
  }
  return 0;
}
