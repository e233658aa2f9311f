// Event measurement's rules: what a measurement window does with each report, the dialog's check
// of the targets, and the lap and suspend lists.

#include "core/measure/event_measurement.h"

#include <gtest/gtest.h>

#include "core/app/texts.h"

namespace kronlet {
namespace {

using A = EventAction;
using R = EventReport;
using S = RunStateKind;

// Five distinct window values for the targets. kStartSuspend goes only into the suspend list, so
// while a run is going a click on it suspends. The 0x999 used below matches none of them and
// stands for a window outside the targets.
constexpr TargetWindow kStart = 0x10, kStop = 0x20, kLap = 0x30, kSuspend = 0x40, kStartSuspend = 0x50;

// A fresh target set for each case: one start, one stop, one lap window and two suspend windows.
EventTargets Targets() {
  EventTargets t;
  t.start = kStart;
  t.stop = kStop;
  t.laps = {kLap};
  t.suspends = {kSuspend, kStartSuspend};
  return t;
}

// Each case gives a report, the window it came from and the run state, with the exact ordered list
// of actions expected. An empty list means the report is ignored.
TEST(EventReportActions, EachReportInEachRunState) {
  struct Case {
    R report;
    TargetWindow window;
    S state;
    std::vector<A> expected;
  };
  // A Click while Running is dispatched by which target holds the window. The Stop, Lap and
  // Suspend reports carry window 0 and depend only on the state. For example, a Stop report while
  // Idle still ends the event measurement but emits no Stop action.
  const Case cases[] = {
      // Nothing runs, or the run is suspended: any target click starts or resumes.
      {R::Click, kLap, S::Idle, {A::Start}},
      {R::Click, kStop, S::Idle, {A::Start}},
      {R::Click, kSuspend, S::Suspended, {A::Start}},
      {R::Click, kStop, S::Suspended, {A::Start}},
      // Running.
      {R::Click, kStart, S::Running, {}},
      {R::Click, kStop, S::Running, {A::Stop, A::EndEventMeasurement}},
      {R::Click, kLap, S::Running, {A::Lap}},
      {R::Click, kSuspend, S::Running, {A::Suspend}},
      {R::Click, kStartSuspend, S::Running, {A::Suspend}},
      {R::Click, 0x999, S::Running, {}},
      // Destroyed targets.
      {R::Stop, 0, S::Running, {A::Stop, A::EndEventMeasurement}},
      {R::Stop, 0, S::Suspended, {A::Stop, A::EndEventMeasurement}},
      {R::Stop, 0, S::Idle, {A::EndEventMeasurement}},
      {R::Lap, 0, S::Running, {A::Lap}},
      {R::Lap, 0, S::Suspended, {A::Lap}},
      {R::Lap, 0, S::Idle, {}},
      {R::Suspend, 0, S::Running, {A::Suspend}},
      {R::Suspend, 0, S::Suspended, {}},
      {R::Suspend, 0, S::Idle, {}},
  };
  for (const Case& c : cases) {
    // The failure message prints the enums as ints so a failing row can be found in the table.
    EXPECT_EQ(EventReportActions(c.report, c.window, Targets(), c.state), c.expected)
        << "report " << static_cast<int>(c.report) << " window " << c.window << " state " << static_cast<int>(c.state);
  }
}

TEST(EventReportActions, ReportNumbers) {
  // Only the ends of the accepted range are checked: 1044 and 1047 map to reports, and the
  // neighbours just outside give an empty optional.
  EXPECT_EQ(EventReportFromNumber(1044), R::Click);
  EXPECT_EQ(EventReportFromNumber(1047), R::Suspend);
  EXPECT_FALSE(EventReportFromNumber(1043).has_value());
  EXPECT_FALSE(EventReportFromNumber(1048).has_value());
}

// CheckEventTargets must report only the first failure in its order of checks. It gives the text
// id, the index of the offending entry in the lap or suspend list, and which list gets the focus.
TEST(CheckEventTargets, TheFirstFailingCheckInOrder) {
  using F = EventTargetsCheck::Focus;
  struct Case {
    const char* what;
    EventTargets targets;
    int text;
    std::optional<std::size_t> lap, suspend;
    F focus;
  };
  // Worked cases: with laps {5, 1}, the start 1 sits at lap index 1, so lapEntry is 1. With laps
  // {3, 4, 5} and suspends {5, 4}, the first lap in list order that is also a suspend is 4, which
  // is index 1 in both lists. A start that is also a suspend target passes with text 0.
  const Case cases[] = {
      {"nothing chosen", {}, kTextNoWindowSelected, {}, {}, F::None},
      {"start is stop", {1, 1, {}, {}}, kTextSameStartStop, {}, {}, F::None},
      {"start among the laps", {1, 2, {5, 1}, {}}, kTextSameStartLap, 1, {}, F::LapList},
      {"stop among the laps", {0, 2, {5, 2}, {}}, kTextSameStopLap, 1, {}, F::LapList},
      {"stop among the suspends", {0, 2, {}, {7, 2}}, kTextSameStopSuspend, {}, 1, F::SuspendList},
      {"a lap also a suspend: first lap in list order", {0, 0, {3, 4, 5}, {5, 4}}, kTextSameLapSuspend, 1, 1,
       F::LapList},
      {"start is also a suspend target", {1, 2, {3}, {1}}, 0, {}, {}, F::None},
      {"only laps", {0, 0, {3}, {}}, 0, {}, {}, F::None},
      {"start equal to stop wins over start among laps", {1, 1, {1}, {}}, kTextSameStartStop, {}, {}, F::None},
  };
  for (const Case& c : cases) {
    const EventTargetsCheck check = CheckEventTargets(c.targets);
    EXPECT_EQ(check.failText, c.text) << c.what;
    EXPECT_EQ(check.lapEntry, c.lap) << c.what;
    EXPECT_EQ(check.suspendEntry, c.suspend) << c.what;
    EXPECT_EQ(check.focus, c.focus) << c.what;
  }
}

// Entries stay sorted by text, and select is the index where the entry landed. "b" goes to 0, then
// "a" pushes it to 1 and lands at 0, then "c" lands at 2.
TEST(AddEventListEntry, SortedOneEntryPerTextAndAtMostAHundred) {
  std::vector<std::pair<std::string, TargetWindow>> list;
  EXPECT_EQ(AddEventListEntry(list, "b", 2).select, 0u);
  EXPECT_EQ(AddEventListEntry(list, "a", 1).select, 0u);
  EXPECT_EQ(AddEventListEntry(list, "c", 3).select, 2u);
  // The same window again: no new entry, the existing one selected.
  const EventListAdd again = AddEventListEntry(list, "b", 2);
  EXPECT_FALSE(again.full);
  EXPECT_EQ(again.select, 1u);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], (std::pair<std::string, TargetWindow>{"a", 1}));
  EXPECT_EQ(list[2], (std::pair<std::string, TargetWindow>{"c", 3}));

  // Fills the list up to kMaxEventTargets, which the assertion below shows is 100. The texts
  // "w1003" onward sort after "c", so the earlier entries keep their places.
  for (int i = 3; i < kMaxEventTargets; ++i) AddEventListEntry(list, "w" + std::to_string(1000 + i), 100 + i);
  ASSERT_EQ(list.size(), 100u);
  // Full: even a window already listed is refused.
  for (const char* text : {"a", "new"}) {
    // At the limit, both a text already listed and a new one give full with no selection, and the
    // list does not grow.
    const EventListAdd full = AddEventListEntry(list, text, 1);
    EXPECT_TRUE(full.full) << text;
    EXPECT_FALSE(full.select.has_value()) << text;
  }
  EXPECT_EQ(list.size(), 100u);
}

}  // namespace
}  // namespace kronlet
