/*
 * Checks how kronlet turns millisecond times into text and back: lap, average, display, live and
 * clock texts at several precisions, the rounded mean of a sum over a count, and a lenient and a
 * strict parser for typed or pasted times. Most tests are parameterized. A case struct holds the
 * input and the expected text, a PrintTo overload labels a failing case, and
 * INSTANTIATE_TEST_SUITE_P lists the cases. Each formatter here is expected to return an empty
 * string for a precision outside its range. The clock tests set the process time zone once for
 * their suite before any formatting.
 */
#include "core/measure/time_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kronlet {
namespace {

// Sums of many laps go past 2^32 ms: 796 060 laps of 65.123 s.
constexpr TimeSumMs kLongListSum = 796060ull * 65123u;

// ms is a TimeSumMs so that cases can go past 32 bits, as sums of laps do. expected is the exact
// string, padding included.
struct FormatCase {
  TimeSumMs ms;
  LapPrecision precision;
  const char* expected;
};

// gtest finds this overload by argument-dependent lookup and prints a failing parameter with it
// instead of as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.ms << " ms at precision " << c.precision;
}

class LapTextTest : public testing::TestWithParam<FormatCase> {};
TEST_P(LapTextTest, Formats) {
  EXPECT_EQ(FormatLapText(GetParam().ms, GetParam().precision), GetParam().expected);
}
// Lap text truncates and never rounds. 3723456 ms is 1 h 2 min 3.456 s, which gives "1:02:03.45"
// at precision 1 and drops the fraction at precision 3. Hours are unpadded and keep growing:
// kLongListSum = 51841815380 ms = 14400 h 30 min 15.380 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, LapTextTest,
    testing::Values(FormatCase{0, 0, "0:00:00.000"}, FormatCase{0, 1, "0:00:00.00"}, FormatCase{0, 2, "0:00:00.0"},
                    FormatCase{0, 3, "0:00:00"}, FormatCase{3723456, 0, "1:02:03.456"},
                    FormatCase{3723456, 1, "1:02:03.45"}, FormatCase{3723456, 2, "1:02:03.4"},
                    FormatCase{3723456, 3, "1:02:03"}, FormatCase{1999, 1, "0:00:01.99"},
                    FormatCase{59999, 3, "0:00:59"}, FormatCase{4294967295u, 0, "1193:02:47.295"},
                    FormatCase{4294967295u, 1, "1193:02:47.29"}, FormatCase{4294967295u, 2, "1193:02:47.2"},
                    FormatCase{4294967295u, 3, "1193:02:47"},
                    FormatCase{4294967296u, 0, "1193:02:47.296"},  // sums go on
                    FormatCase{kLongListSum, 0, "14400:30:15.380"}, FormatCase{kLongListSum, 2, "14400:30:15.3"},
                    FormatCase{1000, -1, ""}, FormatCase{1000, 4, ""}));

