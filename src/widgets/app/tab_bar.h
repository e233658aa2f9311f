#pragma once
// The window-tab bar of the main window: one tab per child window of the child area (measurement
// and graph windows) with the window's title and state icon. A click activates the window, a
// double click maximises or restores it, a drag moves the tab (only the tab, never the window),
// and a right click opens the tab menu, whose commands act on the window under the pointer.

#include <QPointer>
#include <QRect>
#include <QTabBar>
#include <QWidget>
#include <vector>

#include "core/app/commands.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace kronlet {

class CMainFrame;
class CommandActions;
class CommandTable;
struct AppSettings;

// The tab control. It changes no selection by itself: a press on a tab asks for its window to be
// activated, and the selection follows the active window. A press on a tab also begins a possible
// drag: the positions between the tabs where the tab can be dropped are marked while the pointer
// moves over them; Escape cancels the drag.
class CTabCtrlEx final : public QTabBar {
  Q_OBJECT

 public:
  explicit CTabCtrlEx(QWidget* parent = nullptr);
  ~CTabCtrlEx() override;

  bool Dragging() const { return dragging_; }
  // The drop position under the pointer during a drag (0 before the first tab, n after the last
  // of n tabs); -1 when there is none.
  int DropPosition() const { return dropPosition_; }
  // Ends a drag without moving anything (also when the tabs change under it).
  void CancelDrag();

  // As high as a tab also while there is none.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 Q_SIGNALS:
  // A left-button press on the tab at `index`.
  void TabPressed(int index);
  void TabDoubleClicked(int index);
  // A drag ended over a drop position: the tab at `from` belongs at `to` (an index of the tabs as
  // they are after taking it out).
  void TabDropped(int from, int to);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The drop zone under `point`: n + 1 zones over the full height, split at the middles of the tabs.
  int ZoneAt(const QPoint& point) const;
  QRect ZoneRect(int zone) const;
  void SetDropPosition(int zone);
  void EndDrag();

  bool dragging_ = false;
  int dragIndex_ = -1;
  QPoint pressPoint_;
  bool movedAway_ = false;  // the pointer went more than 3 pixels from the press point
  int dropPosition_ = -1;
  QRect highlight_;
};

// The bar itself, placed by the main window above or below its child area.
class CTabBar final : public QWidget {
  Q_OBJECT

 public:
  CTabBar(CMainFrame& frame, QMdiArea& area, CommandActions& actions, AppSettings& settings, QWidget* parent);
  ~CTabBar() override;

  // The child windows in tab order.
  std::vector<QMdiSubWindow*> Windows() const;
  // Puts the tabs of `windows` first, in this order, the other tabs after them in their order,
  // and selects the tab of the active child window.
  void Reorder(const std::vector<QMdiSubWindow*>& windows);

  // The tab-menu commands and the command that shows and hides the bar, into the main window's
  // table.
  void RegisterCommands(CommandTable& commands);

  // WINDOW/TABFLAT: tabs drawn as flat buttons that light up under the pointer.
  void ApplyTabFlat();
  // WINDOW/TABTOP: the bar above the child area, else below it. The tab order stays.
  void ApplyTabTop();
  bool AtTop() const { return atTop_; }
  bool Flat() const { return flat_; }

  CTabCtrlEx* TabCtrl() const { return tabs_; }
  QMenu* TabMenu() const { return menu_; }
  // The window of the tab under the pointer at the last right click; nullptr when the click hit no
  // tab or that window has closed since.
  QMdiSubWindow* ContextWindow() const;
  // What a right click at `globalPos` does: notes the tab under it and opens the tab menu there.
  void OpenTabMenu(const QPoint& globalPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int IndexOf(const QObject* window) const;
  void AddTab(QMdiSubWindow* window);
  void RemoveTab(const QObject* window);
  void SelectTab(QMdiSubWindow* window);
  void UpdateText(QMdiSubWindow* window);
  void UpdateIcon(QMdiSubWindow* window);
  void MoveTab(int from, int to);
  void OnActivated(QMdiSubWindow* window);
  void ActivateTab(int index);
  void ToggleMaximised(int index);
  // Whether the context tab's window is a measurement window that enables `command` now.
  bool ContextCommandEnabled(CommandId command) const;
  void RunOnContextWindow(CommandId command);
  void CloseOthers();
  void SortTabs();
  void SetShown(bool shown);

  CMainFrame& frame_;
  QMdiArea& area_;
  // The area's viewport, whose children are the windows. Only compared with: while the main window
  // is destroyed the area is no longer whole, and its children still leave the viewport.
  QObject* viewport_ = nullptr;
  AppSettings& settings_;
  CTabCtrlEx* tabs_ = nullptr;
  QMenu* menu_ = nullptr;
  // The window of each tab, in tab order; a window is held weakly, as it may close at any time.
  std::vector<QPointer<QMdiSubWindow>> windows_;
  QPointer<QMdiSubWindow> contextWindow_;
  bool atTop_ = false;
  bool flat_ = false;
};

}  // namespace kronlet
