/*
 * Runs one window's stopwatch on two threads. The user-interface thread checks commands against
 * running_ and suspended_, updates the window at once, and queues a request with an optional
 * shared instant in the run's RunObjects. The timing thread started by BeginRun wakes on the 10 ms
 * timer or on that queue, does all time arithmetic in a Stopwatch, and posts the results back. A
 * stop is finished by a call the timing thread hands to the user-interface thread, which clears
 * running_ while SignalStopAndWait pumps messages and then joins the thread.
 */
#include "core/measure/engine.h"

#include <charconv>
#include <chrono>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/measure/stopwatch.h"
#include "platform/auto_reset_event.h"
#include "platform/periodic_timer.h"
#include "platform/realtime_thread.h"
#include "platform/wait_for_any.h"

namespace kronlet {

namespace {
// The largest int32 value, so lapCommandCount_ in practice never reaches the limit when the field
// gives none.
constexpr std::int32_t kNoLapLimit = 2147483647;
constexpr auto kRefreshPeriod = std::chrono::milliseconds(10);
}  // namespace

// The timer and the request queue of one run; they live from the start until the timing thread
// has ended. Requests keep their order: a resume given just after a suspension, or a stop just
// after a resume, is carried out in that order however late the timing thread wakes.
struct CStopwatchEngine::RunObjects {
  // A request without `at` uses the tick read when the timing thread wakes, and a lap or stop
  // without it reads clock_ at that moment.
  struct Pending {
    RequestKind kind;
    std::optional<SharedInstant> at;
  };
  PeriodicTimer timer;
  AutoResetEvent wake;
  std::mutex mutex;
  std::deque<Pending> requests;  // guarded by mutex

  // The event is set only after the lock is released, so the woken thread can take the queue at
  // once. Requests pushed before it wakes are taken together.
  void Push(Pending request) {
    {
      std::lock_guard lock(mutex);
      requests.push_back(request);
    }
    wake.Set();
  }
  // Takes the whole queue in one lock and leaves it empty, so the timing thread handles a batch in
  // push order without holding the mutex.
  std::deque<Pending> TakeAll() {
    std::lock_guard lock(mutex);
    return std::exchange(requests, {});
  }
};

// from_chars reads leading digits only: "12abc" gives 12, while "", " 5", "0", "-3" and an
// out-of-range number all give kNoLapLimit.
std::int32_t LapLimitFromField(const std::string& text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() || value < 1) return kNoLapLimit;
  return value;
}

CStopwatchEngine::CStopwatchEngine(CLapRecord& record, IEngineHost& host, IUiDispatcher& ui,
                                   const AppSettings& settings, const TickSource& ticks,
                                   std::function<FileTime()> clock)
    : record_(record),
      host_(host),
      ui_(ui),
      settings_(settings),
      ticks_(ticks),
      clock_(std::move(clock)) {}

CStopwatchEngine::~CStopwatchEngine() { EndRunForClose(); }

RunStateKind CStopwatchEngine::State() const {
  if (!running_) return RunStateKind::Idle;
  return suspended_ ? RunStateKind::Suspended : RunStateKind::Running;
}

void CStopwatchEngine::Beep(BeepKind kind) {
  if (settings_.lap.beep != 0) host_.Beep(kind);
}

void CStopwatchEngine::AddDisplayListener(IDisplayTimesListener* listener) { displayListeners_.push_back(listener); }

// Removes every copy of the pointer, not only the first one.
void CStopwatchEngine::RemoveDisplayListener(IDisplayTimesListener* listener) {
  std::erase(displayListeners_, listener);
}

// Keeps the texts for ElapsedText and LapText, then calls each listener in the order they were
// added.
void CStopwatchEngine::ShowTimes(const std::string& elapsed, const std::string& lap) {
  elapsedText_ = elapsed;
  lapText_ = lap;
  for (IDisplayTimesListener* listener : displayListeners_) listener->OnDisplayTimes(elapsedText_, lapText_);
}

// Only called while running_ is true, which is when run_ exists.
void CStopwatchEngine::Request(RequestKind kind, std::optional<SharedInstant> at) { run_->Push({kind, at}); }

void CStopwatchEngine::SetSuspended(bool suspended) {
  suspended_ = suspended;
  host_.ShowRunState(suspended ? RunStateKind::Suspended : RunStateKind::Running);
  Beep(BeepKind::Warning);
}

// thread_ is still joinable between a run's end on this thread and the join in SignalStopAndWait,
// and no new run may start in that gap.
bool CStopwatchEngine::StartRun() {
  if (running_ || thread_.joinable()) return false;
  return BeginRun(ticks_.Now(), 0, 0, settings_.child.startClear != 0, StartKind::Own);
}

