/*
 * The main window of the program: it builds the child-window area with its tab bar, the menus,
 * toolbar, status panes, tray icon and key handling, and fills its own command table, which a
 * router consults together with the active child's tables and the application's. Menus, shortcuts
 * and the tray end in OnCommand, global hotkeys in OnHotkey, and nearly every change of state asks
 * RequestCommandUiUpdate for one deferred refresh of enabled and checked states, status panes,
 * caption and display visibility. Lists of windows are read from the area each time they are
 * needed, in creation or visit order, rather than kept. Closing confirms while anything measures,
 * records bars, toolbar and placement, then stops timers and hotkeys before the children close.
 */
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
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/commands.h"
#include "core/app/menus.h"
#include "core/app/settings_store.h"
#include "core/app/texts.h"
#include "core/measure/window_rules.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "widgets/app/command_actions.h"
#include "widgets/app/event_measure_commands.h"
#include "widgets/app/global_hotkeys.h"
#include "widgets/app/main_draw_wnd.h"
#include "widgets/app/main_tool_bar.h"
#include "widgets/app/menu_builder.h"
#include "widgets/app/option_pages.h"
#include "widgets/app/options_sheet.h"
#include "widgets/app/placement_keeper.h"
#include "widgets/app/shortcut_keys.h"
#include "widgets/app/tab_bar.h"
#include "widgets/app/task_tray.h"
#include "widgets/app/timed_starts.h"
#include "widgets/app/title_all_dlg.h"
#include "widgets/app/window_layout_commands.h"
#include "widgets/common/end_confirm_dlg.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/widget_fonts.h"
#include "widgets/extras/graph_frame.h"
#include "widgets/extras/mini_lap_dlg.h"
#include "widgets/extras/mouse_measure_mode.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/event_hook.h"
#include "widgets/results/csv_commands.h"
#include "widgets/results/lap_clipboard.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {

namespace {

// The measurement windows as the all-window commands take them.
std::vector<IMeasurement*> AsMeasurements(const std::vector<CChildFrameBase*>& windows) {
  // Built from the iterator range, so each pointer converts to IMeasurement* and the order of the
  // input, active window first, is kept.
  return {windows.begin(), windows.end()};
}

}  // namespace

// The initialiser order matters: digitStrips_ and listFont_ come from settings before resources_
// refers to them below. The router only stores its lambda, so applicationCommands_ may still be
// null here and be filled in later by SetApplicationCommands.
CMainFrame::CMainFrame(AppSettings& settings, const SettingsStore& store, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      store_(store),
      digitStrips_(LoadDigitStrips(settings)),
      listFont_(ListFont(settings)),
      actions_(std::make_unique<CommandActions>(settings.shortcutKey, this)),
      router_([this] {
        // Run at each lookup, so the chain follows whichever child is active at that moment; with
        // no child, or no application table yet, the chain holds nulls in those places. The tables
        // are listed as view, window, main window, application.
        CMdiChild* child = ActiveChild();
        return CommandChain{child != nullptr ? child->ViewCommands() : nullptr,
                            child != nullptr ? &child->WindowCommands() : nullptr, &commands_, applicationCommands_};
      }),
      allWindows_(SystemTicks(), SystemTimeAsFileTime),
      placement_(std::make_unique<PlacementKeeper>(settings)) {
  setWindowTitle(ToQString(LoadText(kTextAppTitle)));
  setWindowIcon(AppIcon());
  setAcceptDrops(true);
  // The three state icons go in the order stopped, running, suspended; the last member, the
  // journal sinks, starts empty and is set later by SetJournalSinks.
  resources_ = std::make_unique<SharedWindowResources>(SharedWindowResources{
      settings_, digitStrips_, listFont_,
      {WindowStateIcon(WindowIcon::Stopped), WindowStateIcon(WindowIcon::Running),
       WindowStateIcon(WindowIcon::Suspended)},
      {}});

  // The child area, with the window-tab bar above or below it.
  auto* central = new QWidget(this);
  // No margins and no spacing, so the area and the tab bar meet each other and the window's edges
  // without a gap.
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  mdiArea_ = new CMainDrawWnd(central);
  column->addWidget(mdiArea_);
  setCentralWidget(central);
  // Created after the area is in the layout, since the tab bar is given the area and the layout's
  // widget.
  tabBar_ = new CTabBar(*this, *mdiArea_, *actions_, settings_, central);
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

  // Needs mdiArea_ and tabBar_, which it uses directly; the members reached only inside its
  // lambdas (timedStarts_, tray_, toolBar_, miniDisplay_) are all set before the first
  // UpdateCommandUi at the end of the constructor.
  RegisterCommands();
  toolBar_ = std::make_unique<MainToolBar>(*this, *actions_, store_);
  // The timed starts get a function rather than a list, so each check sees the measurement windows
  // open at that moment, active first.
  timedStarts_ = new TimedStarts(*this, *toolBar_, [this] { return MeasurementFramesInVisitOrder(); });
  timedStarts_->Start();
  CreateStatusBar();
  // Non-zero in the settings means shown; the bars start as the settings left them.
  toolBar_->Bar()->setVisible(settings_.toolbarVisible != 0);
  statusBar()->setVisible(settings_.statusbarVisible != 0);
  tray_ = new TaskTray(*this, *actions_);
  miniDisplay_ = new MiniDisplayHost(*this, settings_);

  // A non-zero menu style means flat menus; ApplyOptionsNotices uses the same test when the style
  // changes.
  actions_->SetFlatMenus(settings_.window.menuStyle != 0);
  connect(actions_.get(), &CommandActions::Triggered, this, &CMainFrame::OnCommand);
  connect(actions_.get(), &CommandActions::MenuAboutToShow, this, &CMainFrame::UpdateCommandUi);
  // Shortcut keys reach OnCommand, so they go through the same router and refresh as menu and
  // toolbar actions.
  shortcutKeys_ = new ShortcutKeys(*this, [this](CommandId command) { OnCommand(command); });
  // The keys are bound first and then their names are put on the actions; ApplyOptionsNotices and
  // ApplyKeySettings repeat the same pair.
  shortcutKeys_->Apply(settings_.shortcutKey);
  actions_->ApplyShortcutNames(settings_.shortcutKey);
  hotkeys_ = new GlobalHotkeys(this);
  connect(hotkeys_, &GlobalHotkeys::Pressed, this, &CMainFrame::OnHotkey);
  hotkeys_->Apply(settings_.hotKey);
  // The measurement windows' own buttons name the keys as the main toolbar does.
  connect(actions_.get(), &CommandActions::ShortcutNamesChanged, this, [this] {
    // Only CChildFrame2 windows have buttons to rename; other measurement windows are skipped by
    // the cast.
    for (CChildFrameBase* child : MeasurementWindowsInVisitOrder()) {
      if (auto* window = qobject_cast<CChildFrame2*>(child)) window->ApplyShortcutNames();
    }
  });

  menuBars_ = new MenuBars(menuBar(), *actions_, this);
  // The first function lists every child window in creation order and marks the current one; the
  // second receives an index into that same order.
  menuBars_->SetWindowList(
      [this] {
        std::vector<WindowListEntry> entries;
        for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
          entries.push_back({window->windowTitle(), window == CurrentChild()});
        }
        return entries;
      },
      [this](int index) {
        // The list is read again when an entry is chosen; an index outside it, as after windows
        // have closed meanwhile, does nothing.
        const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
        if (index < 0 || index >= windows.size()) return;
        QMdiSubWindow* window = windows[index];
        // A minimised window is restored first so that choosing it from the list shows it.
        if (window->isMinimized()) window->showNormal();
        mdiArea_->setActiveSubWindow(window);
      });
  // The lap-list context menu, reused by ShowChildContextMenu for every measurement window.
  lapListMenu_ = BuildPopupMenu(kMenuLapList, *actions_, this);
  // No child exists yet, so this shows the menu bar for kMenuNoChild.
  UpdateMenuBar();
  // Paste follows what the clipboard holds.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::RequestCommandUiUpdate);
  // Called at once, not deferred, so every action has its enabled and checked state before the
  // window is first shown.
  UpdateCommandUi();
}

