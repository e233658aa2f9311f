/*
 * Lets the user edit the titles of several MDI windows at once and applies them on OK. RowsOf
 * builds one row per distinct non-null window; its new and current titles both start as the
 * window's title. TitleListModel keeps those rows in place in rows_ and shows them through shown_,
 * an order of their indices. It sorts shown_ again after each edit or header click. TitleListView
 * sends edit requests to the new-title column. accept() renames only the windows whose new title
 * differs from the current one.
 */
#include "widgets/app/title_all_dlg.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/common/dialog_buttons.h"
#include "widgets/common/mdi_child.h"

namespace kronlet {

namespace {

constexpr int kNewTitleColumn = 0;
constexpr int kCurrentTitleColumn = 1;
constexpr int kColumnWidth = 250;

// The dialog's size when it last closed in this run.
QSize lastSize;

}  // namespace

// The rows in the order the list shows them. Sorting compares the sort column's titles first and
// the other titles on a tie, by UTF-16 code value; descending reverses the comparison. The list is
// sorted again whenever a row changes, so an edited row moves to its place.
class TitleListModel final : public QAbstractTableModel {
 public:
  TitleListModel(std::vector<CTitleData> rows, QObject* parent) : QAbstractTableModel(parent), rows_(std::move(rows)) {
    // shown_ starts as 0, 1, 2…, and Resort then orders it by new title, ascending.
    for (std::size_t i = 0; i < rows_.size(); ++i) shown_.push_back(i);
    Resort();
  }

  const std::vector<CTitleData>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const CTitleData& row = RowAt(index.row());
    // Display and edit roles give the same text, so an editor opens on the row's present new
    // title.
    return index.column() == kNewTitleColumn ? row.next : row.current;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == kNewTitleColumn) flags |= Qt::ItemIsEditable;
    return flags;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || index.column() != kNewTitleColumn || role != Qt::EditRole) return false;
    // The view's row goes through shown_ to the rows_ entry it shows.
    rows_[shown_[static_cast<std::size_t>(index.row())]].next = value.toString();
    // The view first sees the new text at the old place; Resort then moves the row.
    Q_EMIT dataChanged(index, index);
    Resort();
    return true;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
      return section == kNewTitleColumn ? QStringLiteral("新タイトル") : QStringLiteral("現タイトル");
    }
    // A click on another column sorts it ascending first.
    if (role == Qt::InitialSortOrderRole) return static_cast<int>(Qt::AscendingOrder);
    return {};
  }

  void sort(int column, Qt::SortOrder order) override {
    column_ = column;
    order_ = order;
    Resort();
  }

 private:
  const CTitleData& RowAt(int row) const { return rows_[shown_[static_cast<std::size_t>(row)]]; }

  bool Less(std::size_t a, std::size_t b) const {
    const auto key = [this](const CTitleData& row, bool first) {
      // key(row, true) is the sort column's title and key(row, false) the other one: for column_
      // 1, true gives current and false gives next.
      return (column_ == kNewTitleColumn) == first ? row.next : row.current;
    };
    // Swapping the operands for descending reverses both comparisons but keeps the tie rule. Rows
    // equal in both titles compare false both ways, so stable_sort keeps their order.
    const CTitleData& left = rows_[order_ == Qt::AscendingOrder ? a : b];
    const CTitleData& right = rows_[order_ == Qt::AscendingOrder ? b : a];
    // Case-sensitive QString::compare orders by UTF-16 code unit, so "B" (0x42) sorts before "a"
    // (0x61).
    const int first = QString::compare(key(left, true), key(right, true), Qt::CaseSensitive);
    if (first != 0) return first < 0;
    return QString::compare(key(left, false), key(right, false), Qt::CaseSensitive) < 0;
  }

  void Resort() {
    std::vector<std::size_t> sorted = shown_;
    std::stable_sort(sorted.begin(), sorted.end(), [this](std::size_t a, std::size_t b) { return Less(a, b); });
    // An unchanged order emits no layout signals.
    if (sorted == shown_) return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selection, current row and an open editor follow their rows.
    std::vector<int> placeOf(rows_.size());
    // placeOf maps a rows_ index to its new place. With shown_ {2,0,1} sorted to {0,1,2}, a
    // persistent index on row 0 (entry 2) moves to row 2.
    for (std::size_t i = 0; i < sorted.size(); ++i) placeOf[sorted[i]] = static_cast<int>(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& index : from) {
      to.append(this->index(placeOf[shown_[static_cast<std::size_t>(index.row())]], index.column()));
    }
    shown_ = std::move(sorted);
    // Persistent indexes are moved before layoutChanged, so the view restores the selection at the
    // new rows.
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

  std::vector<CTitleData> rows_;
  std::vector<std::size_t> shown_;  // array index of each shown row
  int column_ = kNewTitleColumn;
  Qt::SortOrder order_ = Qt::AscendingOrder;
};

