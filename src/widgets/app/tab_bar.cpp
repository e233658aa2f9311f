/*
 * Keeps a QTabBar in step with the child windows of an MDI area. CTabBar holds windows_ parallel
 * to the tab indices, and every add, remove and move changes both in the same step. Adding,
 * removing and Reorder first cancel any drag, so the dragged index stays valid. Tabs appear
 * through an event filter on the area's viewport and leave on a window's Closing signal or its
 * removal from the viewport, and the selection follows subWindowActivated. CTabCtrlEx only reports
 * presses, double clicks and drops, which CTabBar turns into activation, maximising and MoveTab.
 */
#include "widgets/app/tab_bar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "core/app/app_settings.h"
#include "core/app/command_router.h"
#include "core/app/menus.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/menu_builder.h"
#include "widgets/app/tab_sort_dlg.h"
#include "widgets/common/images.h"
#include "widgets/measure/child_frame.h"

namespace kronlet {

namespace {

// Beyond this distance from the press point a drag that is over no drop position shows that the
// tab cannot be dropped there.
constexpr int kDragSlop = 3;

// Tabs drawn as buttons; flat ones show their border only under the pointer and when selected.
const QString kButtonTabs = QStringLiteral(
    "QTabBar::tab { border: 1px solid palette(mid); border-radius: 2px; padding: 2px 8px; margin: 1px 2px 1px 0;"
    " background: palette(button); }"
    "QTabBar::tab:selected { background: palette(midlight); border-color: palette(dark); }");
// Both styles use a 1-pixel border with the same padding and margins, so switching between them
// does not change the size of a tab.
const QString kFlatTabs = QStringLiteral(
    "QTabBar::tab { border: 1px solid transparent; border-radius: 2px; padding: 2px 8px; margin: 1px 2px 1px 0;"
    " background: transparent; }"
    "QTabBar::tab:hover { border-color: palette(mid); }"
    "QTabBar::tab:selected { background: palette(midlight); border-color: palette(dark); }");

// A tab shows "&" as itself, not as the mark of a mnemonic.
QString TabText(const QString& title) {
  QString text = title;
  // Only the local copy is changed: "A&B" becomes "A&&B", which QTabBar draws as "A&B".
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A window that is not a measurement window, such as a graph, gets the graph icon, and an idle
// measurement gets the stopped icon.
QIcon TabIcon(const QMdiSubWindow* window) {
  const auto* measurement = qobject_cast<const CChildFrameBase*>(window);
  if (measurement == nullptr) return WindowStateIcon(WindowIcon::Graph);
  switch (measurement->State()) {
    case RunStateKind::Running: return WindowStateIcon(WindowIcon::Running);
    case RunStateKind::Suspended: return WindowStateIcon(WindowIcon::Suspended);
    case RunStateKind::Idle: break;
  }
  return WindowStateIcon(WindowIcon::Stopped);
}

}  // namespace

// CTabCtrlEx

CTabCtrlEx::CTabCtrlEx(QWidget* parent) : QTabBar(parent) {
  setFocusPolicy(Qt::NoFocus);
  setExpanding(false);
  setDrawBase(false);
  // Titles are never shortened; tabs that do not fit are cut off at the right, as minimumSizeHint
  // allows.
  setElideMode(Qt::ElideNone);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setIconSize(QSize(16, 16));
}

CTabCtrlEx::~CTabCtrlEx() {
  if (dragging_) qApp->removeEventFilter(this);
}

QSize CTabCtrlEx::minimumSizeHint() const {
  // The tabs may be cut off at the right; they keep their height.
  return QSize(0, sizeHint().height());
}

QSize CTabCtrlEx::sizeHint() const {
  const QSize tabs = QTabBar::sizeHint();
  // With a 16-pixel font and 16-pixel icons, an empty bar is 26 pixels high.
  const int emptyHeight = std::max(fontMetrics().height(), iconSize().height()) + 10;
  return QSize(tabs.width(), std::max(tabs.height(), emptyHeight));
}

void CTabCtrlEx::mousePressEvent(QMouseEvent* event) {
  // Presses of other buttons are consumed without reaching QTabBar, so they never change the
  // selection.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  // QTabBar::mousePressEvent is not called, so the selection changes only through TabPressed, once
  // the window has been activated.
  const int index = tabAt(event->position().toPoint());
  event->accept();
  if (index < 0) return;
  Q_EMIT TabPressed(index);
  // Activating the window may have changed the tabs (a window closing on deactivation).
  if (index >= count()) return;
  // Each press resets the whole drag state, so nothing carries over from an earlier drag.
  dragging_ = true;
  dragIndex_ = index;
  pressPoint_ = event->position().toPoint();
  movedAway_ = false;
  dropPosition_ = -1;
  highlight_ = QRect();
  // Escape reaches whichever widget has the keyboard; it ends the drag from anywhere.
  qApp->installEventFilter(this);
}

void CTabCtrlEx::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!dragging_) return;
  const QPoint point = event->position().toPoint();
  // Outside the bar nothing can be dropped, and movedAway_ is kept for when the pointer comes
  // back.
  if (!rect().contains(point)) {
    SetDropPosition(-1);
    unsetCursor();
    return;
  }
  const int zone = ZoneAt(point);
  // Zones dragIndex_ and dragIndex_ + 1 are the gaps on either side of the dragged tab, where a
  // drop would leave it in place. Dragging tab 2, for example, marks no zone 2 or 3.
  if (zone >= 0 && zone != dragIndex_ && zone != dragIndex_ + 1) {
    SetDropPosition(zone);
    setCursor(Qt::DragMoveCursor);
    return;
  }
  SetDropPosition(-1);
  // Once the pointer has gone more than kDragSlop pixels from the press point on either axis,
  // movedAway_ stays set until the drag ends.
  if (std::abs(point.x() - pressPoint_.x()) > kDragSlop || std::abs(point.y() - pressPoint_.y()) > kDragSlop) {
    movedAway_ = true;
  }
  if (movedAway_) setCursor(Qt::ForbiddenCursor);
}