CMainFrame::~CMainFrame() {
  // The child windows outlive this part of the object while QWidget deletes them: they must not
  // call back into it.
  mdiArea_->disconnect(this);
  // Closed windows whose deletion is still pending are children too.
  for (QMdiSubWindow* window : mdiArea_->findChildren<QMdiSubWindow*>()) window->disconnect(this);
  // The clipboard belongs to the whole application and outlives this window; without this its
  // dataChanged would still reach RequestCommandUiUpdate.
  QGuiApplication::clipboard()->disconnect(this);
  ForgetClipboardLaps();
}

// The enable rules of the application's commands take part in the router's answers, so the actions
// are refreshed after the table changes.
void CMainFrame::SetApplicationCommands(const CommandTable* commands) {
  applicationCommands_ = commands;
  RequestCommandUiUpdate();
}

// Each entry pairs an action with the rule that enables it; toggles add a third function for the
// checked state that UpdateCommandUi reads. Rules are evaluated on every refresh, so they must
// stay cheap and must not change anything.
void CMainFrame::RegisterCommands() {
  const auto always = [] { return true; };
  // Re-reads the windows on each call, so every action and rule below sees the current windows,
  // active window first.
  const auto windows = [this] { return AsMeasurements(MeasurementWindowsInVisitOrder()); };
  commands_.Add(CommandId::New, [this] { NewWindowCommand(); }, always);
  commands_.Add(
      CommandId::OpenCsv,
      [this] {
        // An empty path from the chooser opens nothing.
        if (const QString path = ChooseCsvToOpen(settings_, this); !path.isEmpty()) OpenCsvFile(path);
      },
      always);
  // Exit goes through close(), so closeEvent's confirmation and the storing of bars and placement
  // happen as for any other close.
  commands_.Add(CommandId::Exit, [this] { close(); }, always);
  commands_.Add(
      CommandId::Options, [this] { OpenOptions(); }, always);
  // True once at least one measurement window is open.
  const auto anyWindow = [this] { return !MeasurementWindowsInVisitOrder().empty(); };
  commands_.Add(
      CommandId::AutoStart, [this] { timedStarts_->EditSchedules(); }, anyWindow);
  commands_.Add(
      CommandId::CountdownStart, [this] { timedStarts_->EditCountdowns(); }, anyWindow);

  // The all-window commands go through allWindows_, which was built with the system tick and clock
  // sources; the hotkey path in OnHotkey instead passes the instant of the key press.
  commands_.Add(
      CommandId::AllStart, [this, windows] { allWindows_.Start(windows()); },
      [windows] { return AllWindowCommands::CanStart(windows()); });
  commands_.Add(
      CommandId::AllLap, [this, windows] { allWindows_.Lap(windows()); },
      [windows] { return AllWindowCommands::CanLapOrStop(windows()); });
  // Suspending or stopping every window also takes the measuring mark off the tray icon; a lap
  // leaves it as it is.
  commands_.Add(
      CommandId::AllSuspend,
      [this, windows] {
        allWindows_.Suspend(windows());
        tray_->ShowMeasuring(false);
      },
      [windows] { return AllWindowCommands::CanSuspend(windows()); });
  commands_.Add(
      CommandId::AllStop,
      [this, windows] {
        allWindows_.Stop(windows());
        tray_->ShowMeasuring(false);
      },
      [windows] { return AllWindowCommands::CanLapOrStop(windows()); });
  commands_.Add(
      CommandId::ClearAll, [this, windows] { allWindows_.ClearAll(windows()); },
      [windows] { return AllWindowCommands::CanClearAll(windows()); });
  // Graphs: one per measurement window. Refresh here is the measurement window's, passed on to its
  // graph; a graph window answers it and its zoom commands itself.
  commands_.Add(
      CommandId::Graph, [this] { OpenGraph(); }, [this] { return ActiveMeasurementWindow() != nullptr; });
  // Enabled only while the current child is a measurement window that has a graph; GraphOf finds
  // nothing when the current child is itself a graph.
  commands_.Add(
      CommandId::GraphRefresh,
      [this] {
        if (CChildGraphFrame* graph = GraphOf(CurrentChild())) graph->OnCommand(CommandId::GraphRefresh);
      },
      [this] { return GraphOf(CurrentChild()) != nullptr; });
  commands_.Add(
      CommandId::GraphRefreshAll,
      [this] {
        for (CChildGraphFrame* graph : GraphWindows()) graph->OnCommand(CommandId::GraphRefresh);
      },
      [this] {
        // A graph whose Source() is null has nothing to refresh from, so only graphs still tied to
        // a measurement window count.
        const auto graphs = GraphWindows();
        return std::any_of(graphs.begin(), graphs.end(), [](CChildGraphFrame* g) { return g->Source() != nullptr; });
      });
  for (CommandId id : {CommandId::GraphZoomInVertical, CommandId::GraphZoomInHorizontal, CommandId::GraphZoomOutVertical,
                       CommandId::GraphZoomOutHorizontal, CommandId::GraphFit}) {
    // Each registered with an empty action and a rule that is always false.
    commands_.Add(id, [] {}, [] { return false; });
  }
  // Closing works the same for every kind of child window.
  commands_.Add(
      CommandId::Close,
      [this] {
        // The child's own close runs, with its Closing signal, so ReturnToPreviousWindow and the
        // timed-start bookkeeping in ConnectChild still happen.
        if (QMdiSubWindow* child = CurrentChild()) child->close();
      },
      [this] { return CurrentChild() != nullptr; });
  // Passes true, so the user is asked while any window measures; the rule counts graph windows as
  // well as measurement windows.
  commands_.Add(
      CommandId::CloseAll, [this] { CloseAllChildren(true); },
      [this] { return !mdiArea_->subWindowList().isEmpty(); });

  // Both layout commands share this one object, captured by pointer in each lambda.
  auto* layout = new WindowLayoutCommands(*this, *mdiArea_, settings_);
  commands_.Add(
      CommandId::SaveLayout, [layout] { layout->Save(); }, [layout] { return layout->CanSave(); });
  commands_.Add(
      CommandId::RestoreLayout, [layout] { layout->Restore(); }, [layout] { return layout->CanRestore(); });

  // Always enabled; the fourth function gives the checked state from alwaysOnTop_.
  commands_.Add(
      CommandId::AlwaysOnTop, [this] { ToggleAlwaysOnTop(); }, always, [this] { return alwaysOnTop_; });
  commands_.Add(CommandId::ToTray, [this] { ToTray(); }, always);
  commands_.Add(
      CommandId::MiniDisplay,
      [this] {
        // Opens only for a CChildFrame2; the cast yields null for any other kind of current child.
        if (auto* window = qobject_cast<CChildFrame2*>(CurrentChild())) miniDisplay_->Open(*window);
      },
      [this] { return ActiveMeasurementWindow() != nullptr; });
  commands_.Add(CommandId::FromTray, [this] { FromTray(); }, always);
  // Flips the bar's visibility; the checked state is read back from the bar itself, so it also
  // follows hiding done elsewhere.
  commands_.Add(
      CommandId::ToolBar, [this] { toolBar_->Bar()->setVisible(!toolBar_->Bar()->isVisible()); }, always,
      [this] { return toolBar_->Bar()->isVisible(); });
  commands_.Add(
      CommandId::StatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); }, always,
      [this] { return statusBar()->isVisible(); });
  commands_.Add(CommandId::CustomizeToolbar, [this] { toolBar_->Customize(); }, always);
  commands_.Add(CommandId::ResetToolbar, [this] { toolBar_->Reset(); }, always);
  commands_.Add(
      CommandId::ChangeAllTitles,
      [this] {
        const auto windows = MeasurementWindowsInVisitOrder();
        CTitleAllDlg dialog(std::vector<CMdiChild*>(windows.begin(), windows.end()), this);
        dialog.exec();
      },
      anyWindow);

  commands_.Add(CommandId::Cascade, [this] { mdiArea_->cascadeSubWindows(); }, always);
  // TileHorizontal passes false and stacks the windows one above the other; TileVertical passes
  // true and puts them side by side.
  commands_.Add(CommandId::TileHorizontal, [this] { mdiArea_->TileSideBySide(false); }, always);
  commands_.Add(CommandId::TileVertical, [this] { mdiArea_->TileSideBySide(true); }, always);
  commands_.Add(CommandId::ArrangeIcons, [this] { mdiArea_->ArrangeIcons(); }, always);
  commands_.Add(CommandId::NextWindow, [this] { mdiArea_->activateNextSubWindow(); }, always);
  commands_.Add(CommandId::PreviousWindow, [this] { mdiArea_->activatePreviousSubWindow(); }, always);

  // The tray menu drives the active measurement window as its own commands would.
  const std::pair<CommandId, CommandId> trayCommands[] = {{CommandId::TrayStart, CommandId::Start},
                                                          {CommandId::TrayLap, CommandId::Lap},
                                                          {CommandId::TraySuspend, CommandId::Suspend},
                                                          {CommandId::TrayStop, CommandId::Stop}};
  // Each tray command runs the mapped command on the active measurement window and is enabled only
  // while that window would allow the mapped command itself.
  for (const auto& [tray, command] : trayCommands) {
    commands_.Add(
        tray, [this, command] { RunOnActiveWindow(command); },
        [this, command] {
          CChildFrameBase* active = ActiveMeasurementWindow();
          return active != nullptr && active->IsCommandEnabled(command);
        });
  }
  // The mouse measure gets the area, the settings and a function listing the measurement frames as
  // they are when it runs.
  auto* mouse = new CMouseMeasure(*mdiArea_, settings_, [this] { return MeasurementFramesInVisitOrder(); }, this);
  commands_.Add(
      CommandId::MouseMeasure, [mouse] { mouse->Start(); },
      [this] { return CMouseMeasure::Supported() && !MeasurementWindowsInVisitOrder().empty(); });
  eventMeasure_ = new EventMeasureCommands(*this, commands_);
  // Without an X11 display (or the companion library) these commands stay disabled; their tool
  // tips say why.
  connect(actions_.get(), &CommandActions::ShortcutNamesChanged, this, [this] {
    // Re-applied each time the shortcut names change, so the reason why the command is unavailable
    // stays the tool tip.
    if (QString whyNot; !CMouseMeasure::Supported(&whyNot)) actions_->Action(CommandId::MouseMeasure)->setToolTip(whyNot);
    if (const CEventHook& hook = eventMeasure_->Hook(); !hook.Available()) {
      for (CommandId id : {CommandId::EventMeasure, CommandId::EventMeasureCancel}) {
        actions_->Action(id)->setToolTip(hook.UnavailableReason());
      }
    }
  });
  // The tab bar adds its own commands to the same table last.
  tabBar_->RegisterCommands(commands_);
}

