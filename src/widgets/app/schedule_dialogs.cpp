/*
 * Builds the two schedule dialogs on a shared window list, and the small dialogs each uses to ask
 * for one value. CScheduleListDlg owns its ScheduleList and shows the list's rows in a tree. Set,
 * unset and header clicks change the list first; Refill then rebuilds the tree from it and puts
 * the selection back by window id. Each subclass supplies AskValue, which opens CAutoStartSet or
 * CCountDownDlg with text prepared from the list and returns the new value, or nothing when
 * cancelled. The countdown dialogs check their values on OK and stay open on an error.
 */
#include "widgets/app/schedule_dialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/texts.h"
#include "core/measure/auto_start.h"
#include "core/measure/countdown.h"
#include "widgets/common/dialog_buttons.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/widget_fonts.h"
#include "widgets/results/cm_edit.h"

namespace kronlet {
namespace {

QString Text(int id) { return ToQString(LoadText(id)); }

// Each row's window id is kept under this role in column 0, so rows can be matched to windows
// after any rebuild.
constexpr int kWindowRole = Qt::UserRole;

}  // namespace

CScheduleListDlg::CScheduleListDlg(ScheduleList list, bool checkBoxes, const QString& valueHeader, QSize leastSize,
                                   QWidget* parent)
    : QDialog(parent), list_(std::move(list)), below_(new QWidget(this)), checkBoxes_(checkBoxes) {
  setSizeGripEnabled(true);
  setMinimumSize(leastSize);
  rows_ = new QTreeWidget(this);
  rows_->setObjectName(QStringLiteral("scheduleRows"));
  rows_->setRootIsDecorated(false);
  rows_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
  rows_->setHeaderLabels({Text(kTextMeasurementWindow), valueHeader});
  rows_->setColumnWidth(0, 227);
  rows_->headerItem()->setTextAlignment(1, Qt::AlignCenter);
  rows_->header()->setSortIndicatorShown(true);
  rows_->header()->setSectionsClickable(true);
  set_ = new QPushButton(QStringLiteral("設定"), this);
  set_->setObjectName(QStringLiteral("setButton"));
  unset_ = new QPushButton(Text(kTextNotSet), this);
  unset_->setObjectName(QStringLiteral("unsetButton"));
  // Both buttons stay disabled until a row is selected; the selection handler below keeps them in
  // step.
  set_->setEnabled(false);
  unset_->setEnabled(false);
  // Without auto-default, a focused 設定 or 未設定 button does not take the Enter key from the OK
  // button.
  set_->setAutoDefault(false);
  unset_->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(set_);
  buttons->addWidget(unset_);
  buttons->addStretch();
  buttons->addWidget(OkCancelButtons(this));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rows_, 1);
  layout->addWidget(below_);
  layout->addLayout(buttons);
  // The layout installs itself on below_; subclasses add their labels to it through
  // below_->layout().
  new QVBoxLayout(below_);
  below_->layout()->setContentsMargins(0, 0, 0, 0);

  connect(rows_, &QTreeWidget::itemSelectionChanged, this, [this] {
    const bool any = !rows_->selectedItems().isEmpty();
    set_->setEnabled(any);
    unset_->setEnabled(any);
  });
  connect(rows_, &QTreeWidget::itemDoubleClicked, this, [this] { SetSelected(); });
  connect(set_, &QPushButton::clicked, this, &CScheduleListDlg::SetSelected);
  connect(unset_, &QPushButton::clicked, this, &CScheduleListDlg::UnsetSelected);
  // The selection is read before sorting because Refill clears the tree, and it is restored by id
  // afterwards. The list sorts itself; the tree only shows the indicator.
  connect(rows_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    const std::vector<WindowId> selected = Selected();
    list_.ClickHeader(column);
    Refill(selected);
  });
  // Setting check states during Refill emits itemChanged as well; filling_ keeps those calls from
  // being written back into the list.
  connect(rows_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (filling_ || !checkBoxes_ || column != 0) return;
    list_.SetChecked(item->data(0, kWindowRole).toULongLong(), item->checkState(0) == Qt::Checked);
  });
  Refill({});
}

std::vector<WindowId> CScheduleListDlg::Selected() const {
  std::vector<WindowId> selected;
  // In row order, whatever order the user picked them in.
  for (int i = 0; i < rows_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = rows_->topLevelItem(i);
    if (item->isSelected()) selected.push_back(item->data(0, kWindowRole).toULongLong());
  }
  return selected;
}

// Tree rows are added in the list's row order, so the list's row number is also the tree's index.
// A window without a row (negative) selects nothing.
void CScheduleListDlg::SelectWindow(WindowId window) {
  const int row = list_.RowOf(window);
  if (row < 0) return;
  rows_->setCurrentItem(rows_->topLevelItem(row));
  rows_->topLevelItem(row)->setSelected(true);
  rows_->setFocus();
}

