#include "core/measure/auto_start.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/app/clock_display.h"

namespace kronlet {
namespace {

std::vector<std::string> Titles(const ScheduleList& list) {
  std::vector<std::string> titles;
  for (const ScheduleRecord& r : list.Rows()) titles.push_back(r.title);
  return titles;
}

TEST(AutoStart, ClockTimeTexts) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {{"00:00:00", true},  {"23:59:59", true},  {"12:00:00", true}, {"24:00:00", false},
                        {"12:60:00", false}, {"12:00:60", false}, {"1:00:00", false}, {"12:00:00.00", false},
                        {"12-00-00", false}, {"未設定", false},   {"", false},        {"ab:cd:ef", false}};
  for (const Case& c : cases) EXPECT_EQ(IsClockTimeText(c.text), c.valid) << c.text;
  EXPECT_EQ(AutoStartIndicatorText("12:34:56"), "自動ｽﾀｰﾄ\n12:34:56");
  EXPECT_EQ(AutoStartIndicatorText(std::nullopt), "自動ｽﾀｰﾄ\n未設定");
}

TEST(AutoStartSchedules, AllWindowsArmedForASecondAreDueTogetherOnce) {
  AutoStartSchedules schedules;
  schedules.Set(1, "12:00:00");
  schedules.Set(2, "12:00:00");
  schedules.Set(3, "12:00:01");
  schedules.Set(4, "12:00:00");
  schedules.Set(4, std::nullopt);  // unset again
  schedules.Set(5, "25:00:00");    // never a time of day: not armed
  schedules.Set(6, "12:00:00");
  schedules.Forget(6);  // closed

  EXPECT_TRUE(schedules.TakeDue("11:59:59").empty());
  const std::vector<WindowId> due = schedules.TakeDue("12:00:00");
  EXPECT_EQ(std::set<WindowId>(due.begin(), due.end()), (std::set<WindowId>{1, 2}));
  EXPECT_FALSE(schedules.ScheduleOf(1));
  EXPECT_TRUE(schedules.TakeDue("12:00:00").empty());  // fired once
  EXPECT_EQ(schedules.ScheduleOf(3), "12:00:01");
  EXPECT_FALSE(schedules.ScheduleOf(5));
  EXPECT_EQ(schedules.TakeDue("12:00:01"), std::vector<WindowId>{3});
  EXPECT_TRUE(schedules.Empty());
}

// The clock's reports drive the schedules: a stalled reader still fires a missed second with that
// second's tick; a clock set forward over a second leaves its schedule armed (for tomorrow).
TEST(AutoStartSchedules, FiresFromClockReportsWithTheTickOfTheScheduledSecond) {
  auto text = [](FileTime stamp) {
    const std::uint64_t s = stamp / 10'000'000 % 60;
    return std::string("12:00:0") + static_cast<char>('0' + s % 10);
  };
  constexpr FileTime kSecond = 10'000'000;
  const FileTime noon = 1000 * kSecond;  // seconds counted from a minute's start

  struct Fired {
    WindowId window;
    TimeMs tick;
  };
  auto run = [&](std::vector<std::pair<TimeMs, FileTime>> readings) {
    AutoStartSchedules schedules;
    schedules.Set(1, "12:00:02");
    schedules.Set(2, "12:00:02");
    schedules.Set(3, "12:00:04");
    ClockSecondTracker clock(text);
    std::vector<Fired> fired;
    for (const auto& [tick, wall] : readings) {
      for (const ClockReport& r : clock.Advance(tick, wall)) {
        for (const WindowId w : schedules.TakeDue(r.text)) fired.push_back({w, r.at.tick});
      }
    }
    return std::pair(fired, schedules.ScheduleOf(1));
  };

  // The reader stalls from 12:00:00.1 to 12:00:04.1.
  auto [stalled, stillArmed] = run({{100, noon + kSecond / 10}, {4100, noon + 4 * kSecond + kSecond / 10}});
  ASSERT_EQ(stalled.size(), 3u);
  std::set<WindowId> at2;
  for (const Fired& f : stalled) {
    if (f.tick == 2000) at2.insert(f.window);
  }
  EXPECT_EQ(at2, (std::set<WindowId>{1, 2}));
  EXPECT_EQ(stalled.back().window, 3u);
  EXPECT_EQ(stalled.back().tick, 4000u);
  EXPECT_FALSE(stillArmed);

  // The clock is set from 12:00:00.1 to 12:00:04.1 within 100 ms of ticks.
  auto [leapt, armed] = run({{100, noon + kSecond / 10}, {200, noon + 4 * kSecond + kSecond / 10}});
  ASSERT_EQ(leapt.size(), 1u);
  EXPECT_EQ(leapt[0].window, 3u);
  EXPECT_EQ(leapt[0].tick, 100u);
  EXPECT_EQ(armed, "12:00:02");  // the second never came: still armed
}

ScheduleList SampleList() {
  const ScheduledWindow windows[] = {
      {11, "ラップタイム2", "08:00:00"},
      {12, "B", std::nullopt},
      {13, "ラップタイム1", std::nullopt},
      {14, "A", "23:00:00"},
      {15, "B", "07:00:00"},
  };
  return MakeAutoStartList(windows);
}

TEST(ScheduleList, SortsByEitherColumnWithTheOtherBreakingTies) {
  ScheduleList list = SampleList();
  // By title at first, ascending; "B" twice, ordered by their times ("07:00:00" before "未設定").
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"A", "B", "B", "ラップタイム1", "ラップタイム2"}));
  EXPECT_EQ(list.Rows()[1].value, "07:00:00");
  EXPECT_EQ(list.Rows()[2].value, "未設定");
  EXPECT_EQ(list.SortColumn(), kScheduleColumnTitle);
  EXPECT_TRUE(list.SortAscending());

  list.ClickHeader(kScheduleColumnTitle);  // the same column again: descending
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"ラップタイム2", "ラップタイム1", "B", "B", "A"}));
  EXPECT_EQ(list.Rows()[2].value, "未設定");

  list.ClickHeader(kScheduleColumnValue);  // the other column: ascending again
  EXPECT_TRUE(list.SortAscending());
  std::vector<std::string> values;
  for (const ScheduleRecord& r : list.Rows()) values.push_back(r.value);
  EXPECT_EQ(values, (std::vector<std::string>{"07:00:00", "08:00:00", "23:00:00", "未設定", "未設定"}));
  EXPECT_EQ(list.Rows()[3].title, "B");  // tie on "未設定": by title
  EXPECT_EQ(list.Rows()[4].title, "ラップタイム1");

  list.ClickHeader(7);  // no such column
  EXPECT_EQ(list.SortColumn(), kScheduleColumnValue);
}

