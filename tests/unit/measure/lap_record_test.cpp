/*
 * Unit tests for CLapRecord and CLapData. They cover how laps are truncated to the lap precision,
 * how split and average columns are derived (with and without excluding the longest and shortest
 * lap), how rows are named, cleared, deleted and replaced, and the order of observer
 * notifications. The LapRecordTest fixture gives every record a fake clock that advances one
 * second per reading. It also fixes the time zone, so that clock texts are stable, and offers Run
 * to drive a whole run through RecordLap and FinishRun.
 */
#include "core/measure/lap_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace kronlet {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// 2024-01-02 00:00:00 UTC: 09:00:00 in Japan.
constexpr FileTime kNineOClock = kFileTimeUnixEpoch + 1704153600ULL * 10000000ULL;
constexpr FileTime kSecond = 10000000ULL;

// Records every notification as text, and checks that the row count seen by an observer
// matches the notification (before "about to insert" the rows are not there yet, and so on).
class RecordingObserver : public LapRecordObserver {
 public:
  // Only reads the record, inside each callback, to check the row count against what the
  // notification claims.
  explicit RecordingObserver(const CLapRecord& record) : record_(record) {}
  std::vector<std::string> events;

  // `countBefore_` is shared between each "about to" callback and the matching "done" callback, so
  // the pair can check that exactly `last - first + 1` rows appeared or went away.
  void OnRowsAboutToBeInserted(int first, int last) override {
    countBefore_ = record_.RowCount();
    EXPECT_EQ(countBefore_, first);
    Add("insert?", first, last);
  }
  void OnRowsInserted(int first, int last) override {
    EXPECT_EQ(record_.RowCount(), countBefore_ + (last - first + 1));
    Add("inserted", first, last);
  }
  void OnRowsAboutToBeRemoved(int first, int last) override {
    countBefore_ = record_.RowCount();
    EXPECT_LT(last, countBefore_);
    Add("remove?", first, last);
  }
  void OnRowsRemoved(int first, int last) override {
    EXPECT_EQ(record_.RowCount(), countBefore_ - (last - first + 1));
    Add("removed", first, last);
  }
  void OnAboutToReset() override { events.push_back("reset?"); }
  void OnReset() override { events.push_back("reset"); }
  void OnRowsChanged(int first, int last) override { Add("changed", first, last); }
  void OnScrollTo(int row) override { events.push_back("scroll " + std::to_string(row)); }
  void OnBeginBatch() override { events.push_back("begin"); }
  void OnEndBatch() override { events.push_back("end"); }

 private:
  // Formats an event as "what first-last", which is the form the tests' ElementsAre lists use.
  void Add(const char* what, int first, int last) {
    events.push_back(std::string(what) + " " + std::to_string(first) + "-" + std::to_string(last));
  }
  const CLapRecord& record_;
  int countBefore_ = 0;
};

class LapRecordTest : public testing::Test {
 protected:
  // Set once for the whole suite, before any record formats a clock. "JST-9" is POSIX notation for
  // UTC+9, so kNineOClock prints as 09:00:00.
  static void SetUpTestSuite() {
    setenv("TZ", "JST-9", 1);
    tzset();
  }

  // A record whose clock starts at 09:00:00 and moves on one second at every reading.
  CLapRecord& Make(LapPrecision lapPrecision, ClockPrecision clockPrecision = 2) {
    // Each reading returns the current value and then advances it by one second. `clockNow_` is
    // not reset when Make is called again within the same test.
    record_ = std::make_unique<CLapRecord>(settings_, lapPrecision, clockPrecision, [this] {
      const FileTime t = clockNow_;
      clockNow_ += kSecond;
      return t;
    });
    return *record_;
  }

  static const std::string& Text(const LapRow& row, int column) {
    return row.texts[static_cast<std::size_t>(column)];
  }

  static std::vector<std::string> Column(const CLapRecord& record, int column) {
    std::vector<std::string> texts;
    for (const LapRow& row : record.Rows()) texts.push_back(Text(row, column));
    return texts;
  }

