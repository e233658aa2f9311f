#include "widgets/measure/history_combo_box.h"

#include <algorithm>

#include "widgets/common/qt_text.h"

namespace kronlet {

CHistoryComboBox::CHistoryComboBox(int capacity, QWidget* parent)
    : QComboBox(parent), history_(capacity) {
  // Items are numbered 1 to the capacity: room for that many digits keeps the box narrow.
  setMinimumContentsLength(std::max(2, static_cast<int>(QString::number(Capacity()).size())));
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(this, &QComboBox::activated, this, &CHistoryComboBox::OnActivated);
}

void CHistoryComboBox::AddEntry(HistoryEntry entry) {
  history_.Add(std::move(entry));
  SyncItems();
}

void CHistoryComboBox::DeleteEntries(bool all) {
  if (history_.Empty()) return;
  const int load = history_.Delete(all);
  SyncItems();
  if (load >= 0) Q_EMIT EntryChosen(history_.Entry(load));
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