class AverageTextTest : public testing::TestWithParam<FormatCase> {};
TEST_P(AverageTextTest, RoundsHalfUpAndCarries) {
  EXPECT_EQ(FormatAverageText(GetParam().ms, GetParam().precision), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, AverageTextTest,
    testing::Values(FormatCase{1995, 0, "0:00:01.995"}, FormatCase{1994, 1, "0:00:01.99"},
                    FormatCase{1995, 1, "0:00:02.00"}, FormatCase{1225, 1, "0:00:01.23"},  // 22.5 goes up, not to even
                    FormatCase{1224, 1, "0:00:01.22"}, FormatCase{1949, 2, "0:00:01.9"},
                    FormatCase{1950, 2, "0:00:02.0"}, FormatCase{1250, 2, "0:00:01.3"},  // 2.5 goes up, not to even
                    FormatCase{59499, 3, "0:00:59"}, FormatCase{59500, 3, "0:01:00"},
                    FormatCase{3599995, 1, "1:00:00.00"},  // carries into the hours
                    FormatCase{3599500, 3, "1:00:00"}, FormatCase{0, 3, "0:00:00"},
                    FormatCase{4294967295u, 0, "1193:02:47.295"}, FormatCase{4294967295u, 1, "1193:02:47.30"},
                    FormatCase{4294967295u, 2, "1193:02:47.3"}, FormatCase{4294967295u, 3, "1193:02:47"},
                    FormatCase{kLongListSum, 1, "14400:30:15.38"},
                    FormatCase{kLongListSum + 615, 1, "14400:30:16.00"},  // carries past 2^32
                    FormatCase{1000, -1, ""}, FormatCase{1000, 4, ""}));

class DisplayTextTest : public testing::TestWithParam<FormatCase> {};
TEST_P(DisplayTextTest, HasFourDigitHours) {
  EXPECT_EQ(FormatDisplayText(GetParam().ms, GetParam().precision), GetParam().expected);
}
// Display text pads hours to four digits and otherwise truncates like lap text. Past 9999 hours
// the field just gets longer, as kLongListSum shows.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayTextTest,
                         testing::Values(FormatCase{0, 0, "0000:00:00.000"}, FormatCase{3723456, 0, "0001:02:03.456"},
                                         FormatCase{3723456, 1, "0001:02:03.45"},
                                         FormatCase{3723456, 2, "0001:02:03.4"}, FormatCase{3723456, 3, "0001:02:03"},
                                         FormatCase{4294967295u, 0, "1193:02:47.295"},
                                         FormatCase{4294967295u, 1, "1193:02:47.29"},
                                         FormatCase{kLongListSum, 0, "14400:30:15.380"}, FormatCase{1000, -1, ""},
                                         FormatCase{1000, 4, ""}));

class LiveTextTest : public testing::TestWithParam<FormatCase> {};
TEST_P(LiveTextTest, ShowsAtMostHundredths) {
  EXPECT_EQ(FormatLiveText(static_cast<TimeMs>(GetParam().ms), GetParam().precision), GetParam().expected);
}
// Live text shows at most hundredths, so precision 0 gives the same text as precision 1. The input
// is cast to TimeMs, so live values are 32-bit ticks, not sums.
INSTANTIATE_TEST_SUITE_P(Cases, LiveTextTest,
                         testing::Values(FormatCase{3723456, 0, "0001:02:03.45"},
                                         FormatCase{3723456, 1, "0001:02:03.45"},
                                         FormatCase{3723456, 2, "0001:02:03.4"},
                                         FormatCase{3723456, 3, "0001:02:03"},
                                         FormatCase{4294967295u, 0, "1193:02:47.29"},
                                         FormatCase{0, 0, "0000:00:00.00"},
                                         FormatCase{1000, -1, ""},
                                         FormatCase{1000, 4, ""}));

// The zero text must equal the display form of 0 ms at each valid precision.
TEST(ZeroDisplayText, AllPrecisions) {
  EXPECT_EQ(ZeroDisplayText(0), "0000:00:00.000");
  EXPECT_EQ(ZeroDisplayText(1), "0000:00:00.00");
  EXPECT_EQ(ZeroDisplayText(2), "0000:00:00.0");
  EXPECT_EQ(ZeroDisplayText(3), "0000:00:00");
  EXPECT_EQ(ZeroDisplayText(-1), "");
  EXPECT_EQ(ZeroDisplayText(4), "");
}

// The count is signed so that the zero and negative counts below can be passed in.
struct MeanCase {
  TimeSumMs sum;
  std::int32_t count;
  LapPrecision precision;
  const char* expected;
};

void PrintTo(const MeanCase& c, std::ostream* os) {
  *os << c.sum << " / " << c.count << " at precision " << c.precision;
}