// The pages are built fresh for each opening, always in this order; optionsPage_ holds the number
// of the page last shown, and the sheet opens on it.
void CMainFrame::OpenOptions() {
  std::vector<std::unique_ptr<IOptionsPage>> pages;
  pages.push_back(std::make_unique<CProGeneral>(settings_));
  pages.push_back(std::make_unique<CZizOza>(settings_));
  pages.push_back(std::make_unique<CProPrint>(settings_));
  pages.push_back(std::make_unique<CProGraph>(settings_));
  QString hotkeysUnavailable;
  // Only the reason text is used here: it goes to the mouse page, whatever Supported returns.
  GlobalHotkeys::Supported(&hotkeysUnavailable);
  pages.push_back(std::make_unique<CProMouse>(settings_, hotkeysUnavailable));
  pages.push_back(std::make_unique<CProSave>(settings_));
  COptionsSheet sheet(settings_, std::move(pages), optionsPage_, this);
  // Keys typed into the key fields are entries, not hotkeys.
  hotkeys_->Pause();
  const bool accepted = sheet.exec() == QDialog::Accepted;
  // Kept whether the sheet was accepted or cancelled, so the next opening returns to the same
  // page.
  optionsPage_ = sheet.CurrentNumber();
  if (accepted) {
    // The notices are applied before saving, so the open windows follow the new options even when
    // writing fails.
    ApplyOptionsNotices(sheet.Notices());
    // Written at once, so a crash or a killed program keeps the options just chosen.
    if (!store_.Save(settings_)) {
      // The warning names the settings file's path so the user can see which file could not be
      // written.
      QMessageBox::warning(
          this, ToQString(LoadText(kTextAppTitle)),
          QStringLiteral("設定を保存できませんでした。\n%1").arg(QString::fromStdString(store_.path().string())));
    }
  }
  // Reached on both accept and cancel, so the hotkeys never stay paused after the sheet closes.
  hotkeys_->Resume();
}

