#pragma once
// A measurement window: one child window of the main window holding one measurement, with its
// toolbar, its measurement bar with the two digital displays, and its lap list.

#include <QIcon>
#include <QMdiSubWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>

#include "core/app/app_settings.h"
#include "core/measure/engine.h"
#include "core/measure/lap_record.h"
#include "core/measure/window_rules.h"
#include "widgets/measure/qt_ui_dispatcher.h"

class QAction;
class QLabel;
class QToolBar;

namespace kronlet {

class CChildView2;
class HistoryEntry;
class CLapDlgBar2;
struct DigitStrips;

// What every measurement window offers the main window: its state, the per-window parts of the
// all-window commands, and command routing.
class CChildFrameBase : public QMdiSubWindow {
  Q_OBJECT

 public:
  using QMdiSubWindow::QMdiSubWindow;

  virtual RunStateKind State() const = 0;
  bool IsMeasuring() const { return State() != RunStateKind::Idle; }

  virtual QString Title() const = 0;
  virtual void SetTitle(const QString& title) = 0;

  // All-window commands, each with the instant the main window captured beforehand.
  virtual void StartShared() = 0;
  virtual void LapShared() = 0;
  virtual void SuspendShared() = 0;
  virtual void StopShared() = 0;
  // Whether the window's displays can be seen at all (not minimised, not under a maximised
  // sibling, main window shown); hidden displays skip their running refreshes.
  virtual void SetDisplaysVisible(bool visible) = 0;
  // Clear command of the window (used by "clear all" on windows that do not measure).
  virtual void ClearResults() = 0;
  // The Start or Suspend shortcut key was pressed (settings encoding of the combination).
  virtual void OnStartSuspendKey(std::int32_t pressed) = 0;

  // Command routing: the window offers a command to its view first, then handles it itself.
  virtual bool OnCommand(int command) = 0;
  virtual std::optional<bool> IsCommandEnabled(int command) const = 0;

  // Texts of the status-bar panes while the window is active.
  virtual QString SelectionMeanText() const = 0;
  virtual QString SelectionTotalText() const = 0;

  // Set by the main window's "close all" after it asked once: no question of the window's own.
  void SetClosingConfirmed(bool confirmed) { closingConfirmed_ = confirmed; }

 Q_SIGNALS:
  void RunStateShown(int state);
  void RunStarted();
  void RunStopped();
  void TitleChanged();
  // Something an enable rule or a status pane depends on has changed.
  void CommandStateChanged();
  void Closing();
  void ContextMenuRequested(const QPoint& globalPos);
  // Something the user should learn of without being interrupted (a failed auto-save).
  void StatusNotice(const QString& text);

 protected:
  bool closingConfirmed_ = false;
};

// Process-wide things the measurement windows share, owned by the main window.
struct SharedWindowResources {
  AppSettings& settings;
  SharedTicks& sharedTicks;
  const DigitStrips& digitStrips;
  const QFont& listFont;
  // Small icons of the three run states: stopped, running, suspended.
  std::array<QIcon, 3> stateIcons;
};

class CChildFrame2 final : public CChildFrameBase, private IEngineHost {
  Q_OBJECT

 public:
  CChildFrame2(const SharedWindowResources& shared, const QString& title, QWidget* parent = nullptr);
  ~CChildFrame2() override;

  RunStateKind State() const override { return engine_->State(); }
  QString Title() const override { return title_; }
  void SetTitle(const QString& title) override;

  void StartShared() override;
  void LapShared() override;
  void SuspendShared() override;
  void StopShared() override;
  void ClearResults() override;
  void SetDisplaysVisible(bool visible) override { engine_->SetLiveDisplaysWanted(visible); }
  void OnStartSuspendKey(std::int32_t pressed) override;

  bool OnCommand(int command) override;
  std::optional<bool> IsCommandEnabled(int command) const override;

  QString SelectionMeanText() const override;
  QString SelectionTotalText() const override;

  CLapRecord& Record() { return *record_; }
  CChildView2& View() { return *view_; }
  CLapDlgBar2& Bar() { return *bar_; }
  const CStopwatchEngine& Engine() const { return *engine_; }

  // Reapplies the settings that reach open windows at once (list font, grid lines, column order).
  void SetListFont(const QFont& font);
  void ApplyListSettings();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // IEngineHost
  void ShowRunState(int state) override;
  void SetHistoryToolsEnabled(bool enabled) override;
  void SetLapCountFieldEnabled(bool enabled) override;
  std::string LapCountFieldText() override;
  void SetElapsedText(const std::string& text) override;
  void SetLapText(const std::string& text) override;
  void RefreshMiniDisplay() override {}
  void EndEventMeasurement() override {}
  void Beep(BeepKind kind) override;
  void NotifyRunStarted() override;
  void NotifyRunStopped() override;
  void RunFinished() override;

  void CreateToolBar();
  void UpdateToolBar();
  // What the enable rule of `command` looks at.
  MeasurementWindowState CurrentState(int command) const;
  void Start();
  void StartFromSelectedRow();
  void ChangeTitle();
  void OnRowDoubleClicked(int row);
  void OnLapsPasted();
  void LoadHistoryEntry(const HistoryEntry& entry);
  // Lap correction of the focused row, then recalculation.
  void CorrectLap();

  AppSettings& settings_;
  SharedTicks& sharedTicks_;
  std::array<QIcon, 3> stateIcons_;
  QString title_;
  QtUiDispatcher dispatcher_;
  QToolBar* toolBar_ = nullptr;
  std::array<QAction*, 4> runActions_{};  // Start, Lap, Suspend, Stop
  CLapDlgBar2* bar_ = nullptr;
  CChildView2* view_ = nullptr;
  CLapRecord* record_ = nullptr;  // the rows, held by the view's list
  std::unique_ptr<CStopwatchEngine> engine_;
};

}  // namespace kronlet
