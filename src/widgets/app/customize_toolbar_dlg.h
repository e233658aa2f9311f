#pragma once
// Customising the main toolbar: the buttons it can hold on the left, the buttons it holds on the
// right, with add, remove, move up and down and reset. Works on a copy of the button list; the
// caller takes Buttons() after OK. The clock placeholder can be moved but never removed.

#include <QDialog>
#include <vector>

#include "core/app/layout_records.h"

class QListWidget;
class QPushButton;

namespace kronlet {

class CCustomizeToolbarDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CCustomizeToolbarDlg(std::vector<ToolbarButtonRecord> buttons, QWidget* parent = nullptr);

  // The toolbar as arranged in the dialog.
  const std::vector<ToolbarButtonRecord>& Buttons() const { return buttons_; }

 private:
  // Inserts the chosen available button before the selected button of the toolbar (at its end
  // when none is selected).
  void Add();
  // Removes the selected button of the toolbar; the clock placeholder stays.
  void Remove();
  void Move(int delta);
  void Reset();
  // Both lists from buttons_, the toolbar's selection at `selected`, the available list's at `offered`.
  void Fill(int selected, int offered);
  void UpdateButtons();

  std::vector<ToolbarButtonRecord> buttons_;
  QListWidget* available_;
  QListWidget* current_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* up_;
  QPushButton* down_;
};

}  // namespace kronlet