// Several notices can arrive together; each one is handled as it comes, so a repeated notice
// repeats its work. The frames are listed once, before the loop.
void CMainFrame::ApplyOptionsNotices(const std::vector<OptionsNotice>& notices) {
  const auto frames = MeasurementFramesInVisitOrder();
  for (OptionsNotice notice : notices) {
    switch (notice) {
      case OptionsNotice::GridLineChanged:
      case OptionsNotice::LapOptionsChanged:
        for (CChildFrame2* frame : frames) frame->ApplyListSettings();
        break;
      case OptionsNotice::ListFontChanged:
        // Read again from the settings and then handed to each open frame.
        listFont_ = ListFont(settings_);
        for (CChildFrame2* frame : frames) frame->SetListFont(listFont_);
        break;
      case OptionsNotice::MenuStyleChanged: actions_->SetFlatMenus(settings_.window.menuStyle != 0); break;
      case OptionsNotice::ShortcutsChanged:
        shortcutKeys_->Apply(settings_.shortcutKey);
        actions_->ApplyShortcutNames(settings_.shortcutKey);
        break;
      case OptionsNotice::HotkeysChanged: hotkeys_->Apply(settings_.hotKey); break;
      case OptionsNotice::TabFlatChanged: tabBar_->ApplyTabFlat(); break;
      case OptionsNotice::TabTopChanged: tabBar_->ApplyTabTop(); break;
      case OptionsNotice::GraphOptionsChanged: ApplyGraphOptions(); break;
    }
  }
}