  // Runs a whole run from row `first`: one lap per entry of `laps` (ms), the last one by FinishRun.
  static void Run(CLapRecord& record, int first, const std::vector<TimeMs>& laps,
                  TimeMs startTick = 0) {
    // Rows start at `first`. With an empty `laps`, only the first row is begun and the run is
    // never finished.
    record.ResetRunState(first);
    record.BeginRunRow(StartKind::Own, 0, "");
    TimeMs lapStart = startTick;
    for (std::size_t i = 0; i < laps.size(); ++i) {
      const TimeMs now = lapStart + laps[i];
      // Every lap except the last goes through RecordLap. The last goes through FinishRun, with an
      // end clock fixed at one hour past kNineOClock, which is 10:00:00 local time.
      if (i + 1 < laps.size()) {
        record.RecordLap(now, lapStart, startTick);
      } else {
        record.FinishRun(now, lapStart, startTick, kNineOClock + 3600 * kSecond);
      }
      lapStart = now;
    }
  }

  AppSettings settings_;
  FileTime clockNow_ = kNineOClock;
  std::unique_ptr<CLapRecord> record_;
};

TEST(CLapData, DecomposesAndFormats) {
  CLapData data;
  EXPECT_FALSE(data.IsMeasured());
  EXPECT_EQ(data.Text(0), "");
  // 3723456 ms is 1 h (3600000) + 2 min (120000) + 3 s (3000) + 456 ms. With precision 1 the text
  // keeps hundredths by truncation, so 456 ms shows as .45.
  data.SetValue(3723456);
  EXPECT_TRUE(data.IsMeasured());
  EXPECT_EQ(data.Hours(), 1);
  EXPECT_EQ(data.Minutes(), 2);
  EXPECT_EQ(data.Seconds(), 3);
  EXPECT_EQ(data.Millis(), 456);
  EXPECT_EQ(data.Text(1), "1:02:03.45");
  data.ClearMeasured();
  EXPECT_EQ(data.Text(1), "");

  // The largest 32-bit value: 1193 h is 4294800000 ms, and the remaining 167295 ms is 2 min 47 s
  // 295 ms.
  const CLapData max(4294967295u);
  EXPECT_EQ(max.Hours(), 1193);
  EXPECT_EQ(max.Minutes(), 2);
  EXPECT_EQ(max.Seconds(), 47);
  EXPECT_EQ(max.Millis(), 295);
}

TEST(ColumnFormats, FollowThePrecisions) {
  // The first argument is the lap precision and the second the clock precision. Lap precision 1
  // gives two fraction digits, and clock precision 0 also gives two. Column 0 is text ("@"),
  // columns 1–2 are clock times and columns 3–5 are durations with unbounded hours.
  const auto formats = MakeColumnFormats(1, 0);
  EXPECT_EQ(formats[0].kind, 0);
  EXPECT_EQ(formats[0].numberFormat, "@");
  EXPECT_EQ(formats[1].numberFormat, "hh:mm:ss.00");
  EXPECT_EQ(formats[2].numberFormat, "hh:mm:ss.00");
  for (int c = 3; c < 6; ++c) {
    EXPECT_EQ(formats[static_cast<std::size_t>(c)].kind, 1);
    EXPECT_EQ(formats[static_cast<std::size_t>(c)].numberFormat, "[h]:mm:ss.00");
  }
  // Lap precision 3 and clock precision 2 both leave no fraction digits.
  EXPECT_EQ(MakeColumnFormats(3, 2)[5].numberFormat, "[h]:mm:ss");
  EXPECT_EQ(MakeColumnFormats(3, 2)[1].numberFormat, "hh:mm:ss");
}

TEST_F(LapRecordTest, NamesNewRowsBySettings) {
  CLapRecord& record = Make(0);
  EXPECT_EQ(record.EnsureLapRow(0), "ラップ1");
  EXPECT_EQ(record.EnsureLapRow(1), "ラップ2");
  record.SetName(0, "スタート");
  EXPECT_EQ(record.EnsureLapRow(0), "スタート");  // existing rows keep their names
  EXPECT_EQ(record.RowCount(), 2);

  // With the serial-number setting off, the number moves in front of the name. With the check
  // setting off, new rows start unchecked. Rows that already exist keep their check state.
  settings_.lap.renban = 0;
  settings_.window.check = 0;
  EXPECT_EQ(record.EnsureLapRow(2), "3ラップ");
  EXPECT_TRUE(record.Row(1).checked);
  EXPECT_FALSE(record.Row(2).checked);
  EXPECT_FALSE(record.Row(2).data.IsMeasured());

  // Rows up to the asked one are all created, each with its own serial number.
  EXPECT_EQ(record.EnsureLapRow(4), "5ラップ");
  EXPECT_THAT(Column(record, kColumnName),
              ElementsAre("スタート", "ラップ2", "3ラップ", "4ラップ", "5ラップ"));
  // A negative row creates nothing and returns an empty name.
  EXPECT_EQ(record.EnsureLapRow(-1), "");
  EXPECT_EQ(record.RowCount(), 5);
}

