#include "widgets/app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <set>

#include "core/app/commands.h"
#include "core/app/layout_records.h"
#include "core/app/menus.h"
#include "core/app/settings_store.h"
#include "core/app/texts.h"
#include "core/app/toolbar_buttons.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "widgets/app/about_dlg.h"
#include "widgets/app/command_actions.h"
#include "widgets/app/main_draw_wnd.h"
#include "widgets/app/menu_builder.h"
#include "widgets/common/end_confirm_dlg.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_keys.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/widget_fonts.h"
#include "widgets/measure/child_frame.h"
#include "widgets/results/csv_commands.h"
#include "widgets/results/lap_clipboard.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {

namespace {

// Commands whose features exist in this version; the others stay in their menus, disabled.
const std::set<int>& AvailableCommands() {
  static const std::set<int> commands{
      kCmdNew, kCmdClose, kCmdExit, kCmdChangeTitle, kCmdAddLap, kCmdDeleteLap, kCmdRenameLap,
      kCmdSelectAll, kCmdToggleSelection, kCmdStart, kCmdLap, kCmdSuspend, kCmdStop, kCmdAllStart,
      kCmdAllLap, kCmdAllSuspend, kCmdAllStop, kCmdClear, kCmdClearAll, kCmdStartFromHere,
      kCmdRecalculate, kCmdAlwaysOnTop, kCmdToTray, kCmdFromTray, kCmdToolBar, kCmdStatusBar,
      kCmdCascade, kCmdTileHorizontal, kCmdTileVertical, kCmdArrangeIcons, kCmdCloseAll,
      kCmdNextWindow, kCmdPreviousWindow, kCmdDateTime, kCmdHomePage, kCmdAbout, kCmdTrayStart,
      kCmdTrayLap, kCmdTraySuspend, kCmdTrayStop, kCmdStartOrSuspend, kCmdStartKey, kCmdSuspendKey,
      kCmdEditLapTime, kCmdEditClockTime, kCmdOpenCsv, kCmdSaveCsv, kCmdCopy, kCmdPaste};
  return commands;
}

// The shortcut table: the fixed accelerators with the measurement keys taken from the settings.
// A key bound twice keeps its first entry, as an accelerator table does.
std::vector<Accelerator> ShortcutTable(const KeyAssignments& keys) {
  std::vector<Accelerator> table;
  std::set<std::int32_t> seen;
  for (Accelerator entry : DefaultAccelerators()) {
    switch (entry.command) {
      case kCmdStartKey: entry.key = keys.start; break;
      case kCmdLap: entry.key = keys.lap; break;
      case kCmdSuspendKey: entry.key = keys.suspend; break;
      case kCmdStop: entry.key = keys.stop; break;
      case kCmdAllStart: entry.key = keys.allStart; break;
      case kCmdAllLap: entry.key = keys.allLap; break;
      case kCmdAllSuspend: entry.key = keys.allSuspend; break;
      case kCmdAllStop: entry.key = keys.allStop; break;
      default: break;
    }
    // The Win modifier cannot be part of an accelerator.
    entry.key &= ~kKeyWin;
    if ((entry.key & 0xFFFF) == 0 || !seen.insert(entry.key).second) continue;
    table.push_back(entry);
  }
  return table;
}

}  // namespace