class MeanDisplayTextTest : public testing::TestWithParam<MeanCase> {};
TEST_P(MeanDisplayTextTest, RoundsTheMean) {
  const MeanCase& c = GetParam();
  EXPECT_EQ(FormatMeanDisplayText(c.sum, c.count, c.precision), c.expected);
}
// The mean is first rounded half up to whole milliseconds, then rounded again for display. 2449/2
// = 1224.5 becomes 1225, which gives 1.23 at precision 1. A count of 0 or below gives the zero
// display, and only a bad precision gives an empty string. kLongListSum/3 = 17280605126.67 rounds
// to 17280605127 ms = 4800 h 10 min 5.127 s.
INSTANTIATE_TEST_SUITE_P(Cases, MeanDisplayTextTest,
                         testing::Values(MeanCase{10000, 3, 0, "0000:00:03.333"},
                                         MeanCase{10000, 3, 1, "0000:00:03.33"},
                                         MeanCase{5, 2, 0, "0000:00:00.003"},    // 2.5 + 0.5 floors to 3
                                         MeanCase{2449, 2, 1, "0000:00:01.23"},  // mean 1225, 22.5 goes up
                                         MeanCase{3990, 2, 1, "0000:00:02.00"},  // mean 1995 carries
                                         MeanCase{3899, 2, 2, "0000:00:02.0"},   // mean 1950 carries
                                         MeanCase{119000, 2, 3, "0000:01:00"},   // mean 59500 carries
                                         MeanCase{4294967295u, 1, 0, "1193:02:47.295"},
                                         MeanCase{4294967295u, 2, 0, "0596:31:23.648"},
                                         MeanCase{kLongListSum, 796060, 0, "0000:01:05.123"},
                                         MeanCase{kLongListSum, 3, 0, "4800:10:05.127"},  // 17280605126.67 rounds up
                                         MeanCase{1234, 0, 0, "0000:00:00.000"}, MeanCase{1234, -3, 1, "0000:00:00.00"},
                                         MeanCase{1234, 1, 4, ""}));

// 20000/3 = 6666.67 rounds to 6667. Adding 398030, half the count, to kLongListSum puts the mean
// exactly on 65123.5, which goes up to 65124, while one less stays at 65123. A count of 0 or below
// returns 0.
TEST(RoundedMean, RoundsHalfUpAndGuardsTheCount) {
  EXPECT_EQ(RoundedMean(10000, 3), 3333u);
  EXPECT_EQ(RoundedMean(20000, 3), 6667u);
  EXPECT_EQ(RoundedMean(5, 2), 3u);
  EXPECT_EQ(RoundedMean(4294967295u, 1), 4294967295u);
  EXPECT_EQ(RoundedMean(kLongListSum, 796060), 65123u);
  EXPECT_EQ(RoundedMean(kLongListSum + 398030, 796060), 65124u);  // exactly half goes up
  EXPECT_EQ(RoundedMean(kLongListSum + 398029, 796060), 65123u);
  // Past 2^53 a double cannot hold the sum; the mean is still exact.
  EXPECT_EQ(RoundedMean((1ull << 60) + 3, 2), (1ull << 59) + 2);
  EXPECT_EQ(RoundedMean(77, 0), 0u);
  EXPECT_EQ(RoundedMean(77, -1), 0u);
}

// TimeMs ticks are unsigned 32-bit, so subtraction wraps modulo 2^32. 704 - 4294967000 = 296 ms up
// to the wrap plus 704 after it, which is 1000.
TEST(TimeMs, TickDifferencesWrap) {
  const TimeMs before = 4294967000u;
  const TimeMs after = 704u;  // 1000 ms later, across the wrap of the counter
  EXPECT_EQ(static_cast<TimeMs>(after - before), 1000u);
}

// SetUpTestSuite runs once before this suite's tests. It sets TZ to the POSIX string JST-9, nine
// hours ahead of UTC, overwriting any existing value, and calls tzset so that local-time
// conversion picks it up. kStamp counts FileTime units of 100 ns, 10000000 to the second, from
// kFileTimeUnixEpoch.
class ClockTextTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TZ", "JST-9", 1);
    tzset();
  }
  // 2024-01-02 05:05:09.987 UTC plus 654.3 microseconds, 14:05:09.987 in Japan.
  static constexpr FileTime kStamp =
      kFileTimeUnixEpoch + 1704171909ULL * 10000000ULL + 9876543ULL;
};