class PrecisionRuleTest : public LapRecordTest, public testing::WithParamInterface<TimeMs> {};

TEST_P(PrecisionRuleTest, LapsAddUpToTheShownSplits) {
  // Precision 1 truncates to 10 ms. Each lap here is 1004 ms, so the splits show 1000, 2000 and
  // 3010 (3012 truncated). Each lap is the difference of the shown splits (1000, 1000, 1010), so
  // the lap column always adds up to the split column.
  CLapRecord& record = Make(1);
  const TimeMs start = GetParam();
  record.ResetRunState(0);
  record.BeginRunRow(StartKind::Own, 0, "");
  EXPECT_TRUE(record.Row(0).running);

  LapTimes t = record.RecordLap(start + 1004, start, start);
  EXPECT_EQ(t.split, 1000u);
  EXPECT_EQ(t.lap, 1000u);
  EXPECT_TRUE(record.Row(1).running);
  EXPECT_FALSE(record.Row(0).running);
  t = record.RecordLap(start + 2008, start + 1004, start);
  EXPECT_EQ(t.split, 2000u);
  EXPECT_EQ(t.lap, 1000u);
  // The end clock of the last row comes from this argument, not from the fake clock.
  t = record.FinishRun(start + 3012, start + 2008, start, kNineOClock + 60 * kSecond);
  EXPECT_EQ(t.split, 3010u);
  EXPECT_EQ(t.lap, 1010u);

  EXPECT_EQ(record.RowCount(), 3);
  EXPECT_THAT(Column(record, kColumnLap), ElementsAre("0:00:01.00", "0:00:01.00", "0:00:01.01"));
  EXPECT_THAT(Column(record, kColumnSplit), ElementsAre("0:00:01.00", "0:00:02.00", "0:00:03.01"));
  // 1000/1, 2000/2, 3010/3 = 1003.3
  EXPECT_THAT(Column(record, kColumnAverage),
              ElementsAre("0:00:01.00", "0:00:01.00", "0:00:01.00"));
  // The clock is read once at the start and once per lap; a lap ends where the next begins.
  EXPECT_THAT(Column(record, kColumnStart), ElementsAre("09:00:00", "09:00:01", "09:00:02"));
  EXPECT_THAT(Column(record, kColumnEnd), ElementsAre("09:00:01", "09:00:02", "09:01:00"));
  EXPECT_EQ(record.Row(2).data.Value(), 1010u);
  for (const LapRow& row : record.Rows()) EXPECT_FALSE(row.running);
}

// From 4294966000, the wrap of 2^32 is 1296 ms away, so the second lap straddles it.
INSTANTIATE_TEST_SUITE_P(StartTicks, PrecisionRuleTest,
                         testing::Values(0u, 4294966000u));  // the second run crosses 2^32

TEST_F(LapRecordTest, StartTextByStartKind) {
  // Clock precision 0 shows hundredths on the start time.
  CLapRecord& record = Make(0, 0);
  record.BeginRunRow(StartKind::Own, 0, "");
  EXPECT_EQ(record.Row(0).texts[kColumnStart], "09:00:00.00");
  record.ResetRunState(1);
  // AllWindows takes the start from the given FileTime. The extra 1234567 units are 0.1234567 s,
  // which are truncated to .12.
  record.BeginRunRow(StartKind::AllWindows, kNineOClock + 90 * kSecond + 1234567, "");
  EXPECT_EQ(record.Row(1).texts[kColumnStart], "09:01:30.12");
  record.ResetRunState(2);
  // Scheduled takes the given text and pads it with the fraction digits that the clock precision
  // calls for.
  record.BeginRunRow(StartKind::Scheduled, 0, "08:15:00");
  EXPECT_EQ(record.Row(2).texts[kColumnStart], "08:15:00.00");
  EXPECT_TRUE(record.Row(2).running);
}