CMainFrame::CMainFrame(AppSettings& settings, const SettingsStore& store, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      store_(store),
      digitStrips_(LoadDigitStrips(settings)),
      listFont_(ListFont(settings)),
      actions_(std::make_unique<CommandActions>(settings.shortcutKey, this)) {
  setWindowTitle(ToQString(LoadText(kTextAppTitle)));
  setWindowIcon(AppIcon());
  setAcceptDrops(true);
  resources_ = std::make_unique<SharedWindowResources>(SharedWindowResources{
      settings_, sharedTicks_, digitStrips_, listFont_,
      {WindowStateIcon(WindowIcon::Stopped), WindowStateIcon(WindowIcon::Running),
       WindowStateIcon(WindowIcon::Suspended)}});

  mdiArea_ = new CMainDrawWnd(this);
  setCentralWidget(mdiArea_);
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

  CreateToolBar();
  CreateStatusBar();
  toolBar_->setVisible(settings_.toolbarVisible != 0);
  statusBar()->setVisible(settings_.statusbarVisible != 0);

  actions_->SetFlatMenus(settings_.window.menuStyle != 0);
  connect(actions_.get(), &CommandActions::Triggered, this, &CMainFrame::OnCommand);
  connect(actions_.get(), &CommandActions::MenuAboutToShow, this, &CMainFrame::UpdateCommandUi);
  ApplyShortcutKeys();
  UpdateMenuBar();
  // Paste follows what the clipboard holds.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::RequestCommandUiUpdate);
  UpdateCommandUi();
}

CMainFrame::~CMainFrame() {
  // The child windows outlive this part of the object while QWidget deletes them: they must not
  // call back into it.
  mdiArea_->disconnect(this);
  // Closed windows whose deletion is still pending are children too.
  for (QMdiSubWindow* window : mdiArea_->findChildren<QMdiSubWindow*>()) window->disconnect(this);
  QGuiApplication::clipboard()->disconnect(this);
  ForgetClipboardLaps();
}

void CMainFrame::CreateToolBar() {
  toolBar_ = addToolBar(QStringLiteral("toolbar"));
  toolBar_->setObjectName(QStringLiteral("mainToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolbarButtons_ = ToolbarFromStore(store_.ReadToolbarButtons());
  for (const ToolbarButtonRecord& button : toolbarButtons_) {
    if (button.command == 0) {
      toolBar_->addSeparator();
    } else if (button.command == kToolbarClockCommand) {
      // The place of the current-time display.
      auto* placeholder = new QWidget(toolBar_);
      placeholder->setFixedWidth(kToolbarClockWidth);
      toolBar_->addWidget(placeholder);
    } else if (QAction* action = actions_->Action(button.command)) {
      toolBar_->addAction(action);
    }
  }
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setFont(GothicFont(11));
  const QFontMetrics metrics(bar->font());
  const int timeWidth = metrics.horizontalAdvance(ToQString(LoadText(kPaneSelectionTotal))) + 15;
  const int measuringWidth = metrics.horizontalAdvance(ToQString(LoadText(kTextMeasuring))) + 5;
  const auto pane = [&](int width) {
    auto* label = new QLabel(bar);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(width);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar->addPermanentWidget(label);
    return label;
  };
  paneTotal_ = pane(timeWidth);
  paneMean_ = pane(timeWidth);
  paneMeasuring_ = pane(measuringWidth);
}

void CMainFrame::ApplyShortcutKeys() {
  for (QShortcut* shortcut : shortcuts_) delete shortcut;
  shortcuts_.clear();
  for (const Accelerator& entry : ShortcutTable(settings_.shortcutKey)) {
    auto* shortcut = new QShortcut(KeySequenceOfAssignment(entry.key), this);
    shortcut->setContext(Qt::WindowShortcut);
    const int command = entry.command;
    const std::int32_t key = entry.key;
    connect(shortcut, &QShortcut::activated, this, [this, command, key] { OnShortcut(command, key); });
    shortcuts_.push_back(shortcut);
  }
  // The window-manager keys of the close and exit items, for desktops that do not provide them.
  const struct {
    QKeyCombination key;
    int command;
  } windowKeys[] = {{Qt::CTRL | Qt::Key_F4, kCmdClose}, {Qt::ALT | Qt::Key_F4, kCmdExit}};
  for (const auto& [key, command] : windowKeys) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this, [this, command] { OnCommand(command); });
    shortcuts_.push_back(shortcut);
  }
  actions_->ApplyShortcutNames(settings_.shortcutKey);
}

void CMainFrame::OnShortcut(int command, std::int32_t assignment) {
  if (command == kCmdStartKey || command == kCmdSuspendKey) {
    if (CChildFrameBase* child = ActiveMeasurementWindow()) child->OnStartSuspendKey(assignment);
    RequestCommandUiUpdate();
    return;
  }
  if (IsCommandEnabled(command)) OnCommand(command);
}

CChildFrame2* CMainFrame::NewMeasurementWindow() {
  ++windowCounter_;
  auto* child = new CChildFrame2(*resources_, QString::fromStdString(DefaultWindowTitle(windowCounter_)));
  mdiArea_->addSubWindow(child);
  ConnectChild(child);
  if (openMaximised_) {
    child->showMaximized();
  } else {
    child->show();
  }
  mdiArea_->setActiveSubWindow(child);
  child->setFocus();
  RequestCommandUiUpdate();
  return child;
}

CChildFrame2* CMainFrame::OpenCsvFile(const QString& path) {
  CChildFrame2* child = NewMeasurementWindow();
  child->SetTitle(TitleOfCsvFile(path));
  ReadCsvIntoView(child->View(), path, settings_, child);
  return child;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!CsvFilesAmong(event->mimeData()->urls()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QStringList files = CsvFilesAmong(event->mimeData()->urls());
  event->acceptProposedAction();
  if (files.isEmpty()) return;
  BringToFront();
  // The files open after the drop has been answered, so that the dragging program is not kept
  // waiting by dialogs or long files.
  QTimer::singleShot(0, this, [this, files] {
    for (const QString& file : files) OpenCsvFile(file);
  });
}

void CMainFrame::ConnectChild(CChildFrame2* child) {
  connect(child, &CChildFrameBase::CommandStateChanged, this, &CMainFrame::RequestCommandUiUpdate);
  connect(child, &CChildFrameBase::TitleChanged, this, &CMainFrame::UpdateCaption);
  connect(child, &CChildFrameBase::ContextMenuRequested, this, &CMainFrame::ShowChildContextMenu);
  connect(child, &CChildFrameBase::StatusNotice, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
  connect(child, &CChildFrameBase::RunStarted, this, [this, child] {
    if (inTray_ && ActiveMeasurementWindow() == child) tray_->setIcon(TrayIcon(true));
  });
  connect(child, &CChildFrameBase::RunStopped, this, [this, child] {
    if (inTray_ && ActiveMeasurementWindow() == child) tray_->setIcon(TrayIcon(false));
  });
  connect(child, &QObject::destroyed, this, &CMainFrame::RequestCommandUiUpdate);
  connect(child, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::RequestCommandUiUpdate);
}

std::vector<CChildFrameBase*> CMainFrame::MeasurementWindowsInVisitOrder() const {
  // The activation history ends with the active window: walk it backwards, from the active window
  // down the stacking order.
  const QList<QMdiSubWindow*> history = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
  std::vector<CChildFrameBase*> windows;
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (auto* child = qobject_cast<CChildFrameBase*>(*it)) windows.push_back(child);
  }
  return windows;
}

CChildFrameBase* CMainFrame::ActiveMeasurementWindow() const {
  return qobject_cast<CChildFrameBase*>(CurrentChild());
}

QMdiSubWindow* CMainFrame::CurrentChild() const {
  if (QMdiSubWindow* current = mdiArea_->currentSubWindow()) return current;
  // While the main window is minimised, or shown again but not yet active, the area reports no
  // current window; the one last activated is still the one the user works with.
  if (lastActivated_ != nullptr && mdiArea_->subWindowList().contains(lastActivated_.data())) {
    return lastActivated_;
  }
  return nullptr;
}

void CMainFrame::AllStart() {
  sharedTicks_.allStartTick = SystemTicks().Now();
  sharedTicks_.allStartStamp = SystemTimeAsFileTime();
  for (CChildFrameBase* child : MeasurementWindowsInVisitOrder()) child->StartShared();
}

void CMainFrame::AllLap() {
  sharedTicks_.allLapTick = SystemTicks().Now();
  sharedTicks_.allLapStamp = SystemTimeAsFileTime();
  for (CChildFrameBase* child : MeasurementWindowsInVisitOrder()) child->LapShared();
}

void CMainFrame::AllSuspend() {
  sharedTicks_.allSuspendTick = SystemTicks().Now();
  for (CChildFrameBase* child : MeasurementWindowsInVisitOrder()) child->SuspendShared();
  if (inTray_) tray_->setIcon(TrayIcon(false));
}

void CMainFrame::AllStop() {
  sharedTicks_.allStopTick = SystemTicks().Now();
  sharedTicks_.allStopStamp = SystemTimeAsFileTime();
  for (CChildFrameBase* child : MeasurementWindowsInVisitOrder()) child->StopShared();
  if (inTray_) tray_->setIcon(TrayIcon(false));
}

void CMainFrame::ClearAll() {
  for (CChildFrameBase* child : MeasurementWindowsInVisitOrder()) {
    if (!child->IsMeasuring()) child->ClearResults();
  }
}

bool CMainFrame::ConfirmCloseWhileMeasuring() {
  const auto windows = MeasurementWindowsInVisitOrder();
  const bool measuring = std::any_of(windows.begin(), windows.end(),
                                     [](CChildFrameBase* w) { return w->IsMeasuring(); });
  if (settings_.window.endConfirm == 0 || !measuring) return true;
  CEndConfirmDlg dialog(kTextCloseWhileAnyMeasuring, this);
  dialog.exec();
  if (dialog.Choice() == CEndConfirmDlg::kChoiceClose) return true;
  if (dialog.Choice() == CEndConfirmDlg::kChoiceStop) AllStop();
  return false;
}

bool CMainFrame::CloseAllChildren(bool askUser) {
  if (askUser && !ConfirmCloseWhileMeasuring()) return false;
  const QList<QMdiSubWindow*> history = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (auto* child = qobject_cast<CChildFrameBase*>(*it)) child->SetClosingConfirmed(true);
    (*it)->close();
  }
  return true;
}

void CMainFrame::OnCommand(int command) {
  if (!IsCommandEnabled(command)) return;
  CChildFrameBase* active = ActiveMeasurementWindow();
  if (active != nullptr && active->OnCommand(command)) {
    RequestCommandUiUpdate();
    return;
  }
  switch (command) {
    case kCmdNew: {
      CChildFrame2* child = NewMeasurementWindow();
      if (settings_.child.autoStart != 0) child->OnCommand(kCmdStart);
      break;
    }
    case kCmdExit: close(); break;
    case kCmdOpenCsv:
      if (const QString path = ChooseCsvToOpen(settings_, this); !path.isEmpty()) OpenCsvFile(path);
      break;
    case kCmdAllStart: AllStart(); break;
    case kCmdAllLap: AllLap(); break;
    case kCmdAllSuspend: AllSuspend(); break;
    case kCmdAllStop: AllStop(); break;
    case kCmdClearAll: ClearAll(); break;
    case kCmdCloseAll: CloseAllChildren(true); break;
    case kCmdAlwaysOnTop: ToggleAlwaysOnTop(); break;
    case kCmdToTray: ToTray(); break;
    case kCmdFromTray: FromTray(); break;
    case kCmdToolBar: toolBar_->setVisible(!toolBar_->isVisible()); break;
    case kCmdStatusBar: statusBar()->setVisible(!statusBar()->isVisible()); break;
    case kCmdCascade: mdiArea_->cascadeSubWindows(); break;
    case kCmdTileHorizontal: TileSideBySide(false); break;
    case kCmdTileVertical: TileSideBySide(true); break;
    case kCmdArrangeIcons: ArrangeIcons(); break;
    case kCmdNextWindow: mdiArea_->activateNextSubWindow(); break;
    case kCmdPreviousWindow: mdiArea_->activatePreviousSubWindow(); break;
    case kCmdTrayStart: if (active) active->OnCommand(kCmdStart); break;
    case kCmdTrayLap: if (active) active->OnCommand(kCmdLap); break;
    case kCmdTraySuspend: if (active) active->OnCommand(kCmdSuspend); break;
    case kCmdTrayStop: if (active) active->OnCommand(kCmdStop); break;
    case kCmdAbout: {
      CAboutDlg dialog(this);
      dialog.exec();
      break;
    }
    case kCmdHomePage: OpenWebAddress(QUrl(ToQString(kHomePageAddress))); break;
    case kCmdDateTime: OpenDateTimeSettings(); break;
    default: break;
  }
  RequestCommandUiUpdate();
}

bool CMainFrame::IsCommandEnabled(int command) const {
  if (!AvailableCommands().contains(command)) return false;
  CChildFrameBase* active = ActiveMeasurementWindow();
  if (active != nullptr) {
    if (const auto rule = active->IsCommandEnabled(command)) return *rule;
  }
  const auto windows = MeasurementWindowsInVisitOrder();
  const auto any = [&](auto predicate) { return std::any_of(windows.begin(), windows.end(), predicate); };
  const auto measuring = [](CChildFrameBase* w) { return w->IsMeasuring(); };
  const auto running = [](CChildFrameBase* w) { return w->State() == RunStateKind::Running; };
  const auto startable = [](CChildFrameBase* w) { return w->State() != RunStateKind::Running; };
  switch (command) {
    case kCmdAllStart: return any(startable);
    case kCmdAllLap:
    case kCmdAllStop: return any(measuring);
    case kCmdAllSuspend: return any(running);
    case kCmdClearAll: return !windows.empty() && !any(measuring);
    case kCmdCloseAll: return !mdiArea_->subWindowList().isEmpty();
    case kCmdTrayStart: return active != nullptr && active->State() != RunStateKind::Running;
    case kCmdTrayLap:
    case kCmdTrayStop: return active != nullptr && active->IsMeasuring();
    case kCmdTraySuspend: return active != nullptr && active->State() == RunStateKind::Running;
    // Commands of a measurement window that only exist while one is active.
    case kCmdStart: case kCmdLap: case kCmdSuspend: case kCmdStop: case kCmdStartFromHere:
    case kCmdClear: case kCmdRecalculate: case kCmdChangeTitle: case kCmdAddLap: case kCmdDeleteLap:
    case kCmdRenameLap: case kCmdSelectAll: case kCmdToggleSelection: case kCmdClose:
    case kCmdStartOrSuspend: case kCmdEditLapTime: case kCmdEditClockTime: case kCmdSaveCsv:
    case kCmdCopy: case kCmdPaste:
      return false;
    default: return true;
  }
}

void CMainFrame::RequestCommandUiUpdate() {
  if (uiUpdatePending_) return;
  uiUpdatePending_ = true;
  QTimer::singleShot(0, this, [this] {
    uiUpdatePending_ = false;
    UpdateCommandUi();
  });
}

void CMainFrame::UpdateCommandUi() {
  for (const CommandInfo& info : AllCommands()) {
    if (QAction* action = actions_->Action(info.id)) action->setEnabled(IsCommandEnabled(info.id));
  }
  actions_->Action(kCmdAlwaysOnTop)->setChecked(alwaysOnTop_);
  actions_->Action(kCmdToolBar)->setChecked(toolBar_->isVisible());
  actions_->Action(kCmdStatusBar)->setChecked(statusBar()->isVisible());
  UpdateStatusPanes();
  UpdateCaption();
  UpdateDisplayVisibility();
}

void CMainFrame::UpdateDisplayVisibility() {
  const bool shown = isVisible() && !isMinimized();
  QMdiSubWindow* current = CurrentChild();
  const bool coveredByMaximised = current != nullptr && current->isMaximized();
  for (CChildFrameBase* child : MeasurementWindowsInVisitOrder()) {
    child->SetDisplaysVisible(shown && !child->isMinimized() &&
                              (!coveredByMaximised || child == current));
  }
}

void CMainFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) RequestCommandUiUpdate();
  QMainWindow::changeEvent(event);
}

