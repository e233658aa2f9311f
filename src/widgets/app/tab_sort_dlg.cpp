/*
 * Shows the given tabs as a list the user can reorder, and reads the new order back from that
 * list. Each list item stores the index of its entry in tabs_, so moving items never reorders
 * tabs_ itself. Tabs() walks the list rows and maps each one back through that index. When a
 * window closes, its entry's weak pointer is cleared and ForgetClosedWindows drops the matching
 * item. The dialog's size at closing is kept in lastSize and reused by the next dialog in the same
 * run.
 */
#include "widgets/app/tab_sort_dlg.h"

#include <QGridLayout>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>

#include "widgets/common/dialog_buttons.h"
#include "widgets/common/mdi_child.h"

namespace kronlet {

namespace {

// The dialog opens at the size it had when it was last closed in this run.
QSize lastSize;

// Items keep their index into tabs_ under this role, not the tab itself: the third tab's item
// holds 2 wherever it is dragged.
constexpr int kTabRole = Qt::UserRole;

}  // namespace

CTabSortDlg::CTabSortDlg(std::vector<CTabInfo> tabs, QWidget* parent)
    : QDialog(parent), tabs_(std::move(tabs)), list_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("タブの並べ替え"));
  setSizeGripEnabled(true);
  setMinimumSize(kMinimumWidth, kMinimumHeight);

  list_->setObjectName(QStringLiteral("tabList"));
  QFont font = list_->font();
  font.setPointSize(9);
  list_->setFont(font);
  list_->setDragDropMode(QAbstractItemView::InternalMove);
  list_->setDefaultDropAction(Qt::MoveAction);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    auto* item = new QListWidgetItem(tabs_[i].text, list_);
    item->setData(kTabRole, static_cast<int>(i));
    // Without the drop flag an item cannot be dropped onto another item; only drops between items,
    // which reorder, remain.
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    // A window that closes while the dialog is open leaves the list.
    if (QMdiSubWindow* window = tabs_[i].window) {
      connect(window, &QObject::destroyed, this, &CTabSortDlg::ForgetClosedWindows);
      if (auto* child = qobject_cast<CMdiChild*>(window)) {
        // Closing can come before the window object is destroyed; clearing the pointer first lets
        // ForgetClosedWindows treat the window as closed at once. Capturing i holds because tabs_
        // never changes size here.
        connect(child, &CMdiChild::Closing, this, [this, i] {
          tabs_[i].window.clear();
          ForgetClosedWindows();
        });
      }
    }
  }

  auto* up = new QPushButton(QStringLiteral("上へ"), this);
  up->setObjectName(QStringLiteral("upButton"));
  // Not auto-default, so Enter reaches the dialog's default button instead of a move button that
  // has the focus.
  up->setAutoDefault(false);
  connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  auto* down = new QPushButton(QStringLiteral("下へ"), this);
  down->setObjectName(QStringLiteral("downButton"));
  down->setAutoDefault(false);
  connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });

  auto* layout = new QGridLayout(this);
  // The list spans rows 0 to 2. Row 2 stretches, so the two move buttons stay at the top.
  layout->addWidget(list_, 0, 0, 3, 1);
  layout->addWidget(up, 0, 1);
  layout->addWidget(down, 1, 1);
  layout->setRowStretch(2, 1);
  layout->addWidget(OkCancelButtons(this), 3, 0, 1, 2, Qt::AlignRight);

  // expandedTo keeps the minimum. On the first opening lastSize is the invalid (-1, -1), so the
  // dialog opens at 352×296.
  resize(lastSize.expandedTo(QSize(kMinimumWidth, kMinimumHeight)));
}

void CTabSortDlg::MoveSelected(int step) {
  const int row = list_->currentRow();
  const int target = row + step;
  // Nothing moves without a selected current item or past either end: with 5 items, step -1 on row
  // 0 gives target -1.
  if (row < 0 || !list_->currentItem()->isSelected() || target < 0 || target >= list_->count()) return;
  QListWidgetItem* item = list_->takeItem(row);
  list_->insertItem(target, item);
  // Making it current again keeps it selected, so repeated clicks keep moving the same item.
  list_->setCurrentItem(item);
}

void CTabSortDlg::ForgetClosedWindows() {
  // Going backwards means takeItem never shifts a row that is still to be visited.
  for (int row = list_->count() - 1; row >= 0; --row) {
    const auto index = static_cast<std::size_t>(list_->item(row)->data(kTabRole).toInt());
    // takeItem hands the item back to the caller, so it is deleted here.
    if (tabs_[index].window.isNull()) delete list_->takeItem(row);
  }
}

std::vector<CTabInfo> CTabSortDlg::Tabs() const {
  std::vector<CTabInfo> tabs;
  for (int row = 0; row < list_->count(); ++row) {
    const CTabInfo& tab = tabs_[static_cast<std::size_t>(list_->item(row)->data(kTabRole).toInt())];
    // Windows that closed since the last ForgetClosedWindows are left out here as well.
    if (!tab.window.isNull()) tabs.push_back(tab);
  }
  return tabs;
}

void CTabSortDlg::done(int result) {
  // Stored for every way the dialog ends, OK or cancel.
  lastSize = size();
  QDialog::done(result);
}

}  // namespace kronlet