void CTabCtrlEx::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  const int from = dragIndex_;
  const int position = dropPosition_;
  // The drag ends before the signal, so a receiver that moves or removes tabs finds no drag in
  // progress.
  EndDrag();
  if (position < 0) return;
  // The zone is turned into an index of the tabs as they are without the dragged one. With five
  // tabs, dragging tab 1 to zone 4 (before tab 4) gives 3, and dragging tab 3 to zone 0 gives 0.
  Q_EMIT TabDropped(from, position >= from ? position - 1 : position);
}

void CTabCtrlEx::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const int index = tabAt(event->position().toPoint());
  if (index >= 0) Q_EMIT TabDoubleClicked(index);
}

// Ignoring the event passes it on to the parent widget.
void CTabCtrlEx::wheelEvent(QWheelEvent* event) {
  // The wheel does not switch windows.
  event->ignore();
}

void CTabCtrlEx::paintEvent(QPaintEvent* event) {
  QTabBar::paintEvent(event);
  if (dropPosition_ < 0 || highlight_.isNull()) return;
  // The drop position: its zone lit, and a bar where the tab will go in.
  QPainter painter(this);
  QColor zone = palette().color(QPalette::Highlight);
  zone.setAlpha(70);
  painter.fillRect(highlight_, zone);
  const int n = count();
  // Zone n has no tab on its right, so the bar is drawn at the last tab's right edge. It is 3
  // pixels wide, centred on x.
  const int x = dropPosition_ < n ? tabRect(dropPosition_).left() : tabRect(n - 1).right();
  painter.fillRect(QRect(x - 1, 0, 3, height()), palette().color(QPalette::Highlight));
}

void CTabCtrlEx::hideEvent(QHideEvent* event) {
  // A hidden bar may never get the release, so the drag is cancelled here.
  CancelDrag();
  QTabBar::hideEvent(event);
}

bool CTabCtrlEx::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed only while a drag lasts; Escape is consumed so that no other widget
  // acts on it as well.
  if (dragging_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    CancelDrag();
    return true;
  }
  return QTabBar::eventFilter(watched, event);
}

// With tab centres at x 40, 120 and 200, x 30 gives zone 0, x 100 gives zone 1 and x 250 gives
// zone 3. With no tabs there is no zone.
int CTabCtrlEx::ZoneAt(const QPoint& point) const {
  const int n = count();
  if (n == 0) return -1;
  for (int i = 0; i < n; ++i) {
    if (point.x() < tabRect(i).center().x()) return i;
  }
  return n;
}

QRect CTabCtrlEx::ZoneRect(int zone) const {
  const int n = count();
  const int left = zone == 0 ? 0 : tabRect(zone - 1).center().x();
  int right = zone < n ? tabRect(zone).center().x() : width();
  // After the last tab the zone is as wide on both sides of the tab's right edge.
  if (zone == n) right = 2 * tabRect(n - 1).right() - left;
  return QRect(QPoint(left, 0), QPoint(right, height() - 1));
}