struct AverageCase {
  const char* name;
  std::vector<TimeMs> laps;
  int excMaxMin;
  std::vector<std::string> averages;
};

void PrintTo(const AverageCase& c, std::ostream* os) { *os << c.name; }

class RunAverageTest : public LapRecordTest, public testing::WithParamInterface<AverageCase> {};

TEST_P(RunAverageTest, AveragesAndRecalculationAgree) {
  const AverageCase& c = GetParam();
  settings_.lap.excMaxMin = c.excMaxMin;
  CLapRecord& record = Make(0);
  Run(record, 0, c.laps);
  EXPECT_THAT(Column(record, kColumnAverage), ElementsAreArray(c.averages));

  const std::vector<std::string> splits = Column(record, kColumnSplit);
  record.Recalculate();
  EXPECT_THAT(Column(record, kColumnAverage), ElementsAreArray(c.averages));
  EXPECT_EQ(Column(record, kColumnSplit), splits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunAverageTest,
    testing::Values(
        AverageCase{"ExcludingExtremes",
                    {10000, 30000, 20000, 40000},
                    1,
                    {"0:00:10.000", "0:00:20.000", "0:00:20.000", "0:00:25.000"}},
        AverageCase{"ExcludingALongLap",
                    {10000, 30000, 20000, 100000},
                    1,
                    {"0:00:10.000", "0:00:20.000", "0:00:20.000", "0:00:25.000"}},
        AverageCase{"Plain",
                    {10000, 30000, 20000, 100000},
                    0,
                    {"0:00:10.000", "0:00:20.000", "0:00:20.000", "0:00:40.000"}},
        AverageCase{"PlainRounded", {1000, 1000, 1001}, 0,
                    {"0:00:01.000", "0:00:01.000", "0:00:01.000"}}),
    [](const testing::TestParamInfo<AverageCase>& info) { return info.param.name; });

// The exclusion setting is read when the average is computed, so the laps recorded before it was
// switched on still count as extremes.
TEST_F(LapRecordTest, ExclusionSwitchedOnDuringARunCountsTheWholeRun) {
  CLapRecord& record = Make(0);
  record.ResetRunState(0);
  record.BeginRunRow(StartKind::Own, 0, "");
  record.RecordLap(1000, 0, 0);
  record.RecordLap(2000, 1000, 0);
  settings_.lap.excMaxMin = 1;
  record.FinishRun(12000, 2000, 0, kNineOClock);
  // (12 s - shortest 1 s - longest 10 s) / 1
  EXPECT_EQ(record.Row(2).texts[kColumnAverage], "0:00:01.000");
}

TEST_F(LapRecordTest, RecalculationSkipsUnmeasuredRows) {
  CLapRecord& record = Make(0);
  record.AddLapRow("a", CLapData(1000), true);
  record.AddLapRow("b", CLapData(), true);
  record.AddLapRow("c", CLapData(2000), true);
  // The last argument sets the check state. Row d is unchecked but measured, and it still counts
  // toward split and average. Unmeasured row b gets empty split and average texts and is left out
  // of the divisor, so row c averages 3000 / 2.
  record.AddLapRow("d", CLapData(500), false);
  for (int r = 0; r < 4; ++r) {
    record.SetText(r, kColumnStart, "s" + std::to_string(r));
    record.SetText(r, kColumnEnd, "e" + std::to_string(r));
    record.SetText(r, kColumnSplit, "old split");
    record.SetText(r, kColumnLap, "lap" + std::to_string(r));
    record.SetText(r, kColumnAverage, "old average");
  }
  // Only the split and average columns are rewritten. Every other text stays as it was set above.
  record.Recalculate();
  EXPECT_THAT(Column(record, kColumnSplit),
              ElementsAre("0:00:01.000", "", "0:00:03.000", "0:00:03.500"));
  // 3500 / 3 = 1166.7
  EXPECT_THAT(Column(record, kColumnAverage),
              ElementsAre("0:00:01.000", "", "0:00:01.500", "0:00:01.167"));
  EXPECT_THAT(Column(record, kColumnName), ElementsAre("a", "b", "c", "d"));
  EXPECT_THAT(Column(record, kColumnStart), ElementsAre("s0", "s1", "s2", "s3"));
  EXPECT_THAT(Column(record, kColumnEnd), ElementsAre("e0", "e1", "e2", "e3"));
  EXPECT_THAT(Column(record, kColumnLap), ElementsAre("lap0", "lap1", "lap2", "lap3"));
  EXPECT_FALSE(record.Row(1).data.IsMeasured());

  settings_.lap.excMaxMin = 1;
  record.Recalculate();
  // Third measured lap: (3500 - 500 - 2000) / 1
  EXPECT_EQ(record.Row(3).texts[kColumnAverage], "0:00:01.000");
}

// Laps are 32-bit, but their sums are not: laps of 4 000 000, 1 000 000, 3 000 000 and 2 000 000 s add
// up far past 2^32 ms, and splits, averages and the status-bar texts show the full hours.
TEST_F(LapRecordTest, SumsOfLapsGoPastTheRangeOfOneLap) {
  const struct {
    std::int32_t excMaxMin;
    std::vector<std::string> averages;
  } cases[] = {
      {0, {"1111:06:40.000", "694:26:40.000", "740:44:26.667", "694:26:40.000"}},
      // The third: (8e9 - 1e9 - 4e9) / 1; the fourth: (10e9 - 1e9 - 4e9) / 2.
      {1, {"1111:06:40.000", "694:26:40.000", "833:20:00.000", "694:26:40.000"}},
  };
  // Each case builds a fresh record from the same four laps. 4e9 ms is 1111:06:40, and the second
  // row's 5e9 / 2 = 2.5e9 ms is 694:26:40, with or without exclusion, because only two laps exist
  // there.
  for (const auto& c : cases) {
    settings_.lap.excMaxMin = c.excMaxMin;
    CLapRecord& record = Make(0);
    for (const TimeMs lap : {4'000'000'000u, 1'000'000'000u, 3'000'000'000u, 2'000'000'000u}) {
      record.AddLapRow("lap", CLapData(lap), true);
    }
    record.Recalculate();
    EXPECT_THAT(Column(record, kColumnSplit),
                ElementsAre("1111:06:40.000", "1388:53:20.000", "2222:13:20.000", "2777:46:40.000"))
        << "EXCMAXMIN " << c.excMaxMin;
    EXPECT_THAT(Column(record, kColumnAverage), ElementsAreArray(c.averages)) << "EXCMAXMIN " << c.excMaxMin;
    // Selection texts pad the hours to four digits, and here they go past 2^32 ms as well.
    EXPECT_EQ(record.SelectionTotal({0, 1, 2, 3}), "2777:46:40.000");
    EXPECT_EQ(record.SelectionMean({0, 1, 2, 3}), "0694:26:40.000");
  }
}

TEST_F(LapRecordTest, OutOfRangePrecisionLeavesTimeColumns) {
  // Lap precision 4 is outside the 0–3 range used elsewhere. FillLapRow then only clears the
  // running mark, and Recalculate leaves the split text alone and empties the average.
  CLapRecord& record = Make(4);
  record.AddLapRow("a", CLapData(1000), true);
  record.SetText(0, kColumnSplit, "kept");
  record.SetRunning(0, true);
  TimeMs lap = 1234;
  TimeMs split = 5678;
  record.FillLapRow(0, "end", lap, split);
  EXPECT_EQ(lap, 1234u);
  EXPECT_EQ(split, 5678u);
  EXPECT_FALSE(record.Row(0).running);
  EXPECT_EQ(record.Row(0).texts[kColumnEnd], "");
  EXPECT_EQ(record.Row(0).data.Value(), 1000u);
  record.SetAverageText(0, 1000, 1);
  record.Recalculate();
  EXPECT_EQ(record.Row(0).texts[kColumnSplit], "kept");
  EXPECT_EQ(record.Row(0).texts[kColumnAverage], "");
}

TEST_F(LapRecordTest, StartFromAMiddleRowKeepsTheRowsAbove) {
  CLapRecord& record = Make(0);
  Run(record, 0, {1000, 2000, 3000, 4000, 5000});
  ASSERT_EQ(record.RowCount(), 5);
  const LapRows before = record.Rows();

  // Clears only row 3, which the run then overwrites. The new run restarts the split at row 3: 0.7
  // s, then 0.7 + 0.8 = 1.5 s, with averages 0.7 and 1.5/2 = 0.75.
  record.ClearRowTimes(3);  // what a start from a selected row does first
  Run(record, 3, {700, 800});
  EXPECT_EQ(record.RowCount(), 5);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(record.Row(r).texts, before[static_cast<std::size_t>(r)].texts) << r;
    EXPECT_EQ(record.Row(r).data.Value(), before[static_cast<std::size_t>(r)].data.Value());
  }
  EXPECT_THAT(Column(record, kColumnSplit),
              ElementsAre("0:00:01.000", "0:00:03.000", "0:00:06.000", "0:00:00.700",
                          "0:00:01.500"));
  EXPECT_THAT(Column(record, kColumnAverage),
              ElementsAre("0:00:01.000", "0:00:01.500", "0:00:02.000", "0:00:00.700",
                          "0:00:00.750"));
  EXPECT_EQ(record.Row(4).texts[kColumnName], "ラップ5");
}

