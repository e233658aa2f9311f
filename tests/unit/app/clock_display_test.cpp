/*
 * Tests the clock display: the colours chosen from the hour of a clock text, ClockSecondTracker
 * turning tick and wall-clock readings into one report per new second, and ClockThread posting
 * those reports through a dispatcher. Wall times are FileTime counts, and the texts come from
 * UtcText.
 */
#include "core/app/clock_display.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "support/counting_dispatcher.h"

namespace kronlet {
namespace {

// At 10,000,000 units a second, one FileTime unit is 100 ns, and a millisecond is 10,000 units.
constexpr FileTime kSecond = 10'000'000;
constexpr FileTime kMs = 10'000;
// 2024-01-01 00:00:00 UTC.
constexpr FileTime kNewYear = kFileTimeUnixEpoch + 1704067200ULL * kSecond;

// For example, At(12, 0, 0, 300) is kNewYear plus 43,200 s and 300 ms; an hour of 24 rolls into
// the next day.
FileTime At(int hour, int minute, int second, int ms = 0) {
  return kNewYear + static_cast<FileTime>(hour * 3600 + minute * 60 + second) * kSecond +
         static_cast<FileTime>(ms) * kMs;
}

// Clock texts in UTC, so the cases do not depend on the machine's time zone.
std::string UtcText(FileTime stamp) {
  // kNewYear lies exactly on a day boundary, so the remainder is the second of the day: At(7, 0,
  // 1, 100) gives 25201, shown as "07:00:01".
  const std::uint64_t s = (stamp - kFileTimeUnixEpoch) / kSecond % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(s / 3600),
                static_cast<unsigned>(s / 60 % 60), static_cast<unsigned>(s % 60));
  return text;
}

TEST(ClockDisplay, ColoursByTheHourOfTheShownText) {
  const RgbColor black{0, 0, 0};
  const RgbColor yellow{255, 255, 120};
  const RgbColor orange{230, 121, 2};
  const ClockColors night{black, yellow};
  const ClockColors twilight{orange, black};
  const ClockColors day{yellow, black};
  struct Case {
    const char* text;
    ClockColors colors;
  };
  // Each band is checked at its first and last second, and texts with no readable hour expect the
  // night colours.
  const Case cases[] = {
      {"00:00:00", night}, {"03:59:59", night}, {"04:00:00", twilight}, {"06:59:59", twilight},
      {"07:00:00", day},   {"15:59:59", day},   {"16:00:00", twilight}, {"18:59:59", twilight},
      {"19:00:00", night}, {"23:59:59", night}, {"HH:MM:SS", night},    {"", night},
  };
  for (const Case& c : cases) EXPECT_EQ(ClockColorsOfText(c.text), c.colors) << c.text;
}

// One Advance call: its tick in ms, its wall stamp, and the reports it must return.
struct Reading {
  TimeMs tick;
  FileTime wall;
  std::vector<std::pair<std::string, TimeMs>> reports;  // text and tick of each report
};

void ExpectReports(const char* what, const std::vector<Reading>& readings) {
  // Each case starts from a fresh tracker.
  ClockSecondTracker tracker(UtcText);
  for (std::size_t i = 0; i < readings.size(); ++i) {
    std::vector<std::pair<std::string, TimeMs>> got;
    for (const ClockReport& r : tracker.Advance(readings[i].tick, readings[i].wall)) {
      // The reported tick is the reading's tick minus the milliseconds past the second: 5300 at
      // 12:00:00.300 gives 5000.
      got.emplace_back(r.text, r.at.tick);
      // The stamp is the beginning of the reported second.
      EXPECT_EQ(r.at.stamp % kSecond, 0u) << what;
      EXPECT_EQ(UtcText(r.at.stamp), r.text) << what;
    }
    EXPECT_EQ(got, readings[i].reports) << what << ", reading " << i;
  }
}

TEST(ClockSecondTracker, ReportsEachNewSecondOnceWithTheTickItBegan) {
  ExpectReports("every 100 ms", {{5300, At(12, 0, 0, 300), {{"12:00:00", 5000}}},
                                 {5400, At(12, 0, 0, 400), {}},
                                 {5900, At(12, 0, 0, 900), {}},
                                 {6001, At(12, 0, 1, 1), {{"12:00:01", 6000}}},
                                 {6101, At(12, 0, 1, 101), {}}});
  // Counted modulo 2^32, the ticks move 500 ms here; the report's tick 200 is 204 minus the 4 ms
  // past 09:00:00.
  ExpectReports("across the tick counter's wrap", {{4294967000u, At(8, 59, 59, 500), {{"08:59:59", 4294966500u}}},
                                                   {204, At(9, 0, 0, 4), {{"09:00:00", 200}}}});
  // UtcText takes the second of the day, so 24:00:00.050 reads "00:00:00" at tick 1150 − 50 =
  // 1100.
  ExpectReports("across midnight",
                {{1000, At(23, 59, 59, 900), {{"23:59:59", 100}}}, {1150, At(24, 0, 0, 50), {{"00:00:00", 1100}}}});
}

TEST(ClockSecondTracker, ALateReaderStillReportsTheSecondsItMissed) {
  // The reader stalled for 3.1 s: the clock and the ticks moved alike.
  ExpectReports("stall", {{10050, At(12, 0, 0, 50), {{"12:00:00", 10000}}},
                          {13150, At(12, 0, 3, 150), {{"12:00:01", 11000}, {"12:00:02", 12000}, {"12:00:03", 13000}}}});
  // Up to the limit of a late reader.
  ExpectReports("longest stall", {{0, At(12, 0, 0), {{"12:00:00", 0}}},
                                  {10000,
                                   At(12, 0, 10),
                                   {{"12:00:01", 1000},
                                    {"12:00:02", 2000},
                                    {"12:00:03", 3000},
                                    {"12:00:04", 4000},
                                    {"12:00:05", 5000},
                                    {"12:00:06", 6000},
                                    {"12:00:07", 7000},
                                    {"12:00:08", 8000},
                                    {"12:00:09", 9000},
                                    {"12:00:10", 10000}}}});
}

TEST(ClockSecondTracker, ALeapOfTheClockSkipsTheSecondsLeaptOver) {
  // A jump skips the seconds in between, and the one new second gets tick 10150 − 150 = 10000,
  // even when the clock went back.
  ExpectReports("clock set forward",
                {{10050, At(12, 0, 0, 50), {{"12:00:00", 10000}}}, {10150, At(12, 0, 5, 150), {{"12:00:05", 10000}}}});
  ExpectReports("clock set back",
                {{10050, At(12, 0, 5, 50), {{"12:00:05", 10000}}}, {10150, At(12, 0, 2, 150), {{"12:00:02", 10000}}}});
  // Ticks and clock both moved an hour, yet only the newest second is reported.
  ExpectReports("the machine slept an hour", {{10050, At(12, 0, 0, 50), {{"12:00:00", 10000}}},
                                              {3610050, At(13, 0, 0, 50), {{"13:00:00", 3610000}}}});
  // A small slew of the clock is no leap.
  ExpectReports("slew", {{10900, At(12, 0, 0, 900), {{"12:00:00", 10000}}},
                         {12950, At(12, 0, 2, 500), {{"12:00:01", 11450}, {"12:00:02", 12450}}}});
}

// The wall clock of a clock-thread test, set by the test.
std::atomic<FileTime> fakeWall{0};
// Atomic, because the clock thread reads the stamp while the test sets it.
FileTime FakeWall() { return fakeWall.load(); }

TEST(ClockThread, PostsNewSecondsAndNothingAfterStop) {
  test_support::CountingDispatcher ui;
  // The first report's tick 500 is 1000 minus the 500 ms past 06:59:59.
  ManualTickSource ticks(1000);
  fakeWall = At(6, 59, 59, 500);
  std::vector<ClockReport> seen;
  ClockThread clock(
      ui, ticks, FakeWall, [&](const ClockReport& r) { seen.push_back(r); }, UtcText);
  clock.Start();
  ui.PumpUntil([&] { return seen.size() == 1; });
  EXPECT_EQ(seen[0].text, "06:59:59");
  EXPECT_EQ(seen[0].at.tick, 500u);

  // 1600 − 100 gives tick 1500, and 07:00:00 is the first second with the day colours.
  ticks.Set(1600);
  fakeWall = At(7, 0, 0, 100);
  ui.PumpUntil([&] { return seen.size() == 2; });
  EXPECT_EQ(seen[1].text, "07:00:00");
  EXPECT_EQ(seen[1].at.tick, 1500u);
  EXPECT_EQ(ClockColorsOfText(seen[1].text).box, (RgbColor{255, 255, 120}));

  // A report still queued when the thread stops is dropped: the display may be gone by then.
  ticks.Set(2600);
  fakeWall = At(7, 0, 1, 100);
  // Waiting for the third post puts that report in the queue before Stop, so Drain then runs it
  // and nothing reaches `seen`.
  ui.WaitForPosts(3);
  clock.Stop();
  EXPECT_FALSE(clock.Running());
  ui.Drain();
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace kronlet
