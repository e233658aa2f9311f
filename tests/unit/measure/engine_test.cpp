// The engine with its real timing thread. Ticks are set by the test before each signal, and the
// test waits until the thread has acted on one signal before giving the next.
#include "core/measure/engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/app/app_settings.h"
#include "core/measure/lap_record.h"
#include "support/queue_dispatcher.h"

namespace kronlet {
namespace {

using test_support::QueueDispatcher;

// Records what the engine tells its window and its displays.
class FakeHost final : public IEngineHost, public IDisplayTimesListener {
 public:
  void ShowRunState(RunStateKind state) override { states.push_back(state); }
  void SetHistoryToolsEnabled(bool enabled) override { historyTools = enabled; }
  void SetLapCountFieldEnabled(bool enabled) override { lapCountField = enabled; }
  std::string LapCountFieldText() override { return lapCountText; }
  void OnDisplayTimes(const std::string& elapsedText, const std::string& lapText) override {
    elapsed = elapsedText;
    lap = lapText;
    ++displayUpdates;
    if (onElapsedText) onElapsedText();
  }
  void EndEventMeasurement() override { ++eventMeasurementEnds; }
  void Beep(BeepKind kind) override { beeps.push_back(kind); }
  void NotifyRunStarted() override { ++started; }
  void NotifyRunStopped() override { ++stopped; }
  void RunFinished() override {
    ++finished;
    if (onRunFinished) onRunFinished();
  }

  std::vector<RunStateKind> states;
  bool historyTools = true;
  bool lapCountField = true;
  std::string lapCountText;
  std::string elapsed;
  std::string lap;
  int displayUpdates = 0;
  int eventMeasurementEnds = 0;
  std::vector<BeepKind> beeps;
  int started = 0;
  int stopped = 0;
  int finished = 0;
  std::function<void()> onRunFinished;
  std::function<void()> onElapsedText;
};

// One measurement window's worth of engine parts. Live refreshes are off, so that the displays
// change only when the timing thread has acted on a signal and the tests can wait for that.
struct Window {
  Window(const AppSettings& settings, QueueDispatcher& ui, const TickSource& ticks, std::function<FileTime()> clock)
      : record(settings, 0, 2, clock), engine(record, host, ui, settings, ticks, clock) {
    engine.AddDisplayListener(&host);
    engine.SetLiveDisplaysWanted(false);
  }
  ~Window() { engine.RemoveDisplayListener(&host); }

  const std::string& Text(int row, int column) const { return record.Row(row).texts[column]; }

  FakeHost host;
  CLapRecord record;
  CStopwatchEngine engine;
};

class EngineTest : public ::testing::Test {
 protected:
  std::unique_ptr<Window> NewWindow() {
    return std::make_unique<Window>(settings, ui, ticks, [this] { return clock.load(); });
  }
  // Gives the lap signal at tick t and waits until the lap is in the list.
  void LapAt(Window& w, TimeMs t) {
    ticks.Set(t);
    const int current = w.record.runState().current;
    w.engine.RequestLap();
    ui.PumpUntil([&] { return w.record.runState().current > current || !w.engine.IsRunning(); });
  }
  // Gives the suspend signal at tick t and waits until the displays freeze at `frozen`.
  void SuspendAt(Window& w, TimeMs t, const std::string& frozen) {
    ticks.Set(t);
    w.engine.RequestSuspend();
    EXPECT_EQ(w.engine.State(), RunStateKind::Suspended) << "the state follows the request at once";
    ui.PumpUntil([&] { return w.host.elapsed == frozen; });
  }
  // Gives the resume signal at tick t and waits until the running displays move again: a
  // suspended run posts none, so the first refresh after the signal comes after the resume.
  void ResumeAt(Window& w, TimeMs t) {
    ticks.Set(t);
    w.engine.RequestRestart();
    EXPECT_EQ(w.engine.State(), RunStateKind::Running);
    const int updates = w.host.displayUpdates;
    w.engine.SetLiveDisplaysWanted(true);
    ui.PumpUntil([&] { return w.host.displayUpdates > updates; });
    w.engine.SetLiveDisplaysWanted(false);
  }
  // Waits until the first row of the run is open.
  void AwaitRunRow(Window& w) {
    ui.PumpUntil([&] { return w.record.RowCount() > 0 && w.record.Row(w.record.runState().current).running; });
  }