// 9876543 units are 0.9876543 s, shown truncated as .98 at precision 0 and .9 at precision 1, and
// precision 2 drops the fraction. Clock precision therefore gives one digit fewer than lap
// precision, and 3 is already out of range.
TEST_F(ClockTextTest, LocalTimeTruncatedToPrecision) {
  EXPECT_EQ(FormatClockText(kStamp, 0), "14:05:09.98");
  EXPECT_EQ(FormatClockText(kStamp, 1), "14:05:09.9");
  EXPECT_EQ(FormatClockText(kStamp, 2), "14:05:09");
  EXPECT_EQ(FormatClockText(kStamp, 3), "");
  EXPECT_EQ(FormatClockText(kStamp, -1), "");
}

// Adding nine hours to 15:00 UTC gives 00:00 local, and 500000 units are 50 ms, hence ".05". Only
// the time of day is printed, with no date.
TEST_F(ClockTextTest, NoDateAcrossMidnight) {
  // 15:00:00.050 UTC is midnight of the next day in Japan.
  const FileTime stamp = kFileTimeUnixEpoch + (1704153600ULL + 15 * 3600) * 10000000ULL + 500000ULL;
  EXPECT_EQ(FormatClockText(stamp, 0), "00:00:00.05");
}

// An already formatted hh:mm:ss gets zero fraction digits appended, on the same precision scale as
// FormatClockText.
TEST(ScheduledClockText, AppendsTheFraction) {
  EXPECT_EQ(FormatScheduledClockText("07:30:00", 0), "07:30:00.00");
  EXPECT_EQ(FormatScheduledClockText("07:30:00", 1), "07:30:00.0");
  EXPECT_EQ(FormatScheduledClockText("07:30:00", 2), "07:30:00");
  EXPECT_EQ(FormatScheduledClockText("07:30:00", 3), "");
}

// expected is a plain TimeMs because ParseTimeText returns 0 for text it cannot read instead of
// reporting failure.
struct ParseCase {
  const char* text;
  TimeMs expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseTimeTextTest : public testing::TestWithParam<ParseCase> {};
TEST_P(ParseTimeTextTest, Parses) {
  EXPECT_EQ(ParseTimeText(GetParam().text), GetParam().expected);
}
// ParseTimeText is lenient. It needs at least one ':', a field without a digit counts as 0, and
// two fields are read as hours and minutes. The characters after the last '.' set the scale of the
// fraction: one is tenths, two are hundredths, three are milliseconds, and four or more are
// ignored. A multi-byte UTF-8 sequence counts as one character. Totals wrap modulo 2^32: 1194 h is
// 4298400000 ms, less 4294967296, which is 3432704.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTimeTextTest,
    testing::Values(ParseCase{"1:02:03.4", 3723400},
                    ParseCase{"0001:02:03.45", 3723450},
                    ParseCase{"1:02:03.456", 3723456},
                    ParseCase{"0:00:05", 5000},
                    ParseCase{"12:34", 12 * 3600000 + 34 * 60000},
                    ParseCase{"1193:02:47.295", 4294967295u},
                    ParseCase{"1194:00:00", 3432704},          // wraps at 2^32
                    ParseCase{"0:00:05.1234", 5000},           // four fraction digits: ignored
                    ParseCase{"0:00:05.", 5000},               // empty fraction
                    ParseCase{"0:00:05.5x", 5050},             // two characters: hundredths
                    ParseCase{"", 0},
                    ParseCase{"abc", 0},
                    ParseCase{"12.5", 0},                      // no ':'
                    ParseCase{":", 0},
                    ParseCase{"x:05:06", 306000},              // hours without a digit count 0
                    ParseCase{" 1:00:00", 0},                  // no skipping of spaces or signs
                    ParseCase{"1:0x:10", 3610000},
                    ParseCase{"1.5:00:00.25", 3600250},        // fraction after the last '.'
                    ParseCase{"1:\xE3\x81\x82"  // "あ" is one character
                              "5:07",
                              3607000},
                    ParseCase{"0:00:01.\xE3\x81\x82", 1000},
                    ParseCase{"0:00:01.5\xE3\x81\x82", 1050},
                    ParseCase{"0:00:01.\xFF\xFF\xFF\xFF", 1000},
                    ParseCase{"\x80\x80:\x80", 0}));