void CTabCtrlEx::SetDropPosition(int zone) {
  // Repaints only when the zone changes, not on every mouse move.
  if (zone == dropPosition_) return;
  dropPosition_ = zone;
  highlight_ = zone >= 0 ? ZoneRect(zone) : QRect();
  update();
}

void CTabCtrlEx::CancelDrag() {
  // The guard keeps a call with no drag from removing the filter or resetting the cursor.
  if (dragging_) EndDrag();
}

void CTabCtrlEx::EndDrag() {
  dragging_ = false;
  dragIndex_ = -1;
  qApp->removeEventFilter(this);
  SetDropPosition(-1);
  unsetCursor();
}

// CTabBar

CTabBar::CTabBar(CMainFrame& frame, QMdiArea& area, CommandActions& actions, AppSettings& settings, QWidget* parent)
    : QWidget(parent), frame_(frame), area_(area), settings_(settings), tabs_(new CTabCtrlEx(this)) {
  setObjectName(QStringLiteral("windowTabs"));
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  row->addWidget(tabs_);
  menu_ = BuildPopupMenu(kMenuTab, actions, this);

  connect(tabs_, &CTabCtrlEx::TabPressed, this, &CTabBar::ActivateTab);
  connect(tabs_, &CTabCtrlEx::TabDoubleClicked, this, &CTabBar::ToggleMaximised);
  connect(tabs_, &CTabCtrlEx::TabDropped, this, &CTabBar::MoveTab);
  connect(&area_, &QMdiArea::subWindowActivated, this, &CTabBar::OnActivated);
  // Child windows come and go as children of the area's viewport: each has its tab from the moment
  // it is added, whether or not it was ever active.
  viewport_ = area_.viewport();
  viewport_->installEventFilter(this);
  // Windows that existed before the bar get their tabs in creation order; later ones come through
  // the viewport filter.
  for (QMdiSubWindow* window : area_.subWindowList(QMdiArea::CreationOrder)) AddTab(window);

  ApplyTabFlat();
  ApplyTabTop();
  // The bar's visibility is restored from the settings.
  setVisible(settings_.tabbarVisible != 0);
}

CTabBar::~CTabBar() = default;

std::vector<QMdiSubWindow*> CTabBar::Windows() const {
  std::vector<QMdiSubWindow*> windows;
  for (const QPointer<QMdiSubWindow>& window : windows_) {
    // A window already destroyed whose tab has not been removed yet is left out.
    if (window != nullptr) windows.push_back(window);
  }
  return windows;
}

// For tabs A, B, C, D and windows C, A: C moves from 2 to 0, giving C, A, B, D; A is then already
// at place 1. A window named a second time or without a tab has an index below place and is
// skipped.
void CTabBar::Reorder(const std::vector<QMdiSubWindow*>& windows) {
  tabs_->CancelDrag();
  int place = 0;
  for (QMdiSubWindow* window : windows) {
    const int index = IndexOf(window);
    // A window without a tab, or one named twice, keeps the place it has.
    if (index < place) continue;
    if (index != place) MoveTab(index, place);
    UpdateIcon(window);
    ++place;
  }
  if (QMdiSubWindow* active = frame_.CurrentChild()) SelectTab(active);
}

int CTabBar::IndexOf(const QObject* window) const {
  // A null window is rejected first, so the null entries of windows gone never match.
  if (window == nullptr) return -1;
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i].data() == window) return static_cast<int>(i);
  }
  return -1;
}

void CTabBar::AddTab(QMdiSubWindow* window) {
  // The viewport filter and SelectTab can both offer the same window; it gets only one tab.
  if (IndexOf(window) >= 0) return;
  tabs_->CancelDrag();
  windows_.emplace_back(window);
  const int index = tabs_->addTab(TabIcon(window), TabText(window->windowTitle()));
  // A new tab changes the bar's size hint, so the layout is told to ask again.
  tabs_->updateGeometry();
  tabs_->setTabToolTip(index, window->windowTitle());
  // The connections use this as their context and are undone by RemoveTab, so a closing window
  // stops reaching the bar.
  connect(window, &QWidget::windowTitleChanged, this, [this, window] { UpdateText(window); });
  if (auto* measurement = qobject_cast<CChildFrameBase*>(window)) {
    connect(measurement, &CChildFrameBase::RunStateShown, this, [this, window] { UpdateIcon(window); });
  }
  if (auto* child = qobject_cast<CMdiChild*>(window)) {
    // The window has agreed to close: its tab goes at once, before the window itself.
    connect(child, &CMdiChild::Closing, this, [this, window] { RemoveTab(window); });
  }
}