TEST_F(LapRecordTest, FillLapRowTruncatesToTenths) {
  // Precision 2 truncates to 100 ms. The split 125960 becomes 125900, and the implied previous
  // split 125960 − 65580 = 60380 becomes 60300. The lap is taken again as 125900 − 60300 = 65600,
  // and that value is stored in the row's data.
  CLapRecord& record = Make(2);
  record.AddLapRow("x", CLapData(), true);
  record.SetRunning(0, true);
  TimeMs split = 125960;         // 2:05.960
  TimeMs lap = 125960 - 60380;   // previous split 1:00.380
  record.FillLapRow(0, "12:00:00", lap, split);
  EXPECT_EQ(split, 125900u);
  EXPECT_EQ(lap, 65600u);
  EXPECT_EQ(record.Row(0).texts[kColumnSplit], "0:02:05.9");
  EXPECT_EQ(record.Row(0).texts[kColumnLap], "0:01:05.6");
  EXPECT_EQ(record.Row(0).texts[kColumnEnd], "12:00:00");
  EXPECT_EQ(record.Row(0).data.Value(), 65600u);
  EXPECT_FALSE(record.Row(0).running);
}

TEST_F(LapRecordTest, AverageTextAndLapTexts) {
  CLapRecord& record = Make(0);
  record.AddLapRow("x", CLapData(), true);
  // 10000 / 3 = 3333.3 ms, shown as 3.333. A divisor of 0 gives a zero average instead of dividing
  // by zero.
  record.SetAverageText(0, 10000, 3);
  EXPECT_EQ(record.Row(0).texts[kColumnAverage], "0:00:03.333");
  record.SetAverageText(0, 10000, 0);
  EXPECT_EQ(record.Row(0).texts[kColumnAverage], "0:00:00.000");

  record.SetText(0, kColumnLap, "0:00:01.000");
  const LapTexts texts = record.GetLapTexts(0);
  EXPECT_EQ(texts.name, "x");
  EXPECT_EQ(texts.lap, "0:00:01.000");
  // Out-of-range rows, whether past the end or negative, give empty texts.
  EXPECT_EQ(record.GetLapTexts(1).name, "");
  EXPECT_EQ(record.GetLapTexts(-1).lap, "");
}