// The same steps as the ShortcutsChanged and HotkeysChanged notices together.
void CMainFrame::ApplyKeySettings() {
  shortcutKeys_->Apply(settings_.shortcutKey);
  actions_->ApplyShortcutNames(settings_.shortcutKey);
  hotkeys_->Apply(settings_.hotKey);
}

void CMainFrame::OnHotkey(CommandId command, const SharedInstant& at) {
  // With a window of the program in front, the key went to it and acted there as a shortcut.
  if (GlobalHotkeys::ProgramHasKeyboard()) return;
  // A modal dialog may be open meanwhile: the command's rule says whether it can act now.
  if (!router_.IsEnabled(command)) return;
  // Read before the switch, active window first, so the all-window cases act on the windows open
  // at the press.
  const auto windows = AsMeasurements(MeasurementWindowsInVisitOrder());
  CChildFrameBase* active = ActiveMeasurementWindow();
  // Every hotkey acts at the instant of its press, read as the key went down.
  switch (command) {
    case CommandId::Start:
      if (active != nullptr) active->StartShared(at);
      break;
    case CommandId::StartOrSuspend:
      if (active == nullptr) break;
      if (active->State() == RunStateKind::Running) {
        active->SuspendShared(at);
      } else {
        active->StartShared(at);
      }
      break;
    case CommandId::Lap:
      if (active != nullptr) active->LapShared(at);
      break;
    case CommandId::Suspend:
      if (active != nullptr) active->SuspendShared(at);
      break;
    case CommandId::Stop:
      if (active != nullptr) active->StopShared(at);
      // The tray mark is cleared even when no measurement window is active.
      tray_->ShowMeasuring(false);
      break;
    case CommandId::AllStart: AllWindowCommands::Start(windows, at); break;
    case CommandId::AllLap: AllWindowCommands::Lap(windows, at); break;
    case CommandId::AllSuspend:
      AllWindowCommands::Suspend(windows, at);
      tray_->ShowMeasuring(false);
      break;
    case CommandId::AllStop:
      AllWindowCommands::Stop(windows, at);
      tray_->ShowMeasuring(false);
      break;
    default: return;
  }
  RequestCommandUiUpdate();
}

// Does nothing when no measurement window is active.
void CMainFrame::RunOnActiveWindow(CommandId command) {
  if (CChildFrameBase* active = ActiveMeasurementWindow()) active->OnCommand(command);
}

// Each pane is a sunken label added as a permanent widget, from left to right total, mean,
// measuring. Widths come from the text width in the 11-point font plus padding: a sample 100
// pixels wide gives total and mean panes of 115 pixels each.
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

// Every command, however it arrives, is followed by one deferred refresh of the whole command UI.
void CMainFrame::OnCommand(CommandId command) {
  router_.Execute(command);
  RequestCommandUiUpdate();
}

bool CMainFrame::IsCommandEnabled(CommandId command) const { return router_.IsEnabled(command); }

// With auto-start on in the settings, a new window starts at once through its own Start command;
// OpenCsvFile creates windows without this step.
void CMainFrame::NewWindowCommand() {
  CChildFrame2* child = NewMeasurementWindow();
  if (settings_.child.autoStart != 0) child->OnCommand(CommandId::Start);
}

