#include "core/measure/time_values.h"

#include <algorithm>
#include <vector>

namespace kronlet {
namespace {

// Appends v in decimal, zero-filled to at least `width` digits (printf's "%0*u").
void AppendNumber(std::string& out, std::uint64_t v, int width) {
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(digits[--n]);
}

// Hours (at least hourWidth digits), ":MM:SS", then "." and the fraction when fractionDigits > 0.
std::string Compose(std::uint64_t ms, int hourWidth, std::uint64_t fraction, int fractionDigits) {
  const std::uint64_t rest = (ms / 1000) % 3600;
  std::string out;
  out.reserve(16);
  AppendNumber(out, ms / 3600000, hourWidth);
  out.push_back(':');
  AppendNumber(out, rest / 60, 2);
  out.push_back(':');
  AppendNumber(out, rest % 60, 2);
  if (fractionDigits > 0) {
    out.push_back('.');
    AppendNumber(out, fraction, fractionDigits);
  }
  return out;
}

constexpr int kFractionDigits[4] = {3, 2, 1, 0};

std::string Truncated(TimeSumMs ms, LapPrecision p, int hourWidth) {
  if (!IsLapPrecision(p)) return {};
  return Compose(ms, hourWidth, (ms % 1000) / LapPrecisionUnit(p), kFractionDigits[p]);
}

// A fraction at or above the threshold would round up to a whole second: carry it first, so the
// rounded fraction never reaches the next unit. Exact halves go up (integer arithmetic: printf's
// "%.0f" would round them to even).
std::string Rounded(TimeSumMs ms, LapPrecision p, int hourWidth) {
  if (!IsLapPrecision(p)) return {};
  constexpr std::uint32_t kCarryAt[4] = {1000, 995, 950, 500};
  std::uint64_t value = ms;
  if (value % 1000 >= kCarryAt[p]) value = (value / 1000) * 1000 + 1000;
  const std::uint64_t f = value % 1000;
  const std::uint64_t fraction = p == 0 ? f : (f + LapPrecisionUnit(p) / 2) / LapPrecisionUnit(p);
  return Compose(value, hourWidth, fraction, kFractionDigits[p]);
}

// The leading decimal number of chars[begin, end), 0 when it starts with no digit; wraps at 2^32.
std::uint32_t LeadingNumber(const std::vector<char>& chars, std::size_t begin, std::size_t end) {
  std::uint32_t value = 0;
  for (std::size_t i = begin; i < end && chars[i] >= '0' && chars[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(chars[i] - '0');
  }
  return value;
}

}  // namespace

std::string FormatLapText(TimeSumMs ms, LapPrecision precision) { return Truncated(ms, precision, 1); }

std::string FormatAverageText(TimeSumMs ms, LapPrecision precision) { return Rounded(ms, precision, 1); }

std::string FormatDisplayText(TimeSumMs ms, LapPrecision precision) { return Truncated(ms, precision, 4); }

std::string FormatLiveText(TimeMs ms, LapPrecision precision) {
  return Truncated(ms, precision == 0 ? 1 : precision, 4);
}

TimeSumMs RoundedMean(TimeSumMs sum, std::int32_t count) {
  if (count <= 0) return 0;
  // floor(q + r / count + 0.5) in integers: a double loses the last digits of large sums.
  const auto divisor = static_cast<TimeSumMs>(count);
  const TimeSumMs remainder = sum % divisor;
  return sum / divisor + (2 * remainder >= divisor ? 1 : 0);
}

std::string FormatMeanDisplayText(TimeSumMs sum, std::int32_t count, LapPrecision precision) {
  return Rounded(RoundedMean(sum, count), precision, 4);
}

std::string ZeroDisplayText(LapPrecision precision) { return FormatDisplayText(0, precision); }

std::string FormatClockText(FileTime stamp, ClockPrecision precision) {
  if (precision < 0 || precision > 2) return {};
  const LocalTimeFields t = ToLocalTimeFields(stamp);
  std::string out;
  out.reserve(12);
  AppendNumber(out, static_cast<std::uint64_t>(t.hour), 2);
  out.push_back(':');
  AppendNumber(out, static_cast<std::uint64_t>(t.minute), 2);
  out.push_back(':');
  AppendNumber(out, static_cast<std::uint64_t>(t.second), 2);
  if (precision < 2) {
    out.push_back('.');
    const auto ms = static_cast<std::uint64_t>(t.millisecond);
    AppendNumber(out, precision == 0 ? ms / 10 : ms / 100, precision == 0 ? 2 : 1);
  }
  return out;
}

std::string FormatScheduledClockText(std::string_view hhmmss, ClockPrecision precision) {
  constexpr const char* kSuffix[3] = {".00", ".0", ""};
  if (precision < 0 || precision > 2) return {};
  return std::string(hhmmss) + kSuffix[precision];
}

TimeMs ParseTimeText(std::string_view text) {
  // One entry per character: ASCII as itself, every other character (a UTF-8 sequence, or a
  // stray byte) as a byte that is neither a digit, ':' nor '.'.
  std::vector<char> chars;
  chars.reserve(text.size());
  bool inSequence = false;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (inSequence && (b & 0xC0) == 0x80) continue;
    inSequence = b >= 0xC0;
    chars.push_back(b < 0x80 ? c : '\x80');
  }
  const std::size_t n = chars.size();
  std::size_t colon = 0;
  while (colon < n && chars[colon] != ':') ++colon;
  if (colon == n) return 0;

