/*
 * Converts lap-list rows to stored history records and back, and keeps the bounded list of entries
 * with its selection. HistoryEntry copies each row's texts, check mark and lap record into a
 * CHistoryData and rebuilds rows from them. HistoryList holds entries oldest first and drops the
 * oldest once the capacity is reached.
 */
#include "core/measure/history.h"

#include <algorithm>

namespace kronlet {

HistoryEntry::HistoryEntry(const LapRows& rows, const std::string& elapsedDisplay,
                           const std::string& lapDisplay) {
  // Both display texts are copied into every record, so any record alone carries the entry's
  // displays.
  records_.reserve(rows.size());
  for (const LapRow& row : rows) {
    CHistoryData& r = records_.emplace_back();
    r.check = row.checked ? 1 : 0;
    r.name = row.texts[kColumnName];
    r.startClock = row.texts[kColumnStart];
    r.endClock = row.texts[kColumnEnd];
    r.lapText = row.texts[kColumnLap];
    r.splitText = row.texts[kColumnSplit];
    r.averageText = row.texts[kColumnAverage];
    r.measured = row.data.IsMeasured() ? 1 : 0;
    r.ms = row.data.Value();
    r.elapsedDisplay = elapsedDisplay;
    r.lapDisplay = lapDisplay;
  }
}

const std::string& HistoryEntry::ElapsedDisplay() const {
  // A function-local static keeps the returned reference valid for an entry without rows.
  static const std::string kNone;
  return records_.empty() ? kNone : records_.front().elapsedDisplay;
}

const std::string& HistoryEntry::LapDisplay() const {
  static const std::string kNone;
  return records_.empty() ? kNone : records_.front().lapDisplay;
}

std::vector<LapRow> HistoryEntry::Rows() const {
  std::vector<LapRow> rows;
  rows.reserve(records_.size());
  for (const CHistoryData& r : records_) {
    LapRow& row = rows.emplace_back();
    // An unmeasured record leaves row.data default-constructed, and its stored value is dropped.
    if (r.measured != 0) row.data = CLapData(r.ms);
    row.checked = r.check != 0;
    row.texts[kColumnName] = r.name;
    row.texts[kColumnStart] = r.startClock;
    row.texts[kColumnEnd] = r.endClock;
    row.texts[kColumnSplit] = r.splitText;
    row.texts[kColumnLap] = r.lapText;
    row.texts[kColumnAverage] = r.averageText;
  }
  return rows;
}

// For example, a capacity of 0 or -5 becomes 1, so Add always has room for the new entry.
HistoryList::HistoryList(std::int32_t capacity) : capacity_(std::max<std::int32_t>(1, capacity)) {}

void HistoryList::Select(int index) {
  if (index >= -1 && index < Count()) selected_ = index;
}

void HistoryList::Add(HistoryEntry entry) {
  // With capacity 3 and three entries, the entry at index 0 goes, and the new one is then selected
  // as index 2.
  if (Count() >= capacity_) entries_.pop_front();
  entries_.push_back(std::move(entry));
  selected_ = Count() - 1;
}

int HistoryList::Delete(bool all) {
  if (all) {
    entries_.clear();
    selected_ = -1;
    return -1;
  }
  // With three entries and index 2 selected, deleting leaves two and selects min(2, 1) = 1.
  // Deleting the only entry gives min(0, -1) = -1, so an emptied list ends with no selection.
  if (selected_ < 0) return -1;
  entries_.erase(entries_.begin() + selected_);
  // The entry that followed now sits at the deleted index; past the end, the last one is taken.
  selected_ = std::min(selected_, Count() - 1);
  return selected_;
}

// Index 0 gives "1" and index 9 gives "10".
std::string HistoryList::ItemText(int index) { return std::to_string(index + 1); }

}  // namespace kronlet
