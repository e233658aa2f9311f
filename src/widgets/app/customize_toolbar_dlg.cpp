/*
 * A dialog that edits a copy of the toolbar's button list, held in buttons_, and shows it in two
 * lists. Every edit (Add, Remove, Move, Reset) changes buttons_ first and then calls Fill. Fill
 * rebuilds both lists from buttons_, puts back their selections and then calls UpdateButtons, so
 * the list widgets never hold state of their own. Each list item carries its command number under
 * kCommandRole, with 0 standing for the separator. The clock placeholder is kept by both
 * UpdateButtons and Remove.
 */
#include "widgets/app/customize_toolbar_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/commands.h"
#include "core/app/toolbar_buttons.h"
#include "widgets/common/dialog_buttons.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"

namespace kronlet {

namespace {

// Role under which each item stores its command number; Add reads the number back from the chosen
// available item.
constexpr int kCommandRole = Qt::UserRole;

// Builds a list item for a command: 0 becomes the separator item, and the clock gets a label but
// no icon. A number FindToolbarButton does not know still gets an item with its number, but no
// text or icon.
QListWidgetItem* ItemOf(int command) {
  auto* item = new QListWidgetItem;
  item->setData(kCommandRole, command);
  if (command == 0) {
    item->setText(QStringLiteral("区切り"));
  } else if (const ToolbarButtonInfo* info = FindToolbarButton(command)) {
    item->setText(ToQString(ToolbarLabel(info->label)));
    if (command != kToolbarClockCommand) item->setIcon(CommandIcon(static_cast<CommandId>(command)));
  }
  return item;
}

// True when any record on the toolbar has this command; a linear scan over the toolbar's buttons.
bool OnToolbar(const std::vector<ToolbarButtonRecord>& buttons, int command) {
  return std::any_of(buttons.begin(), buttons.end(),
                     [command](const ToolbarButtonRecord& b) { return b.command == command; });
}

}  // namespace

CCustomizeToolbarDlg::CCustomizeToolbarDlg(std::vector<ToolbarButtonRecord> buttons, QWidget* parent)
    : QDialog(parent),
      buttons_(std::move(buttons)),
      available_(new QListWidget(this)),
      current_(new QListWidget(this)),
      add_(new QPushButton(QStringLiteral("追加(&A) ->"), this)),
      remove_(new QPushButton(QStringLiteral("<- 削除(&R)"), this)),
      up_(new QPushButton(QStringLiteral("上へ移動(&U)"), this)),
      down_(new QPushButton(QStringLiteral("下へ移動(&D)"), this)) {
  setWindowTitle(QStringLiteral("ツールバーのカスタマイズ"));
  available_->setObjectName(QStringLiteral("availableList"));
  current_->setObjectName(QStringLiteral("currentList"));
  add_->setObjectName(QStringLiteral("addButton"));
  remove_->setObjectName(QStringLiteral("removeButton"));
  up_->setObjectName(QStringLiteral("upButton"));
  down_->setObjectName(QStringLiteral("downButton"));
  auto* reset = new QPushButton(QStringLiteral("リセット(&E)"), this);
  reset->setObjectName(QStringLiteral("resetButton"));
  // Both lists share one icon size and one minimum size, so the two columns line up.
  for (QListWidget* list : {available_, current_}) {
    list->setIconSize(QSize(16, 16));
    list->setMinimumSize(220, 260);
  }
  // Enter in the dialog means OK; the side buttons are pressed on purpose only.
  for (QPushButton* button : {add_, remove_, up_, down_, reset}) button->setAutoDefault(false);

  auto* availableLabel = new QLabel(QStringLiteral("利用できるボタン(&V):"), this);
  availableLabel->setBuddy(available_);
  auto* currentLabel = new QLabel(QStringLiteral("現在のツールバーのボタン(&T):"), this);
  currentLabel->setBuddy(current_);

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(add_);
  middle->addWidget(remove_);
  middle->addStretch();
  auto* side = new QVBoxLayout;
  side->addWidget(reset);
  side->addSpacing(12);
  side->addWidget(up_);
  side->addWidget(down_);
  side->addStretch();

  auto* grid = new QGridLayout;
  grid->addWidget(availableLabel, 0, 0);
  grid->addWidget(currentLabel, 0, 2);
  grid->addWidget(available_, 1, 0);
  grid->addLayout(middle, 1, 1);
  grid->addWidget(current_, 1, 2);
  grid->addLayout(side, 1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(OkCancelButtons(this));

  // Double-clicking an available item adds it and double-clicking a toolbar item removes it, the
  // same as the buttons; a row change in either list recomputes which buttons are enabled.
  connect(add_, &QPushButton::clicked, this, &CCustomizeToolbarDlg::Add);
  connect(remove_, &QPushButton::clicked, this, &CCustomizeToolbarDlg::Remove);
  connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
  connect(reset, &QPushButton::clicked, this, &CCustomizeToolbarDlg::Reset);
  connect(available_, &QListWidget::itemDoubleClicked, this, &CCustomizeToolbarDlg::Add);
  connect(current_, &QListWidget::itemDoubleClicked, this, &CCustomizeToolbarDlg::Remove);
  connect(available_, &QListWidget::currentRowChanged, this, &CCustomizeToolbarDlg::UpdateButtons);
  connect(current_, &QListWidget::currentRowChanged, this, &CCustomizeToolbarDlg::UpdateButtons);

  // The first toolbar button and the separator start selected.
  Fill(0, 0);
  current_->setFocus();
}

// Clearing the lists changes their current rows and so runs UpdateButtons partway through the
// rebuild; the final call at the end makes the enable states match the finished lists.
void CCustomizeToolbarDlg::Fill(int selected, int offered) {
  current_->clear();
  for (const ToolbarButtonRecord& button : buttons_) current_->addItem(ItemOf(button.command));
  // The separator is always offered; every other button only while the toolbar lacks it.
  available_->clear();
  available_->addItem(ItemOf(0));
  for (const ToolbarButtonInfo& info : AvailableToolbarButtons()) {
    if (!OnToolbar(buttons_, info.command)) available_->addItem(ItemOf(info.command));
  }
  // An empty toolbar keeps no selection. The clamp keeps an index that has run past the end:
  // removing row 2 of 3 buttons leaves 2, and clamp(2, 0, 1) selects the new last button.
  if (current_->count() > 0) current_->setCurrentRow(std::clamp(selected, 0, current_->count() - 1));
  // The available list always holds at least the separator, so the clamp's upper bound is never
  // below 0.
  available_->setCurrentRow(std::clamp(offered, 0, available_->count() - 1));
  UpdateButtons();
}

void CCustomizeToolbarDlg::UpdateButtons() {
  const int row = current_->currentRow();
  const int count = static_cast<int>(buttons_.size());
  // current_ mirrors buttons_, so the list's row indexes buttons_ directly.
  const bool selected = row >= 0 && row < count;
  add_->setEnabled(available_->currentItem() != nullptr);
  remove_->setEnabled(selected && buttons_[static_cast<std::size_t>(row)].command != kToolbarClockCommand);
  up_->setEnabled(selected && row > 0);
  down_->setEnabled(selected && row + 1 < count);
}

void CCustomizeToolbarDlg::Add() {
  const QListWidgetItem* item = available_->currentItem();
  if (item == nullptr) return;
  const int command = item->data(kCommandRole).toInt();
  const int row = current_->currentRow();
  // With a toolbar row selected, the new button goes before it. For example, row 2 inserts at
  // index 2 and shifts the old button to 3. With none selected, it goes at the end.
  const int at = row >= 0 ? row : static_cast<int>(buttons_.size());
  buttons_.insert(buttons_.begin() + at, ToolbarButtonOf(command));
  // The next available button is offered next; the separator stays where it is.
  Fill(at, available_->currentRow());
}

void CCustomizeToolbarDlg::Remove() {
  const int row = current_->currentRow();
  // A double-click calls Remove even while the remove button is disabled, so the range check and
  // the clock check are repeated here.
  if (row < 0 || row >= static_cast<int>(buttons_.size())) return;
  if (buttons_[static_cast<std::size_t>(row)].command == kToolbarClockCommand) return;
  buttons_.erase(buttons_.begin() + row);
  // The same index now selects the button that followed, or the new last button.
  Fill(row, available_->currentRow());
}

void CCustomizeToolbarDlg::Move(int delta) {
  const int row = current_->currentRow();
  const int to = row + delta;
  const int count = static_cast<int>(buttons_.size());
  // Up on the first row (to = -1) or down on the last (to = count) does nothing.
  if (row < 0 || row >= count || to < 0 || to >= count) return;
  std::swap(buttons_[static_cast<std::size_t>(row)], buttons_[static_cast<std::size_t>(to)]);
  // The selection follows the moved button to its new row.
  Fill(to, available_->currentRow());
}

void CCustomizeToolbarDlg::Reset() {
  // The arrangement is replaced by the defaults; this changes only the dialog's copy.
  buttons_ = DefaultToolbarButtons();
  Fill(0, 0);
}

}  // namespace kronlet
