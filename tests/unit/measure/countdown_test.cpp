/*
 * Checks parsing of HH:MM:SS countdown lengths and their error texts, the whole-second remaining
 * counts, the dialog list whose ticked rows alone become changes, and the Countdowns service. The
 * service runs on a manual tick source with a wall clock moved alongside it; its timing thread
 * posts reports to a counting dispatcher, and the test thread waits for a number of posts and then
 * drains them as the user-interface thread.
 */
#include "core/measure/countdown.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "core/app/texts.h"
#include "support/counting_dispatcher.h"

namespace kronlet {
namespace {

TEST(Countdown, ValuesAndRemainingTimes) {
  struct Length {
    const char* value;
    std::optional<std::int32_t> ms;
  };
  // Every field must be exactly two digits, with minutes and seconds below 60; hours reach 99, so
  // 99:59:59 is 359999 s, and a trailing space or the unset text parses to nothing.
  const Length lengths[] = {{"00:00:03", 3000}, {"99:59:59", 359999000}, {"01:02:03", 3723000},
                            {"00:00:00", 0},    {"00:60:00", {}},        {"00:00:60", {}},
                            {"0:00:03", {}},    {"00:00:03 ", {}},       {"未設定", {}},
                            {"", {}},           {"aa:bb:cc", {}}};
  for (const Length& l : lengths) EXPECT_EQ(CountdownLengthMs(l.value), l.ms) << l.value;

  // Zero parses but is refused, as is junk; 0 means no error.
  EXPECT_EQ(CountdownValueError("00:00:00"), kTextAtLeastOneSecond);
  EXPECT_EQ(CountdownValueError("00:00:01"), 0);
  EXPECT_EQ(CountdownValueError("junk"), kTextAtLeastOneSecond);
  EXPECT_EQ(LoadText(CountdownValueError("00:00:00")), "１秒以上を設定してください");

  struct Remaining {
    TimeMs elapsed;
    std::int32_t seconds;
  };
  // With a 3000 ms length the count rounds up while time is left: 999 ms elapsed leaves 2001 ms,
  // shown as 3, and 2001 ms elapsed leaves 999 ms, shown as 1; past zero it goes negative, -1 at 2
  // s over.
  const Remaining remaining[] = {{0, 3},    {1, 3},    {999, 3},  {1000, 2}, {2001, 1},
                                 {2999, 1}, {3000, 0}, {3500, 0}, {5000, -1}};
  for (const Remaining& r : remaining) EXPECT_EQ(CountdownRemainingSeconds(3000, r.elapsed), r.seconds) << r.elapsed;

  EXPECT_EQ(CountdownRemainingText(3), "00:00:03");
  EXPECT_EQ(CountdownRemainingText(359999), "99:59:59");
  EXPECT_EQ(CountdownRemainingText(3661), "01:01:01");
  EXPECT_EQ(CountdownIndicatorText("00:00:03"), "ｶｳﾝﾄﾀﾞｳﾝ\n00:00:03");
  EXPECT_EQ(CountdownIndicatorText(std::nullopt), "ｶｳﾝﾄﾀﾞｳﾝ\n未設定");
}

TEST(CountdownDialog, TickedRowsAloneChangeTheirWindows) {
  const CountdownWindow windows[] = {{1, "b"}, {2, "a"}, {3, "c"}};
  ScheduleList list = MakeCountdownList(windows);
  for (const ScheduleRecord& r : list.Rows()) {
    EXPECT_EQ(r.value, "未設定");
    EXPECT_FALSE(r.checked);
  }
  EXPECT_EQ(CountdownOkError(list), kTextCheckAtLeastOne);
  EXPECT_EQ(LoadText(kTextCheckAtLeastOne), "１個以上に、チェックをしてください");

  // Only a single selected row holding a time gives its six digits; rows 1 and 3 both hold
  // 00:01:30 and still give an empty text.
  EXPECT_EQ(CountdownEditInitialText(list, std::vector<WindowId>{1}), "");  // 未設定: the prompt zeros
  list.SetValue(std::vector<WindowId>{1, 3}, "00:01:30");
  EXPECT_EQ(CountdownEditInitialText(list, std::vector<WindowId>{1}), "000130");
  EXPECT_EQ(CountdownEditInitialText(list, std::vector<WindowId>{1, 3}), "");
  list.Unset(std::vector<WindowId>{2});
  EXPECT_EQ(CountdownOkError(list), 0);

  list.SetChecked(3, false);  // the user unticks a row: it is left alone
  const std::vector<ScheduleChange> changes = CountdownChanges(list);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].window, 2u);  // rows sorted by title: a, b
  EXPECT_EQ(changes[0].value, std::nullopt);
  EXPECT_EQ(changes[1].window, 1u);
  EXPECT_EQ(changes[1].value, "00:01:30");
}

