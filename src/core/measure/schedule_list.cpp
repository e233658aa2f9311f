/*
 * Holds the window rows of the scheduling dialogs and keeps them sorted: construction, header
 * clicks and value changes each end with Sort. Rows are found by window id with a linear scan, and
 * ids without a row are skipped.
 */
#include "core/measure/schedule_list.h"

#include <algorithm>

#include "core/app/texts.h"

namespace kronlet {

std::string_view NotSetText() { return LoadText(kTextNotSet); }

ScheduleList::ScheduleList(std::vector<ScheduleRecord> rows) : rows_(std::move(rows)) { Sort(); }

// Returns the first row whose window matches.
int ScheduleList::RowOf(WindowId window) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].window == window) return static_cast<int>(i);
  }
  return -1;
}

const ScheduleRecord* ScheduleList::Find(WindowId window) const {
  const int row = RowOf(window);
  return row < 0 ? nullptr : &rows_[static_cast<std::size_t>(row)];
}

ScheduleRecord* ScheduleList::FindRow(WindowId window) { return const_cast<ScheduleRecord*>(Find(window)); }

// A click on any column other than title or value leaves the order unchanged.
void ScheduleList::ClickHeader(int column) {
  if (column != kScheduleColumnTitle && column != kScheduleColumnValue) return;
  if (column == sortColumn_) {
    ascending_ = !ascending_;
  } else {
    sortColumn_ = column;
    ascending_ = true;
  }
  Sort();
}

// Sorting afterwards can move the changed rows, so callers must look them up again by id rather
// than by their old index.
void ScheduleList::SetValue(std::span<const WindowId> selected, std::string_view value) {
  for (const WindowId window : selected) {
    if (ScheduleRecord* row = FindRow(window)) {
      row->value = std::string(value);
      row->changed = true;
      row->checked = true;
    }
  }
  Sort();
}

void ScheduleList::SetChecked(WindowId window, bool checked) {
  if (ScheduleRecord* row = FindRow(window)) row->checked = checked;
}

void ScheduleList::Sort() {
  // Texts compare by character code; UTF-8 bytes keep that order. Equal texts of the sort column
  // are ordered by the other column.
  const bool byTitle = sortColumn_ == kScheduleColumnTitle;
  const bool ascending = ascending_;
  // Rows equal in both columns keep their previous relative order because the sort is stable.
  std::stable_sort(rows_.begin(), rows_.end(), [byTitle, ascending](const ScheduleRecord& a, const ScheduleRecord& b) {
    const std::string& a1 = byTitle ? a.title : a.value;
    const std::string& b1 = byTitle ? b.title : b.value;
    const std::string& a2 = byTitle ? a.value : a.title;
    const std::string& b2 = byTitle ? b.value : b.title;
    // The other column only breaks ties. For example, two rows titled "A" are ordered by their
    // values.
    const int order = a1 != b1 ? a1.compare(b1) : a2.compare(b2);
    return ascending ? order < 0 : order > 0;
  });
}

}  // namespace kronlet