// Both formats truncate, so parsing them returns the value cut down to the precision's unit.
// 3723456 at precision 2 prints "1:02:03.4", which parses to 3723400, and ms / unit * unit must
// give the same number.
TEST(ParseTimeText, RoundTripsTheShortForms) {
  for (const TimeMs ms : {0u, 999u, 3723456u, 4294967295u}) {
    for (LapPrecision p = 0; p <= 3; ++p) {
      const TimeMs unit = LapPrecisionUnit(p);
      EXPECT_EQ(ParseTimeText(FormatLapText(ms, p)), ms / unit * unit) << ms << " at " << p;
      EXPECT_EQ(ParseTimeText(FormatDisplayText(ms, p)), ms / unit * unit) << ms << " at " << p;
    }
  }
}

// Lap texts from files and the clipboard: a time gives its value, anything else nothing.
struct LapTimeCase {
  const char* text;
  // std::nullopt means the text must be rejected outright, unlike ParseTimeText's 0.
  std::optional<TimeMs> expected;
};

void PrintTo(const LapTimeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseLapTimeTextTest : public testing::TestWithParam<LapTimeCase> {};
// Whenever the strict parser accepts a text, the lenient one must read the same value, so strict
// acceptance never disagrees on a time.
TEST_P(ParseLapTimeTextTest, ReadsOnlyTimes) {
  const LapTimeCase& c = GetParam();
  EXPECT_EQ(ParseLapTimeText(c.text), c.expected);
  if (c.expected) {
    EXPECT_EQ(ParseTimeText(c.text), *c.expected) << "both parsers agree on a time";
  }
}
// ParseLapTimeText wants hours of any width, two-digit minutes and seconds below 60, and an
// optional fraction of one to three ASCII digits. It allows no sign, space or comma, and the total
// must fit in 32 bits. 1193:02:47.296 is one past kMaxTimeMs and is rejected, where the lenient
// parser would wrap.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLapTimeTextTest,
    testing::Values(LapTimeCase{"0:01:05.123", 65123}, LapTimeCase{"0:01:05.5", 65500},
                    LapTimeCase{"0:01:05.05", 65050}, LapTimeCase{"0:01:05", 65000},  // whole seconds
                    LapTimeCase{"0001:02:03.45", 3723450},                            // the long form
                    LapTimeCase{"0:00:00.000", 0}, LapTimeCase{"1193:02:47.295", kMaxTimeMs},
                    LapTimeCase{"1193:02:47.296", std::nullopt},  // beyond 32 bits
                    LapTimeCase{"1194:00:00", std::nullopt}, LapTimeCase{"99999999:99:99.999", std::nullopt},
                    LapTimeCase{"99999999999999999999999:00:00", std::nullopt},
                    LapTimeCase{"-0:00:01.000", std::nullopt}, LapTimeCase{"+0:00:01.000", std::nullopt},
                    LapTimeCase{"ww", std::nullopt}, LapTimeCase{".000", std::nullopt}, LapTimeCase{"", std::nullopt},
                    LapTimeCase{"4", std::nullopt}, LapTimeCase{"12:34", std::nullopt},  // no seconds
                    LapTimeCase{":01:05", std::nullopt},                                 // no hours
                    LapTimeCase{"0:1:05", std::nullopt}, LapTimeCase{"0:60:00", std::nullopt},
                    LapTimeCase{"0:00:60", std::nullopt},
                    LapTimeCase{"0:00:05.", std::nullopt},      // a point without digits
                    LapTimeCase{"0:00:05.1234", std::nullopt},  // finer than milliseconds
                    LapTimeCase{"0:00:05.5x", std::nullopt}, LapTimeCase{"0:00:05 ", std::nullopt},
                    LapTimeCase{" 0:00:05", std::nullopt}, LapTimeCase{"0:00:05,5", std::nullopt},
                    LapTimeCase{"0:00:01.\xE3\x81\x82", std::nullopt},
                    LapTimeCase{"\xEF\xBC\x90:00:01", std::nullopt}));  // full-width digit

}  // namespace
}  // namespace kronlet