void CMainFrame::showEvent(QShowEvent* event) {
  RequestCommandUiUpdate();
  QMainWindow::showEvent(event);
}

void CMainFrame::hideEvent(QHideEvent* event) {
  RequestCommandUiUpdate();
  QMainWindow::hideEvent(event);
}

void CMainFrame::UpdateStatusPanes() {
  CChildFrameBase* active = ActiveMeasurementWindow();
  paneTotal_->setText(active ? active->SelectionTotalText() : QString());
  paneMean_->setText(active ? active->SelectionMeanText() : QString());
  paneMeasuring_->setText(active && active->IsMeasuring() ? ToQString(LoadText(kTextMeasuring)) : QString());
}

void CMainFrame::UpdateCaption() {
  // "Kronlet - title", or "Kronlet - [title]" while the active child is maximised. Qt adds the title
  // of a maximised child by itself; this runs after it and sets the one caption.
  QString caption = ToQString(LoadText(kTextAppTitle));
  if (QMdiSubWindow* active = CurrentChild()) {
    caption += active->isMaximized() ? QStringLiteral(" - [%1]").arg(active->windowTitle())
                                     : QStringLiteral(" - ") + active->windowTitle();
  }
  if (caption != windowTitle()) setWindowTitle(caption);
}

void CMainFrame::UpdateMenuBar() {
  const int menu = ActiveMeasurementWindow() != nullptr ? kMenuMeasurement : kMenuNoChild;
  if (menu == shownMenu_) return;
  shownMenu_ = menu;
  menuBar()->clear();
  BuildMenuBar(menuBar(), menu, *actions_);
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
  if (window != nullptr) lastActivated_ = window;
  UpdateMenuBar();
  RequestCommandUiUpdate();
}

