#include "widgets/results/lap_list_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/commands.h"
#include "widgets/results/lap_edit_dlg.h"
#include "widgets/results/time_edit_dlg.h"

namespace kronlet {

// Paints selected rows with the list's own selection colours and keeps track of the name editor.
class CLapRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* Editor() const { return editor_; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor_ = editor;
    return editor;
  }

  // A row changes while its name is being typed (a lap, a recalculation): what the user has typed
  // so far stays in the editor.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (const auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && line->isModified()) return;
    QStyledItemDelegate::setEditorData(editor, index);
  }

  // Check boxes keep their own look in every row: the row colours are for the texts only.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem check = option;
    initStyleOption(&check, index);
    if (!(check.features & QStyleOptionViewItem::HasCheckIndicator) || option.widget == nullptr) {
      return;
    }
    QStyle* style = option.widget->style();
    check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &check, option.widget);
    check.palette = option.widget->palette();
    check.state &= ~QStyle::State_HasFocus;
    check.state |= check.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
  }

 protected:
  // Unselected rows take the colours of the model (light cyan even rows, the running row's text
  // colour). Selected rows: highlight colours while the list has the keyboard focus, button face
  // and window text without it; the running row keeps its text colour.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected)) return;
    option->state &= ~QStyle::State_Selected;
    const QWidget* list = option->widget;
    const bool focused = list != nullptr && list->hasFocus();
    const QPalette& palette = list != nullptr ? list->palette() : option->palette;
    option->backgroundBrush =
        palette.brush(QPalette::Active, focused ? QPalette::Highlight : QPalette::Button);
    if (!index.data(Qt::ForegroundRole).isValid()) {
      option->palette.setBrush(
          QPalette::Text,
          palette.brush(QPalette::Active, focused ? QPalette::HighlightedText : QPalette::WindowText));
    }
  }

 private:
  mutable QPointer<QWidget> editor_;
};

CListCtrlLap::CListCtrlLap(QWidget* parent)
    : QTableView(parent), delegate_(new CLapRowDelegate(this)) {
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A click on the name of the focused selected row opens the editor; F2 and the other keys
  // arrive as commands.
  setEditTriggers(QAbstractItemView::SelectedClicked);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setContextMenuPolicy(Qt::CustomContextMenu);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setHighlightSections(false);
  // Widths are stored and restored exactly, narrow ones included.
  horizontalHeader()->setMinimumSectionSize(0);
  UpdateRowHeight();
}

QWidget* CListCtrlLap::NameEditor() const {
  return state() == QAbstractItemView::EditingState ? delegate_->Editor() : nullptr;
}

void CListCtrlLap::CommitNameEditor() {
  if (QWidget* editor = NameEditor()) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

ColumnOrder CListCtrlLap::DisplayedColumnOrder() const {
  ColumnOrder order = kLogicalColumnOrder;
  for (int position = 0; position < kLapColumnCount; ++position) {
    order[static_cast<std::size_t>(position)] = horizontalHeader()->logicalIndex(position);
  }
  return order;
}

void CListCtrlLap::UpdateRowHeight() {
  const int height = std::max({fontMetrics().height(), iconSize().height(),
                               style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this)});
  verticalHeader()->setDefaultSectionSize(height + 4);
}

void CListCtrlLap::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && index.isValid()) Q_EMIT rowDoubleClicked(index.row());
}

void CListCtrlLap::keyPressEvent(QKeyEvent* event) {
  // Space switches the check box of the focused row, whichever cell of it is current.
  const QModelIndex current = currentIndex();
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
      current.isValid() && model() != nullptr) {
    const QModelIndex name = current.siblingAtColumn(kColumnName);
    const bool checked = name.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model()->setData(name, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void CListCtrlLap::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    UpdateRowHeight();
  }
}

