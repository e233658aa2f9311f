#pragma once
// The stopwatch engine of one measurement window. The user-interface thread turns commands into
// signals (four auto-reset events) and reads two flags; the run's timing thread owns all time
// arithmetic, refreshes the displays every 10 ms and records laps at the instant it wakes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/app/app_settings.h"
#include "core/measure/lap_record.h"
#include "core/measure/time_values.h"
#include "core/measure/ui_dispatcher.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"

namespace kronlet {

enum class RunStateKind { Idle, Running, Suspended };

// An instant taken once and handed to several windows (the all-window commands read the tick
// counter and the wall clock before they visit the first window), or to one window by a timer
// that knows the instant its start belongs to. Every window given the same instant records it.
struct SharedInstant {
  TimeMs tick = 0;
  FileTime stamp = 0;  // wall clock of the start and stop clock texts
};

enum class BeepKind { Warning, Error };

// The window side of the engine. Every call arrives on the user-interface thread.
class IEngineHost {
 public:
  virtual ~IEngineHost() = default;
  virtual void ShowRunState(RunStateKind state) = 0;
  virtual void SetHistoryToolsEnabled(bool enabled) = 0;
  virtual void SetLapCountFieldEnabled(bool enabled) = 0;
  virtual std::string LapCountFieldText() = 0;
  virtual void EndEventMeasurement() = 0;
  virtual void Beep(BeepKind kind) = 0;
  virtual void NotifyRunStarted() = 0;  // a new run started
  virtual void NotifyRunStopped() = 0;  // after a single stop
  // The run's last lap is recorded: auto-save and history.
  virtual void RunFinished() = 0;
};

// Anything that shows the run's two times: the digital displays of the window, and any other view
// of the same run. Called on the user-interface thread.
class IDisplayTimesListener {
 public:
  virtual ~IDisplayTimesListener() = default;
  virtual void OnDisplayTimes(const std::string& elapsed, const std::string& lap) = 0;
};

// The lap limit of the lap count field: a value below 1, no number or an empty field means none.
std::int32_t LapLimitFromField(const std::string& text);

class CStopwatchEngine {
 public:
  CStopwatchEngine(CLapRecord& record, IEngineHost& host, IUiDispatcher& ui, const AppSettings& settings,
                   const TickSource& ticks, std::function<FileTime()> clock = SystemTimeAsFileTime);
  // A window destroyed during a run ends it as by closing.
  ~CStopwatchEngine();
  CStopwatchEngine(const CStopwatchEngine&) = delete;
  CStopwatchEngine& operator=(const CStopwatchEngine&) = delete;

  // The state as the user asked for it: a suspension or resume counts from the request on.
  RunStateKind State() const;
  bool IsRunning() const { return running_; }
  std::int32_t LapCommandCount() const { return lapCommandCount_; }
  std::int32_t LapLimit() const { return lapLimit_; }

  // Each returns whether a run was started; false when not Idle or when the run's objects could
  // not be created (the window then stays Idle).
  bool StartRun();
  bool StartRunFromRow(int row);
  // All-window start, a scheduled start or the end of a countdown: a new run from the instant when
  // Idle, a resume at it when Suspended.
  bool StartRunShared(StartKind kind, const SharedInstant& at);
  // The clock text HH:MM:SS a scheduled start (StartKind::Scheduled) shows as its start time.
  void SetScheduledStartText(std::string text) { scheduledStartText_ = std::move(text); }

  void RequestRestart();
  void RequestSuspend();
  void RequestLap();
  void StopRun();

  // Per-window parts of the all-window commands, at the instant taken for all windows.
  void LapShared(const SharedInstant& at);
  void SuspendShared(const SharedInstant& at);
  void StopRunShared(const SharedInstant& at);

  // Closing the window: the run ends at this moment with the own tick and clock.
  void EndRunForClose();

  // Whether anybody can see the running displays. While nobody can, the 10 ms refreshes are not
  // handed to the window at all; the times frozen by a suspension or a stop always are.
  void SetLiveDisplaysWanted(bool wanted) { liveDisplaysWanted_ = wanted; }

  // Listeners are not owned and must be removed before they are destroyed.
  void AddDisplayListener(IDisplayTimesListener* listener);
  void RemoveDisplayListener(IDisplayTimesListener* listener);
  // The texts the displays show now.
  const std::string& ElapsedText() const { return elapsedText_; }
  const std::string& LapText() const { return lapText_; }

 private:
  struct RunObjects;

  bool BeginRun(TimeMs startTick, FileTime startStamp, int fromRow, bool clearAll, StartKind kind);
  void ShowTimes(const std::string& elapsed, const std::string& lap);
  void ShowLapTime(const std::string& lap) { ShowTimes(elapsedText_, lap); }
  void SetSuspended(bool suspended);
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
  // Set when a suspension or resume is requested, so that what the window shows and what it
  // reports as its state never disagree while the timing thread has not yet woken.
  bool suspended_ = false;
  std::vector<IDisplayTimesListener*> displayListeners_;
  std::string elapsedText_;
  std::string lapText_;

  // Shared with the timing thread: the instants of the all-window commands, written before their
  // event is signalled.
  std::atomic<TimeMs> sharedLapTick_{0};
  std::atomic<TimeMs> sharedSuspendTick_{0};
  std::atomic<TimeMs> sharedRestartTick_{0};
  std::atomic<TimeMs> sharedStopTick_{0};
  std::atomic<FileTime> sharedStopStamp_{0};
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