  AppSettings settings;
  QueueDispatcher ui;
  ManualTickSource ticks;
  std::atomic<FileTime> clock{kFileTimeUnixEpoch};
};

TEST_F(EngineTest, SingleRunStartLapStop) {
  auto w = NewWindow();
  settings.lap.beep = 1;
  ticks.Set(1000);
  ASSERT_TRUE(w->engine.StartRun());
  EXPECT_EQ(w->engine.State(), RunStateKind::Running);
  EXPECT_FALSE(w->engine.StartRun()) << "a running window does not start again";
  EXPECT_FALSE(w->host.lapCountField);
  EXPECT_FALSE(w->host.historyTools);
  AwaitRunRow(*w);
  LapAt(*w, 3500);
  ticks.Set(4000);
  w->engine.StopRun();

  EXPECT_EQ(w->engine.State(), RunStateKind::Idle);
  ASSERT_EQ(w->record.RowCount(), 2);
  EXPECT_EQ(w->Text(0, 4), "0:00:02.500");
  EXPECT_EQ(w->Text(1, 4), "0:00:00.500");
  EXPECT_EQ(w->Text(1, 3), "0:00:03.000");
  EXPECT_EQ(w->host.elapsed, "0000:00:03.000") << "the final display shows milliseconds";
  EXPECT_EQ(w->host.lap, "0000:00:00.500");
  EXPECT_EQ(w->host.states, (std::vector<RunStateKind>{RunStateKind::Running, RunStateKind::Idle}));
  EXPECT_EQ(w->host.started, 1);
  EXPECT_EQ(w->host.stopped, 1);
  EXPECT_EQ(w->host.finished, 1);
  EXPECT_TRUE(w->host.lapCountField);
  EXPECT_EQ(w->host.beeps, (std::vector<BeepKind>{BeepKind::Warning, BeepKind::Warning, BeepKind::Error}));
  EXPECT_EQ(w->engine.LapCommandCount(), 0);
}

TEST_F(EngineTest, SuspendLapWhileSuspendedResumeStop) {
  auto w = NewWindow();
  ticks.Set(0);
  ASSERT_TRUE(w->engine.StartRun());
  AwaitRunRow(*w);
  SuspendAt(*w, 3000, "0000:00:03.00");
  EXPECT_EQ(w->host.states.back(), RunStateKind::Suspended);
  LapAt(*w, 13000);
  EXPECT_EQ(w->engine.State(), RunStateKind::Suspended) << "a lap keeps the window suspended";
  ResumeAt(*w, 15000);
  ticks.Set(19000);
  w->engine.StopRun();
  ASSERT_EQ(w->record.RowCount(), 2);
  EXPECT_EQ(w->Text(0, 4), "0:00:03.000");
  EXPECT_EQ(w->Text(1, 4), "0:00:04.000");
  EXPECT_EQ(w->Text(1, 3), "0:00:07.000");
}

TEST_F(EngineTest, LapLimitEndsTheRunOnTheLimitingCommand) {
  auto w = NewWindow();
  w->host.lapCountText = "3";
  ticks.Set(0);
  ASSERT_TRUE(w->engine.StartRun());
  AwaitRunRow(*w);
  LapAt(*w, 1000);
  LapAt(*w, 2000);
  EXPECT_TRUE(w->engine.IsRunning());
  ticks.Set(3000);
  w->engine.RequestLap();
  EXPECT_FALSE(w->engine.IsRunning());
  ASSERT_EQ(w->record.RowCount(), 3);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(w->Text(r, 4), "0:00:01.000") << "row " << r;
  EXPECT_EQ(w->host.stopped, 1);
}

TEST_F(EngineTest, LapLimitFromField) {
  const struct {
    const char* text;
    std::int32_t limit;
  } cases[] = {{"", 2147483647}, {"0", 2147483647}, {"-3", 2147483647}, {"abc", 2147483647},
               {"1", 1},         {"3", 3},          {"12x", 12},        {"9999", 9999}};
  for (const auto& c : cases) EXPECT_EQ(LapLimitFromField(c.text), c.limit) << '"' << c.text << '"';
}

TEST_F(EngineTest, AllWindowStopGivesOneEndTickAndSuspendedWindowsEndAtTheirSuspension) {
  auto a = NewWindow();
  auto b = NewWindow();
  auto c = NewWindow();
  const SharedInstant start{10000, kFileTimeUnixEpoch + 3600ULL * 10000000ULL};
  for (Window* w : {a.get(), b.get(), c.get()}) {
    ASSERT_TRUE(w->engine.StartRunShared(StartKind::AllWindows, start));
    AwaitRunRow(*w);
  }
  EXPECT_EQ(a->Text(0, 1), b->Text(0, 1));
  EXPECT_EQ(b->Text(0, 1), c->Text(0, 1));

  SuspendAt(*c, 14000, "0000:00:04.00");
  const SharedInstant stop{17000, kFileTimeUnixEpoch + 3607ULL * 10000000ULL};
  clock = kFileTimeUnixEpoch;  // the own clock differs; the shared stamp must be used
  for (Window* w : {a.get(), b.get(), c.get()}) w->engine.StopRunShared(stop);

  for (Window* w : {a.get(), b.get()}) {
    EXPECT_EQ(w->Text(0, 4), "0:00:07.000");
    EXPECT_EQ(w->Text(0, 2), c->Text(0, 2)) << "one end clock for every window";
    EXPECT_EQ(w->host.stopped, 0) << "an all-window stop posts no single-stop notice";
  }
  EXPECT_EQ(c->Text(0, 4), "0:00:04.000");
  EXPECT_EQ(c->host.elapsed, "0000:00:04.000");
}

TEST_F(EngineTest, AllWindowLapReachingTheLimitStopsAtTheLapInstant) {
  auto w = NewWindow();
  w->host.lapCountText = "2";
  ASSERT_TRUE(w->engine.StartRunShared(StartKind::AllWindows, {0, kFileTimeUnixEpoch}));
  AwaitRunRow(*w);
  ticks.Set(9999);
  w->engine.LapShared({1500, kFileTimeUnixEpoch});
  ui.PumpUntil([&] { return w->record.RowCount() == 2; });
  w->engine.LapShared({2500, kFileTimeUnixEpoch});
  EXPECT_FALSE(w->engine.IsRunning());
  EXPECT_EQ(w->Text(0, 4), "0:00:01.500");
  EXPECT_EQ(w->Text(1, 4), "0:00:01.000");
}

TEST_F(EngineTest, ALapGivenItsInstantShowsThatInstantsClockNotTheListsLaterOne) {
  auto w = NewWindow();
  ASSERT_TRUE(w->engine.StartRunShared(StartKind::AllWindows, {0, kFileTimeUnixEpoch}));
  AwaitRunRow(*w);
  const FileTime pressed = kFileTimeUnixEpoch + 3605ULL * 10000000ULL;
  clock = kFileTimeUnixEpoch + 7200ULL * 10000000ULL;  // when the list gets to the row
  w->engine.LapShared({1500, pressed});
  ui.PumpUntil([&] { return w->record.RowCount() == 2; });
  EXPECT_EQ(w->Text(0, 2), FormatClockText(pressed, 2));
  EXPECT_EQ(w->Text(1, 1), FormatClockText(pressed, 2)) << "the next row starts at the same instant";
  w->engine.StopRunShared({2000, pressed});
}

TEST_F(EngineTest, CloseAfterAnEarlierAllWindowStopEndsAtTheMomentOfClosing) {
  auto w = NewWindow();
  ASSERT_TRUE(w->engine.StartRunShared(StartKind::AllWindows, {0, kFileTimeUnixEpoch}));
  AwaitRunRow(*w);
  w->engine.StopRunShared({1000, kFileTimeUnixEpoch});

  ticks.Set(5000);
  ASSERT_TRUE(w->engine.StartRun());
  AwaitRunRow(*w);
  ticks.Set(8000);
  w->engine.EndRunForClose();
  EXPECT_FALSE(w->engine.IsRunning());
  EXPECT_EQ(w->Text(0, 4), "0:00:03.000");
}

TEST_F(EngineTest, ResumeWithTheAllStartTick) {
  auto w = NewWindow();
  ticks.Set(0);
  ASSERT_TRUE(w->engine.StartRun());
  AwaitRunRow(*w);
  SuspendAt(*w, 2000, "0000:00:02.00");
  ticks.Set(50000);
  EXPECT_FALSE(w->engine.StartRunShared(StartKind::AllWindows, {7000, kFileTimeUnixEpoch})) << "a resume is no new run";
  EXPECT_EQ(w->engine.State(), RunStateKind::Running);
  ticks.Set(8000);
  w->engine.StopRun();
  EXPECT_EQ(w->Text(0, 4), "0:00:03.000");
}

// Requests given faster than the timing thread wakes keep their order: a resume just before a stop,
// or a suspension just after a resume, still counts.
TEST_F(EngineTest, RequestsGivenBackToBackTakeEffectInTheirOrder) {
  auto w = NewWindow();
  ASSERT_TRUE(w->engine.StartRunShared(StartKind::AllWindows, {0, kFileTimeUnixEpoch}));
  w->engine.SuspendShared({2000, kFileTimeUnixEpoch});
  w->engine.StartRunShared(StartKind::AllWindows, {7000, kFileTimeUnixEpoch});
  w->engine.SuspendShared({9000, kFileTimeUnixEpoch});
  w->engine.StartRunShared(StartKind::AllWindows, {10000, kFileTimeUnixEpoch});
  w->engine.LapShared({10500, kFileTimeUnixEpoch});
  w->engine.LapShared({11000, kFileTimeUnixEpoch});
  w->engine.StopRunShared({12000, kFileTimeUnixEpoch});
  ASSERT_EQ(w->record.RowCount(), 3) << "every lap counts, however quick";
  EXPECT_EQ(w->Text(0, 4), "0:00:04.500") << "2 s, then 2 s between the resumes and suspensions, then 0.5 s";
  EXPECT_EQ(w->Text(1, 4), "0:00:00.500");
  EXPECT_EQ(w->Text(2, 4), "0:00:01.000");
}

TEST_F(EngineTest, StartFromRowKeepsTheRowsAbove) {
  auto w = NewWindow();
  for (int r = 0; r < 5; ++r) w->record.EnsureLapRow(r);
  ticks.Set(0);
  ASSERT_TRUE(w->engine.StartRun());
  AwaitRunRow(*w);
  for (TimeMs t : {1000u, 2000u, 3000u, 4000u}) LapAt(*w, t);
  ticks.Set(5000);
  w->engine.StopRun();

  ticks.Set(10000);
  ASSERT_TRUE(w->engine.StartRunFromRow(3));
  AwaitRunRow(*w);
  ticks.Set(12000);
  w->engine.StopRun();
  EXPECT_EQ(w->Text(2, 3), "0:00:03.000") << "rows above the start row keep their results";
  EXPECT_EQ(w->Text(3, 3), "0:00:02.000") << "the split starts again from zero";
  EXPECT_EQ(w->Text(4, 3), "0:00:05.000") << "rows below are left for the run to overwrite";
}

// A stop that arrives while the same window's stop still waits (the wait dispatches work, which
// can carry further commands) must not act on the ended run again, nor start a new one early.
TEST_F(EngineTest, CommandsDuringTheStopWaitAreIgnored) {
  auto w = NewWindow();
  bool stopping = false;
  // Work dispatched during the wait, while the run still records its last lap.
  w->host.onElapsedText = [&] {
    if (!stopping || !w->engine.IsRunning()) return;
    w->engine.StopRun();
    w->engine.StopRunShared({1000, kFileTimeUnixEpoch});
    w->engine.EndRunForClose();
    w->engine.RequestLap();
  };
  // Work dispatched after the last lap, before the stop has finished.
  bool startedDuringWait = true;
  w->host.onRunFinished = [&] { startedDuringWait = w->engine.StartRun(); };
  ticks.Set(0);
  ASSERT_TRUE(w->engine.StartRun());
  AwaitRunRow(*w);
  ticks.Set(1000);
  stopping = true;
  w->engine.StopRun();
  stopping = false;
  EXPECT_FALSE(startedDuringWait);
  EXPECT_EQ(w->host.finished, 1);
  EXPECT_EQ(w->host.stopped, 1);
  EXPECT_EQ(w->host.states, (std::vector<RunStateKind>{RunStateKind::Running, RunStateKind::Idle}));
  EXPECT_EQ(w->record.RowCount(), 1);
  // Once the stop is complete, a new run starts normally.
  w->host.onRunFinished = nullptr;
  EXPECT_TRUE(w->engine.StartRun());
  w->engine.StopRun();
}

TEST_F(EngineTest, HiddenDisplaysGetNoRefreshesButTheFinalTimes) {
  auto w = NewWindow();
  w->engine.SetLiveDisplaysWanted(false);
  ticks.Set(0);
  ASSERT_TRUE(w->engine.StartRun());
  AwaitRunRow(*w);
  int refreshes = 0;
  w->host.onElapsedText = [&] { ++refreshes; };
  ticks.Set(1500);
  // Many refresh periods pass without a single refresh reaching the window.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ui.Drain();
  EXPECT_EQ(refreshes, 0);
  w->engine.SetLiveDisplaysWanted(true);
  ui.PumpUntil([&] { return refreshes > 0; });
  EXPECT_EQ(w->host.elapsed, "0000:00:01.50");
  ticks.Set(2000);
  w->engine.StopRun();
  EXPECT_EQ(w->host.elapsed, "0000:00:02.000");
}

TEST_F(EngineTest, DestroyingARunningWindowEndsItsRun) {
  auto w = NewWindow();
  ticks.Set(0);
  ASSERT_TRUE(w->engine.StartRun());
  AwaitRunRow(*w);
  ticks.Set(2000);
  int finished = 0;
  w->host.onRunFinished = [&] { ++finished; };
  w.reset();
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace kronlet
