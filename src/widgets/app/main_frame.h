#pragma once
// The main window: the multiple-document frame whose child area holds the measurement windows.
// It routes every command (active window's view, active window, this frame, the application),
// keeps the menu bar, caption and status panes in step with the active window, carries out the
// all-window commands and orders the shutdown. Toolbar, shortcut keys, placement and tray are
// parts of their own.

#include <QFont>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/command_router.h"
#include "core/app/options_pages.h"
#include "core/measure/all_windows.h"
#include "widgets/measure/digit_strip.h"
#include "widgets/measure/window_journal.h"

class QLabel;
class QMenu;

namespace kronlet {

class CChildFrameBase;
class CChildFrame2;
class CChildGraphFrame;
class CMainDrawWnd;
class CMdiChild;
class CommandActions;
class EventMeasureCommands;
class GlobalHotkeys;
class MainToolBar;
class MenuBars;
class MiniDisplayHost;
class PlacementKeeper;
class SettingsStore;
class ShortcutKeys;
class CTabBar;
class TaskTray;
class TimedStarts;
struct SharedWindowResources;

class CMainFrame final : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(AppSettings& settings, const SettingsStore& store, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The commands of the program as a whole, last in the routing chain; not owned.
  void SetApplicationCommands(const CommandTable* commands);

  // Opens a measurement window (the new-window command without its automatic start).
  CChildFrame2* NewMeasurementWindow();
  // Where measurement windows opened from now on keep their run journals; none while empty.
  void SetJournalSinks(JournalSinkFactory sinks);
  // Opens a CSV file into a new measurement window titled by the file's name.
  CChildFrame2* OpenCsvFile(const QString& path);
  // The graph of the active measurement window: brought to the front when it has one, else opened.
  CChildGraphFrame* OpenGraph();
  std::vector<CChildGraphFrame*> GraphWindows() const;
  // The graph window drawing `source`; nullptr for none.
  CChildGraphFrame* GraphOf(const QMdiSubWindow* source) const;
  // The graph colours changed: every graph is laid out again at its size and repainted.
  void ApplyGraphOptions();
  // Runs a command as the menus do: offered to the active window's view and the active window
  // first, then to this frame and the application. Nothing happens while it is disabled.
  void OnCommand(CommandId command);
  bool IsCommandEnabled(CommandId command) const;
  const CommandRouter& Router() const { return router_; }

  // The first window opened at start-up shows itself maximised while this is set.
  void SetOpenMaximised(bool on) { openMaximised_ = on; }
  // Applies the saved placement; returns the show state it asks for.
  std::optional<std::uint32_t> ApplySavedPlacement();
  // Closes the program as by the exit command but without asking about measuring windows.
  void CloseWithoutQuestions();
  // Brings the window to the front, restoring it from minimised (a second start asks for this).
  void BringToFront();
  // Says once, after the window is shown, which feature cannot work for want of its library.
  void ReportMissingLibraries();
  // Whether the toolbar buttons could be written when the window closed.
  bool ToolbarStored() const { return toolbarStored_; }

  std::vector<CChildFrameBase*> MeasurementWindowsInVisitOrder() const;
  std::vector<CChildFrame2*> MeasurementFramesInVisitOrder() const;
  CChildFrameBase* ActiveMeasurementWindow() const;
  // The active child window, also while the main window is minimised or inactive.
  QMdiSubWindow* CurrentChild() const;
  bool InTray() const;

  // The SHORTCUTKEY and HOTKEY settings changed: the keys, the key names of menus and tool tips
  // and the global hotkeys follow them.
  void ApplyKeySettings();
  // A global hotkey was pressed at `at`. It acts only while the program is in the background
  // (in front, the same key is a shortcut) and only when its command is enabled.
  void OnHotkey(CommandId command, const SharedInstant& at);
  GlobalHotkeys& Hotkeys() const { return *hotkeys_; }
  TimedStarts& Timers() const { return *timedStarts_; }
  CTabBar* TabBar() const { return tabBar_; }
  MiniDisplayHost& MiniDisplay() const { return *miniDisplay_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // CSV files dropped on the window open in new measurement windows.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void RegisterCommands();
  void CreateStatusBar();
  void ConnectChild(CChildFrame2* child);
  void OnSubWindowActivated(QMdiSubWindow* window);
  // Once `closing` (the active window) has gone, the window active before it becomes active again.
  void ReturnToPreviousWindow(QMdiSubWindow* closing);
  CMdiChild* ActiveChild() const;
  void RequestCommandUiUpdate();
  void UpdateCommandUi();
  void UpdateCaption();
  void UpdateStatusPanes();
  void UpdateMenuBar();
  void UpdateDisplayVisibility();
  void ShowChildContextMenu(const QPoint& globalPos);
  void NewWindowCommand();
  // The options sheet; OK passes on what its pages changed.
  void OpenOptions();
  void ApplyOptionsNotices(const std::vector<OptionsNotice>& notices);

  // Returns false when the user kept the windows open.
  bool CloseAllChildren(bool askUser);
  // The close question for measuring windows: true to go on closing.
  bool ConfirmCloseWhileMeasuring();
  void ToTray();
  void FromTray();
  void ToggleAlwaysOnTop();
  void RecordBarVisibility();
  // Runs a measurement command of the active measurement window (tray menu).
  void RunOnActiveWindow(CommandId command);

  AppSettings& settings_;
  const SettingsStore& store_;
  DigitStrips digitStrips_;
  QFont listFont_;
  std::unique_ptr<SharedWindowResources> resources_;
  std::unique_ptr<CommandActions> actions_;
  CommandTable commands_;
  const CommandTable* applicationCommands_ = nullptr;
  CommandRouter router_;
  AllWindowCommands allWindows_;
  CMainDrawWnd* mdiArea_ = nullptr;
  CTabBar* tabBar_ = nullptr;
  std::unique_ptr<MainToolBar> toolBar_;
  std::unique_ptr<PlacementKeeper> placement_;
  MenuBars* menuBars_ = nullptr;
  ShortcutKeys* shortcutKeys_ = nullptr;
  TaskTray* tray_ = nullptr;
  GlobalHotkeys* hotkeys_ = nullptr;
  TimedStarts* timedStarts_ = nullptr;
  MiniDisplayHost* miniDisplay_ = nullptr;
  EventMeasureCommands* eventMeasure_ = nullptr;
  QMenu* lapListMenu_ = nullptr;
  QLabel* paneTotal_ = nullptr;      // pane 2
  QLabel* paneMean_ = nullptr;       // pane 1
  QLabel* paneMeasuring_ = nullptr;  // pane 59141
  QPointer<QMdiSubWindow> lastActivated_;
  int windowCounter_ = 0;
  int optionsPage_ = kOptionsPages[0];  // the sheet reopens on the page it was closed on
  bool openMaximised_ = false;
  bool alwaysOnTop_ = false;
  bool uiUpdatePending_ = false;
  bool closeWithoutQuestions_ = false;
  bool toolbarStored_ = true;
};

}  // namespace kronlet
