#pragma once
// The rules of the two row corrections: the lap-time edit's mask, its starting digits and the
// accepted range, the lap text written back, and the clock times of the time pickers.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/measure/time_values.h"

namespace kronlet {

// The pattern of the lap-time edit: four hour digits (the first 0 or 1), two minute digits, two
// second digits and the fraction digits of the precision. Empty for an invalid precision.
std::string LapEditMask(LapPrecision precision);

// The digits the lap-time edit starts with, read from a lap text "h:mm:ss.fff": hours, minutes
// and seconds as written (each limited to what its field can hold), the fraction as the time it
// stands for (one digit tenths, two hundredths, three milliseconds) cut to the precision. A text
// without ':' gives all zeros. Empty for an invalid precision.
std::string LapEditDigits(std::string_view lapText, LapPrecision precision);

// The milliseconds an edited text "HHHH:MM:SS.fff" stands for, minutes and seconds at face value
// (0:99:99 is 6 039 000 ms), without the 32-bit wrap.
std::uint64_t LapEditValue(std::string_view maskedText);
// Whether the edited text is a time the lap record can hold (at most 1193:02:47.295).
inline bool LapEditWithinLimit(std::string_view maskedText) {
  return LapEditValue(maskedText) <= kMaxTimeMs;
}

// The lap column text of an edited text: the hours without leading zeros, then the rest from the
// first ':' ("0001:02:03.456" gives "1:02:03.456").
std::string CorrectedLapText(std::string_view maskedText);

struct ClockTimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The time of day of a clock text "HH:MM:SS[.ff]": each part as a leading number, the fraction
// dropped, each part kept within a day's range (23, 59, 59); an empty text gives 0:00:00.
ClockTimeOfDay ParseClockTimeText(std::string_view text);
// "HH:MM:SS".
std::string FormatClockTimeOfDay(const ClockTimeOfDay& time);

}  // namespace kronlet
