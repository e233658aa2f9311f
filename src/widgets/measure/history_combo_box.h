#pragma once
// The history box of the measurement bar: a drop-down list of the window's past results, holding
// at most its capacity of entries. Items read "1", "2", ... from the oldest entry on.

#include <QComboBox>

#include "core/measure/history.h"

namespace kronlet {

class CHistoryComboBox : public QComboBox {
  Q_OBJECT

 public:
  // The capacity is taken when the bar is created; later changes of the setting do not reach it.
  explicit CHistoryComboBox(int capacity, QWidget* parent = nullptr);

  int Capacity() const { return history_.Capacity(); }
  const HistoryList& History() const { return history_; }

  // Appends the newest entry and selects it without loading it: the window shows it already.
  void AddEntry(HistoryEntry entry);
  // Deletes the selected entry, or every entry with `all`; the entry selected afterwards, if any,
  // is loaded.
  void DeleteEntries(bool all);
  // Replaces the whole history, capacity and selection included, without loading an entry (a
  // window brought back with the history it had).
  void SetHistory(HistoryList history);

 Q_SIGNALS:
  // AddEntry stored this entry as the newest.
  void EntryAdded(const HistoryEntry& entry);
  // DeleteEntries deleted the selected entry, or every entry with `all`; comes before the entry
  // selected afterwards is chosen.
  void EntriesDeleted(bool all);
  // An entry is to be brought back into the window: the user picked it, or a delete selected it.
  void EntryChosen(const HistoryEntry& entry);

 private:
  void OnActivated(int index);
  void SetContentsLength();
  // Items and selection as the history list has them.
  void SyncItems();

  HistoryList history_;
};

}  // namespace kronlet
