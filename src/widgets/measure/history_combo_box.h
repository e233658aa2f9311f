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

 Q_SIGNALS:
  // An entry is to be brought back into the window: the user picked it, or a delete selected it.
  void EntryChosen(const HistoryEntry& entry);

 private:
  void OnActivated(int index);
  // Items and selection as the history list has them.
  void SyncItems();

  HistoryList history_;
};

}  // namespace kronlet
