#pragma once
// The dialog "タブの並べ替え": the window tabs in a list whose order the user changes with 上へ and
// 下へ or by dragging items; OK hands back the new order.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <vector>

class QListWidget;
class QMdiSubWindow;

namespace kronlet {

// One tab as the sort dialog and the layout save take it.
struct CTabInfo {
  QString text;
  // Held weakly: the window may close while the dialog is open.
  QPointer<QMdiSubWindow> window;
  bool selected = false;
};

class CTabSortDlg final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMinimumWidth = 352;
  static constexpr int kMinimumHeight = 296;

  CTabSortDlg(std::vector<CTabInfo> tabs, QWidget* parent = nullptr);

  // The tabs in the list's order, without those whose window has closed; valid after OK.
  std::vector<CTabInfo> Tabs() const;

  void done(int result) override;

 private:
  // Moves the selected item by `step` places; it stays selected.
  void MoveSelected(int step);
  // Takes the items of closed windows out of the list.
  void ForgetClosedWindows();

  std::vector<CTabInfo> tabs_;
  QListWidget* list_;
};

}  // namespace kronlet