void CTabBar::RemoveTab(const QObject* window) {
  // Windows already gone leave their tabs too.
  for (int i = static_cast<int>(windows_.size()) - 1; i >= 0; --i) {
    const QPointer<QMdiSubWindow>& held = windows_[static_cast<std::size_t>(i)];
    if (held.data() != window && !held.isNull()) continue;
    tabs_->CancelDrag();
    // Disconnecting matters for a window that has announced Closing but still exists: its later
    // signals must not reach a tab that is gone.
    if (!held.isNull()) held->disconnect(this);
    windows_.erase(windows_.begin() + i);
    tabs_->removeTab(i);
  }
}

void CTabBar::SelectTab(QMdiSubWindow* window) {
  int index = IndexOf(window);
  if (index < 0) {
    // An activated window without a tab gets one here.
    AddTab(window);
    index = IndexOf(window);
  }
  // Setting the index only when it differs avoids a needless currentChanged.
  if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
}

void CTabBar::UpdateText(QMdiSubWindow* window) {
  const int index = IndexOf(window);
  if (index < 0) return;
  tabs_->setTabText(index, TabText(window->windowTitle()));
  tabs_->setTabToolTip(index, window->windowTitle());
}

void CTabBar::UpdateIcon(QMdiSubWindow* window) {
  const int index = IndexOf(window);
  if (index >= 0) tabs_->setTabIcon(index, TabIcon(window));
}

void CTabBar::MoveTab(int from, int to) {
  const int n = static_cast<int>(windows_.size());
  // Indices out of range, a move to the same place, or a drop computed against a changed tab list
  // do nothing.
  if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
  // The pointer is copied, because erasing the entry would leave a reference to it dangling.
  const QPointer<QMdiSubWindow> moved = windows_[static_cast<std::size_t>(from)];
  windows_.erase(windows_.begin() + from);
  windows_.insert(windows_.begin() + to, moved);
  tabs_->moveTab(from, to);
}

void CTabBar::OnActivated(QMdiSubWindow* window) {
  // The main window losing the keyboard reports no active child; the selection stays.
  if (window != nullptr) SelectTab(window);
}

void CTabBar::ActivateTab(int index) {
  if (index < 0 || index >= static_cast<int>(windows_.size())) return;
  QMdiSubWindow* window = windows_[static_cast<std::size_t>(index)];
  if (window == nullptr) return;
  if (window->isMinimized()) window->showNormal();
  // Activating the window makes the area emit subWindowActivated, and OnActivated then selects the
  // tab.
  if (area_.activeSubWindow() != window) area_.setActiveSubWindow(window);
}

void CTabBar::ToggleMaximised(int index) {
  if (index < 0 || index >= static_cast<int>(windows_.size())) return;
  QMdiSubWindow* window = windows_[static_cast<std::size_t>(index)];
  if (window == nullptr) return;
  if (window->isMaximized()) {
    window->showNormal();
  } else {
    window->showMaximized();
  }
}

bool CTabBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport_) {
    if (event->type() == QEvent::ChildAdded) {
      // Calling the base class returns false, so the viewport still receives its child events.
      if (auto* window = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child())) AddTab(window);
    } else if (event->type() == QEvent::ChildRemoved) {
      // The child may be half destroyed already: it is only compared.
      RemoveTab(static_cast<QChildEvent*>(event)->child());
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CTabBar::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  OpenTabMenu(event->globalPos());
}

void CTabBar::OpenTabMenu(const QPoint& globalPos) {
  // The position is mapped into the tab control's coordinates. A click beside the tabs notes no
  // window, and the commands are then disabled.
  const int index = tabs_->tabAt(tabs_->mapFromGlobal(globalPos));
  contextWindow_ = index >= 0 ? windows_[static_cast<std::size_t>(index)] : nullptr;
  // popup does not wait for the menu, so the commands read contextWindow_ later through
  // ContextWindow.
  menu_->popup(globalPos);
}

QMdiSubWindow* CTabBar::ContextWindow() const {
  // A window that has closed since (or is closing) has no tab any more.
  return IndexOf(contextWindow_.data()) >= 0 ? contextWindow_.data() : nullptr;
}

bool CTabBar::ContextCommandEnabled(CommandId command) const {
  auto* measurement = qobject_cast<CChildFrameBase*>(ContextWindow());
  return measurement != nullptr && measurement->IsCommandEnabled(command);
}

void CTabBar::RunOnContextWindow(CommandId command) {
  // For a graph window, or when the click hit no tab, nothing runs.
  if (auto* measurement = qobject_cast<CChildFrameBase*>(ContextWindow())) measurement->OnCommand(command);
}