CChildFrame2* CMainFrame::NewMeasurementWindow() {
  // Incremented before use and never decreased, so the first window gets number 1 and numbers are
  // not reused after windows close.
  ++windowCounter_;
  auto* child = new CChildFrame2(*resources_, QString::fromStdString(DefaultWindowTitle(windowCounter_)));
  mdiArea_->addSubWindow(child);
  // Tiling and the user's resizing stop at the size where the window's parts still have their
  // room (known once the window has its frame in the area); the area scrolls beyond it.
  child->setMinimumSize(child->minimumSizeHint());
  ConnectChild(child);
  if (openMaximised_) {
    child->showMaximized();
  } else {
    child->show();
  }
  mdiArea_->setActiveSubWindow(child);
  // The new window takes the keyboard, as OnSubWindowActivated gives it to windows activated by a
  // command.
  child->setFocus();
  RequestCommandUiUpdate();
  return child;
}

// Returns null when the current child is not a CChildFrame2. Each measurement window has at most
// one graph: asking again restores and activates the existing one.
CChildGraphFrame* CMainFrame::OpenGraph() {
  auto* source = qobject_cast<CChildFrame2*>(CurrentChild());
  if (source == nullptr) return nullptr;
  if (CChildGraphFrame* graph = GraphOf(source)) {
    if (graph->isMinimized()) graph->showNormal();
    mdiArea_->setActiveSubWindow(graph);
    return graph;
  }
  // The pointer is taken from the source window, whose record the lambda reads; the graph reads
  // through it at each refresh instead of copying the rows.
  const CLapRecord* record = &source->Record();
  // The graph reads the rows only while its source is open; it lets go of them when it closes.
  auto* graph = new CChildGraphFrame(settings_, record->lapPrecision(), source,
                                     [record]() -> const LapRows& { return record->Rows(); });
  mdiArea_->addSubWindow(graph);
  // It opens over its measurement window, in the same place and size.
  graph->setGeometry(source->geometry());
  // The same signals as ConnectChild wires for measurement windows, except the context menu,
  // status notices, run signals and timed starts.
  connect(graph, &CMdiChild::CommandStateChanged, this, &CMainFrame::RequestCommandUiUpdate);
  connect(graph, &CMdiChild::TitleChanged, this, &CMainFrame::UpdateCaption);
  connect(graph, &CMdiChild::Closing, this, [this, graph] { ReturnToPreviousWindow(graph); });
  connect(graph, &QObject::destroyed, this, &CMainFrame::RequestCommandUiUpdate);
  graph->show();
  mdiArea_->setActiveSubWindow(graph);
  // Refreshed after showing, so the new graph draws the rows as they are now.
  graph->Refresh();
  RequestCommandUiUpdate();
  return graph;
}

// In creation order; every child of another kind is skipped.
std::vector<CChildGraphFrame*> CMainFrame::GraphWindows() const {
  std::vector<CChildGraphFrame*> graphs;
  for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* graph = qobject_cast<CChildGraphFrame*>(window)) graphs.push_back(graph);
  }
  return graphs;
}

// A null source gives null; otherwise the first graph whose Source() is the given window.
CChildGraphFrame* CMainFrame::GraphOf(const QMdiSubWindow* source) const {
  if (source == nullptr) return nullptr;
  for (CChildGraphFrame* graph : GraphWindows()) {
    if (graph->Source() == source) return graph;
  }
  return nullptr;
}

void CMainFrame::ApplyGraphOptions() {
  for (CChildGraphFrame* graph : GraphWindows()) graph->ApplyColours();
}

void CMainFrame::SetJournalSinks(JournalSinkFactory sinks) { resources_->journalSinks = std::move(sinks); }