TEST_F(LapRecordTest, Clearing) {
  CLapRecord& record = Make(0);
  Run(record, 0, {1000, 2000});
  record.SetChecked(1, false);

  // Clears the end column and everything after it for this one row only. The name and the start
  // stay, and row 1 keeps its measurement.
  record.ClearRowTimes(0);
  EXPECT_EQ(record.Row(0).texts[kColumnName], "ラップ1");
  EXPECT_EQ(record.Row(0).texts[kColumnStart], "09:00:00");
  for (int c = kColumnEnd; c < kLapColumnCount; ++c) EXPECT_EQ(Text(record.Row(0), c), "");
  EXPECT_FALSE(record.Row(0).data.IsMeasured());
  EXPECT_TRUE(record.Row(1).data.IsMeasured());

  // Unlike ClearRowTimes, this also empties the start column. Names and check states survive.
  record.ClearAllTimes();
  for (const LapRow& row : record.Rows()) {
    for (int c = kColumnStart; c < kLapColumnCount; ++c) EXPECT_EQ(Text(row, c), "");
    EXPECT_FALSE(row.data.IsMeasured());
  }
  EXPECT_THAT(Column(record, kColumnName), ElementsAre("ラップ1", "ラップ2"));
  EXPECT_TRUE(record.Row(0).checked);
  EXPECT_FALSE(record.Row(1).checked);
}

