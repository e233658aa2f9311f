#pragma once
// The current-time display of the main window's toolbar: its text and colours, and the clock
// thread that reports each new second to the user-interface thread, where the scheduled starts
// due at that second fire.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/app/color_ref.h"
#include "core/measure/engine.h"
#include "core/measure/time_values.h"
#include "core/measure/ui_dispatcher.h"
#include "platform/auto_reset_event.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"

namespace kronlet {

// What the display shows before the first second is reported.
inline constexpr std::string_view kClockPlaceholderText = "HH:MM:SS";

// "HH:MM:SS" (24-hour) of a stamp in local time.
std::string LocalClockText(FileTime stamp);

struct ClockColors {
  RgbColor box;
  RgbColor text;
  friend constexpr bool operator==(const ClockColors&, const ClockColors&) = default;
};

// Night (0-3, 19-23): light yellow on black; dawn and dusk (4-6, 16-18): black on orange;
// day (7-15): black on light yellow.
ClockColors ClockColorsOfHour(int hour);
// The colours of a shown text, by the number its leading digits form (none: hour 0).
ClockColors ClockColorsOfText(std::string_view text);

// One second of the clock, reported once.
struct ClockReport {
  std::string text;  // "HH:MM:SS", local time
  SharedInstant at;  // the tick and the wall-clock stamp (UTC) at which this second began
};

// Turns readings of the tick counter and the wall clock, taken together, into one report per new
// second. Seconds passed between two readings are all reported, each with its own tick, while the
// wall clock moved as the ticks did: the reader was late, and a start scheduled for such a second
// still happens, at that second. When the wall clock moved otherwise (it was set, or the gap is too
// long to be a late reader, as after the machine slept) only the second now shown is reported: the
// seconds the clock leapt over never happened.
class ClockSecondTracker {
 public:
  // The largest gap, in seconds, still taken for a late reader.
  static constexpr int kMaxCatchUpSeconds = 10;
  // How far the wall clock may stray from the ticks before it counts as set.
  static constexpr std::int64_t kJumpToleranceMs = 500;

  explicit ClockSecondTracker(std::function<std::string(FileTime)> textOf = LocalClockText);

  std::vector<ClockReport> Advance(TimeMs tick, FileTime wall);

 private:
  ClockReport ReportOf(std::uint64_t second, TimeMs tick, FileTime wall) const;

  std::function<std::string(FileTime)> textOf_;
  bool started_ = false;
  TimeMs lastTick_ = 0;
  FileTime lastWall_ = 0;
  std::uint64_t lastSecond_ = 0;
};

// The clock thread: reads the clock every 100 ms and posts each new second to the user-interface
// thread, where `onReport` runs. It never waits for the user-interface thread, so a busy or closing
// program cannot hold it; reports a stall queued up arrive in order, each with its own tick.
class ClockThread {
 public:
  using Handler = std::function<void(const ClockReport&)>;

  ClockThread(IUiDispatcher& ui, const TickSource& ticks, std::function<FileTime()> clock, Handler onReport,
              std::function<std::string(FileTime)> textOf = LocalClockText);
  // Stops the thread.
  ~ClockThread();
  ClockThread(const ClockThread&) = delete;
  ClockThread& operator=(const ClockThread&) = delete;

  void Start();
  // Ends the thread and drops the reports not yet handled. Returns without waiting for the
  // user-interface thread.
  void Stop();
  bool Running() const { return thread_.joinable(); }

 private:
  struct Shared;

  void Run(std::weak_ptr<Shared> shared);

  IUiDispatcher& ui_;
  const TickSource& ticks_;
  std::function<FileTime()> clock_;
  std::function<std::string(FileTime)> textOf_;
  Handler onReport_;
  std::unique_ptr<AutoResetEvent> quit_;
  // What the posted reports reach; dropped at Stop so that reports still queued do nothing.
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace kronlet