TEST(ScheduleList, SetAndUnsetChangeTheSelectedRowsAndSortAgain) {
  ScheduleList list = SampleList();
  const WindowId selected[] = {11, 12, 99};  // 99 closed meanwhile: no row
  EXPECT_EQ(AutoStartPickerText(list, selected), "00:00:00");
  EXPECT_EQ(AutoStartPickerText(list, std::vector<WindowId>{11}), "08:00:00");
  EXPECT_EQ(AutoStartPickerText(list, std::vector<WindowId>{13}), "00:00:00");  // 未設定
  EXPECT_EQ(AutoStartPickerText(list, std::vector<WindowId>{}), "00:00:00");

  list.ClickHeader(kScheduleColumnValue);
  list.SetValue(selected, "06:30:00");
  EXPECT_EQ(list.Rows()[0].value, "06:30:00");
  EXPECT_EQ(list.Rows()[1].value, "06:30:00");
  EXPECT_EQ(list.RowOf(99), -1);
  list.Unset(std::vector<WindowId>{14});

  // Only what the user touched goes back to the windows, in row order.
  const std::vector<ScheduleChange> changes = AutoStartChanges(list);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].window, 12u);
  EXPECT_EQ(changes[0].value, "06:30:00");
  EXPECT_EQ(changes[1].window, 11u);
  EXPECT_EQ(changes[2].window, 14u);
  EXPECT_EQ(changes[2].value, std::nullopt);
}

TEST(ScheduleList, OkLeavesUntouchedSchedulesAloneAndSkipsClosedWindows) {
  AutoStartSchedules schedules;
  schedules.Set(1, "12:00:00");
  schedules.Set(2, "13:00:00");
  const ScheduledWindow windows[] = {
      {1, "one", schedules.ScheduleOf(1)}, {2, "two", schedules.ScheduleOf(2)}, {3, "three", std::nullopt}};
  ScheduleList list = MakeAutoStartList(windows);

  // While the dialog is open, window 1's schedule fires and window 3 closes.
  ASSERT_EQ(schedules.TakeDue("12:00:00"), std::vector<WindowId>{1});
  list.SetValue(std::vector<WindowId>{2, 3}, "14:00:00");

  const std::vector<ScheduleChange> changes = AutoStartChanges(list);
  const std::vector<WindowId> redraw = ApplyAutoStartChanges(schedules, changes, [](WindowId w) { return w != 3; });
  EXPECT_EQ(redraw, std::vector<WindowId>{2});
  EXPECT_FALSE(schedules.ScheduleOf(1));  // not re-armed for tomorrow
  EXPECT_EQ(schedules.ScheduleOf(2), "14:00:00");
  EXPECT_FALSE(schedules.ScheduleOf(3));
}

}  // namespace
}  // namespace kronlet
