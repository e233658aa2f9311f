/*
 * Produces the toolbar clock: the local "HH:MM:SS" text, its colours by hour, and the clock
 * thread. ClockThread::Run polls a periodic timer and reads the tick counter and the wall clock
 * together. It feeds each pair of readings to a ClockSecondTracker, which decides which new
 * seconds to report and with which tick. Each report is posted to the UI dispatcher inside a task
 * that holds only a weak pointer to Shared. Stop drops that pointer, so tasks still queued run
 * nothing.
 */
#include "core/app/clock_display.h"

#include <chrono>
#include <cstdio>

#include "platform/periodic_timer.h"
#include "platform/wait_for_any.h"

namespace kronlet {

namespace {

constexpr FileTime kUnitsPerSecond = 10'000'000;  // 100 ns units
constexpr FileTime kUnitsPerMs = 10'000;
constexpr auto kClockPeriod = std::chrono::milliseconds(100);

constexpr RgbColor kBlack{0, 0, 0};
constexpr RgbColor kLightYellow{255, 255, 120};
constexpr RgbColor kOrange{230, 121, 2};

}  // namespace

std::string LocalClockText(FileTime stamp) {
  const LocalTimeFields t = ToLocalTimeFields(stamp);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

ClockColors ClockColorsOfHour(int hour) {
  if ((hour >= 4 && hour <= 6) || (hour >= 16 && hour <= 18)) return {kOrange, kBlack};
  if (hour >= 7 && hour <= 15) return {kLightYellow, kBlack};
  return {kBlack, kLightYellow};
}

ClockColors ClockColorsOfText(std::string_view text) {
  int hour = 0;
  // Reads at most 9 leading digits, so the number cannot overflow int. "07:30:00" stops at ':'
  // with hour 7; a text starting with a non-digit, such as the placeholder, gives hour 0.
  for (std::size_t i = 0; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i) {
    hour = hour * 10 + (text[i] - '0');
  }
  return ClockColorsOfHour(hour);
}

ClockSecondTracker::ClockSecondTracker(std::function<std::string(FileTime)> textOf) : textOf_(std::move(textOf)) {}

ClockReport ClockSecondTracker::ReportOf(std::uint64_t second, TimeMs tick, FileTime wall) const {
  const FileTime begin = second * kUnitsPerSecond;
  // The tick of that second's beginning, back from this reading by the wall-clock distance.
  const auto back = static_cast<TimeMs>((wall - begin) / kUnitsPerMs);
  return {textOf_(begin), {static_cast<TimeMs>(tick - back), begin}};
}

std::vector<ClockReport> ClockSecondTracker::Advance(TimeMs tick, FileTime wall) {
  std::vector<ClockReport> reports;
  const std::uint64_t second = wall / kUnitsPerSecond;
  if (!started_) {
    reports.push_back(ReportOf(second, tick, wall));
  } else if (second != lastSecond_) {
    const auto tickMs = static_cast<std::int64_t>(static_cast<TimeMs>(tick - lastTick_));
    // Signed, so a wall clock set backwards gives a negative distance instead of a huge unsigned
    // one.
    const std::int64_t wallMs = wall >= lastWall_ ? static_cast<std::int64_t>((wall - lastWall_) / kUnitsPerMs)
                                                  : -static_cast<std::int64_t>((lastWall_ - wall) / kUnitsPerMs);
    const std::int64_t stray = wallMs - tickMs;
    const bool clockSet = stray > kJumpToleranceMs || stray < -kJumpToleranceMs;
    // Example: the last second was 10 and now it is 13, with ticks moving 3000 ms and the wall
    // clock 3020 ms. stray is 20, so seconds 11, 12 and 13 are reported. With stray 600, or a jump
    // of 11 seconds, or a clock set back, only 13 is reported.
    const bool lateReader = !clockSet && second > lastSecond_ && second - lastSecond_ <= kMaxCatchUpSeconds;
    const std::uint64_t first = lateReader ? lastSecond_ + 1 : second;
    for (std::uint64_t s = first; s <= second; ++s) reports.push_back(ReportOf(s, tick, wall));
  }
  // All four fields update on every call, even when no new second began, so the next stray is
  // measured from the latest reading.
  started_ = true;
  lastTick_ = tick;
  lastWall_ = wall;
  lastSecond_ = second;
  return reports;
}

struct ClockThread::Shared {
  Handler onReport;
};

ClockThread::ClockThread(IUiDispatcher& ui, const TickSource& ticks, std::function<FileTime()> clock, Handler onReport,
                         std::function<std::string(FileTime)> textOf)
    : ui_(ui), ticks_(ticks), clock_(std::move(clock)), textOf_(std::move(textOf)), onReport_(std::move(onReport)) {}

ClockThread::~ClockThread() { Stop(); }

void ClockThread::Start() {
  if (thread_.joinable()) return;
  // A fresh event and Shared are made on every Start, so Start works again after Stop.
  quit_ = std::make_unique<AutoResetEvent>();
  shared_ = std::make_shared<Shared>(Shared{onReport_});
  thread_ = std::thread([this, shared = std::weak_ptr<Shared>(shared_)] { Run(shared); });
}

void ClockThread::Stop() {
  if (!thread_.joinable()) return;
  quit_->Set();
  thread_.join();
  // Released only after join, so the thread can no longer post. Tasks already queued then find the
  // weak pointer expired.
  shared_.reset();
  quit_.reset();
}

void ClockThread::Run(std::weak_ptr<Shared> shared) {
  PeriodicTimer timer;
  timer.Start(kClockPeriod);
  ClockSecondTracker tracker(textOf_);
  enum Signal : std::size_t { kQuit, kTimer };
  // WaitForAny returns the index of the signalled object in list order. The quit event ends the
  // loop, and each timer period runs one pass.
  while (WaitForAny({quit_.get(), &timer}) == kTimer) {
    const TimeMs tick = ticks_.Now();
    const FileTime wall = clock_();
    for (ClockReport& report : tracker.Advance(tick, wall)) {
      ui_.Post([shared, report = std::move(report)] {
        if (const std::shared_ptr<Shared> alive = shared.lock()) alive->onReport(report);
      });
    }
  }
}

}  // namespace kronlet