void CMainFrame::ShowChildContextMenu(const QPoint& globalPos) {
  QMenu* menu = BuildPopupMenu(kMenuLapList, *actions_, this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const int defaults[] = {kCmdStartFromHere, kCmdEditLapTime, kCmdEditClockTime};
  const int choice = settings_.window.doubleClick;
  if (choice >= 0 && choice < 3) SetDefaultCommand(menu, defaults[choice]);
  UpdateCommandUi();
  menu->popup(globalPos);
}

void CMainFrame::ToggleAlwaysOnTop() {
  alwaysOnTop_ = !alwaysOnTop_;
  setWindowFlag(Qt::WindowStaysOnTopHint, alwaysOnTop_);
  show();
}

void CMainFrame::TileSideBySide(bool horizontal) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
    if (!window->isMinimized()) windows.append(window);
  }
  if (windows.isEmpty()) return;
  const QRect area = mdiArea_->viewport()->rect();
  const int count = static_cast<int>(windows.size());
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* window = windows[i];
    window->showNormal();
    if (horizontal) {
      const int width = area.width() / count;
      window->setGeometry(i * width, 0, width, area.height());
    } else {
      const int height = area.height() / count;
      window->setGeometry(0, i * height, area.width(), height);
    }
  }
}

void CMainFrame::ArrangeIcons() {
  const QRect area = mdiArea_->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    if (x > 0 && x + size.width() > area.width()) x = 0;
    window->move(x, area.height() - size.height());
    x += size.width();
  }
}