TEST_F(LapRecordTest, SelectionTotals) {
  // Precision 1. Unmeasured row b adds nothing to the total and is left out of the mean's divisor.
  // The total 4449 is truncated to 4.44.
  CLapRecord& record = Make(1);
  record.AddLapRow("a", CLapData(1000), true);
  record.AddLapRow("b", CLapData(), true);
  record.AddLapRow("c", CLapData(1449), true);
  record.AddLapRow("d", CLapData(2000), true);

  EXPECT_EQ(record.SelectionTotal({0, 1, 2, 3}), "0000:00:04.44");
  EXPECT_EQ(record.SelectionMean({0, 1, 2, 3}), "0000:00:01.48");  // 4449 / 3 = 1483
  EXPECT_EQ(record.SelectionMean({0, 2}), "0000:00:01.23");        // 1225: 22.5 goes up
  // Unmeasured and out-of-range indices are skipped. With nothing left, both texts are zero rather
  // than the result of a division by zero.
  EXPECT_EQ(record.SelectionTotal({1, 7, -1}), "0000:00:00.00");
  EXPECT_EQ(record.SelectionMean({1, 7, -1}), "0000:00:00.00");
  EXPECT_EQ(record.SelectionTotal({}), "0000:00:00.00");
  EXPECT_EQ(record.SelectionMean({}), "0000:00:00.00");
}

TEST_F(LapRecordTest, AddNamedRowTakesTheFirstFreeName) {
  CLapRecord& record = Make(0);
  record.AddLapRow("ラップ1", CLapData(), true);
  record.AddLapRow("ラップ3", CLapData(), true);
  settings_.window.check = 0;
  // Serial numbers are searched from 1, and the first one no existing row uses is taken, so 2
  // fills the gap between "ラップ1" and "ラップ3".
  const int r = record.AddNamedRow();
  EXPECT_EQ(r, 2);
  EXPECT_EQ(record.Row(r).texts[kColumnName], "ラップ2");
  EXPECT_FALSE(record.Row(r).checked);
  EXPECT_EQ(record.Row(record.AddNamedRow()).texts[kColumnName], "ラップ4");

  settings_.lap.name = "Lap";
  record.AddLapRow("lap1", CLapData(), true);
  EXPECT_EQ(record.Row(record.AddNamedRow()).texts[kColumnName], "Lap2");  // case is ignored
  settings_.lap.renban = 0;
  // With numbers in front, no row is named "1Lap" yet, so the search stops at 1.
  EXPECT_EQ(record.Row(record.AddNamedRow()).texts[kColumnName], "1Lap");
}

TEST_F(LapRecordTest, DeleteRowsReturnsTheTopmost) {
  CLapRecord& record = Make(0);
  for (const char* name : {"a", "b", "c", "d", "e"}) record.AddLapRow(name, CLapData(), true);
  RecordingObserver observer(record);
  record.AddObserver(&observer);
  // Duplicates and out-of-range indices are ignored. The remaining rows are removed from the
  // bottom up, so lower indices stay valid, and adjacent rows 2–3 are reported as one range. The
  // return value is the lowest removed index.
  EXPECT_EQ(record.DeleteRows({3, 2, 99, 3, 0}), 0);
  EXPECT_THAT(Column(record, kColumnName), ElementsAre("b", "e"));
  EXPECT_THAT(observer.events,
              ElementsAre("begin", "remove? 2-3", "removed 2-3", "remove? 0-0", "removed 0-0",
                          "end"));
  // Nothing valid to delete returns -1.
  EXPECT_EQ(record.DeleteRows({5, -1}), -1);
  record.DeleteAllRows();
  EXPECT_EQ(record.RowCount(), 0);
}