CChildFrame2* CMainFrame::OpenCsvFile(const QString& path) {
  CChildFrame2* child = NewMeasurementWindow();
  child->SetTitle(TitleOfCsvFile(path));
  // The window and its title exist before the file is read, and the window is returned whatever
  // the read does.
  ReadCsvIntoView(child->View(), path, settings_, child);
  return child;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Without a CSV file among the URLs the event is left unaccepted, so the drag shows that a drop
  // is refused.
  if (!CsvFilesAmong(event->mimeData()->urls()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QStringList files = CsvFilesAmong(event->mimeData()->urls());
  // The drop is accepted before the check for files, so a drop with no CSV file just ends here.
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
  // Each signal ends in a deferred refresh, a caption update or a context menu; none of them acts
  // at once on the command UI.
  connect(child, &CMdiChild::CommandStateChanged, this, &CMainFrame::RequestCommandUiUpdate);
  connect(child, &CMdiChild::TitleChanged, this, &CMainFrame::UpdateCaption);
  connect(child, &CMdiChild::ContextMenuRequested, this, &CMainFrame::ShowChildContextMenu);
  connect(child, &CMdiChild::StatusNotice, this, [this](const QString& text) { statusBar()->showMessage(text); });
  // Only the active window changes the tray's measuring mark; runs that start or stop in windows
  // behind it leave it as it is.
  connect(child, &CChildFrameBase::RunStarted, this, [this, child] {
    if (ActiveMeasurementWindow() == child) tray_->ShowMeasuring(true);
  });
  connect(child, &CChildFrameBase::RunStopped, this, [this, child] {
    if (ActiveMeasurementWindow() == child) tray_->ShowMeasuring(false);
  });
  connect(child, &CMdiChild::Closing, this, [this, child] {
    // The window's timed starts are forgotten before another window is activated in its place.
    timedStarts_->Forget(child->Id());
    ReturnToPreviousWindow(child);
  });
  timedStarts_->Attach(child);
  // A destroyed window changes the window lists that many rules read, so the actions are
  // refreshed.
  connect(child, &QObject::destroyed, this, &CMainFrame::RequestCommandUiUpdate);
  connect(child, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::RequestCommandUiUpdate);
}

// The CChildFrame2 subset of MeasurementWindowsInVisitOrder, in the same order.
std::vector<CChildFrame2*> CMainFrame::MeasurementFramesInVisitOrder() const {
  std::vector<CChildFrame2*> frames;
  for (CChildFrameBase* window : MeasurementWindowsInVisitOrder()) {
    if (auto* frame = qobject_cast<CChildFrame2*>(window)) frames.push_back(frame);
  }
  return frames;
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

CChildFrameBase* CMainFrame::ActiveMeasurementWindow() const { return qobject_cast<CChildFrameBase*>(CurrentChild()); }

CMdiChild* CMainFrame::ActiveChild() const { return qobject_cast<CMdiChild*>(CurrentChild()); }

QMdiSubWindow* CMainFrame::CurrentChild() const {
  // The area's own answer wins whenever it has one.
  if (QMdiSubWindow* current = mdiArea_->currentSubWindow()) return current;
  // While the main window is minimised, or shown again but not yet active, the area reports no
  // current window; the one last activated is still the one the user works with.
  if (lastActivated_ != nullptr && mdiArea_->subWindowList().contains(lastActivated_.data())) {
    return lastActivated_;
  }
  return nullptr;
}

bool CMainFrame::InTray() const { return tray_->InTray(); }

// Returns true when closing may go on. Without the confirm setting, or with no window measuring,
// no dialog opens.
bool CMainFrame::ConfirmCloseWhileMeasuring() {
  const auto windows = MeasurementWindowsInVisitOrder();
  const bool measuring =
      std::any_of(windows.begin(), windows.end(), [](CChildFrameBase* w) { return w->IsMeasuring(); });
  if (settings_.window.endConfirm == 0 || !measuring) return true;
  CEndConfirmDlg dialog(kTextCloseWhileAnyMeasuring, this);
  dialog.exec();
  // Only the close choice lets the close go on; the stop choice stops every window and still keeps
  // the program open, and any other answer keeps everything as it was.
  if (dialog.Choice() == CEndConfirmDlg::kChoiceClose) return true;
  if (dialog.Choice() == CEndConfirmDlg::kChoiceStop) allWindows_.Stop(AsMeasurements(MeasurementWindowsInVisitOrder()));
  return false;
}

bool CMainFrame::CloseAllChildren(bool askUser) {
  // With askUser false, as from closeEvent, windows close without the measuring question.
  if (askUser && !ConfirmCloseWhileMeasuring()) return false;
  const QList<QMdiSubWindow*> history = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    // Each child is marked with SetClosingConfirmed(true) before its close, so the user's single
    // answer covers all of them. The active window closes first, then the rest down the history.
    if (auto* child = qobject_cast<CMdiChild*>(*it)) child->SetClosingConfirmed(true);
    (*it)->close();
  }
  // True once every close has been asked for, whether or not each window then closed.
  return true;
}

void CMainFrame::ReturnToPreviousWindow(QMdiSubWindow* closing) {
  // Does nothing unless the closing window is the current one.
  if (CurrentChild() != closing) return;
  // The activation history ends with the closing window; the one before it was active last. It
  // becomes active before the closing window goes, so the area has no other window to pick.
  const QList<QMdiSubWindow*> history = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
  // Example: with history A, B, C and C closing, B becomes active; with C alone the loop finds no
  // other window and activates nothing.
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (*it != closing) {
      mdiArea_->setActiveSubWindow(*it);
      return;
    }
  }
}

// Requests made while one is pending are merged: many signals in one pass of the event loop lead
// to a single UpdateCommandUi.
void CMainFrame::RequestCommandUiUpdate() {
  if (uiUpdatePending_) return;
  uiUpdatePending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the update, so a request made during the update schedules one more pass
    // instead of being lost.
    uiUpdatePending_ = false;
    UpdateCommandUi();
  });
}

void CMainFrame::UpdateCommandUi() {
  for (const CommandInfo& info : AllCommands()) {
    // Every command in AllCommands must have an action in actions_, since the result is used
    // without a check.
    QAction* action = actions_->Action(info.id);
    action->setEnabled(router_.IsEnabled(info.id));
    if (action->isCheckable()) action->setChecked(router_.IsChecked(info.id));
  }
  UpdateStatusPanes();
  UpdateCaption();
  UpdateDisplayVisibility();
}

void CMainFrame::UpdateDisplayVisibility() {
  // A window that is hidden, such as in the tray, or minimised counts as not shown.
  const bool shown = isVisible() && !isMinimized();
  QMdiSubWindow* current = CurrentChild();
  const bool coveredByMaximised = current != nullptr && current->isMaximized();
  for (CChildFrameBase* child : MeasurementWindowsInVisitOrder()) {
    // Example: with the current child maximised, only it keeps its displays visible; without a
    // maximised current child, every measurement window that is not minimised does, while the main
    // window is shown.
    child->SetDisplaysVisible(shown && !child->isMinimized() && (!coveredByMaximised || child == current));
  }
}