void CMainFrame::OpenDateTimeSettings() {
  // The desktop's own date and time settings, where one is installed; otherwise nothing.
  const QString program = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
  if (!program.isEmpty()) QProcess::startDetached(program, {QStringLiteral("datetime")});
}

void CMainFrame::ToTray() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;  // the window simply stays visible
  RecordBarVisibility();
  if (tray_ == nullptr) {
    tray_ = new QSystemTrayIcon(this);
    tray_->setToolTip(ToQString(LoadText(kTextAppTitle)));
    tray_->setContextMenu(BuildPopupMenu(kMenuTray, *actions_, this));
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      if (reason == QSystemTrayIcon::Trigger) FromTray();
    });
  }
  SetTrayIcon();
  hide();
  tray_->show();
  inTray_ = true;
}

void CMainFrame::SetTrayIcon() {
  CChildFrameBase* active = ActiveMeasurementWindow();
  tray_->setIcon(TrayIcon(active != nullptr && active->IsMeasuring()));
}

void CMainFrame::FromTray() {
  if (tray_ != nullptr) tray_->hide();
  show();
  raise();
  activateWindow();
  inTray_ = false;
}

void CMainFrame::BringToFront() {
  if (inTray_) return;  // a window sitting in the tray stays hidden
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void CMainFrame::RecordBarVisibility() {
  settings_.toolbarVisible = toolBar_->isVisible() ? 1 : 0;
  settings_.statusbarVisible = statusBar()->isVisible() ? 1 : 0;
}

void CMainFrame::StorePlacement() {
  WindowPlacement placement;
  placement.showCmd = isMaximized() ? kShowMaximized : isMinimized() ? kShowMinimized : kShowNormal;
  const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
  placement.minPosition = {-1, -1};
  placement.maxPosition = {-1, -1};
  placement.normalPosition = {normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
  settings_.window.placement = EncodeWindowPlacement(placement);
  settings_.window.hasPlacement = true;
}

std::optional<std::uint32_t> CMainFrame::ApplySavedPlacement() {
  if (!settings_.window.hasPlacement) return std::nullopt;
  const std::optional<WindowPlacement> placement = DecodeWindowPlacement(settings_.window.placement);
  if (!placement) return std::nullopt;
  const Rect32& r = placement->normalPosition;
  if (r.right > r.left && r.bottom > r.top) setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  return placement->showCmd;
}

void CMainFrame::CloseWithoutQuestions() {
  closeWithoutQuestions_ = true;
  // An open dialog would keep the program waiting for an answer: close it, and close the main
  // window once its event loop has returned.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isModal() && window->isVisible()) window->close();
  }
  QTimer::singleShot(0, this, [this] { close(); });
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!closeWithoutQuestions_ && !ConfirmCloseWhileMeasuring()) {
    event->ignore();
    return;
  }
  if (!inTray_) RecordBarVisibility();
  store_.WriteToolbarButtons(toolbarButtons_);
  StorePlacement();
  hide();
  CloseAllChildren(false);
  event->accept();
}

}  // namespace kronlet
