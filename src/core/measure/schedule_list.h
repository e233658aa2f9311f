#pragma once
// The window lists of the scheduled-start and countdown dialogs: one row per measurement window
// with its title and a value ("HH:MM:SS" or "未設定"), sorted by either column.
//
// Rows hold their window by id: a window closed while the dialog is open keeps its row, and OK
// skips it.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure/window_id.h"

namespace kronlet {

// "未設定": the value of a row without a time.
std::string_view NotSetText();

struct ScheduleRecord {
  WindowId window = 0;
  std::string title;
  std::string value;
  bool changed = false;  // the user set or unset this row's value
  bool checked = false;  // the row's check box (countdown dialog)
};

inline constexpr int kScheduleColumnTitle = 0;
inline constexpr int kScheduleColumnValue = 1;

class ScheduleList {
 public:
  // The rows in the order of the windows (the active one first), then sorted by title.
  explicit ScheduleList(std::vector<ScheduleRecord> rows);

  std::span<const ScheduleRecord> Rows() const { return rows_; }
  // The row of a window; -1 when it has none.
  int RowOf(WindowId window) const;
  const ScheduleRecord* Find(WindowId window) const;

  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return ascending_; }
  // A click on a column header: the sort column again reverses the order, the other column
  // becomes the sort column, ascending.
  void ClickHeader(int column);

  // The value of the selected rows: marks them changed and ticks their check boxes, then sorts.
  void SetValue(std::span<const WindowId> selected, std::string_view value);
  void Unset(std::span<const WindowId> selected) { SetValue(selected, NotSetText()); }
  // The user ticks or unticks a row's check box.
  void SetChecked(WindowId window, bool checked);

 private:
  ScheduleRecord* FindRow(WindowId window);
  void Sort();

  std::vector<ScheduleRecord> rows_;
  int sortColumn_ = kScheduleColumnTitle;
  bool ascending_ = true;
};

}  // namespace kronlet
