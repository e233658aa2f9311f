// Twenty windows driven by all-window commands on the real tick source, as the main window
// drives them: every run ends cleanly and every window records the same shared instants.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/app/app_settings.h"
#include "core/measure/engine.h"
#include "core/measure/lap_record.h"
#include "support/queue_dispatcher.h"

namespace kronlet {
namespace {

// An engine host that ignores everything except finished runs, which it counts so that each window
// can be checked to finish exactly once.
class SilentHost final : public IEngineHost {
 public:
  void ShowRunState(RunStateKind) override {}
  void SetHistoryToolsEnabled(bool) override {}
  void SetLapCountFieldEnabled(bool) override {}
  std::string LapCountFieldText() override { return ""; }
  void EndEventMeasurement() override {}
  void Beep(BeepKind) override {}
  void NotifyRunStarted() override {}
  void NotifyRunStopped() override {}
  void RunFinished() override { ++finished; }
  int finished = 0;
};

struct Window {
  // Each window runs on the real system ticks with its own record and engine, and all of them post
  // to one queue dispatcher.
  Window(const AppSettings& settings, IUiDispatcher& ui)
      : record(settings, 0, 0), engine(record, host, ui, settings, SystemTicks()) {}
  SilentHost host;
  CLapRecord record;
  CStopwatchEngine engine;
};

TEST(EngineWindows, TwentyWindowsShareStartLapSuspendAndStop) {
  AppSettings settings;
  test_support::QueueDispatcher ui;
  std::vector<std::unique_ptr<Window>> windows;
  for (int i = 0; i < 20; ++i) windows.push_back(std::make_unique<Window>(settings, ui));
  // One instant is taken once and handed to every window, so all windows record the same tick and
  // wall clock.
  const auto now = [] { return SharedInstant{SystemTicks().Now(), SystemTimeAsFileTime()}; };
  // Pumps the shared dispatcher until every window's record holds at least the given number of
  // rows.
  const auto allRows = [&](int rows) {
    ui.PumpUntil([&] {
      for (const auto& w : windows) {
        if (w->record.RowCount() < rows) return false;
      }
      return true;
    });
  };

  const SharedInstant start = now();
  for (auto& w : windows) ASSERT_TRUE(w->engine.StartRunShared(StartKind::AllWindows, start));
  allRows(1);

  constexpr int kLaps = 5;
  for (int lap = 1; lap <= kLaps; ++lap) {
    // A short sleep makes each lap tick differ from the one before.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    const SharedInstant lapAt = now();
    for (auto& w : windows) w->engine.LapShared(lapAt);
    allRows(lap + 1);
  }

  const SharedInstant suspendAt = now();
  for (auto& w : windows) w->engine.SuspendShared(suspendAt);
  ui.PumpUntil([&] {
    for (const auto& w : windows) {
      if (w->engine.State() != RunStateKind::Suspended) return false;
    }
    return true;
  });
  const SharedInstant resumeAt = now();
  // Every window is suspended, so an all-window start resumes it and returns false.
  for (auto& w : windows) EXPECT_FALSE(w->engine.StartRunShared(StartKind::AllWindows, resumeAt));
  // Half the windows stop on their own, the rest by the all-window stop.
  for (std::size_t i = 0; i < windows.size(); i += 2) windows[i]->engine.StopRun();
  const SharedInstant stopAt = now();
  for (auto& w : windows) w->engine.StopRunShared(stopAt);

  const Window& first = *windows.front();
  for (const auto& w : windows) {
    EXPECT_EQ(w->engine.State(), RunStateKind::Idle);
    EXPECT_EQ(w->host.finished, 1);
    ASSERT_EQ(w->record.RowCount(), kLaps + 1);
    // The start clock in column 1 and each lap's column 4 come only from shared instants, so every
    // window must match the first.
    EXPECT_EQ(w->record.Row(0).texts[1], first.record.Row(0).texts[1]) << "one shared start clock";
    for (int r = 0; r < kLaps; ++r) {
      EXPECT_EQ(w->record.Row(r).texts[4], first.record.Row(r).texts[4]) << "one shared lap tick, row " << r;
    }
  }
}

}  // namespace
}  // namespace kronlet
