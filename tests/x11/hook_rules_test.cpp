// The companion library's report rules against a fake display: which presses hit which target,
// and which destroyed targets report.

#include "platform/hook/hook_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace kronlet::hook {
namespace {

// Records what Rules asks of the display: the pointer path it is given, every window it watches,
// and each report it posts.
class FakeDisplay final : public Display {
 public:
  std::vector<WindowId> PointerPath() override { return path; }
  bool WatchDestroy(WindowId window) override {
    watched.push_back(window);
    // Returning false for a window in gone is how Begin learns that a target has already vanished.
    return !gone.contains(window);
  }
  void Post(const Posted& p) override { posted.push_back(p); }

  std::vector<WindowId> path;
  std::set<WindowId> gone;
  std::vector<WindowId> watched;
  std::vector<Posted> posted;
};

constexpr WindowId kStart = 0x100, kStop = 0x200, kLap1 = 0x300, kLap2 = 0x310, kSuspend = 0x400;
// kControlInLap is no target; it only sits between a child and kLap1 on a pointer path.
constexpr WindowId kControlInLap = 0x301, kOther = 0x900;

// Every kind of target, with kStart listed again among the suspends; one flag sets all three
// destroy checks.
Targets AllKinds(bool alsoOnDestroy) {
  Targets t;
  t.start = kStart;
  t.stop = kStop;
  t.laps = {kLap1, kLap2};
  t.suspends = {kSuspend, kStart};  // the start may also suspend
  t.lapAlsoOnDestroy = t.suspendAlsoOnDestroy = t.stopAlsoOnDestroy = alsoOnDestroy;
  return t;
}

// The path runs deepest first and the first target found on it is reported; buttons 1 to 3 click,
// wheel buttons 4 and 7 do not.
TEST(HookRules, PressesReportTheTargetOnThePointerPath) {
  struct Case {
    const char* what;
    std::vector<WindowId> path;  // deepest first
    int button;
    std::vector<Posted> expected;
  };
  const Case cases[] = {
      {"left press on the start", {kStart}, 1, {{Report::Click, kStart}}},
      {"right press on a lap target", {kLap2}, 3, {{Report::Click, kLap2}}},
      {"middle press on the stop", {kStop}, 2, {{Report::Click, kStop}}},
      {"a control inside a lap window counts for the window", {0x7777, kControlInLap, kLap1}, 1,
       {{Report::Click, kLap1}}},
      {"the deepest target wins when targets nest", {kSuspend, kLap1}, 1, {{Report::Click, kSuspend}}},
      {"a window that is no target", {kOther}, 1, {}},
      {"the root alone", {}, 1, {}},
      {"the wheel does not click", {kStart}, 4, {}},
      {"a horizontal wheel step does not click", {kStart}, 7, {}},
  };
  for (const Case& c : cases) {
    FakeDisplay display;
    display.path = c.path;
    Rules rules(display, AllKinds(false));
    rules.OnButtonPress(c.button);
    EXPECT_EQ(display.posted, c.expected) << c.what;
  }
}

// Presses are not merged: two quick presses give two reports.
TEST(HookRules, EveryPressOfAQuickDoubleClickIsReported) {
  FakeDisplay display;
  display.path = {kStop};
  Rules rules(display, AllKinds(false));
  rules.OnButtonPress(1);
  rules.OnButtonPress(1);
  EXPECT_EQ(display.posted, (std::vector<Posted>{{Report::Click, kStop}, {Report::Click, kStop}}));
}

// A destroyed target reports by its kind, with kStart reporting Suspend through its suspend role,
// and only once however many notices arrive.
TEST(HookRules, DestroyedTargetsReportWhereTheirCheckSaysSoOnce) {
  struct Case {
    const char* what;
    bool alsoOnDestroy;
    WindowId destroyed;
    std::vector<Posted> expected;
  };
  const Case cases[] = {
      {"stop with its check", true, kStop, {{Report::Stop, kStop}}},
      {"lap with its check", true, kLap2, {{Report::Lap, kLap2}}},
      {"suspend with its check", true, kSuspend, {{Report::Suspend, kSuspend}}},
      {"start that also suspends", true, kStart, {{Report::Suspend, kStart}}},
      {"a window that is no target", true, kOther, {}},
      {"stop without its check", false, kStop, {}},
      {"lap without its check", false, kLap1, {}},
      {"suspend without its check", false, kSuspend, {}},
  };
  for (const Case& c : cases) {
    FakeDisplay display;
    Rules rules(display, AllKinds(c.alsoOnDestroy));
    rules.OnDestroyed(c.destroyed);
    rules.OnDestroyed(c.destroyed);  // a second notice (two selections) reports nothing more
    EXPECT_EQ(display.posted, c.expected) << c.what;
  }
}

// With every check on, a start that is in no suspend list still reports nothing.
TEST(HookRules, OnlyTheStartWithoutASuspendRoleReportsNothingWhenDestroyed) {
  FakeDisplay display;
  Targets t;
  t.start = kStart;
  t.laps = {kLap1};
  t.lapAlsoOnDestroy = t.suspendAlsoOnDestroy = t.stopAlsoOnDestroy = true;
  Rules rules(display, t);
  rules.OnDestroyed(kStart);
  EXPECT_TRUE(display.posted.empty());
}

// Begin watches each distinct target once, in the order start, stop, laps, suspends; kLap1 and
// kStart appear twice in the lists but are watched once.
TEST(HookRules, BeginWatchesEachTargetOnceAndReportsOnesAlreadyGone) {
  FakeDisplay display;
  display.gone = {kLap2};
  Targets t = AllKinds(true);
  t.laps.push_back(kLap1);  // listed twice: watched once
  Rules rules(display, t);
  rules.Begin();
  EXPECT_EQ(display.watched, (std::vector<WindowId>{kStart, kStop, kLap1, kLap2, kSuspend}));
  // kLap2 is already gone and its check is on, so it reports Lap at once.
  EXPECT_EQ(display.posted, (std::vector<Posted>{{Report::Lap, kLap2}}));
}

}  // namespace
}  // namespace kronlet::hook
