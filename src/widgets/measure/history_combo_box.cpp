#include "measure/history_combo_box.h"

#include <algorithm>

namespace kronlet {

CHistoryComboBox::CHistoryComboBox(int capacity, QWidget* parent)
    : QComboBox(parent), capacity_(capacity) {
  // Items are numbered 1 to the capacity: room for that many digits keeps the box narrow.
  setMinimumContentsLength(std::max(2, static_cast<int>(QString::number(capacity).size())));
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

}  // namespace kronlet
