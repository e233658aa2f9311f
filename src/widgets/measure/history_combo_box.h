#pragma once
// The history box of the measurement bar: a drop-down list of the window's past results, holding
// at most its capacity of entries.

#include <QComboBox>

namespace kronlet {

class CHistoryComboBox : public QComboBox {
  Q_OBJECT

 public:
  // The capacity is taken when the bar is created; later changes of the setting do not reach it.
  explicit CHistoryComboBox(int capacity, QWidget* parent = nullptr);

  int Capacity() const { return capacity_; }

 private:
  int capacity_;
};

}  // namespace kronlet