// The tree is emptied and rebuilt from list_.Rows(); any id in `selected` that is no longer in the
// list is simply not selected.
void CScheduleListDlg::Refill(const std::vector<WindowId>& selected) {
  filling_ = true;
  rows_->clear();
  for (const ScheduleRecord& record : list_.Rows()) {
    auto* item = new QTreeWidgetItem({ToQString(record.title), ToQString(record.value)});
    item->setData(0, kWindowRole, QVariant::fromValue<qulonglong>(record.window));
    item->setTextAlignment(1, Qt::AlignCenter);
    if (checkBoxes_) item->setCheckState(0, record.checked ? Qt::Checked : Qt::Unchecked);
    rows_->addTopLevelItem(item);
    if (std::find(selected.begin(), selected.end(), record.window) != selected.end()) item->setSelected(true);
  }
  rows_->header()->setSortIndicator(list_.SortColumn(),
                                    list_.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
  filling_ = false;
}

// Nothing changes when no row is selected or when the value dialog is cancelled.
void CScheduleListDlg::SetSelected() {
  const std::vector<WindowId> selected = Selected();
  if (selected.empty()) return;
  const std::optional<std::string> value = AskValue(selected);
  if (!value) return;
  list_.SetValue(selected, *value);
  Refill(selected);
}

void CScheduleListDlg::UnsetSelected() {
  const std::vector<WindowId> selected = Selected();
  if (selected.empty()) return;
  list_.Unset(selected);
  Refill(selected);
}

// ---- 自動スタート ----

CAutoStartDlg::CAutoStartDlg(ScheduleList list, QSize size, QWidget* parent)
    : CScheduleListDlg(std::move(list), false, Text(kTextStartTime), QSize(368, 292), parent) {
  // This dialog has no labels below the list, so below_ is hidden.
  setWindowTitle(QStringLiteral("自動スタート設定"));
  setObjectName(QStringLiteral("autoStartDialog"));
  below_->hide();
  // A saved size smaller than the minimum is grown to it.
  resize(size.expandedTo(minimumSize()));
}

std::optional<std::string> CAutoStartDlg::AskValue(const std::vector<WindowId>& selected) {
  CAutoStartSet picker(AutoStartPickerText(list_, selected), this);
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return picker.Time();
}

CAutoStartSet::CAutoStartSet(const std::string& time, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("時刻設定"));
  setObjectName(QStringLiteral("autoStartSet"));
  picker_ = new QTimeEdit(QTime::fromString(ToQString(time), QStringLiteral("HH:mm:ss")), this);
  picker_->setObjectName(QStringLiteral("timePicker"));
  picker_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("スタート時刻"), this));
  row->addWidget(picker_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(OkCancelButtons(this));
  // With a fixed size constraint, the dialog keeps the size of its layout and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  picker_->setFocus();
}

// Always gives "HH:mm:ss" with two digits per field, for example "09:05:00".
std::string CAutoStartSet::Time() const { return picker_->time().toString(QStringLiteral("HH:mm:ss")).toStdString(); }

// ---- カウントダウン ----

CCountDownDlg2::CCountDownDlg2(ScheduleList list, QSize size, QWidget* parent)
    : CScheduleListDlg(std::move(list), true, Text(kTextSetValue), QSize(368, 331), parent) {
  setWindowTitle(Text(kTextCountdownSettings));
  setObjectName(QStringLiteral("countdownDialog"));
  below_->layout()->addWidget(
      new QLabel(QStringLiteral("チェックを付けた計測ウィンドウが変更の対象になります。"), below_));
  below_->layout()->addWidget(new QLabel(QStringLiteral("設定値を変更する場合は、行全体を選択してください。"), below_));
  resize(size.expandedTo(minimumSize()));
}

void CCountDownDlg2::accept() {
  // A nonzero result is a text id; the message shows it and the dialog stays open.
  if (const int error = CountdownOkError(list_); error != 0) {
    QMessageBox::critical(this, Text(kTextCountdownSettings), Text(error));
    return;
  }
  QDialog::accept();
}

std::optional<std::string> CCountDownDlg2::AskValue(const std::vector<WindowId>& selected) {
  CCountDownDlg edit(ToQString(CountdownEditInitialText(list_, selected)), this);
  if (edit.exec() != QDialog::Accepted) return std::nullopt;
  return edit.Value().toStdString();
}

CCountDownDlg::CCountDownDlg(const QString& digits, QWidget* parent) : QDialog(parent), edit_(new CmEdit(this)) {
  setWindowTitle(QStringLiteral("カウントダウン値設定"));
  setObjectName(QStringLiteral("countdownValue"));
  edit_->setObjectName(QStringLiteral("countdownEdit"));
  edit_->setFont(GothicFont(11));
  edit_->SetFullText(true);
  // The mask allows hours 00 to 99 and minutes and seconds 00 to 59.
  edit_->SetMask(QStringLiteral("[0-9][0-9]:[0-5][0-9]:[0-5][0-9]"));
  edit_->SetPlaceholder(U'0');
  edit_->SetRawText(digits);
  // The minimum width is twice the width of "00:00:00" in the edit's font.
  edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) * 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(OkCancelButtons(this));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  edit_->setFocus();
}

// value_ is set only once the masked text passes the check, so Value() stays empty after an error
// or a cancel.
void CCountDownDlg::accept() {
  const QString text = edit_->GetMaskedText();
  if (const int error = CountdownValueError(text.toStdString()); error != 0) {
    QMessageBox::critical(this, Text(kTextError), Text(error));
    edit_->setFocus();
    return;
  }
  value_ = text;
  QDialog::accept();
}

}  // namespace kronlet
