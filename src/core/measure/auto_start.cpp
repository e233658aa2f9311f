/*
 * Keeps one armed time-of-day text per window. TakeDue hands out and disarms the windows whose
 * text equals the clock's current second. The dialog helpers build rows from the windows and pick
 * the time the picker opens with. They then turn the rows the user changed into changes, which
 * ApplyAutoStartChanges feeds back through Set.
 */
#include "core/measure/auto_start.h"

namespace kronlet {

namespace {

constexpr std::string_view kAutoStartLabel = "自動ｽﾀｰﾄ";
constexpr std::string_view kMidnight = "00:00:00";

// Callers make sure two bytes follow at; the max bound rejects hour 24 and minute or second 60.
bool TwoDigits(std::string_view text, std::size_t at, int max) {
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  return (a - '0') * 10 + (b - '0') <= max;
}

}  // namespace

bool IsClockTimeText(std::string_view text) {
  // Length and colons are checked first, so TwoDigits never reads past the text. "23:59:59"
  // passes; "24:00:00" and "9:00:00" do not.
  return text.size() == 8 && text[2] == ':' && text[5] == ':' && TwoDigits(text, 0, 23) && TwoDigits(text, 3, 59) &&
         TwoDigits(text, 6, 59);
}

std::string AutoStartIndicatorText(const std::optional<std::string>& scheduled) {
  // Two lines on the indicator; a line feed is how the indicator breaks them.
  return std::string(kAutoStartLabel) + "\n" + (scheduled ? *scheduled : std::string(NotSetText()));
}

void AutoStartSchedules::Set(WindowId window, std::optional<std::string> scheduled) {
  if (scheduled && IsClockTimeText(*scheduled)) {
    armed_[window] = std::move(*scheduled);
  } else {
    armed_.erase(window);
  }
}

std::optional<std::string> AutoStartSchedules::ScheduleOf(WindowId window) const {
  const auto it = armed_.find(window);
  if (it == armed_.end()) return std::nullopt;
  return it->second;
}

std::vector<WindowId> AutoStartSchedules::TakeDue(std::string_view clockText) {
  std::vector<WindowId> due;
  for (auto it = armed_.begin(); it != armed_.end();) {
    // This is an exact text match, so a schedule fires only when called during that very second.
    // erase returns the next iterator, so the walk continues.
    if (it->second == clockText) {
      due.push_back(it->first);
      it = armed_.erase(it);
    } else {
      ++it;
    }
  }
  return due;
}

ScheduleList MakeAutoStartList(std::span<const ScheduledWindow> windows) {
  std::vector<ScheduleRecord> rows;
  rows.reserve(windows.size());
  for (const ScheduledWindow& w : windows) {
    // A window without a schedule shows the unset text, which AutoStartChanges later reads back as
    // unset.
    rows.push_back({w.window, w.title, w.scheduled ? *w.scheduled : std::string(NotSetText())});
  }
  return ScheduleList(std::move(rows));
}

std::string AutoStartPickerText(const ScheduleList& list, std::span<const WindowId> selected) {
  if (selected.size() != 1) return std::string(kMidnight);
  const ScheduleRecord* row = list.Find(selected.front());
  // A row showing the unset text fails the time check, so the picker opens at midnight.
  if (!row || !IsClockTimeText(row->value)) return std::string(kMidnight);
  return row->value;
}

std::vector<ScheduleChange> AutoStartChanges(const ScheduleList& list) {
  std::vector<ScheduleChange> changes;
  for (const ScheduleRecord& row : list.Rows()) {
    if (!row.changed) continue;
    // Comparing with the unset text turns it back into nothing, which Set takes as a disarm.
    changes.push_back({row.window, row.value == NotSetText() ? std::nullopt : std::optional(row.value)});
  }
  return changes;
}

std::vector<WindowId> ApplyAutoStartChanges(AutoStartSchedules& schedules, std::span<const ScheduleChange> changes,
                                            const std::function<bool(WindowId)>& isOpen) {
  std::vector<WindowId> changed;
  for (const ScheduleChange& c : changes) {
    // Windows closed while the dialog was open are skipped and not reported.
    if (!isOpen(c.window)) continue;
    schedules.Set(c.window, c.value);
    changed.push_back(c.window);
  }
  return changed;
}

}  // namespace kronlet
