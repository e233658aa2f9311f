#pragma once
// Durations as millisecond counts and their text forms: the lap list's short forms, the digital
// displays' long forms, clock times of laps, and the parser that reads a time text back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wall_clock.h"

namespace kronlet {

// Milliseconds, unsigned 32-bit; differences of tick readings wrap modulo 2^32. One lap is a TimeMs.
using TimeMs = std::uint32_t;
// A sum of laps (a split over a whole list, a selection total): many laps add up beyond 2^32 ms.
using TimeSumMs = std::uint64_t;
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

// Every formatter returns an empty text for a precision outside its range. Hours have no upper
// limit, so the forms that show sums of laps take a TimeSumMs.

// "H:MM:SS.fff", fraction truncated to the precision (lap, split, lap record text).
std::string FormatLapText(TimeSumMs ms, LapPrecision precision);
// "H:MM:SS.fff", fraction rounded half up to the precision, carrying into the seconds.
std::string FormatAverageText(TimeSumMs ms, LapPrecision precision);
// "HHHH:MM:SS.fff" (hours at least four digits), fraction truncated.
std::string FormatDisplayText(TimeSumMs ms, LapPrecision precision);
// As FormatDisplayText, but never finer than 1/100 s (the running displays).
std::string FormatLiveText(TimeMs ms, LapPrecision precision);
// Long form of floor(sum / count + 0.5), rounded like FormatAverageText; a count below 1 gives 0.
std::string FormatMeanDisplayText(TimeSumMs sum, std::int32_t count, LapPrecision precision);
// floor(sum / count + 0.5), exact in integers; 0 when count is below 1.
TimeSumMs RoundedMean(TimeSumMs sum, std::int32_t count);
// "0000:00:00.000" and its shorter forms.
std::string ZeroDisplayText(LapPrecision precision);

// Local clock time "HH:MM:SS.ff" of a UTC stamp, fraction truncated, without a date.
std::string FormatClockText(FileTime stamp, ClockPrecision precision);
// The clock text of a scheduled start: the set "HH:MM:SS" with ".00", ".0" or nothing appended.
std::string FormatScheduledClockText(std::string_view hhmmss, ClockPrecision precision);

// Reads "H:MM:SS.fff" back into milliseconds (32-bit wrapping arithmetic). A text without ':'
// gives 0; a fraction of one, two or three characters after the last '.' counts as tenths,
// hundredths or milliseconds, any other length adds nothing. Positions count characters, not bytes.
// Forgiving: it makes a number of any text, for inputs whose form is already fixed (masked fields).
TimeMs ParseTimeText(std::string_view text);

// A lap time read from outside (result files, the clipboard): the value of a text that is a time,
// and nothing for any other text. A time is hours (decimal digits, leading zeros allowed), ':', two
// digits of minutes and ':', two of seconds (each below 60), and optionally '.' with one to three
// digits of fraction (tenths, hundredths or milliseconds), within 0 to kMaxTimeMs. Where both give a
// value, it is that of ParseTimeText.
std::optional<TimeMs> ParseLapTimeText(std::string_view text);

}  // namespace kronlet