namespace {

// F2 and a click on the selected row edit the row's new title, whichever column has the focus.
class TitleListView final : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    // For F2 and a click on the selected row the edit goes to the new-title cell of the same row;
    // other triggers edit the cell itself.
    if (index.isValid() && (trigger == EditKeyPressed || trigger == SelectedClicked)) {
      return QTableView::edit(index.siblingAtColumn(kNewTitleColumn), trigger, event);
    }
    return QTableView::edit(index, trigger, event);
  }
};

std::vector<CTitleData> RowsOf(const std::vector<CMdiChild*>& windows) {
  std::vector<CTitleData> rows;
  for (CMdiChild* window : windows) {
    if (window == nullptr) continue;
    // A window listed twice gives only one row, because rows are compared by window pointer.
    const bool known =
        std::any_of(rows.begin(), rows.end(), [window](const CTitleData& row) { return row.window == window; });
    if (!known) rows.push_back({window, window->windowTitle(), window->windowTitle()});
  }
  return rows;
}

}  // namespace

CTitleAllDlg::CTitleAllDlg(const std::vector<CMdiChild*>& windows, QWidget* parent)
    : QDialog(parent), model_(new TitleListModel(RowsOf(windows), this)), list_(new TitleListView(this)) {
  setWindowTitle(QStringLiteral("タイトル一括変更"));
  setSizeGripEnabled(true);
  setMinimumSize(kMinimumSize);

  list_->setObjectName(QStringLiteral("titleList"));
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  list_->setWordWrap(false);
  list_->setShowGrid(false);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  QHeaderView* header = list_->horizontalHeader();
  header->setHighlightSections(false);
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  // Matches the model's starting column_ and order_, so the indicator agrees with the
  // constructor's sort.
  header->setSortIndicator(kNewTitleColumn, Qt::AscendingOrder);
  header->setStretchLastSection(false);
  list_->setColumnWidth(kNewTitleColumn, kColumnWidth);
  list_->setColumnWidth(kCurrentTitleColumn, kColumnWidth);
  // A click on a header sorts by its column; a second click on the same column reverses it.
  connect(header, &QHeaderView::sortIndicatorChanged, model_, &QAbstractItemModel::sort);
  // Makes the first row current so F2 works at once; an empty list has no current row.
  if (model_->rowCount({}) > 0) list_->setCurrentIndex(model_->index(0, kNewTitleColumn));

  auto* buttons = OkCancelButtons(this);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(buttons);
  buttonRow->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttonRow);

  // The first time, the invalid lastSize gives way to kMinimumSize.
  resize(lastSize.expandedTo(kMinimumSize));
}

CTitleAllDlg::~CTitleAllDlg() = default;

void CTitleAllDlg::accept() {
  for (const CTitleData& row : model_->Rows()) {
    // Rows without a window and titles left unchanged are skipped.
    if (row.window != nullptr && row.next != row.current) row.window->SetTitle(row.next);
  }
  QDialog::accept();
}

void CTitleAllDlg::done(int result) {
  // Kept on OK and on cancel alike.
  lastSize = size();
  QDialog::done(result);
}

}  // namespace kronlet
