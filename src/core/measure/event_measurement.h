#pragma once
// Event measurement: a measurement window driven by clicks in other programs' windows. The targets
// the user picked, the rules the dialog checks them by, and what the window does with each report
// of the companion library.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/measure/engine.h"

namespace kronlet {

using TargetWindow = std::uint64_t;  // a window handle; 0 is none

inline constexpr int kMaxEventTargets = 100;

struct EventTargets {
  TargetWindow start = 0;
  TargetWindow stop = 0;
  std::vector<TargetWindow> laps;      // in the order of the dialog's list
  std::vector<TargetWindow> suspends;  // in the order of the dialog's list
  bool stopAlsoOnDestroy = false;
  bool lapAlsoOnDestroy = false;
  bool suspendAlsoOnDestroy = false;
};

// The reports of the companion library, by their numbers.
enum class EventReport : int {
  Click = 1044,    // a target was clicked; the report names it
  Stop = 1045,     // the stop target was destroyed
  Lap = 1046,      // a lap target was destroyed
  Suspend = 1047,  // a suspend target was destroyed
};
std::optional<EventReport> EventReportFromNumber(long number);

// The companion library as a measurement window uses it. SetHook returns the watching's session
// number, which each of its reports carries, or -1 when the watching could not start; EndHook is
// called once for each successful SetHook.
class IEventHook {
 public:
  virtual ~IEventHook() = default;
  virtual long SetHook(const EventTargets& targets) = 0;
  virtual void EndHook() = 0;
};

// What the measurement window does for a report, in order.
enum class EventAction { Start, Lap, Suspend, Stop, EndEventMeasurement };

// The actions for `report` about `window` while the run is in `state`. A click on a target while
// nothing runs, or while the run is suspended, starts (or resumes) whichever target it was.
std::vector<EventAction> EventReportActions(EventReport report, TargetWindow window, const EventTargets& targets,
                                            RunStateKind state);

// The dialog's check of the targets before event measurement starts. `failText` is the number of
// the text to show (0: the targets pass); the entries named are selected, and the focus goes to
// the list named.
struct EventTargetsCheck {
  enum class Focus { None, LapList, SuspendList };
  int failText = 0;
  std::optional<std::size_t> lapEntry;
  std::optional<std::size_t> suspendEntry;
  Focus focus = Focus::None;
};
EventTargetsCheck CheckEventTargets(const EventTargets& targets);

// Adding a dropped window to a lap or suspend list of description texts kept sorted. The list holds
// at most 100 entries, one per text.
struct EventListAdd {
  bool full = false;                  // the list is full: nothing added, the full message shows
  std::optional<std::size_t> select;  // the entry to select (the new one or the one with that text)
};
EventListAdd AddEventListEntry(std::vector<std::pair<std::string, TargetWindow>>& entries, const std::string& text,
                               TargetWindow window);

}  // namespace kronlet
