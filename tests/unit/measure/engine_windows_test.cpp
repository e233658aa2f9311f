// Twenty windows driven by all-window commands on the real tick source, as the main window
// drives them: every run ends cleanly and every window records the same shared instants.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/app/app_settings.h"
#include "core/measure/engine.h"
#include "core/measure/lap_record.h"
#include "queue_dispatcher.h"

namespace kronlet {
namespace {

class SilentHost final : public IEngineHost {
 public:
  void ShowRunState(int) override {}
  void SetHistoryToolsEnabled(bool) override {}
  void SetLapCountFieldEnabled(bool) override {}
  std::string LapCountFieldText() override { return ""; }
  void SetElapsedText(const std::string&) override {}
  void SetLapText(const std::string&) override {}
  void RefreshMiniDisplay() override {}
  void EndEventMeasurement() override {}
  void Beep(BeepKind) override {}
  void NotifyRunStarted() override {}
  void NotifyRunStopped() override {}
  void RunFinished() override { ++finished; }
  int finished = 0;
};

struct Window {
  Window(const AppSettings& settings, IUiDispatcher& ui, SharedTicks& shared)
      : record(settings, 0, 0), engine(record, host, ui, settings, shared, SystemTicks()) {}
  SilentHost host;
  CLapRecord record;
  CStopwatchEngine engine;
};

TEST(EngineWindows, TwentyWindowsShareStartLapSuspendAndStop) {
  AppSettings settings;
  testing::QueueDispatcher ui;
  SharedTicks shared;
  std::vector<std::unique_ptr<Window>> windows;
  for (int i = 0; i < 20; ++i) windows.push_back(std::make_unique<Window>(settings, ui, shared));
  const auto allRows = [&](int rows) {
    ui.PumpUntil([&] {
      for (const auto& w : windows) {
        if (w->record.RowCount() < rows) return false;
      }
      return true;
    });
  };

  shared.allStartTick = SystemTicks().Now();
  shared.allStartStamp = SystemTimeAsFileTime();
  for (auto& w : windows) ASSERT_TRUE(w->engine.StartRunShared(StartKind::AllWindows));
  allRows(1);

  constexpr int kLaps = 5;
  for (int lap = 1; lap <= kLaps; ++lap) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    shared.allLapTick = SystemTicks().Now();
    for (auto& w : windows) w->engine.LapShared();
    allRows(lap + 1);
  }

  shared.allSuspendTick = SystemTicks().Now();
  for (auto& w : windows) w->engine.SuspendShared();
  ui.PumpUntil([&] {
    for (const auto& w : windows) {
      if (w->engine.State() != RunStateKind::Suspended) return false;
    }
    return true;
  });
  shared.allStartTick = SystemTicks().Now();
  for (auto& w : windows) EXPECT_FALSE(w->engine.StartRunShared(StartKind::AllWindows));
  // Half the windows stop on their own, the rest by the all-window stop.
  for (std::size_t i = 0; i < windows.size(); i += 2) windows[i]->engine.StopRun();
  shared.allStopTick = SystemTicks().Now();
  shared.allStopStamp = SystemTimeAsFileTime();
  for (auto& w : windows) w->engine.StopRunShared();

  const Window& first = *windows.front();
  for (const auto& w : windows) {
    EXPECT_EQ(w->engine.State(), RunStateKind::Idle);
    EXPECT_EQ(w->host.finished, 1);
    ASSERT_EQ(w->record.RowCount(), kLaps + 1);
    EXPECT_EQ(w->record.Row(0).texts[1], first.record.Row(0).texts[1]) << "one shared start clock";
    for (int r = 0; r < kLaps; ++r) {
      EXPECT_EQ(w->record.Row(r).texts[4], first.record.Row(r).texts[4]) << "one shared lap tick, row " << r;
    }
  }
}

}  // namespace
}  // namespace kronlet
