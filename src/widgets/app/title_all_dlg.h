#pragma once
// Changing the titles of all measurement windows at once: one row per window with its new title
// (edited in place) and its current title, sortable by either column. OK renames exactly the
// windows whose new title differs from their current one.

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>
#include <vector>

class QTableView;

namespace kronlet {

class CMdiChild;
class TitleListModel;

// One row of the dialog. The window is held weakly: it may close itself (a hotkey, a scheduled
// action) while the dialog is open, and is then left out.
struct CTitleData {
  QPointer<CMdiChild> window;
  QString current;  // the window's caption when the dialog opened
  QString next;     // the new title, at first the current one
};

class CTitleAllDlg : public QDialog {
  Q_OBJECT

 public:
  // One row per window, in the order given; a window given twice gets one row.
  explicit CTitleAllDlg(const std::vector<CMdiChild*>& windows, QWidget* parent = nullptr);
  ~CTitleAllDlg() override;

  static constexpr QSize kMinimumSize{554, 309};

  // Renames the windows whose new title differs from their current one, then closes.
  void accept() override;
  // Remembers the size for the next opening in this run.
  void done(int result) override;

  QTableView* List() const { return list_; }

 private:
  TitleListModel* model_;
  QTableView* list_;
};

}  // namespace kronlet
