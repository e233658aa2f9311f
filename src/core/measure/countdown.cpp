/*
 * Runs countdowns for measurement windows on one background thread, started by the first Set. Set
 * and Cancel edit the pending map under a mutex. The thread wakes on a periodic timer or at the
 * nearest zero, computes the remaining seconds and posts reports to the user-interface dispatcher.
 * Deliver applies a report only while its generation still matches. It then either updates the
 * indicator text or removes the finished countdown and calls the start handler with the instant of
 * zero. Posted work holds the state only weakly.
 */
#include "core/measure/countdown.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>

#include "core/app/texts.h"
#include "platform/auto_reset_event.h"
#include "platform/periodic_timer.h"
#include "platform/wait_for_any.h"

namespace kronlet {

namespace {

constexpr std::string_view kCountdownLabel = "ｶｳﾝﾄﾀﾞｳﾝ";
constexpr auto kCountdownPeriod = std::chrono::milliseconds(100);
// FileTime units per tick millisecond, used to turn a delay measured in ticks into a wall-clock
// offset.
constexpr FileTime kUnitsPerMs = 10'000;

// Two digits at `at`, or -1.
int TwoDigits(std::string_view text, std::size_t at) {
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

std::string CountdownIndicatorText(const std::optional<std::string>& shown) {
  return std::string(kCountdownLabel) + "\n" + (shown ? *shown : std::string(NotSetText()));
}

std::optional<std::int32_t> CountdownLengthMs(std::string_view value) {
  // Hours may run to 99. For example, "01:02:03" is (3600+120+3)*1000 = 3723000 ms, and "99:59:59"
  // still fits in 32 bits.
  if (value.size() != 8 || value[2] != ':' || value[5] != ':') return std::nullopt;
  const int hours = TwoDigits(value, 0);
  const int minutes = TwoDigits(value, 3);
  const int seconds = TwoDigits(value, 6);
  if (hours < 0 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return std::nullopt;
  return ((hours * 3600 + minutes * 60) + seconds) * 1000;
}

int CountdownValueError(std::string_view value) {
  const std::optional<std::int32_t> length = CountdownLengthMs(value);
  // Zero means no error. "00:00:00" or a malformed text gives the at-least-one-second text id.
  return length && *length >= 1000 ? 0 : kTextAtLeastOneSecond;
}

std::int32_t CountdownRemainingSeconds(std::int32_t lengthMs, TimeMs elapsed) {
  // Signed, truncating towards zero: the last partial second still counts as one.
  return (lengthMs - static_cast<std::int32_t>(elapsed) + 999) / 1000;
}

std::string CountdownRemainingText(std::int32_t seconds) {
  // A late report can fall below zero, in which case the text shows 00:00:00.
  if (seconds < 0) seconds = 0;
  char text[32];
  // For example, 3723 seconds become "01:02:03".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
  return text;
}

ScheduleList MakeCountdownList(std::span<const CountdownWindow> windows) {
  std::vector<ScheduleRecord> rows;
  rows.reserve(windows.size());
  // Every row starts unset, whatever is pending, so only rows the user edits carry a length.
  for (const CountdownWindow& w : windows) rows.push_back({w.window, w.title, std::string(NotSetText())});
  return ScheduleList(std::move(rows));
}

std::string CountdownEditInitialText(const ScheduleList& list, std::span<const WindowId> selected) {
  if (selected.size() != 1) return {};
  const ScheduleRecord* row = list.Find(selected.front());
  if (!row || !CountdownLengthMs(row->value)) return {};
  std::string digits;
  // Drops the colons to give the edit field its digits: "01:02:03" becomes "010203".
  for (const char c : row->value) {
    if (c != ':') digits += c;
  }
  return digits;
}

int CountdownOkError(const ScheduleList& list) {
  for (const ScheduleRecord& row : list.Rows()) {
    // OK needs at least one checked row; otherwise the message id is returned.
    if (row.checked) return 0;
  }
  return kTextCheckAtLeastOne;
}

std::vector<ScheduleChange> CountdownChanges(const ScheduleList& list) {
  std::vector<ScheduleChange> changes;
  for (const ScheduleRecord& row : list.Rows()) {
    // Only checked rows produce a change, and a checked row that is still unset becomes a cancel.
    if (!row.checked) continue;
    changes.push_back({row.window, row.value == NotSetText() ? std::nullopt : std::optional(row.value)});
  }
  return changes;
}

// A pending countdown. Each Set gives a new generation; what the thread posts names the generation
// it saw, so a report about a countdown cancelled or set again meanwhile is recognised and dropped.
struct Countdown {
  // Taken from the incremented nextGeneration on each Set.
  std::uint64_t generation = 0;
  std::int32_t lengthMs = 0;
  TimeMs startTick = 0;
  // Starts at 0, so the first positive remaining value always differs from it and gets reported.
  std::int32_t lastShownSeconds = 0;  // thread side
  bool ranOut = false;                // thread side: the start is on its way
  std::string shown;                  // user-interface side: what the indicator shows
};

struct Countdowns::State {
  Handlers handlers;
  std::mutex mutex;
  std::map<WindowId, Countdown> pending;  // guarded by mutex
  std::uint64_t nextGeneration = 0;       // guarded by mutex
  PeriodicTimer timer;                    // runs while a countdown is pending
  AutoResetEvent quit;
};

struct Countdowns::Report {
  WindowId window = 0;
  std::uint64_t generation = 0;
  bool ranOut = false;
  std::string text;  // the remaining time, unless ranOut
  TimeMs tick = 0;
  FileTime stamp = 0;
};

Countdowns::Countdowns(IUiDispatcher& ui, const TickSource& ticks, std::function<FileTime()> clock, Handlers handlers)
    : ui_(ui), ticks_(ticks), clock_(std::move(clock)), state_(std::make_shared<State>()) {
  state_->handlers = std::move(handlers);
}

Countdowns::~Countdowns() {
  // Quit is signalled before the join so the thread leaves its wait and returns.
  if (thread_.joinable()) {
    state_->quit.Set();
    thread_.join();
  }
  // Releases this owner's share. Posted reports hold only a weak pointer and are dropped once no
  // strong owner is left.
  state_.reset();
}

void Countdowns::Set(WindowId window, std::int32_t lengthMs, std::string value) {
  {
    std::lock_guard lock(state_->mutex);
    Countdown& c = state_->pending[window];
    // Replaces any earlier countdown of the window, and the new generation makes reports about the
    // old one stale. shown holds the set value until the thread reports a remaining time.
    c = Countdown{++state_->nextGeneration, lengthMs, ticks_.Now(), 0, false, std::move(value)};
    // Due at once: the thread shows the first remaining time without waiting a period.
    state_->timer.Start(kCountdownPeriod);
  }
  // The thread is created once, outside the lock, and serves every later Set. If it had stopped
  // the timer, the Start above restarts it.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void Countdowns::Cancel(WindowId window) {
  std::lock_guard lock(state_->mutex);
  // Reports already posted for this window find nothing and are dropped in Deliver.
  state_->pending.erase(window);
}

bool Countdowns::IsPending(WindowId window) const {
  std::lock_guard lock(state_->mutex);
  return state_->pending.contains(window);
}

std::string Countdowns::IndicatorText(WindowId window) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->pending.find(window);
  return CountdownIndicatorText(it == state_->pending.end() ? std::nullopt : std::optional(it->second.shown));
}

std::vector<WindowId> Countdowns::Apply(std::span<const ScheduleChange> changes,
                                        const std::function<bool(WindowId)>& isOpen) {
  std::vector<WindowId> changed;
  for (const ScheduleChange& c : changes) {
    if (!isOpen(c.window)) continue;
    const std::optional<std::int32_t> length = c.value ? CountdownLengthMs(*c.value) : std::nullopt;
    // A zero length, "00:00:00", cancels just like an unset value.
    if (length && *length > 0) {
      Set(c.window, *length, *c.value);
    } else {
      Cancel(c.window);
    }
    changed.push_back(c.window);
  }
  return changed;
}

void Countdowns::Deliver(const std::shared_ptr<State>& state, const Report& report) {
  {
    std::lock_guard lock(state->mutex);
    const auto it = state->pending.find(report.window);
    // Drops a report whose window was cancelled, or set again, after the thread saw it.
    if (it == state->pending.end() || it->second.generation != report.generation) return;
    if (report.ranOut) {
      state->pending.erase(it);
    } else {
      it->second.shown = report.text;
    }
  }
  // The handlers may set or cancel countdowns again: they run without the lock.
  if (state->handlers.indicatorChanged) state->handlers.indicatorChanged(report.window);
  // The start carries the tick and stamp of the zero instant computed in Run.
  if (report.ranOut && state->handlers.start) state->handlers.start({report.window, {report.tick, report.stamp}});
}

void Countdowns::Run() {
  // This strong copy keeps the state alive for the thread's whole life; posted work captures only
  // the weak one.
  const std::shared_ptr<State> state = state_;
  const std::weak_ptr<State> weak = state;
  for (;;) {
    // Wake at the next period, or at the nearest zero if that comes first, so a start is punctual.
    std::optional<std::chrono::milliseconds> untilZero;
    {
      std::lock_guard lock(state->mutex);
      const TimeMs now = ticks_.Now();
      for (const auto& [window, c] : state->pending) {
        if (c.ranOut) continue;
        // Milliseconds left until zero. A countdown already past zero gives a wait of 0, so the
        // thread wakes at once.
        const std::int32_t left = c.lengthMs - static_cast<std::int32_t>(static_cast<TimeMs>(now - c.startTick));
        const std::chrono::milliseconds wait(left > 0 ? left : 0);
        if (!untilZero || wait < *untilZero) untilZero = wait;
      }
    }
    // With nothing counting down, the wait has no timeout. Index 0 is the quit event; a timer
    // signal or a timeout goes on to the check below.
    const std::optional<std::size_t> signal = untilZero ? WaitForAny({&state->quit, &state->timer}, *untilZero)
                                                        : std::optional(WaitForAny({&state->quit, &state->timer}));
    if (signal && *signal == 0) return;

    const TimeMs now = ticks_.Now();
    const FileTime wall = clock_();
    std::vector<Report> reports;
    {
      std::lock_guard lock(state->mutex);
      bool running = false;
      for (auto& [window, c] : state->pending) {
        if (c.ranOut) continue;
        // Elapsed time is measured from the tick taken at Set, so the result does not depend on
        // how often the thread wakes.
        const TimeMs elapsed = now - c.startTick;
        const std::int32_t remaining = CountdownRemainingSeconds(c.lengthMs, elapsed);
        if (remaining <= 0) {
          c.ranOut = true;
          // The window starts at the instant of zero, not at the moment this thread noticed it.
          const TimeMs zero = c.startTick + static_cast<TimeMs>(c.lengthMs);
          // How late the thread noticed zero, in FileTime units. Zero at tick 10000 and now at
          // 10030 give 300000 units, so the stamp is the wall clock set back by 30 ms.
          const FileTime late = static_cast<FileTime>(static_cast<TimeMs>(now - zero)) * kUnitsPerMs;
          reports.push_back({window, c.generation, true, {}, zero, wall - late});
        } else {
          running = true;
          // Only a change of the shown second is posted, about once a second even though the
          // period is 100 ms.
          if (remaining != c.lastShownSeconds) {
            c.lastShownSeconds = remaining;
            reports.push_back({window, c.generation, false, CountdownRemainingText(remaining)});
          }
        }
      }
      // Once every countdown has run out or been removed, the timer stops and the thread waits
      // until quit or a new Set.
      if (!running) state->timer.Stop();
    }
    for (Report& report : reports) {
      // Reports are posted after the lock is released. weak.lock fails once the state is gone, and
      // then nothing is delivered.
      ui_.Post([weak, report = std::move(report)] {
        if (const std::shared_ptr<State> alive = weak.lock()) Deliver(alive, report);
      });
    }
  }
}

}  // namespace kronlet