// The countdown service driven by chosen ticks, with the test's thread as the user-interface thread.
class CountdownsTest : public ::testing::Test {
 protected:
  // Static, so it needs no object; the timing thread reads the atomic while the test thread moves
  // it.
  static FileTime Wall() { return wall_.load(); }

  std::unique_ptr<Countdowns> Make() {
    return std::make_unique<Countdowns>(
        ui_, ticks_, Wall,
        Countdowns::Handlers{[this](WindowId w) { ++redraws_[w]; },
                             [this](const CountdownStart& s) { starts_.push_back(s); }});
  }

  // Moves the ticks (and the wall clock alike) and waits until the countdown thread has posted
  // `posts` reports in all; then runs them.
  void AdvanceTo(TimeMs tick, int posts) {
    // Ticks are milliseconds and FileTime counts 100 ns units, hence the factor 10'000: moving
    // from tick 3999 to 4250 adds 251 ms, or 2'510'000 units.
    wall_ += static_cast<FileTime>(static_cast<TimeMs>(tick - ticks_.Now())) * 10'000;
    ticks_.Set(tick);
    ui_.WaitForPosts(posts);
    ui_.Drain();
  }

  static inline std::atomic<FileTime> wall_{kFileTimeUnixEpoch};
  test_support::CountingDispatcher ui_;
  // Ticks start at 1000, so a countdown set at once for 3000 ms reaches zero at tick 4000.
  ManualTickSource ticks_{1000};
  std::map<WindowId, int> redraws_;
  std::vector<CountdownStart> starts_;
};

