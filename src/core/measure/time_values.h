#pragma once
// Durations as millisecond counts and their text forms: the lap list's short forms, the digital
// displays' long forms, clock times of laps, and the parser that reads a time text back.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/wall_clock.h"

namespace kronlet {

// Milliseconds, unsigned 32-bit; differences of tick readings wrap modulo 2^32.
using TimeMs = std::uint32_t;
// 0 = 1/1000 s, 1 = 1/100 s, 2 = 1/10 s, 3 = whole seconds.
using LapPrecision = std::int32_t;
// 0 = 1/100 s, 1 = 1/10 s, 2 = whole seconds.
using ClockPrecision = std::int32_t;

inline constexpr TimeMs kMaxTimeMs = 4294967295u;  // "1193:02:47.295"

constexpr bool IsLapPrecision(LapPrecision p) { return p >= 0 && p <= 3; }
// The smallest step a lap precision shows: 1, 10, 100 or 1000 ms (valid precisions only).
constexpr TimeMs LapPrecisionUnit(LapPrecision p) {
  return p == 0 ? 1u : p == 1 ? 10u : p == 2 ? 100u : 1000u;
}

// Every formatter returns an empty text for a precision outside its range.

// "H:MM:SS.fff", fraction truncated to the precision (lap, split, lap record text).
std::string FormatLapText(TimeMs ms, LapPrecision precision);
// "H:MM:SS.fff", fraction rounded half up to the precision, carrying into the seconds.
std::string FormatAverageText(TimeMs ms, LapPrecision precision);
// "HHHH:MM:SS.fff" (hours at least four digits), fraction truncated.
std::string FormatDisplayText(TimeMs ms, LapPrecision precision);
// As FormatDisplayText, but never finer than 1/100 s (the running displays).
std::string FormatLiveText(TimeMs ms, LapPrecision precision);
// Long form of floor(sum / count + 0.5), rounded like FormatAverageText; a count below 1 gives 0.
std::string FormatMeanDisplayText(TimeMs sum, std::int32_t count, LapPrecision precision);
// floor(sum / count + 0.5) in double precision; 0 when count is below 1.
TimeMs RoundedMean(TimeMs sum, std::int32_t count);
// The same forms for 64-bit durations: sums over many laps and graph axes pass 1193 hours.
std::string FormatAverageText64(std::uint64_t ms, LapPrecision precision);
std::string FormatDisplayText64(std::uint64_t ms, LapPrecision precision);
// floor(sum / count + 0.5) in integers; 0 when count is 0.
std::uint64_t RoundedMean64(std::uint64_t sum, std::uint64_t count);
std::string FormatMeanDisplayText64(std::uint64_t sum, std::uint64_t count, LapPrecision precision);
// "0000:00:00.000" and its shorter forms.
std::string ZeroDisplayText(LapPrecision precision);

// Local clock time "HH:MM:SS.ff" of a UTC stamp, fraction truncated, without a date.
std::string FormatClockText(FileTime stamp, ClockPrecision precision);
// The clock text of a scheduled start: the set "HH:MM:SS" with ".00", ".0" or nothing appended.
std::string FormatScheduledClockText(std::string_view hhmmss, ClockPrecision precision);

// Reads "H:MM:SS.fff" back into milliseconds (32-bit wrapping arithmetic). A text without ':'
// gives 0; a fraction of one, two or three characters after the last '.' counts as tenths,
// hundredths or milliseconds, any other length adds nothing. Positions count characters, not bytes.
TimeMs ParseTimeText(std::string_view text);

}  // namespace kronlet
