#pragma once
// The result history of a measurement window: each finished run (or pasted list) can be kept as
// an entry, and any entry can be brought back into the lap list and the two displays. The list of
// entries has a capacity fixed when the window is created; when it is full the oldest entry goes.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/measure/lap_record.h"
#include "core/measure/time_values.h"

namespace kronlet {

// One row of a stored result.
struct CHistoryData {
  std::int32_t check = 0;  // the row's check mark: 0 off, 1 on
  std::string name;
  std::string startClock;
  std::string endClock;
  std::string lapText;
  std::string splitText;
  std::string averageText;
  std::uint32_t measured = 0;  // the lap record's measured flag
  TimeMs ms = 0;               // the lap record's value
  // The texts the elapsed and lap displays showed when the entry was made; the same in every
  // record of an entry.
  std::string elapsedDisplay;
  std::string lapDisplay;
};

// One stored result: a record per row, in row order.
class HistoryEntry {
 public:
  HistoryEntry() = default;
  HistoryEntry(const LapRows& rows, const std::string& elapsedDisplay,
               const std::string& lapDisplay);

  const std::vector<CHistoryData>& Records() const { return records_; }
  // The display texts of the first record; empty for an entry without rows.
  const std::string& ElapsedDisplay() const;
  const std::string& LapDisplay() const;

  // The rows to put back into the lap list: texts, check mark and lap record as stored; a record
  // that was not measured comes back as a fresh unmeasured one.
  std::vector<LapRow> Rows() const;

 private:
  std::vector<CHistoryData> records_;
};

// The entries of a history box with its selection, oldest first. Item i is shown as "i + 1".
class HistoryList {
 public:
  // A capacity below 1 keeps one entry.
  explicit HistoryList(std::int32_t capacity);

  int Capacity() const { return capacity_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  // index must be below Count().
  const HistoryEntry& Entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }

  // The selected index, or -1 when nothing is selected.
  int Selected() const { return selected_; }
  // Selects an entry, or nothing with -1; any other index outside the list changes nothing.
  void Select(int index);

  // Appends the entry as the newest and selects it; when the list is full the oldest entry is
  // dropped first.
  void Add(HistoryEntry entry);
  // Deletes every entry with `all`, otherwise the selected one (nothing without a selection); the
  // selection then moves to the entry that followed, or to the new last one. Returns the index of
  // the entry to load into the window, or -1 when there is none (always -1 with `all`).
  int Delete(bool all);

  // The text of item `index`: its position counted from 1.
  static std::string ItemText(int index);

 private:
  int capacity_;
  std::deque<HistoryEntry> entries_;
  int selected_ = -1;
};

}  // namespace kronlet
