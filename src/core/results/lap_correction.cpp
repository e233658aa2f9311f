/*
 * Turns lap and clock texts into the correction edits' digits and values, and edited texts back
 * into column texts. Every reader goes through LeadingNumber and SplitAt, which never fail:
 * malformed input yields zeros or capped numbers, not errors. Clamped then limits each part to
 * what its field or the day can hold.
 */
#include "core/results/lap_correction.h"

#include <algorithm>
#include <cstdio>

namespace kronlet {
namespace {

// The leading decimal number of a text, 0 when it starts with no digit; stops growing past
// `cap`, which is all a caller keeps.
std::uint64_t LeadingNumber(std::string_view text, std::uint64_t cap) {
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Capping at cap + 1 keeps value * 10 far from overflow however long the digits run, yet still
    // shows a value above cap: with cap 1999, "2500" goes 2, 25, 250, then 2000.
    value = std::min(cap + 1, value * 10 + static_cast<std::uint64_t>(c - '0'));
  }
  return value;
}

// The piece of text before the first `separator` and the rest after it (empty when there is none).
std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return {text, {}};
  return {text.substr(0, at), text.substr(at + 1)};
}

int Clamped(std::string_view piece, int largest) {
  return static_cast<int>(std::min<std::uint64_t>(LeadingNumber(piece, static_cast<std::uint64_t>(largest)),
                                                  static_cast<std::uint64_t>(largest)));
}

}  // namespace

std::string LapEditMask(LapPrecision precision) {
  static constexpr const char* kFraction[4] = {".[0-9][0-9][0-9]", ".[0-9][0-9]", ".[0-9]", ""};
  if (!IsLapPrecision(precision)) return {};
  return std::string("[0-1][0-9][0-9][0-9]:[0-9][0-9]:[0-9][0-9]") + kFraction[precision];
}

std::string LapEditDigits(std::string_view lapText, LapPrecision precision) {
  if (!IsLapPrecision(precision)) return {};
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  std::uint64_t millis = 0;
  if (lapText.find(':') != std::string_view::npos) {
    const auto [hourText, afterHours] = SplitAt(lapText, ':');
    const auto [minuteText, secondsAndFraction] = SplitAt(afterHours, ':');
    const auto [secondText, fractionText] = SplitAt(secondsAndFraction, '.');
    hours = Clamped(hourText, 1999);  // the first hour digit is 0 or 1
    minutes = Clamped(minuteText, 99);
    seconds = Clamped(secondText, 99);
    static constexpr std::uint64_t kScale[4] = {0, 100, 10, 1};
    // A fraction of one to three digits is scaled to milliseconds by its length: "5" is 500, "05"
    // is 50, "456" is 456. A longer fraction leaves millis at 0.
    if (!fractionText.empty() && fractionText.size() <= 3) {
      millis = LeadingNumber(fractionText, 999) * kScale[fractionText.size()];
    }
  }
  char digits[16];
  // The milliseconds are cut down, not rounded, to the precision's unit before being printed with
  // that many digits.
  const auto fraction = static_cast<unsigned>(millis / LapPrecisionUnit(precision));
  switch (precision) {
    case 0: std::snprintf(digits, sizeof digits, "%04d%02d%02d%03u", hours, minutes, seconds, fraction); break;
    case 1: std::snprintf(digits, sizeof digits, "%04d%02d%02d%02u", hours, minutes, seconds, fraction); break;
    case 2: std::snprintf(digits, sizeof digits, "%04d%02d%02d%01u", hours, minutes, seconds, fraction); break;
    default: std::snprintf(digits, sizeof digits, "%04d%02d%02d", hours, minutes, seconds); break;
  }
  return digits;
}

std::uint64_t LapEditValue(std::string_view maskedText) {
  const std::size_t colon = maskedText.find(':');
  if (colon == std::string_view::npos) return 0;
  // Minutes, seconds and fraction stay far below the 32-bit range; only the hours can leave it.
  const std::uint64_t hours = LeadingNumber(maskedText.substr(0, colon), 1'000'000);
  // The hours are replaced by a single 0, so ParseTimeText sees only minutes, seconds and
  // fraction. The hours are added back here in 64 bits, where even the capped 1 000 001 hours
  // cannot overflow.
  const std::string rest = "0" + std::string(maskedText.substr(colon));
  return hours * 3'600'000u + ParseTimeText(rest);
}

std::string CorrectedLapText(std::string_view maskedText) {
  const std::size_t colon = maskedText.find(':');
  const std::string_view hourText = maskedText.substr(0, colon);
  // Reprinting the number drops leading zeros. A text without ':' gives just that number, and an
  // empty hour text gives "0".
  std::string text = std::to_string(LeadingNumber(hourText, 1'000'000));
  if (colon != std::string_view::npos) text += maskedText.substr(colon);
  return text;
}

ClockTimeOfDay ParseClockTimeText(std::string_view text) {
  const auto [hourText, afterHours] = SplitAt(text, ':');
  const auto [minuteText, secondText] = SplitAt(afterHours, ':');
  // Each part is its leading number, so "12:34:56.78" gives 12, 34, 56, and "25:70:99" is held to
  // 23:59:59.
  return {Clamped(hourText, 23), Clamped(minuteText, 59), Clamped(secondText, 59)};
}

std::string FormatClockTimeOfDay(const ClockTimeOfDay& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  return text;
}

}  // namespace kronlet