TEST_F(LapRecordTest, DeletingManyScatteredRowsResets) {
  CLapRecord& record = Make(0);
  std::vector<int> even;
  for (int r = 0; r < 200; ++r) {
    record.AddLapRow(std::to_string(r), CLapData(), true);
    if (r % 2 == 0) even.push_back(r);
  }
  RecordingObserver observer(record);
  record.AddObserver(&observer);
  // Deleting 100 separate single rows is reported as one reset instead of one removal per row.
  EXPECT_EQ(record.DeleteRows(even), 0);
  ASSERT_EQ(record.RowCount(), 100);
  EXPECT_EQ(record.Row(0).texts[kColumnName], "1");
  EXPECT_EQ(record.Row(99).texts[kColumnName], "199");
  EXPECT_THAT(observer.events, ElementsAre("begin", "reset?", "reset", "end"));
}

TEST_F(LapRecordTest, ReplaceRows) {
  CLapRecord& record = Make(0);
  record.AddLapRow("old", CLapData(), true);
  RecordingObserver observer(record);
  record.AddObserver(&observer);
  std::vector<LapRow> rows(2);
  rows[0].texts[kColumnName] = "p";
  rows[1].texts[kColumnName] = "q";
  rows[1].data.SetValue(5);
  // Replacing every row is reported as a reset, with no batch around it.
  record.ReplaceRows(std::move(rows));
  EXPECT_THAT(Column(record, kColumnName), ElementsAre("p", "q"));
  EXPECT_EQ(record.Row(1).data.Value(), 5u);
  EXPECT_THAT(observer.events, ElementsAre("reset?", "reset"));
}

TEST_F(LapRecordTest, NotificationsOfARun) {
  CLapRecord& record = Make(0);
  record.AddLapRow("a", CLapData(), true);
  RecordingObserver observer(record);
  record.AddObserver(&observer);

  record.ResetRunState(0);
  record.BeginRunRow(StartKind::Own, 0, "");
  // Every operation wraps its notifications in one begin/end batch.
  EXPECT_THAT(observer.events, ElementsAre("begin", "changed 0-0", "scroll 0", "end"));

  observer.events.clear();
  record.RecordLap(1000, 0, 0);  // runs past the last row: one row appended
  EXPECT_THAT(observer.events,
              ElementsAre("begin", "insert? 1-1", "inserted 1-1", "changed 0-1", "scroll 1",
                          "end"));

  observer.events.clear();
  record.FinishRun(2000, 1000, 0, kNineOClock);
  EXPECT_THAT(observer.events, ElementsAre("begin", "changed 1-1", "end"));

  observer.events.clear();
  record.Recalculate();
  EXPECT_THAT(observer.events, ElementsAre("begin", "changed 0-1", "end"));

  // A batch of the caller holds the record's own batches.
  observer.events.clear();
  {
    // While the caller's batch is alive, the inner operations send their changes but not their own
    // begin/end, so the observer sees a single pair.
    CLapRecord::Batch batch(record);
    record.ClearAllTimes();
    record.Recalculate();
  }
  EXPECT_THAT(observer.events, ElementsAre("begin", "changed 0-1", "changed 0-1", "end"));

  // Once removed, the observer gets nothing more.
  record.RemoveObserver(&observer);
  observer.events.clear();
  record.ClearRowTimes(0);
  EXPECT_TRUE(observer.events.empty());
}

TEST_F(LapRecordTest, NothingToNotifyOnAnEmptyList) {
  CLapRecord& record = Make(0);
  RecordingObserver observer(record);
  record.AddObserver(&observer);
  // With no rows, none of these calls notifies or adds rows, and the out-of-range SetText is
  // ignored.
  record.ClearAllTimes();
  record.Recalculate();
  record.ClearRowTimes(0);
  record.SetText(0, kColumnName, "x");
  EXPECT_TRUE(observer.events.empty());
  EXPECT_EQ(record.RowCount(), 0);
}

}  // namespace
}  // namespace kronlet
