#include "core/extras/mouse_measure.h"

#include <gtest/gtest.h>

#include <map>

#include "core/app/keys.h"

namespace kronlet {
namespace {

// The program's windows: a window exists while it has a state.
class FakeWindows : public IMouseWindows {
 public:
  std::optional<RunStateKind> State(WindowId id) const override {
    const auto it = states.find(id);
    return it == states.end() ? std::nullopt : std::optional(it->second);
  }
  std::map<WindowId, RunStateKind> states;
};

// Stands for the X pointer and keyboard grab.
class FakeGrab : public IInputGrab {
 public:
  bool Take(std::string& whyNot) override {
    ++takes;
    if (!available) whyNot = "already grabbed";
    held = available;
    return available;
  }
  void Release() override {
    ++releases;
    held = false;
  }
  bool available = true;
  bool held = false;
  int takes = 0, releases = 0;
};

// Windows 1..n in stacking order (1 active), titled so that the sorted order differs.
std::vector<MouseWindow> Stacked(int n, FakeWindows& windows) {
  std::vector<MouseWindow> result;
  for (int i = 1; i <= n; ++i) {
    result.push_back({static_cast<WindowId>(i), "ラップタイム" + std::to_string(i)});
    windows.states[static_cast<WindowId>(i)] = RunStateKind::Idle;
  }
  return result;
}

std::vector<WindowId> Ids(const std::vector<MouseWindow>& list) {
  std::vector<WindowId> ids;
  for (const MouseWindow& w : list) ids.push_back(w.id);
  return ids;
}

PointerPress Press(int button, std::uint32_t timeMs, int x = 100, int y = 100) { return {button, timeMs, x, y}; }

TEST(MouseMeasureWindows, FirstNineInStackingOrderSortedByTitle) {
  FakeWindows windows;
  MouseMeasureRules rules(windows, {});
  // Eleven windows: the tenth and eleventh in stacking order are left out; "ラップタイム1" sorts
  // before the others, and a title in lower case sorts with its upper-case neighbours.
  std::vector<MouseWindow> stacked = Stacked(11, windows);
  stacked[2].title = "b";
  stacked[3].title = "A";
  stacked[4].title = "C";
  ASSERT_TRUE(rules.Begin(stacked));
  EXPECT_EQ(Ids(rules.Windows()), (std::vector<WindowId>{4, 3, 5, 1, 2, 6, 7, 8, 9}));
  EXPECT_EQ(rules.Active(), 1u);
  EXPECT_EQ(rules.SelectedRow(), 3);
  // Digit n reaches entry n of the sorted list, on the main keyboard and on the keypad.
  EXPECT_EQ(rules.OnKey('1').target, 4u);
  EXPECT_EQ(rules.OnKey(kVkNumpad0 + 9).target, 9u);
  EXPECT_EQ(rules.Active(), 9u);

  EXPECT_FALSE(rules.Begin({}));
}

TEST(MouseMeasureButtons, LeftStartsOrStopsRightLapsWhileMeasuring) {
  struct Case {
    RunStateKind state;
    int button;
    std::optional<CommandId> command;
  };
  const Case cases[] = {
      {RunStateKind::Idle, kPointerLeft, CommandId::Start},
      {RunStateKind::Running, kPointerLeft, CommandId::Stop},
      {RunStateKind::Suspended, kPointerLeft, CommandId::Stop},
      {RunStateKind::Idle, kPointerRight, std::nullopt},  // nothing to lap
      {RunStateKind::Running, kPointerRight, CommandId::Lap},
      {RunStateKind::Suspended, kPointerRight, CommandId::Lap},
      {RunStateKind::Running, kPointerMiddle, std::nullopt},
      {RunStateKind::Running, 7, std::nullopt},  // horizontal wheel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(c.state) << " button " << c.button);
    FakeWindows windows;
    MouseMeasureRules rules(windows, {});
    rules.Begin(Stacked(2, windows));
    windows.states[1] = c.state;
    const MouseDecision d = rules.OnPointerPress(Press(c.button, 1000));
    EXPECT_EQ(d.command, c.command);
    if (c.command) {
      EXPECT_EQ(d.target, 1u);
    }
  }
}

TEST(MouseMeasureButtons, QuickSecondLeftPressStopsAgain) {
  FakeWindows windows;
  MouseMeasureRules rules(windows, {});
  rules.Begin(Stacked(1, windows));
  EXPECT_EQ(rules.OnPointerPress(Press(kPointerLeft, 1000)).command, CommandId::Start);
  windows.states[1] = RunStateKind::Running;
  // 40 ms later at the same place: a double click by the system's measure, still a stop.
  EXPECT_EQ(rules.OnPointerPress(Press(kPointerLeft, 1040)).command, CommandId::Stop);
}

TEST(MouseMeasureButtons, RightDoubleClickTakesTwoLapsOrOne) {
  struct Case {
    bool ignoreRightDouble;
    std::vector<PointerPress> presses;
    int laps;
  };
  const Case cases[] = {
      {false, {Press(3, 1000), Press(3, 1100)}, 2},
      {true, {Press(3, 1000), Press(3, 1100)}, 1},
      {true, {Press(3, 1000), Press(3, 1100), Press(3, 1200)}, 2},       // the third begins a new click
      {true, {Press(3, 1000), Press(3, 1501)}, 2},                       // too slow for a double click
      {true, {Press(3, 1000), Press(3, 1100, 103, 100)}, 2},             // moved too far
      {true, {Press(3, 1000), Press(1, 1050), Press(3, 1100)}, 2},       // another button between
      {true, {Press(3, 0xFFFFFFF0u), Press(3, 0x00000010u)}, 1},         // across the server clock's wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ignore " << c.ignoreRightDouble << " presses " << c.presses.size());
    FakeWindows windows;
    MouseMeasureRules rules(windows, {.ignoreRightDouble = c.ignoreRightDouble});
    rules.Begin(Stacked(1, windows));
    windows.states[1] = RunStateKind::Running;
    int laps = 0;
    for (const PointerPress& p : c.presses) {
      if (rules.OnPointerPress(p).command == CommandId::Lap) ++laps;
    }
    EXPECT_EQ(laps, c.laps);
  }
}

TEST(MouseMeasureSelection, DigitsWheelAndCtrlTab) {
  FakeWindows windows;
  MouseMeasureRules rules(windows, {});
  rules.Begin(Stacked(3, windows));  // rows: 1, 2, 3; window 1 active
  struct Step {
    std::function<MouseDecision()> input;
    std::optional<int> row;  // selected row after the input
    bool activate;
  };
  const Step steps[] = {
      {[&] { return rules.OnPointerPress(Press(kPointerWheelAway, 0)); }, 2, true},     // first wraps to last
      {[&] { return rules.OnPointerPress(Press(kPointerWheelToward, 0)); }, 0, true},   // last wraps to first
      {[&] { return rules.OnPointerPress(Press(kPointerWheelToward, 0)); }, 1, true},
      {[&] { return rules.OnKey(kVkTab | kKeyCtrl); }, 2, true},
      {[&] { return rules.OnKey(kVkTab | kKeyCtrl); }, 0, true},
      {[&] { return rules.OnKey(kVkTab | kKeyCtrl | kKeyShift); }, 2, true},
      {[&] { return rules.OnKey('2'); }, 1, true},
      {[&] { return rules.OnKey('0'); }, 1, false},          // 0 does nothing
      {[&] { return rules.OnKey('4'); }, 1, false},          // past the list
      {[&] { return rules.OnKey('3' | kKeyCtrl); }, 1, false},  // not a plain digit
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const MouseDecision d = steps[i].input();
    EXPECT_EQ(d.activate, steps[i].activate);
    EXPECT_EQ(rules.SelectedRow(), steps[i].row);
    if (d.activate) {
      EXPECT_EQ(d.target, rules.Active());
    }
  }
  // One window: the wheel keeps it.
  FakeWindows one;
  MouseMeasureRules single(one, {});
  single.Begin(Stacked(1, one));
  EXPECT_FALSE(single.OnPointerPress(Press(kPointerWheelAway, 0)).activate);
  EXPECT_EQ(single.Active(), 1u);
}

TEST(MouseMeasureSelection, KeysTheModeDoesNotTakeGoOn) {
  FakeWindows windows;
  MouseMeasureRules rules(windows, {});
  rules.Begin(Stacked(2, windows));
  EXPECT_TRUE(rules.OnKey(kVkEscape).endMode);
  EXPECT_FALSE(rules.OnKey(kVkEscape | kKeyShift).endMode);
  EXPECT_FALSE(rules.OnKey(0x73 | kKeyCtrl).handled);  // Ctrl+F4 closes the active window as usual
  EXPECT_FALSE(rules.OnKey(kVkF5).handled);
  EXPECT_TRUE(rules.OnKey('5').handled);
}

TEST(MouseMeasureSelection, ClosedWindowsAreDroppedAndNeverReached) {
  FakeWindows windows;
  MouseMeasureRules rules(windows, {});
  rules.Begin(Stacked(3, windows));
  rules.OnKey('2');
  windows.states.erase(2);  // the active window closes (Ctrl+F4)

  // A click finds no window to start; the panel learns that the list changed.
  MouseDecision d = rules.OnPointerPress(Press(kPointerLeft, 0));
  EXPECT_FALSE(d.command);
  EXPECT_TRUE(d.listChanged);
  EXPECT_EQ(Ids(rules.Windows()), (std::vector<WindowId>{1, 3}));
  EXPECT_EQ(rules.SelectedRow(), std::nullopt);

  // Digit 2 now means the window listed second, never the closed one; 3 is past the list.
  EXPECT_EQ(rules.OnKey('2').target, 3u);
  EXPECT_FALSE(rules.OnKey('3').activate);
  EXPECT_FALSE(rules.OnKey('1').listChanged);

  // The program activated another window after the close: clicks go to it.
  rules.SetActive(3);
  EXPECT_EQ(rules.OnPointerPress(Press(kPointerLeft, 10)).target, 3u);

  // Every listed window gone: nothing is sent, digits and wheel choose nothing.
  windows.states.clear();
  rules.SetActive(0);
  EXPECT_FALSE(rules.OnKey('1').activate);
  EXPECT_FALSE(rules.OnPointerPress(Press(kPointerWheelAway, 20)).activate);
  EXPECT_FALSE(rules.OnPointerPress(Press(kPointerLeft, 30)).command);
  EXPECT_TRUE(rules.Windows().empty());
}

TEST(MouseMeasureModeLife, StartsOnlyWithTheGrabAndReleasesItOnce) {
  FakeWindows windows;
  FakeGrab grab;
  MouseMeasureMode mode(windows, grab);
  std::string why;

  // No measurement window: the grab is not even tried.
  EXPECT_FALSE(mode.Start({}, {}, why));
  EXPECT_EQ(grab.takes, 0);
  EXPECT_FALSE(why.empty());

  // The grab is refused: the mode stays off and says why; no second attempt behind the user's back.
  grab.available = false;
  why.clear();
  EXPECT_FALSE(mode.Start(Stacked(2, windows), {}, why));
  EXPECT_EQ(why, "already grabbed");
  EXPECT_FALSE(mode.Active());
  EXPECT_EQ(grab.takes, 1);
  EXPECT_FALSE(mode.Handle(Press(kPointerLeft, 0)).command);

  grab.available = true;
  ASSERT_TRUE(mode.Start(Stacked(2, windows), {}, why));
  EXPECT_TRUE(grab.held);
  EXPECT_EQ(mode.Handle(Press(kPointerLeft, 0)).command, CommandId::Start);
  EXPECT_TRUE(mode.HandleKey(kVkEscape).endMode);
  EXPECT_FALSE(mode.Active());
  EXPECT_FALSE(grab.held);
  EXPECT_EQ(grab.releases, 1);
  // After the end nothing is taken any more.
  EXPECT_FALSE(mode.HandleKey('1').handled);

  // Losing the grab ends the mode without taking the grab again.
  ASSERT_TRUE(mode.Start(Stacked(2, windows), {}, why));
  EXPECT_TRUE(mode.HandleGrabLost().endMode);
  EXPECT_FALSE(mode.Active());
  EXPECT_EQ(grab.takes, 3);
  EXPECT_EQ(grab.releases, 2);
  mode.End();
  EXPECT_EQ(grab.releases, 2);
}

TEST(MouseLapDisplay, RowsShown) {
  struct Case {
    int rowCount;
    bool measuring;
    int current;
    std::pair<int, int> rows;
  };
  const Case cases[] = {
      {1, true, 0, {0, -1}},   // the first lap runs: its own row and none
      {4, true, 3, {2, 1}},    // the two laps finished last
      {2, true, 1, {0, -1}},
      {5, false, 0, {4, 3}},   // stopped: the last two rows
      {1, false, 0, {0, -1}},
      {0, false, 0, {-1, -2}},  // an empty list: no row at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rowCount << " rows, current " << c.current);
    EXPECT_EQ(LapDisplayRows(c.rowCount, c.measuring, c.current), c.rows);
  }
}

TEST(MouseLapDisplay, FontFitsTheBandAndNeverShrinksToNothing) {
  // A sample 14 characters wide, each 0.6 of the size, and 1.2 of the size high.
  const auto measure = [](int size) { return std::pair(size * 14 * 6 / 10, size * 12 / 10); };
  struct Case {
    int w, h;
    std::optional<int> size;
  };
  const Case cases[] = {
      {1280, 200, 150},        // width 1260 at 150 fits, 1344 at 160 does not
      {1280, 60, 40},          // height 60 at 50 does not fit
      {2000, 49, 40},          // 48 high at 40 fits, 60 at 50 does not
      {100, 100, 10},          // 10 (84 x 12) fits, 20 (168 wide) does not
      {80, 100, std::nullopt},   // 10 is already too wide: nothing is drawn
      {0, 100, std::nullopt},
      {1280, 0, std::nullopt},
      {-5, -5, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    EXPECT_EQ(FitFontSize(c.w, c.h, measure), c.size);
  }
  // A measure that never grows stops at a bound all the same.
  EXPECT_TRUE(FitFontSize(100, 100, [](int) { return std::pair(1, 1); }).has_value());
}

}  // namespace
}  // namespace kronlet