void CTabBar::CloseOthers() {
  QMdiSubWindow* keep = ContextWindow();
  if (keep == nullptr) return;
  // From the active window down the stacking order; each window may ask its own question, and a
  // window may close others meanwhile.
  const QList<QMdiSubWindow*> history = area_.subWindowList(QMdiArea::ActivationHistoryOrder);
  // QPointer turns null when a window is deleted, so one that an earlier close took with it is
  // skipped.
  std::vector<QPointer<QMdiSubWindow>> others;
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (*it != keep) others.emplace_back(*it);
  }
  for (const QPointer<QMdiSubWindow>& window : others) {
    if (window != nullptr) window->close();
  }
}

void CTabBar::SortTabs() {
  std::vector<CTabInfo> tabs;
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i] == nullptr) continue;
    // Each entry carries the title, the window and whether its tab is selected now.
    tabs.push_back({windows_[i]->windowTitle(), windows_[i], static_cast<int>(i) == tabs_->currentIndex()});
  }
  CTabSortDlg dialog(std::move(tabs), &frame_);
  // The dialog is modal; when it is cancelled, the order stays as it was.
  if (dialog.exec() != QDialog::Accepted) return;
  std::vector<QMdiSubWindow*> order;
  for (const CTabInfo& tab : dialog.Tabs()) order.push_back(tab.window);
  // The tab of the active window, the one selected before, is selected again.
  Reorder(order);
}

void CTabBar::SetShown(bool shown) {
  setVisible(shown);
  // The shown state is kept in the settings as 1 or 0.
  settings_.tabbarVisible = shown ? 1 : 0;
}

void CTabBar::RegisterCommands(CommandTable& commands) {
  const auto hasContext = [this] { return ContextWindow() != nullptr; };
  // Each tab-menu command runs the measurement command on the window under the right click,
  // enabled as that window enables it.
  const std::pair<CommandId, CommandId> measurement[] = {{CommandId::TabStart, CommandId::Start},
                                                         {CommandId::TabLap, CommandId::Lap},
                                                         {CommandId::TabSuspend, CommandId::Suspend},
                                                         {CommandId::TabStop, CommandId::Stop},
                                                         {CommandId::TabChangeTitle, CommandId::ChangeTitle}};
  for (const auto& [tab, command] : measurement) {
    commands.Add(
        tab, [this, command] { RunOnContextWindow(command); },
        [this, command] { return ContextCommandEnabled(command); });
  }
  // The all-titles dialog is the main window's, as from its own menu.
  commands.Add(
      CommandId::TabChangeAllTitles, [this] { frame_.OnCommand(CommandId::ChangeAllTitles); },
      [this] { return frame_.IsCommandEnabled(CommandId::ChangeAllTitles); });
  commands.Add(
      CommandId::TabClose,
      [this] {
        if (QMdiSubWindow* window = ContextWindow()) window->close();
      },
      hasContext);
  commands.Add(
      CommandId::TabCloseOthers, [this] { CloseOthers(); },
      [this, hasContext] { return hasContext() && Windows().size() >= 2; });
  commands.Add(
      CommandId::TabCloseAll, [this] { frame_.OnCommand(CommandId::CloseAll); },
      [this] { return frame_.IsCommandEnabled(CommandId::CloseAll); });
  commands.Add(
      CommandId::TabSort, [this] { SortTabs(); }, [this] { return Windows().size() >= 2; });
  commands.Add(
      CommandId::TabBar, [this] { SetShown(isHidden()); }, [] { return true; }, [this] { return !isHidden(); });
}

void CTabBar::ApplyTabFlat() {
  flat_ = settings_.window.tabFlat != 0;
  // The flag is kept for Flat, and the style sheet is applied to the tab control only.
  tabs_->setStyleSheet(flat_ ? kFlatTabs : kButtonTabs);
}

void CTabBar::ApplyTabTop() {
  const bool top = settings_.window.tabTop != 0;
  atTop_ = top;
  // 3 pixels above the tabs at the top, 1 at the bottom.
  layout()->setContentsMargins(0, top ? 3 : 1, 0, top ? 1 : 3);
  auto* column = qobject_cast<QBoxLayout*>(parentWidget() != nullptr ? parentWidget()->layout() : nullptr);
  if (column == nullptr) return;
  // Removing the bar before inserting it again puts it at index 0 or at the end of the parent's
  // column. Without such a layout, only the margins change.
  column->removeWidget(this);
  column->insertWidget(top ? 0 : column->count(), this);
}

}  // namespace kronlet
