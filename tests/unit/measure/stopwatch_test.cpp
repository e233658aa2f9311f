// The run arithmetic with made-up ticks, fed into a lap record as the timing thread does.
#include "core/measure/stopwatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/app_settings.h"
#include "core/measure/lap_record.h"

namespace kronlet {
namespace {

constexpr TimeMs kSecond = 1000;

// One scripted run: each step is an operation at a tick, relative to the start tick.
struct Step {
  char op;  // 'S' suspend, 'R' resume, 'L' lap, 'X' stop
  TimeMs at;
};

struct Script {
  const char* name;
  TimeMs startTick;
  std::vector<Step> steps;
  std::vector<std::string> laps;    // lap column of the completed rows
  std::vector<std::string> splits;  // split column of the completed rows
};

class StopwatchScript : public ::testing::TestWithParam<Script> {};

TEST_P(StopwatchScript, RecordsLapsWithoutSuspendedTime) {
  const Script& script = GetParam();
  AppSettings settings;
  CLapRecord record(settings, /*lap precision*/ 0, /*clock precision*/ 2, [] { return FileTime{0}; });
  Stopwatch watch(script.startTick);
  record.BeginRunRow(StartKind::Own, 0, "");
  for (const Step& step : script.steps) {
    const TimeMs t = script.startTick + step.at;
    switch (step.op) {
      case 'S': watch.Suspend(t); break;
      case 'R': watch.Resume(t); break;
      case 'L': {
        const LapTicks lap = watch.Lap(t).record;
        record.RecordLap(lap.now, lap.lapStart, lap.runStart);
        break;
      }
      case 'X': {
        const LapTicks last = watch.Stop(t);
        record.FinishRun(last.now, last.lapStart, last.runStart, 0);
        break;
      }
    }
  }
  ASSERT_EQ(record.RowCount(), static_cast<int>(script.laps.size()));
  for (int r = 0; r < record.RowCount(); ++r) {
    EXPECT_EQ(record.Row(r).texts[4], script.laps[r]) << "lap of row " << r;
    EXPECT_EQ(record.Row(r).texts[3], script.splits[r]) << "split of row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StopwatchScript,
    ::testing::Values(
        Script{"SuspendedTenSecondsLeftOut", 5000,
               {{'S', 5 * kSecond}, {'R', 15 * kSecond}, {'X', 20 * kSecond}},
               {"0:00:10.000"}, {"0:00:10.000"}},
        Script{"LapWhileSuspendedEndsAtSuspension", 5000,
               {{'S', 3 * kSecond}, {'L', 13 * kSecond}, {'R', 15 * kSecond}, {'X', 19 * kSecond}},
               {"0:00:03.000", "0:00:04.000"}, {"0:00:03.000", "0:00:07.000"}},
        Script{"StopWhileSuspendedEndsAtSuspension", 0,
               {{'L', 2 * kSecond}, {'S', 3 * kSecond}, {'X', 60 * kSecond}},
               {"0:00:02.000", "0:00:01.000"}, {"0:00:02.000", "0:00:03.000"}},
        Script{"TicksAcrossTheWrap", 0xFFFFFFFFu - 1500,
               {{'L', 1000}, {'S', 2000}, {'R', 2500}, {'X', 4000}},
               {"0:00:01.000", "0:00:02.500"}, {"0:00:01.000", "0:00:03.500"}},
        Script{"SecondSuspendAndStrayResumeChangeNothing", 0,
               {{'R', 1000}, {'S', 2000}, {'S', 5000}, {'R', 9000}, {'R', 9500}, {'X', 10000}},
               {"0:00:03.000"}, {"0:00:03.000"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stopwatch, DisplaysFreezeWhileSuspended) {
  Stopwatch watch(100);
  EXPECT_EQ(watch.Refresh(1100)->elapsed, 1000u);
  const auto frozen = watch.Suspend(2100);
  ASSERT_TRUE(frozen);
  EXPECT_EQ(frozen->elapsed, 2000u);
  EXPECT_EQ(frozen->lap, 2000u);
  EXPECT_FALSE(watch.Refresh(5000));
  // A lap while suspended shows the completed lap, ending at the suspension instant.
  EXPECT_EQ(watch.Lap(6000).frozenLap, 2000u);
  watch.Resume(7000);
  const auto live = watch.Refresh(8000);
  ASSERT_TRUE(live);
  EXPECT_EQ(live->elapsed, 3000u);
  EXPECT_EQ(live->lap, 1000u);
}

}  // namespace
}  // namespace kronlet