bool CStopwatchEngine::StartRunFromRow(int row) {
  if (running_ || thread_.joinable() || row < 0 || row >= record_.RowCount()) return false;
  return BeginRun(ticks_.Now(), 0, row, false, StartKind::Own);
}

bool CStopwatchEngine::StartRunShared(StartKind kind, const SharedInstant& at) {
  // While Running this does nothing. While Suspended it resumes at the shared tick and still
  // returns false, because no new run began.
  if (running_) {
    if (State() == RunStateKind::Suspended) {
      Request(RequestKind::Restart, at);
      SetSuspended(false);
    }
    return false;
  }
  if (thread_.joinable()) return false;
  return BeginRun(at.tick, at.stamp, 0, settings_.child.startClear != 0, kind);
}

bool CStopwatchEngine::BeginRun(TimeMs startTick, FileTime startStamp, int fromRow, bool clearAll, StartKind kind) {
  record_.ResetRunState(fromRow);

  const std::string zero = ZeroDisplayText(record_.lapPrecision());
  ShowTimes(zero, zero);
  if (clearAll) {
    record_.ClearAllTimes();
  } else if (record_.RowCount() > 0) {
    record_.ClearRowTimes(fromRow);
  }

  // A scheduled or all-window start is used once; later starts take the own clock again.
  startKind_ = kind;
  const StartKind runKind = startKind_;
  startKind_ = StartKind::Own;

  suspended_ = false;
  livePending_ = false;
  // running_ is set before the thread starts, so its first reports find the run under way.
  run_ = std::make_unique<RunObjects>();
  running_ = true;
  try {
    thread_ = StartTimeCriticalThread(
        [this, run = run_.get(), startTick, runKind, startStamp, text = scheduledStartText_] {
          TimingThread(*run, startTick, runKind, startStamp, text);
        });
  } catch (const std::system_error&) {
    running_ = false;
    run_.reset();
    return false;
  }

  host_.SetHistoryToolsEnabled(false);
  host_.ShowRunState(RunStateKind::Running);
  host_.NotifyRunStarted();
  Beep(BeepKind::Warning);
  // The limit is read once per run and the field is then locked, so edits during the run have no
  // effect.
  lapLimit_ = LapLimitFromField(host_.LapCountFieldText());
  host_.SetLapCountFieldEnabled(false);
  return true;
}

void CStopwatchEngine::RequestRestart() {
  if (State() != RunStateKind::Suspended) return;
  Request(RequestKind::Restart);
  SetSuspended(false);
}

void CStopwatchEngine::RequestSuspend() {
  if (State() != RunStateKind::Running) return;
  Request(RequestKind::Suspend);
  SetSuspended(true);
}

void CStopwatchEngine::RequestLap() {
  if (!running_) return;
  ++lapCommandCount_;
  // For example, with a limit of 3 the first two commands record laps and the third stops the run,
  // whose final lap FinishRun records. The count goes back to 0 on stop.
  if (lapCommandCount_ >= lapLimit_) {
    StopRun();
    return;
  }
  Request(RequestKind::Lap);
  Beep(BeepKind::Warning);
}

void CStopwatchEngine::LapShared(const SharedInstant& at) {
  if (!running_) return;
  ++lapCommandCount_;
  if (lapCommandCount_ >= lapLimit_) {
    // The lap that reaches the limit ends the run at the instant of the all-window lap.
    StopRunShared(at);
    return;
  }
  Request(RequestKind::Lap, at);
  Beep(BeepKind::Warning);
}

void CStopwatchEngine::SuspendShared(const SharedInstant& at) {
  if (State() != RunStateKind::Running) return;
  Request(RequestKind::Suspend, at);
  SetSuspended(true);
}

// stopping_ blocks a second stop that arrives through the messages PumpUntil dispatches while this
// one waits.
bool CStopwatchEngine::SignalStopAndWait(std::optional<SharedInstant> at) {
  if (!running_ || stopping_) return false;
  stopping_ = true;
  Request(RequestKind::Stop, at);
  // The timing thread's last act runs on this thread and clears running_.
  ui_.PumpUntil([this] { return !running_; });
  // By this point running_ is false, so the thread has handed over its last call and join only
  // waits for it to return.
  thread_.join();
  run_.reset();
  stopping_ = false;
  return true;
}

void CStopwatchEngine::StopRun() {
  if (!SignalStopAndWait(std::nullopt)) return;
  host_.ShowRunState(RunStateKind::Idle);
  host_.NotifyRunStopped();
  Beep(BeepKind::Error);
  host_.SetLapCountFieldEnabled(true);
  lapCommandCount_ = 0;
  host_.EndEventMeasurement();
}

