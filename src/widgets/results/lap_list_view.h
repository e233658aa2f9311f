#pragma once
// The lap list of a measurement window: the list control showing the record's rows, and the view
// that owns the record, the list and its model, with the list's editing commands and enable rules.

#include <QTableView>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/command_router.h"
#include "core/measure/lap_record.h"
#include "core/measure/window_rules.h"
#include "core/results/column_order.h"
#include "widgets/results/lap_table_model.h"

namespace kronlet {

class CLapRowDelegate;

// The report-style list: full-row extended selection, check boxes, the name editable in place.
class CListCtrlLap final : public QTableView {
  Q_OBJECT

 public:
  explicit CListCtrlLap(QWidget* parent = nullptr);

  // The open in-place name editor, or nullptr.
  QWidget* NameEditor() const;
  // Stores the text of an open name editor and closes it.
  void CommitNameEditor();
  // Row height for the current font, the row images and the check boxes.
  void UpdateRowHeight();
  // The logical column at each display position, as the header shows them now.
  ColumnOrder DisplayedColumnOrder() const;

 Q_SIGNALS:
  // A left double click on a row (never on the empty area below the rows).
  void rowDoubleClicked(int row);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  CLapRowDelegate* delegate_;
};

// The view of a measurement window: owns the record and the list, which fills its whole area.
// Derived classes call InitListCtrl() at the end of their constructor.
class CLapBaseView : public QWidget {
  Q_OBJECT

 public:
  ~CLapBaseView() override;

  CLapRecord& Record() { return *record_; }
  const CLapRecord& Record() const { return *record_; }

  // Wide enough for every column at its width beside the vertical scroll bar.
  QSize sizeHint() const override;
  CListCtrlLap& List() { return list_; }
  const CListCtrlLap& List() const { return list_; }

  // The list's editing commands.
  void AddRow();           // appends a row with a free generated name and starts editing it
  void DeleteSelected();   // deletes the selected rows; while a name is edited, Delete in the editor
  void RenameFocused();    // opens the name editor of the focused selected row
  void SelectAll();
  void ToggleSelection();  // inverts the selection state of every row
  // Copy and paste: the selected rows, or, while a name is edited, the editor's text.
  void Copy();
  void Paste();  // laps go through PasteLaps
  bool CanCopy() const;
  // Whether the clipboard holds what a paste takes; the window adds its own rule for laps.
  bool CanPaste() const;

  void SetListFont(const QFont& font);
  void SetGridLines(bool on);

  // Selected row indexes in ascending order.
  std::vector<int> SelectedRows() const;
  // The row that is both focused (current) and selected, else -1.
  int FocusedSelectedRow() const;
  bool IsEditingName() const;

  // The list's commands: add, delete, rename, select all, toggle selection, copy and paste.
  const CommandTable& Commands() const { return commands_; }
  // Where the list learns the run state of its window, which some of its rules depend on.
  void SetRunStateSource(std::function<RunStateKind()> source) { runState_ = std::move(source); }
  // What the enable rules of the window's commands look at, as the list stands now.
  MeasurementWindowState ListState(CommandId command) const;
  // The rule of a command the window rules decide, for the list as it stands now.
  bool Allows(CommandId command) const { return MeasurementCommandEnabled(command, ListState(command)).value_or(false); }

  // Font-independent list set-up: row images, full-row selection, movable columns, grid lines.
  virtual void InitListCtrl();
  // The focused selected row, or -1 when there is none or it is the running row.
  virtual int CorrectLap();
  // Time correction of that row; true after OK.
  bool CorrectTimes();
  // Character widths of the six columns for printing; the base class leaves them unchanged.
  virtual void GetColumnChars(std::array<int, kLapColumnCount>& chars) const;
  // Replaces the rows with the laps on the clipboard; the base class does nothing.
  virtual void PasteLaps();
  // Applies the display positions of COLUMN/1..6 to the columns.
  virtual void SetColumnOrder();

 Q_SIGNALS:
  void rowDoubleClicked(int row);
  // A right click anywhere on the list (or the context-menu key), at this screen position.
  void contextMenuRequested(const QPoint& globalPos);
  void selectionChanged();
  // PasteLaps replaced the rows.
  void lapsPasted();

 protected:
  // Copies the lap and clock precisions from the settings; the record reads its clock texts from
  // `clock`. The settings must outlive the view; column widths are stored into them.
  CLapBaseView(AppSettings& settings, CLapRecord::Clock clock, QWidget* parent);

  AppSettings& settings() { return settings_; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RegisterCommands();
  void SelectOnly(int row);
  void EditName(int row);
  void StoreColumnWidth(int column);

  AppSettings& settings_;
  // Declared in this order so that the list goes first and the model, which observes the
  // record, before the record.
  std::unique_ptr<CLapRecord> record_;
  CLapTableModel model_;
  CListCtrlLap list_;
  bool dividerPressed_ = false;  // a mouse button is down on the list header
  int draggedColumn_ = -1;       // the column resized during that press
  std::function<RunStateKind()> runState_ = [] { return RunStateKind::Idle; };
  CommandTable commands_;
};

// The view of measurement windows: creates the columns with their widths and formats.
class CChildView2 final : public CLapBaseView {
  Q_OBJECT

 public:
  explicit CChildView2(AppSettings& settings, QWidget* parent = nullptr,
                       CLapRecord::Clock clock = SystemTimeAsFileTime);

  void InitListCtrl() override;
  // Lap correction of the focused row: 0 after OK, else -1.
  int CorrectLap() override;
  void PasteLaps() override;

  // Spreadsheet cell formats of the columns by logical index.
  const std::array<CColumnFormat, kLapColumnCount>& ColumnFormats() const { return formats_; }

 private:
  std::array<CColumnFormat, kLapColumnCount> formats_{};
};

}  // namespace kronlet
