#pragma once
// The stopwatch engine of one measurement window. The user-interface thread turns commands into
// signals (four auto-reset events) and reads two flags; the run's timing thread owns all time
// arithmetic, refreshes the displays every 10 ms and records laps at the instant it wakes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "core/app/app_settings.h"
#include "core/measure/lap_record.h"
#include "core/measure/time_values.h"
#include "core/measure/ui_dispatcher.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"

namespace kronlet {

enum class RunStateKind { Idle, Running, Suspended };

// Values shown by ShowRunState.
inline constexpr int kRunStateStopped = 0;
inline constexpr int kRunStateRunning = 1;
inline constexpr int kRunStateSuspended = 3;

// Process-wide instants captured by the all-window commands before the first window is visited,
// so that every window records the same instant. Written on the user-interface thread, read by
// the timing threads after they wake.
struct SharedTicks {
  std::atomic<TimeMs> allStartTick{0};
  std::atomic<FileTime> allStartStamp{0};
  std::atomic<TimeMs> allLapTick{0};
  std::atomic<FileTime> allLapStamp{0};
  std::atomic<TimeMs> allSuspendTick{0};
  std::atomic<TimeMs> allStopTick{0};
  std::atomic<FileTime> allStopStamp{0};
};

enum class BeepKind { Warning, Error };

// The window side of the engine. Every call arrives on the user-interface thread.
class IEngineHost {
 public:
  virtual ~IEngineHost() = default;
  virtual void ShowRunState(int state) = 0;  // kRunStateStopped, kRunStateRunning, kRunStateSuspended
  virtual void SetHistoryToolsEnabled(bool enabled) = 0;
  virtual void SetLapCountFieldEnabled(bool enabled) = 0;
  virtual std::string LapCountFieldText() = 0;
  virtual void SetElapsedText(const std::string& text) = 0;
  virtual void SetLapText(const std::string& text) = 0;
  virtual void RefreshMiniDisplay() = 0;
  virtual void EndEventMeasurement() = 0;
  virtual void Beep(BeepKind kind) = 0;
  virtual void NotifyRunStarted() = 0;  // a new run started
  virtual void NotifyRunStopped() = 0;  // after a single stop
  // The run's last lap is recorded: auto-save and history.
  virtual void RunFinished() = 0;
};

// The lap limit of the lap count field: a value below 1, no number or an empty field means none.
std::int32_t LapLimitFromField(const std::string& text);

class CStopwatchEngine {
 public:
  CStopwatchEngine(CLapRecord& record, IEngineHost& host, IUiDispatcher& ui,
                   const AppSettings& settings, SharedTicks& shared, const TickSource& ticks,
                   std::function<FileTime()> clock = SystemTimeAsFileTime);
  // A window destroyed during a run ends it as by closing.
  ~CStopwatchEngine();
  CStopwatchEngine(const CStopwatchEngine&) = delete;
  CStopwatchEngine& operator=(const CStopwatchEngine&) = delete;

  RunStateKind State() const;
  bool IsRunning() const { return running_; }
  std::int32_t LapCommandCount() const { return lapCommandCount_; }
  std::int32_t LapLimit() const { return lapLimit_; }

  // Each returns whether a run was started; false when not Idle or when the run's objects could
  // not be created (the window then stays Idle).
  bool StartRun();
  bool StartRunFromRow(int row);
  // All-window start or the end of a countdown: a new run with the all-start tick when Idle,
  // a resume with it when Suspended.
  bool StartRunShared(StartKind kind);
  // The clock text HH:MM:SS a scheduled start (StartKind::Scheduled) shows as its start time.
  void SetScheduledStartText(std::string text) { scheduledStartText_ = std::move(text); }

  void RequestRestart();
  void RequestSuspend();
  void RequestLap();
  void StopRun();

  // Per-window parts of the all-window commands.
  void LapShared();
  void SuspendShared();
  void StopRunShared();

  // Closing the window: the run ends at this moment with the own tick and clock.
  void EndRunForClose();

  // Whether anybody can see the running displays. While nobody can, the 10 ms refreshes are not
  // handed to the window at all; the times frozen by a suspension or a stop always are.
  void SetLiveDisplaysWanted(bool wanted) { liveDisplaysWanted_ = wanted; }

 private:
  struct RunObjects;

  bool BeginRun(TimeMs startTick, int fromRow, bool clearAll, StartKind kind);
  // Signals the stop and waits, dispatching, for the timing thread to finish. False when no run
  // was ended (not running, or a stop of this window already waits).
  bool SignalStopAndWait(bool shared);
  void TimingThread(RunObjects& run, TimeMs startTick, StartKind kind, FileTime startStamp,
                    std::string scheduledText);
  void PostLiveTimes(TimeMs elapsed, TimeMs lap);
  void Beep(BeepKind kind);

  CLapRecord& record_;
  IEngineHost& host_;
  IUiDispatcher& ui_;
  const AppSettings& settings_;
  SharedTicks& shared_;
  const TickSource& ticks_;
  std::function<FileTime()> clock_;

  // User-interface thread only.
  std::unique_ptr<RunObjects> run_;
  std::thread thread_;
  bool running_ = false;  // from the start until the timing thread has recorded the last lap
  bool stopping_ = false;
  StartKind startKind_ = StartKind::Own;
  std::string scheduledStartText_;
  std::int32_t lapCommandCount_ = 0;
  std::int32_t lapLimit_ = 2147483647;

  // Shared with the timing thread.
  std::atomic<bool> suspended_{false};
  std::atomic<bool> sharedStop_{false};
  std::atomic<bool> sharedLap_{false};
  std::atomic<bool> sharedSuspend_{false};
  std::atomic<bool> sharedRestart_{false};
  // The newest live times, handed over without piling up work on a busy user-interface thread.
  std::atomic<TimeMs> liveElapsed_{0};
  std::atomic<TimeMs> liveLap_{0};
  std::atomic<bool> livePending_{false};
  std::atomic<bool> liveDisplaysWanted_{true};
};

}  // namespace kronlet
