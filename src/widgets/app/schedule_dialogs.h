#pragma once
// The dialogs of scheduled starts (自動スタート設定 with its time picker) and of countdowns
// (カウントダウンスタート設定 with its value edit). Their rows name windows by id: a window that
// closes while a dialog is open keeps its row, and OK leaves it out.

#include <QDialog>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

#include "core/measure/schedule_list.h"

class QPushButton;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kronlet {

class CmEdit;

// The window list both dialogs share: two sortable columns, 設定 and 未設定 for the selected rows.
class CScheduleListDlg : public QDialog {
  Q_OBJECT

 public:
  const ScheduleList& List() const { return list_; }
  QTreeWidget* Rows() const { return rows_; }
  QPushButton* SetButton() const { return set_; }
  QPushButton* UnsetButton() const { return unset_; }
  std::vector<WindowId> Selected() const;
  // Selects and focuses the row of a window (the one whose indicator was clicked).
  void SelectWindow(WindowId window);

 protected:
  CScheduleListDlg(ScheduleList list, bool checkBoxes, const QString& valueHeader, QSize leastSize, QWidget* parent);
  // 設定: asks for the value of the selected rows; nothing when cancelled.
  virtual std::optional<std::string> AskValue(const std::vector<WindowId>& selected) = 0;
  ScheduleList list_;
  // Places the buttons and labels below the list.
  QWidget* below_;

 private:
  void Refill(const std::vector<WindowId>& selected);
  void SetSelected();
  void UnsetSelected();

  bool checkBoxes_;
  QTreeWidget* rows_;
  QPushButton* set_;
  QPushButton* unset_;
  bool filling_ = false;
};

// Dialog 172.
class CAutoStartDlg final : public CScheduleListDlg {
  Q_OBJECT
 public:
  CAutoStartDlg(ScheduleList list, QSize size, QWidget* parent = nullptr);

 protected:
  std::optional<std::string> AskValue(const std::vector<WindowId>& selected) override;
};

// Dialog 173: the time of day of a scheduled start.
class CAutoStartSet final : public QDialog {
  Q_OBJECT
 public:
  CAutoStartSet(const std::string& time, QWidget* parent = nullptr);
  std::string Time() const;
  QTimeEdit* Picker() const { return picker_; }

 private:
  QTimeEdit* picker_;
};

// Dialog 179.
class CCountDownDlg2 final : public CScheduleListDlg {
  Q_OBJECT
 public:
  CCountDownDlg2(ScheduleList list, QSize size, QWidget* parent = nullptr);

 public Q_SLOTS:
  void accept() override;

 protected:
  std::optional<std::string> AskValue(const std::vector<WindowId>& selected) override;
};

// Dialog 178: the countdown value HH:MM:SS in a masked edit.
class CCountDownDlg final : public QDialog {
  Q_OBJECT
 public:
  CCountDownDlg(const QString& digits, QWidget* parent = nullptr);
  QString Value() const { return value_; }
  CmEdit* Edit() const { return edit_; }

 public Q_SLOTS:
  void accept() override;

 private:
  CmEdit* edit_;
  QString value_;
};

}  // namespace kronlet