// Unlike StopRun, this ends the event measurement before the wait and sends no NotifyRunStopped.
void CStopwatchEngine::StopRunShared(const SharedInstant& at) {
  if (!running_ || stopping_) return;
  host_.EndEventMeasurement();
  if (!SignalStopAndWait(at)) return;
  host_.ShowRunState(RunStateKind::Idle);
  Beep(BeepKind::Error);
  host_.SetLapCountFieldEnabled(true);
  lapCommandCount_ = 0;
}

void CStopwatchEngine::EndRunForClose() {
  // Closing sends no run state, stop notice or beep to the host.
  if (!SignalStopAndWait(std::nullopt)) return;
  lapCommandCount_ = 0;
}

// Runs on the timing thread.
void CStopwatchEngine::PostLiveTimes(TimeMs elapsed, TimeMs lap) {
  liveElapsed_ = elapsed;
  liveLap_ = lap;
  // One refresh waits at a time; it shows the newest times when it runs.
  if (livePending_.exchange(true)) return;
  ui_.Post([this] {
    // The flag is cleared before the times are read, so a refresh stored after this read posts a
    // new call.
    livePending_ = false;
    const LapPrecision precision = record_.lapPrecision();
    ShowTimes(FormatLiveText(liveElapsed_, precision), FormatLiveText(liveLap_, precision));
  });
}

void CStopwatchEngine::TimingThread(RunObjects& run, TimeMs startTick, StartKind kind,
                                    FileTime startStamp, std::string scheduledText) {
  Stopwatch watch(startTick);
  // The run's row is posted before the timer starts and before any request is handled.
  ui_.Post([this, kind, startStamp, text = std::move(scheduledText)] {
    record_.BeginRunRow(kind, startStamp, text);
  });
  run.timer.Start(kRefreshPeriod);

  enum Signal : std::size_t { kTimer, kRequest };
  for (;;) {
    // The index follows the order of the list: 0 for the timer, 1 for the wake event.
    const std::size_t signal = WaitForAny({&run.timer, &run.wake});
    const TimeMs now = ticks_.Now();
    if (signal == kTimer) {
      // Timer ticks are skipped while no one wants live displays. Laps, suspensions and stops are
      // still handled.
      if (!liveDisplaysWanted_) continue;
      if (const auto live = watch.Refresh(now)) PostLiveTimes(live->elapsed, live->lap);
      continue;
    }
    // A Stop returns from the thread, so requests after it in the same batch are never carried
    // out.
    for (const RunObjects::Pending& request : run.TakeAll()) {
      const TimeMs t = request.at ? request.at->tick : now;
      switch (request.kind) {
        case RequestKind::Lap: {
          const Stopwatch::LapTaken taken = watch.Lap(t);
          // The end clock is read here, at the lap's instant, not when the list gets to the row.
          const FileTime stamp = request.at ? request.at->stamp : clock_();
          ui_.Post([this, taken, stamp] {
            record_.RecordLap(taken.record.now, taken.record.lapStart, taken.record.runStart, stamp);
            if (taken.frozenLap) ShowLapTime(FormatLiveText(*taken.frozenLap, record_.lapPrecision()));
          });
          break;
        }
        case RequestKind::Suspend:
          // Suspend returns frozen times only in some cases; when it returns none, the displays
          // are left as they are.
          if (const auto frozen = watch.Suspend(t)) {
            ui_.Post([this, frozen = *frozen] {
              const LapPrecision precision = record_.lapPrecision();
              ShowTimes(FormatLiveText(frozen.elapsed, precision), FormatLiveText(frozen.lap, precision));
            });
          }
          break;
        case RequestKind::Restart:
          watch.Resume(t);
          break;
        case RequestKind::Stop: {
          const LapTicks last = watch.Stop(t);
          const FileTime stamp = request.at ? request.at->stamp : clock_();
          // Stopping the timer first means no refresh runs while the final texts are shown.
          run.timer.Stop();
          // The last lap, the final displays, auto-save and history run on the user-interface
          // thread; the run ends there, before this thread returns.
          ui_.Send([this, last, stamp] {
            const LapTimes finished = record_.FinishRun(last.now, last.lapStart, last.runStart, stamp);
            const LapPrecision precision = record_.lapPrecision();
            ShowTimes(FormatDisplayText(finished.split, precision), FormatDisplayText(finished.lap, precision));
            running_ = false;
            suspended_ = false;
            host_.RunFinished();
          });
          return;
        }
      }
    }
  }
}

}  // namespace kronlet
