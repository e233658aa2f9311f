#pragma once
// Automatic start at a clock time: the schedules of all measurement windows, which windows are due
// when the clock shows a new second, and the dialog that edits the schedules (its window list and
// time picker) without a windowing library.

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure/schedule_list.h"
#include "core/measure/window_id.h"

namespace kronlet {

// Whether a text is a time of day "HH:MM:SS" (00:00:00 to 23:59:59).
bool IsClockTimeText(std::string_view text);

// The indicator of a window: "自動ｽﾀｰﾄ" over the scheduled time, or over "未設定".
std::string AutoStartIndicatorText(const std::optional<std::string>& scheduled);

// The armed schedules, one per window at most. A schedule has no date: it fires the next time the
// clock shows its second, once, and is cleared then.
class AutoStartSchedules {
 public:
  // Arms the window for a time of day, or disarms it with nothing. A text that is not a time of
  // day disarms it too.
  void Set(WindowId window, std::optional<std::string> scheduled);
  // A closed window's schedule goes with it.
  void Forget(WindowId window) { armed_.erase(window); }

  std::optional<std::string> ScheduleOf(WindowId window) const;
  bool Empty() const { return armed_.empty(); }

  // The windows armed for the clock second `clockText`, disarmed now. They start with that
  // second's one tick and stamp; a window already running keeps running but loses its schedule
  // all the same.
  std::vector<WindowId> TakeDue(std::string_view clockText);

 private:
  std::map<WindowId, std::string> armed_;
};

// The rows of the scheduled-start dialog, from the windows in the order of the child windows
// starting with the active one: each shows its schedule or "未設定".
struct ScheduledWindow {
  WindowId window = 0;
  std::string title;
  std::optional<std::string> scheduled;
};
ScheduleList MakeAutoStartList(std::span<const ScheduledWindow> windows);

// The time the time picker opens with: the time of the single selected row, else 00:00:00 (several
// rows, or a row without a time).
std::string AutoStartPickerText(const ScheduleList& list, std::span<const WindowId> selected);

struct ScheduleChange {
  WindowId window = 0;
  std::optional<std::string> value;  // nothing: unset
};

// OK of the dialog: only the rows the user set or unset, in row order. A schedule the dialog
// merely showed is left alone, so one that fired while the dialog was open stays fired.
std::vector<ScheduleChange> AutoStartChanges(const ScheduleList& list);

// Applies the changes to the windows still open and returns those whose indicator changed.
std::vector<WindowId> ApplyAutoStartChanges(AutoStartSchedules& schedules, std::span<const ScheduleChange> changes,
                                            const std::function<bool(WindowId)>& isOpen);

}  // namespace kronlet