  auto piece = [&](std::size_t begin, std::size_t length) {
    return begin < n ? LeadingNumber(chars, begin, std::min(n, begin + length)) : 0u;
  };
  const std::uint32_t hours = LeadingNumber(chars, 0, colon);
  const std::uint32_t minutes = piece(colon + 1, 2);
  const std::uint32_t seconds = piece(colon + 4, 2);
  TimeMs result = ((hours * 60u + minutes) * 60u + seconds) * 1000u;

  std::size_t dot = n;
  while (dot > 0 && chars[dot - 1] != '.') --dot;
  if (dot > 0) {  // chars[dot - 1] is the last '.'
    constexpr std::uint32_t kScale[4] = {0, 100, 10, 1};
    const std::size_t length = n - dot;
    if (length >= 1 && length <= 3) result += LeadingNumber(chars, dot, n) * kScale[length];
  }
  return result;
}

std::optional<TimeMs> ParseLapTimeText(std::string_view text) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto digit = [&](std::size_t i) { return static_cast<TimeSumMs>(text[i] - '0'); };
  std::size_t i = 0;
  TimeSumMs hours = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    hours = hours * 10 + digit(i);
    if (hours > kMaxTimeMs / 3600000u) return std::nullopt;
  }
  // Hours, then ":MM:SS".
  if (i == 0 || text.size() < i + 6 || text[i] != ':' || text[i + 3] != ':') return std::nullopt;
  for (const std::size_t at : {i + 1, i + 2, i + 4, i + 5}) {
    if (!isDigit(text[at])) return std::nullopt;
  }
  const TimeSumMs minutes = digit(i + 1) * 10 + digit(i + 2);
  const TimeSumMs seconds = digit(i + 4) * 10 + digit(i + 5);
  if (minutes >= 60 || seconds >= 60) return std::nullopt;
  TimeSumMs ms = ((hours * 60 + minutes) * 60 + seconds) * 1000;
  i += 6;
  if (i < text.size()) {
    const std::size_t digits = text.size() - i - 1;
    if (text[i] != '.' || digits < 1 || digits > 3) return std::nullopt;
    constexpr TimeSumMs kScale[4] = {0, 100, 10, 1};
    TimeSumMs fraction = 0;
    for (std::size_t at = i + 1; at < text.size(); ++at) {
      if (!isDigit(text[at])) return std::nullopt;
      fraction = fraction * 10 + digit(at);
    }
    ms += fraction * kScale[digits];
  }
  if (ms > kMaxTimeMs) return std::nullopt;
  return static_cast<TimeMs>(ms);
}

}  // namespace kronlet
