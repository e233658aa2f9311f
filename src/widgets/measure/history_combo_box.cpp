#include "widgets/measure/history_combo_box.h"

#include <algorithm>

#include "widgets/common/qt_text.h"

namespace kronlet {

CHistoryComboBox::CHistoryComboBox(int capacity, QWidget* parent)
    : QComboBox(parent), history_(capacity) {
  SetContentsLength();
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(this, &QComboBox::activated, this, &CHistoryComboBox::OnActivated);
}

// Items are numbered 1 to the capacity: room for that many digits keeps the box narrow.
void CHistoryComboBox::SetContentsLength() {
  setMinimumContentsLength(std::max(2, static_cast<int>(QString::number(Capacity()).size())));
}

void CHistoryComboBox::AddEntry(HistoryEntry entry) {
  history_.Add(std::move(entry));
  SyncItems();
  Q_EMIT EntryAdded(history_.Entry(history_.Count() - 1));
}

void CHistoryComboBox::DeleteEntries(bool all) {
  if (history_.Empty()) return;
  const int load = history_.Delete(all);
  SyncItems();
  Q_EMIT EntriesDeleted(all);
  if (load >= 0) Q_EMIT EntryChosen(history_.Entry(load));
}

void CHistoryComboBox::SetHistory(HistoryList history) {
  history_ = std::move(history);
  SetContentsLength();
  // Every item is renumbered from the new list.
  clear();
  SyncItems();
}

void CHistoryComboBox::OnActivated(int index) {
  if (index < 0 || index >= history_.Count()) return;
  history_.Select(index);
  Q_EMIT EntryChosen(history_.Entry(index));
}

// Item texts are positions, so after any change only the number of items differs: a dropped
// oldest entry leaves them as they are, a deleted one takes the last number away.
void CHistoryComboBox::SyncItems() {
  while (count() > history_.Count()) removeItem(count() - 1);
  while (count() < history_.Count()) addItem(ToQString(HistoryList::ItemText(count())));
  setCurrentIndex(history_.Selected());
}

}  // namespace kronlet