void CMainFrame::changeEvent(QEvent* event) {
  // Minimising, maximising and restoring change the display visibility and the caption, so they
  // refresh the command UI.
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
  // A current graph shows its own total and average, and the measuring pane is left empty.
  if (auto* graph = qobject_cast<CChildGraphFrame*>(CurrentChild())) {
    paneTotal_->setText(graph->TotalText());
    paneMean_->setText(graph->AverageText());
    paneMeasuring_->clear();
    return;
  }
  CChildFrameBase* active = ActiveMeasurementWindow();
  // With no active measurement window all three panes are emptied.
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
  // Set only when it differs, so repeated refreshes do not set the same title again.
  if (caption != windowTitle()) setWindowTitle(caption);
}

void CMainFrame::UpdateMenuBar() {
  CMdiChild* child = ActiveChild();
  // A child chooses its menu bar through MenuBarId(); with no child the bar for kMenuNoChild is
  // shown.
  menuBars_->Show(child != nullptr ? child->MenuBarId() : kMenuNoChild);
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
  if (window != nullptr) {
    // Only a non-null window is kept: activation of null, when the main window loses activation,
    // leaves lastActivated_ as it was for CurrentChild.
    lastActivated_ = window;
    // A window brought to the front by a command or by closing another takes the keyboard in its
    // list, as a new window does; a click into the window keeps the control clicked.
    // Only the window still active then: windows activated one after another would otherwise take
    // the keyboard back from each other, each activating itself again, without end.
    QTimer::singleShot(0, window, [this, window] {
      // With the window as context object, the queued call is dropped if the window is deleted
      // first.
      if (QApplication::mouseButtons() != Qt::NoButton || CurrentChild() != window) return;
      if (auto* child = qobject_cast<CChildFrame2*>(window)) child->View().List().setFocus();
    });
  }
  UpdateMenuBar();
  RequestCommandUiUpdate();
}

void CMainFrame::ShowChildContextMenu(const QPoint& globalPos) {
  // The double-click setting picks which of these is the menu's default entry.
  const CommandId defaults[] = {CommandId::StartFromHere, CommandId::EditLapTime, CommandId::EditClockTime};
  const int choice = settings_.window.doubleClick;
  lapListMenu_->setDefaultAction(nullptr);
  // Values 0 to 2 pick an entry; any other value leaves the menu without a default.
  if (choice >= 0 && choice < 3) SetDefaultCommand(lapListMenu_, defaults[choice]);
  // Run at once, not deferred, so the entries are enabled correctly when the menu pops up.
  UpdateCommandUi();
  lapListMenu_->popup(globalPos);
}

void CMainFrame::ToggleAlwaysOnTop() {
  alwaysOnTop_ = !alwaysOnTop_;
  // Changing a window flag hides the window in Qt, so it is shown again after the change.
  setWindowFlag(Qt::WindowStaysOnTopHint, alwaysOnTop_);
  show();
}

void CMainFrame::ToTray() {
  // Recorded before going to the tray, since closeEvent skips recording while in the tray and
  // keeps these values.
  RecordBarVisibility();
  CChildFrameBase* active = ActiveMeasurementWindow();
  tray_->Enter(active != nullptr && active->IsMeasuring());
}

void CMainFrame::FromTray() { tray_->Leave(); }

void CMainFrame::ReportMissingLibraries() { eventMeasure_->ReportMissingLibrary(); }

void CMainFrame::BringToFront() {
  // Each early return leaves the main window as it is.
  if (tray_->InTray()) return;  // a window sitting in the tray stays hidden
  if (miniDisplay_->Raise()) return;  // the main window stays hidden behind the mini display
  // Restored to the state it had before it was minimised: maximised stays maximised.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void CMainFrame::RecordBarVisibility() {
  settings_.toolbarVisible = toolBar_->Bar()->isVisible() ? 1 : 0;
  settings_.statusbarVisible = statusBar()->isVisible() ? 1 : 0;
}

std::optional<std::uint32_t> CMainFrame::ApplySavedPlacement() { return placement_->Apply(*this); }

void CMainFrame::CloseWithoutQuestions() {
  // Makes closeEvent skip the confirmation while measuring.
  closeWithoutQuestions_ = true;
  // An open dialog would keep the program waiting for an answer: close it, and close the main
  // window once its event loop has returned.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isModal() && window->isVisible()) window->close();
  }
  // Deferred so that the modal dialogs' own event loops have returned before the main window
  // closes.
  QTimer::singleShot(0, this, [this] { close(); });
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the program open after the user chose not to close.
  if (!closeWithoutQuestions_ && !ConfirmCloseWhileMeasuring()) {
    event->ignore();
    return;
  }
  if (!tray_->InTray()) RecordBarVisibility();
  // The result is kept in toolbarStored_ and reported once the main window has closed.
  toolbarStored_ = toolBar_->Store();
  // Stored before hide(), so the placement is that of the visible window.
  placement_->Store(*this);
  hide();
  // Nothing starts or listens any more while the windows close.
  miniDisplay_->CloseForExit();
  timedStarts_->Stop();
  hotkeys_->Pause();
  // Passes false: the question, if any, was already asked above, so the children close without
  // asking again.
  CloseAllChildren(false);
  event->accept();
}

}  // namespace kronlet
