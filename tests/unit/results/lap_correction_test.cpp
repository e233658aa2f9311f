#include "core/results/lap_correction.h"

#include <gtest/gtest.h>

namespace kronlet {
namespace {

TEST(LapCorrectionTest, MaskByPrecision) {
  EXPECT_EQ(LapEditMask(0), "[0-1][0-9][0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]");
  EXPECT_EQ(LapEditMask(1), "[0-1][0-9][0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9]");
  EXPECT_EQ(LapEditMask(2), "[0-1][0-9][0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9]");
  EXPECT_EQ(LapEditMask(3), "[0-1][0-9][0-9][0-9]:[0-9][0-9]:[0-9][0-9]");
  EXPECT_EQ(LapEditMask(4), "");
  EXPECT_EQ(LapEditMask(-1), "");
}

TEST(LapCorrectionTest, StartingDigitsFromTheLapText) {
  const struct {
    const char* text;
    LapPrecision precision;
    const char* digits;
  } cases[] = {
      {"0:01:05.123", 0, "00000105123"},
      {"1:02:03.45", 1, "0001020345"},
      {"1:02:03.4", 2, "000102034"},
      {"1:02:03", 3, "00010203"},
      {"", 0, "00000000000"},
      {"", 1, "0000000000"},
      {"", 2, "000000000"},
      {"", 3, "00000000"},
      {"1193:02:47.295", 0, "11930247295"},
      {"0:99:99.000", 0, "00009999000"},  // minutes and seconds as written
      // The fraction stands for a time: texts read from files keep fractions of other lengths.
      {"0:01:05.5", 0, "00000105500"},
      {"0:01:05.050", 1, "0000010505"},
      {"0:01:05.500", 1, "0000010550"},
      {"0:01:05.999", 2, "000001059"},
      {"0:01:05.999", 3, "00000105"},
      {"0:01:05.1234", 0, "00000105000"},  // four digits count nothing, as when the text is read
      // Parts beyond their fields are held to the largest value the field takes.
      {"12345:123:456.789", 0, "19999999789"},
      {"abc", 0, "00000000000"},
      {"-5:x:", 0, "00000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LapEditDigits(c.text, c.precision), c.digits) << c.text << " at " << c.precision;
  }
  EXPECT_EQ(LapEditDigits("0:01:05.123", 4), "");
}

TEST(LapCorrectionTest, LimitIsTheLargestMillisecondCount) {
  const struct {
    const char* text;
    bool within;
  } cases[] = {
      {"1193:02:47.295", true},  // 4 294 967 295 ms
      {"1193:02:47.296", false},
      {"1999:00:00.000", false},
      {"1193:02:47.29", true},
      {"1193:02:47.30", false},
      {"1193:02:47.2", true},
      {"1193:02:47.3", false},
      {"1193:02:47", true},
      {"1193:02:48", false},
      {"1193:01:99.999", true},
      // Minutes and seconds at face value can carry the value past 32 bits although the text sorts
      // below the limit: refused, not wrapped.
      {"1192:99:99.999", false},
      {"0000:00:00.000", true},
  };
  for (const auto& c : cases) EXPECT_EQ(LapEditWithinLimit(c.text), c.within) << c.text;
  EXPECT_EQ(LapEditValue("0000:99:99.000"), 6'039'000u);
  EXPECT_EQ(LapEditValue("0002:00:00.000"), 7'200'000u);
  EXPECT_EQ(LapEditValue("1193:02:47.295"), 4'294'967'295u);
  EXPECT_EQ(LapEditValue("1192:99:99.999"), 4'297'239'999u);
}

TEST(LapCorrectionTest, CorrectedTextDropsLeadingHourZeros) {
  EXPECT_EQ(CorrectedLapText("0001:02:03.456"), "1:02:03.456");
  EXPECT_EQ(CorrectedLapText("0002:00:00.000"), "2:00:00.000");
  EXPECT_EQ(CorrectedLapText("0000:00:00"), "0:00:00");
  EXPECT_EQ(CorrectedLapText("1193:02:47.295"), "1193:02:47.295");
  EXPECT_EQ(CorrectedLapText("0010:99:99.9"), "10:99:99.9");
}

TEST(LapCorrectionTest, ClockTextsAsTimesOfDay) {
  const struct {
    const char* text;
    int hour, minute, second;
    const char* formatted;
  } cases[] = {
      {"09:15:30.25", 9, 15, 30, "09:15:30"},  // the fraction is dropped
      {"14:05:09", 14, 5, 9, "14:05:09"},
      {"", 0, 0, 0, "00:00:00"},
      {"7:05", 7, 5, 0, "07:05:00"},
      {"25:70:99", 23, 59, 59, "23:59:59"},  // kept within a day
      {"x:y:z", 0, 0, 0, "00:00:00"},
  };
  for (const auto& c : cases) {
    const ClockTimeOfDay time = ParseClockTimeText(c.text);
    EXPECT_EQ(time.hour, c.hour) << c.text;
    EXPECT_EQ(time.minute, c.minute) << c.text;
    EXPECT_EQ(time.second, c.second) << c.text;
    EXPECT_EQ(FormatClockTimeOfDay(time), c.formatted) << c.text;
  }
}

}  // namespace
}  // namespace kronlet
