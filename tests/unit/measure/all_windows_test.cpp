/*
 * Checks the commands that reach every measurement window at once. Each command reads the tick
 * source and the clock once, into one SharedInstant, and passes that same instant to every window
 * in the list. FakeWindow records one letter per call and every instant it receives. The second
 * test checks the static Can* rules against sets of window states.
 */
#include "core/measure/all_windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace kronlet {
namespace {

// A window that notes what it was asked to do and at which instant.
class FakeWindow final : public IMeasurement {
 public:
  explicit FakeWindow(RunStateKind state) : state_(state) {}
  RunStateKind State() const override { return state_; }
  void StartShared(const SharedInstant& at) override { Note('S', at); }
  void LapShared(const SharedInstant& at) override { Note('L', at); }
  void SuspendShared(const SharedInstant& at) override { Note('P', at); }
  void StopShared(const SharedInstant& at) override { Note('E', at); }
  void ClearResults() override { calls += 'C'; }

  std::string calls;
  std::vector<SharedInstant> instants;

 private:
  void Note(char call, const SharedInstant& at) {
    calls += call;
    instants.push_back(at);
  }
  RunStateKind state_;
};

TEST(AllWindowCommands, EveryWindowGetsTheOneInstantReadBeforeTheFirstVisit) {
  ManualTickSource ticks;
  ticks.Set(5000);
  FileTime clock = 1000;
  // The clock returns 1000 and then counts up by one per reading. Start, Lap, Suspend and Stop
  // therefore read 1000, 1001, 1002 and 1003, and a second reading within one command would show
  // as a skipped number.
  AllWindowCommands commands(ticks, [&] { return clock++; });
  FakeWindow a(RunStateKind::Idle), b(RunStateKind::Running), c(RunStateKind::Suspended);
  IMeasurement* const windows[] = {&a, &b, &c};

  commands.Start(windows);
  // The tick changes only between Start and Lap, so index 0 must hold 5000 and index 1 must hold
  // 6000.
  ticks.Set(6000);
  commands.Lap(windows);
  commands.Suspend(windows);
  commands.Stop(windows);
  commands.ClearAll(windows);

  for (const FakeWindow* w : {&a, &b, &c}) {
    // ClearResults takes no instant, so each window records exactly four instants.
    ASSERT_EQ(w->instants.size(), 4u);
    EXPECT_EQ(w->instants[0].tick, 5000u);
    EXPECT_EQ(w->instants[0].stamp, 1000u);
    EXPECT_EQ(w->instants[1].tick, 6000u);
    EXPECT_EQ(w->instants[3].stamp, 1003u) << "one clock reading per command, not per window";
  }
  EXPECT_EQ(a.calls, "SLPEC") << "only a window that does not measure is cleared";
  EXPECT_EQ(b.calls, "SLPE");
  EXPECT_EQ(c.calls, "SLPE");
}

TEST(AllWindowCommands, EnableRules) {
  FakeWindow idle(RunStateKind::Idle), running(RunStateKind::Running), suspended(RunStateKind::Suspended);
  struct Case {
    std::vector<IMeasurement*> windows;
    bool start, lapOrStop, suspend, clearAll;
  };
  // In these cases, start needs an idle or suspended window, and lap or stop needs a running or
  // suspended one. Suspend needs a running window, and clear all held only for a lone idle window.
  // An empty list enables nothing.
  const Case cases[] = {
      {{}, false, false, false, false},
      {{&idle}, true, false, false, true},
      {{&running}, false, true, true, false},
      {{&suspended}, true, true, false, false},
      {{&idle, &running}, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows.size());
    EXPECT_EQ(AllWindowCommands::CanStart(c.windows), c.start);
    EXPECT_EQ(AllWindowCommands::CanLapOrStop(c.windows), c.lapOrStop);
    EXPECT_EQ(AllWindowCommands::CanSuspend(c.windows), c.suspend);
    EXPECT_EQ(AllWindowCommands::CanClearAll(c.windows), c.clearAll);
  }
}

}  // namespace
}  // namespace kronlet