CLapBaseView::CLapBaseView(AppSettings& settings, CLapRecord::Clock clock, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      record_(std::make_unique<CLapRecord>(settings, settings.lap.precision,
                                           settings.lap.precisionSe, std::move(clock))),
      model_(*record_, settings),
      list_(this) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(&list_);
  setFocusProxy(&list_);
  list_.setModel(&model_);

  connect(&model_, &CLapTableModel::scrollRequested, this, [this](int row) {
    list_.scrollTo(model_.index(row, kColumnName));
    // The new row can bring a horizontal scroll bar that covers it: scroll once more after the
    // list has been laid out again.
    QTimer::singleShot(0, &list_, [this, row = QPersistentModelIndex(model_.index(row, kColumnName))] {
      if (row.isValid()) list_.scrollTo(row);
    });
  });
  connect(&list_, &CListCtrlLap::rowDoubleClicked, this, &CLapBaseView::rowDoubleClicked);
  connect(&list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    Q_EMIT contextMenuRequested(list_.viewport()->mapToGlobal(pos));
  });
  connect(list_.selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CLapBaseView::selectionChanged);
  // A reset drops the selection without a selection signal.
  connect(&model_, &QAbstractItemModel::modelReset, this, &CLapBaseView::selectionChanged);

  // A divider drag resizes its column step by step; the width is stored once the button is
  // released. A double click on a divider fits the column first (the list's own handler runs
  // before this one), then stores it.
  QHeaderView* header = list_.horizontalHeader();
  header->viewport()->installEventFilter(this);
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int) {
    if (dividerPressed_) draggedColumn_ = column;
  });
  connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
          &CLapBaseView::StoreColumnWidth);
  RegisterCommands();
}

// The header sends events while the list is destroyed; the view no longer looks at them.
CLapBaseView::~CLapBaseView() { list_.horizontalHeader()->viewport()->removeEventFilter(this); }

bool CLapBaseView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_.horizontalHeader()->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      dividerPressed_ = true;
      draggedColumn_ = -1;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      if (draggedColumn_ >= 0) StoreColumnWidth(draggedColumn_);
      dividerPressed_ = false;
      draggedColumn_ = -1;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QSize CLapBaseView::sizeHint() const {
  const int width = list_.horizontalHeader()->length() + 2 * list_.frameWidth() +
                    list_.verticalScrollBar()->sizeHint().width();
  return {width, QWidget::sizeHint().height()};
}

void CLapBaseView::StoreColumnWidth(int column) {
  if (column < 0 || column >= kLapColumnCount) return;
  settings_.columnWidth2[static_cast<std::size_t>(column)] =
      list_.horizontalHeader()->sectionSize(column);
}

void CLapBaseView::InitListCtrl() {
  list_.setIconSize(QSize(16, 16));
  list_.setSelectionBehavior(QAbstractItemView::SelectRows);
  list_.horizontalHeader()->setSectionsMovable(true);
  SetGridLines(settings_.lap.gridLine != 0);
  list_.UpdateRowHeight();
}

void CLapBaseView::SetColumnOrder() {
  // COLUMN/n holds the display position of logical column n - 1. A damaged entry (not a
  // permutation of 0..5) shows the columns in their logical order.
  const auto& positions = settings_.column;
  std::array<int, kLapColumnCount> columnAt{};
  std::array<bool, kLapColumnCount> taken{};
  bool valid = true;
  for (int column = 0; column < kLapColumnCount && valid; ++column) {
    const int position = positions[static_cast<std::size_t>(column)];
    valid = position >= 0 && position < kLapColumnCount && !taken[static_cast<std::size_t>(position)];
    if (valid) {
      taken[static_cast<std::size_t>(position)] = true;
      columnAt[static_cast<std::size_t>(position)] = column;
    }
  }
  QHeaderView* header = list_.horizontalHeader();
  for (int position = 0; position < kLapColumnCount; ++position) {
    const int column = valid ? columnAt[static_cast<std::size_t>(position)] : position;
    header->moveSection(header->visualIndex(column), position);
  }
  list_.viewport()->update();
}

int CLapBaseView::CorrectLap() {
  const int row = FocusedSelectedRow();
  if (row < 0 || record_->Row(row).running) return -1;
  return row;
}

bool CLapBaseView::CorrectTimes() {
  const int row = CLapBaseView::CorrectLap();
  return row >= 0 && CorrectClockTimes(*record_, row, this);
}

void CLapBaseView::GetColumnChars(std::array<int, kLapColumnCount>&) const {}

void CLapBaseView::PasteLaps() {}

void CLapBaseView::SetListFont(const QFont& font) { list_.setFont(font); }

void CLapBaseView::SetGridLines(bool on) { list_.setShowGrid(on); }

