#pragma once
// The main window: the multiple-document frame whose child area holds the measurement windows.
// It owns the toolbar, the status bar, the tray icon, the menus and the shortcut keys, carries out
// the all-window commands with one shared time stamp, and orders the shutdown.

#include <QFont>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/layout_records.h"
#include "core/measure/engine.h"
#include "widgets/measure/digit_strip.h"

class QLabel;
class QShortcut;
class QSystemTrayIcon;
class QToolBar;

namespace kronlet {

class CChildFrameBase;
class CChildFrame2;
class CMainDrawWnd;
class CommandActions;
class SettingsStore;
struct SharedWindowResources;

class CMainFrame final : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(AppSettings& settings, const SettingsStore& store, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Opens a measurement window (the new-window command without its automatic start).
  CChildFrame2* NewMeasurementWindow();
  // Opens a CSV file into a new measurement window titled by the file's name.
  CChildFrame2* OpenCsvFile(const QString& path);
  // Runs a command as the menus do: offered to the active measurement window first.
  void OnCommand(int command);
  bool IsCommandEnabled(int command) const;

  // The first window opened at start-up shows itself maximised while this is set.
  void SetOpenMaximised(bool on) { openMaximised_ = on; }
  // Applies the saved placement; returns the show state it asks for.
  std::optional<std::uint32_t> ApplySavedPlacement();
  // Closes the program as by the exit command but without asking about measuring windows.
  void CloseWithoutQuestions();
  // Brings the window to the front, restoring it from minimised (a second start asks for this).
  void BringToFront();

  std::vector<CChildFrameBase*> MeasurementWindowsInVisitOrder() const;
  CChildFrameBase* ActiveMeasurementWindow() const;
  // The active child window, also while the main window is minimised or inactive.
  QMdiSubWindow* CurrentChild() const;
  SharedTicks& Shared() { return sharedTicks_; }
  bool InTray() const { return inTray_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // CSV files dropped on the window open in new measurement windows.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateToolBar();
  void CreateStatusBar();
  void ApplyShortcutKeys();
  void OnShortcut(int command, std::int32_t assignment);
  void ConnectChild(CChildFrame2* child);
  void OnSubWindowActivated(QMdiSubWindow* window);
  void RequestCommandUiUpdate();
  void UpdateCommandUi();
  void UpdateCaption();
  void UpdateStatusPanes();
  void UpdateMenuBar();
  void UpdateDisplayVisibility();
  void ShowChildContextMenu(const QPoint& globalPos);

  void AllStart();
  void AllLap();
  void AllSuspend();
  void AllStop();
  void ClearAll();
  // Returns false when the user kept the windows open.
  bool CloseAllChildren(bool askUser);
  // The close question for measuring windows: true to go on closing.
  bool ConfirmCloseWhileMeasuring();
  void ToTray();
  void FromTray();
  void SetTrayIcon();
  void ToggleAlwaysOnTop();
  void TileSideBySide(bool horizontal);
  void ArrangeIcons();
  void OpenDateTimeSettings();
  void RecordBarVisibility();
  void StorePlacement();

  AppSettings& settings_;
  const SettingsStore& store_;
  SharedTicks sharedTicks_;
  DigitStrips digitStrips_;
  QFont listFont_;
  std::unique_ptr<SharedWindowResources> resources_;
  std::unique_ptr<CommandActions> actions_;
  CMainDrawWnd* mdiArea_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  std::vector<ToolbarButtonRecord> toolbarButtons_;
  QLabel* paneTotal_ = nullptr;      // pane 2
  QLabel* paneMean_ = nullptr;       // pane 1
  QLabel* paneMeasuring_ = nullptr;  // pane 59141
  std::vector<QShortcut*> shortcuts_;
  QSystemTrayIcon* tray_ = nullptr;
  QPointer<QMdiSubWindow> lastActivated_;
  int shownMenu_ = 0;
  int windowCounter_ = 0;
  bool openMaximised_ = false;
  bool inTray_ = false;
  bool alwaysOnTop_ = false;
  bool uiUpdatePending_ = false;
  bool closeWithoutQuestions_ = false;
};

}  // namespace kronlet