TEST_F(CountdownsTest, ShowsTheRemainingSecondsAndStartsAtTheInstantOfZero) {
  const auto countdowns = Make();
  countdowns->Set(7, 3000, "00:00:03");
  EXPECT_TRUE(countdowns->IsPending(7));
  EXPECT_EQ(countdowns->IndicatorText(7), "ｶｳﾝﾄﾀﾞｳﾝ\n00:00:03");

  AdvanceTo(1000, 1);
  EXPECT_EQ(countdowns->IndicatorText(7), "ｶｳﾝﾄﾀﾞｳﾝ\n00:00:03");
  AdvanceTo(2000, 2);
  EXPECT_EQ(countdowns->IndicatorText(7), "ｶｳﾝﾄﾀﾞｳﾝ\n00:00:02");
  AdvanceTo(3999, 3);
  EXPECT_EQ(countdowns->IndicatorText(7), "ｶｳﾝﾄﾀﾞｳﾝ\n00:00:01");
  EXPECT_TRUE(starts_.empty());

  // Noticed 250 ms after zero; the window starts at zero all the same.
  const FileTime before = wall_;
  // The fourth post carries the start, stamped with the zero tick 4000 rather than the tick 4250
  // at which it was noticed.
  AdvanceTo(4250, 4);
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(starts_[0].window, 7u);
  EXPECT_EQ(starts_[0].at.tick, 4000u);
  // The wall clock read 251 ms after `before`, 250 ms after zero.
  EXPECT_EQ(starts_[0].at.stamp, before + 1 * 10'000ULL);
  EXPECT_FALSE(countdowns->IsPending(7));
  EXPECT_EQ(countdowns->IndicatorText(7), "ｶｳﾝﾄﾀﾞｳﾝ\n未設定");
  EXPECT_EQ(redraws_[7], 4);
}

TEST_F(CountdownsTest, ACountdownCancelledOrSetAgainBeforeItsStartArrivesStartsNothing) {
  const auto countdowns = Make();
  countdowns->Set(1, 1000, "00:00:01");
  countdowns->Set(2, 1000, "00:00:01");
  countdowns->Set(3, 1000, "00:00:01");
  ui_.WaitForPosts(3);
  ui_.Drain();

  // All three ran out and their starts are queued; before they arrive, window 1 is set to
  // "未設定", window 2 gets a new value, and window 3 is closed.
  wall_ += 1000 * 10'000ULL;
  ticks_.Set(2000);
  // The three starts are posted but not yet run, so the calls below come before them.
  ui_.WaitForPosts(6);
  countdowns->Cancel(1);
  countdowns->Set(2, 5000, "00:00:05");
  countdowns->Cancel(3);
  // Draining runs the starts, which find window 1 cancelled, window 2 reset and window 3 gone, so
  // none of them starts.
  ui_.Drain();

  EXPECT_TRUE(starts_.empty());
  EXPECT_FALSE(countdowns->IsPending(1));
  EXPECT_TRUE(countdowns->IsPending(2));
  EXPECT_EQ(countdowns->IndicatorText(2), "ｶｳﾝﾄﾀﾞｳﾝ\n00:00:05");
  EXPECT_FALSE(countdowns->IsPending(3));
}

TEST_F(CountdownsTest, EachWindowStartsAtItsOwnZero) {
  const auto countdowns = Make();
  countdowns->Set(1, 1000, "00:00:01");
  ticks_.Set(1300);
  countdowns->Set(2, 1000, "00:00:01");
  ui_.WaitForPosts(2);
  ui_.Drain();
  AdvanceTo(5000, 4);
  ASSERT_EQ(starts_.size(), 2u);
  std::map<WindowId, TimeMs> zero;
  for (const CountdownStart& s : starts_) zero[s.window] = s.at.tick;
  // Window 1 was set at tick 1000 and window 2 at 1300, each for 1000 ms.
  EXPECT_EQ(zero[1], 2000u);
  EXPECT_EQ(zero[2], 2300u);
}

TEST_F(CountdownsTest, OkSetsAndCancelsTheTickedWindowsStillOpen) {
  const auto countdowns = Make();
  countdowns->Set(1, 60000, "00:01:00");
  const ScheduleChange changes[] = {{1, std::nullopt}, {2, "00:00:10"}, {3, "00:00:10"}, {4, "junk"}};
  const std::vector<WindowId> redraw = countdowns->Apply(changes, [](WindowId w) { return w != 3; });
  // Closed window 3 is skipped and left out; window 4's unparsable value leaves it not pending,
  // yet it is still redrawn.
  EXPECT_EQ(redraw, (std::vector<WindowId>{1, 2, 4}));
  EXPECT_FALSE(countdowns->IsPending(1));
  EXPECT_TRUE(countdowns->IsPending(2));
  EXPECT_FALSE(countdowns->IsPending(3));
  EXPECT_FALSE(countdowns->IsPending(4));
}

TEST_F(CountdownsTest, ReportsQueuedWhenTheServiceEndsAreDropped) {
  auto countdowns = Make();
  countdowns->Set(1, 1000, "00:00:01");
  ticks_.Set(3000);
  ui_.WaitForPosts(1);
  // The service is destroyed with a report posted but not run; draining afterwards calls no
  // handler.
  countdowns.reset();
  ui_.Drain();
  EXPECT_TRUE(starts_.empty());
  EXPECT_TRUE(redraws_.empty());
}

}  // namespace
}  // namespace kronlet