void CLapBaseView::SelectOnly(int row) {
  list_.selectionModel()->setCurrentIndex(
      model_.index(row, kColumnName),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CLapBaseView::EditName(int row) {
  list_.setFocus();
  const QModelIndex name = model_.index(row, kColumnName);
  list_.scrollTo(name);
  SelectOnly(row);
  list_.edit(name);
}

void CLapBaseView::AddRow() {
  // A name being typed is stored first, so the new name is chosen among the final ones.
  list_.CommitNameEditor();
  EditName(record_->AddNamedRow());
}

void CLapBaseView::DeleteSelected() {
  if (QWidget* editor = list_.NameEditor()) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &release);
    return;
  }
  std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int top = record_->DeleteRows(std::move(rows));
  QGuiApplication::restoreOverrideCursor();
  if (top < 0) return;
  // The row above the topmost deleted one takes the selection and the focus, or the new first row.
  const int next = top > 0 ? top - 1 : (record_->RowCount() > 0 ? 0 : -1);
  if (next >= 0) SelectOnly(next);
}

void CLapBaseView::RenameFocused() {
  const int row = FocusedSelectedRow();
  if (row < 0) return;
  list_.CommitNameEditor();
  EditName(row);
}

void CLapBaseView::SelectAll() { list_.selectAll(); }

void CLapBaseView::ToggleSelection() {
  const int rows = record_->RowCount();
  if (rows == 0) return;
  const QItemSelection all(model_.index(0, 0), model_.index(rows - 1, kLapColumnCount - 1));
  list_.selectionModel()->select(all, QItemSelectionModel::Toggle);
}

std::vector<int> CLapBaseView::SelectedRows() const {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : list_.selectionModel()->selection()) {
    for (int r = range.top(); r <= range.bottom(); ++r) rows.push_back(r);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

int CLapBaseView::FocusedSelectedRow() const {
  const QModelIndex current = list_.currentIndex();
  return current.isValid() && list_.selectionModel()->isSelected(current) ? current.row() : -1;
}

bool CLapBaseView::IsEditingName() const { return list_.NameEditor() != nullptr; }

void CLapBaseView::RegisterCommands() {
  const auto rule = [this](CommandId id) { return [this, id] { return Allows(id); }; };
  const auto hasRows = [this] { return record_->RowCount() > 0; };
  commands_.Add(
      CommandId::AddLap, [this] { AddRow(); }, [] { return true; });
  commands_.Add(
      CommandId::DeleteLap, [this] { DeleteSelected(); }, rule(CommandId::DeleteLap));
  commands_.Add(
      CommandId::RenameLap, [this] { RenameFocused(); }, rule(CommandId::RenameLap));
  commands_.Add(
      CommandId::SelectAll, [this] { SelectAll(); }, hasRows);
  commands_.Add(
      CommandId::ToggleSelection, [this] { ToggleSelection(); }, hasRows);
  commands_.Add(
      CommandId::Copy, [this] { Copy(); }, [this] { return CanCopy(); });
  // Pasted laps replace every row, the running one included; a name being edited takes text.
  commands_.Add(
      CommandId::Paste, [this] { Paste(); },
      [this] { return (runState_() == RunStateKind::Idle || IsEditingName()) && CanPaste(); });
}

MeasurementWindowState CLapBaseView::ListState(CommandId command) const {
  MeasurementWindowState s;
  s.run = runState_();
  s.rowCount = record_->RowCount();
  const std::vector<int> selected = SelectedRows();
  s.selectedCount = static_cast<int>(selected.size());
  const int focused = FocusedSelectedRow();
  s.hasFocusedSelectedRow = focused >= 0;
  s.focusedRowIsRunning = focused >= 0 && record_->Row(focused).running;
  // Looking for a check mark walks the rows: only the print rule needs it.
  if (command == CommandId::Print) {
    s.anyRowChecked =
        std::any_of(record_->Rows().begin(), record_->Rows().end(), [](const LapRow& row) { return row.checked; });
  }
  s.editingName = IsEditingName();
  return s;
}

CChildView2::CChildView2(AppSettings& settings, QWidget* parent, CLapRecord::Clock clock)
    : CLapBaseView(settings, std::move(clock), parent) {
  InitListCtrl();
}

void CChildView2::InitListCtrl() {
  CLapBaseView::InitListCtrl();
  QHeaderView* header = List().horizontalHeader();
  for (int column = 0; column < kLapColumnCount; ++column) {
    header->resizeSection(column, std::max(0, settings().columnWidth2[static_cast<std::size_t>(column)]));
  }
  formats_ = MakeColumnFormats(Record().lapPrecision(), Record().clockPrecision());
  SetColumnOrder();
}

int CChildView2::CorrectLap() {
  const int row = CLapBaseView::CorrectLap();
  return row >= 0 && CorrectLapTime(Record(), row, this) ? 0 : -1;
}

}  // namespace kronlet
