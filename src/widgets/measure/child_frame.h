#pragma once
// A measurement window: one child window of the main window holding one measurement, with its
// toolbar, its measurement bar with the two digital displays, and its lap list.

#include <QIcon>
#include <array>
#include <cstdint>
#include <memory>

#include "core/app/app_settings.h"
#include "core/measure/all_windows.h"
#include "core/measure/engine.h"
#include "core/measure/event_measurement.h"
#include "core/measure/lap_record.h"
#include "core/measure/window_id.h"
#include "widgets/common/mdi_child.h"
#include "widgets/measure/qt_ui_dispatcher.h"
#include "widgets/measure/window_journal.h"

class QAction;
class QToolBar;

namespace kronlet {

class CChildView2;
class HistoryEntry;
class CLapDlgBar2;
class CStaticIndicator;
struct DigitStrips;
struct RecoveredWindow;

// What every measurement window offers the main window beyond commands and title: the parts of
// the all-window commands, and what the main window shows of the active one.
class CChildFrameBase : public CMdiChild, public IMeasurement {
  Q_OBJECT

 public:
  using CMdiChild::CMdiChild;

  // Whether the window's displays can be seen at all (not minimised, not under a maximised
  // sibling, main window shown); hidden displays skip their running refreshes.
  virtual void SetDisplaysVisible(bool visible) = 0;

  // Texts of the status-bar panes while the window is active.
  virtual QString SelectionMeanText() const = 0;
  virtual QString SelectionTotalText() const = 0;

 Q_SIGNALS:
  void RunStateShown(RunStateKind state);
  void RunStarted();
  void RunStopped();
};

// Process-wide things the measurement windows share, owned by the main window.
struct SharedWindowResources {
  AppSettings& settings;
  const DigitStrips& digitStrips;
  const QFont& listFont;
  // Small icons of the three run states: stopped, running, suspended.
  std::array<QIcon, 3> stateIcons;
  // The run journals of new windows; none while empty.
  JournalSinkFactory journalSinks;
};

class CChildFrame2 final : public CChildFrameBase, private IEngineHost {
  Q_OBJECT

 public:
  CChildFrame2(const SharedWindowResources& shared, const QString& title, QWidget* parent = nullptr);
  ~CChildFrame2() override;

  // CMdiChild
  const CommandTable* ViewCommands() const override;
  const CommandTable& WindowCommands() const override { return commands_; }
  int MenuBarId() const override;
  QString Title() const override { return title_; }
  void SetTitle(const QString& title) override;

  // IMeasurement
  RunStateKind State() const override { return engine_->State(); }
  void StartShared(const SharedInstant& at) override;
  void LapShared(const SharedInstant& at) override;
  void SuspendShared(const SharedInstant& at) override;
  void StopShared(const SharedInstant& at) override;
  void ClearResults() override;

  void SetDisplaysVisible(bool visible) override;
  QString SelectionMeanText() const override;
  QString SelectionTotalText() const override;

  CLapRecord& Record() { return *record_; }
  CChildView2& View() { return *view_; }
  CLapDlgBar2& Bar() { return *bar_; }
  const CStopwatchEngine& Engine() const { return *engine_; }

  // Another view of the run's times outside the window (the mini display): it gets the times the
  // window's displays get, and while one is attached the running times are refreshed even when the
  // window's own displays cannot be seen. Remove it before it is destroyed.
  void AddTimesViewer(IDisplayTimesListener* viewer);
  void RemoveTimesViewer(IDisplayTimesListener* viewer);

  // Reapplies the settings that reach open windows at once (list font, grid lines, column order).
  void SetListFont(const QFont& font);
  void ApplyListSettings();
  // The tool tips of the run buttons name the shortcut keys now assigned.
  void ApplyShortcutNames();

  // Names the window for schedules and countdowns; never reused.
  WindowId Id() const { return id_; }
  // The start of a schedule due now: its first start column shows `clockText`, not the clock read.
  void StartScheduled(const SharedInstant& at, const std::string& clockText);
  // The start of a countdown that reached zero at `at`.
  void StartCountdown(const SharedInstant& at);

  // Event measurement: watching starts through `hook` and the run waits for the first report.
  // False when the watching could not start; the window stays off then.
  bool BeginEventMeasurement(IEventHook& hook, EventTargets targets);
  bool EventMeasuring() const { return eventHook_ != nullptr; }
  // Ends event measurement without stopping the run.
  void CancelEventMeasurement() { EndEventMeasurement(); }
  // A report of the companion library. Reports of a watching that has ended (queued before its
  // end, or of another session) are ignored.
  void OnEventReport(EventReport report, TargetWindow window, long session);
  CStaticIndicator* EventIndicator() const { return eventIndicator_; }
  void SetAutoStartIndicator(bool on, const QString& text);
  void SetCountdownIndicator(bool on, const QString& text);
  CStaticIndicator* AutoStartIndicator() const { return autoStartIndicator_; }
  CStaticIndicator* CountdownIndicator() const { return countdownIndicator_; }

  // Shows what a window left unfinished by an earlier program held: title, rows, history and
  // displays (the window must have been created with the same precisions), and says in the bar's
  // path display that it was restored.
  void RestoreFromJournal(const RecoveredWindow& window, const QString& notice);
  bool IsJournalRecording() const { return journal_->IsRecording(); }

 Q_SIGNALS:
  // A click on the scheduled-start or countdown indicator.
  void AutoStartIndicatorClicked();
  void CountdownIndicatorClicked();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // IEngineHost
  void ShowRunState(RunStateKind state) override;
  void SetHistoryToolsEnabled(bool enabled) override;
  void SetLapCountFieldEnabled(bool enabled) override;
  std::string LapCountFieldText() override;
  void EndEventMeasurement() override;
  void Beep(BeepKind kind) override;
  void NotifyRunStarted() override;
  void NotifyRunStopped() override;
  void RunFinished() override;

  void RegisterCommands();
  void CreateToolBar();
  void UpdateLiveDisplays();
  // The tool buttons and the bar's history buttons follow the command rules.
  void UpdateButtons();
  void Start();
  // The Start or Suspend shortcut key was pressed (settings encoding of the combination).
  void OnStartSuspendKey(std::int32_t pressed);
  void StartFromSelectedRow();
  void ChangeTitle();
  void OnRowDoubleClicked(int row);
  void OnLapsPasted();
  void LoadHistoryEntry(const HistoryEntry& entry);
  // Lap correction of the focused row, then recalculation.
  void CorrectLap();

  AppSettings& settings_;
  std::array<QIcon, 3> stateIcons_;
  QString title_;
  QtUiDispatcher dispatcher_;
  CommandTable commands_;
  QToolBar* toolBar_ = nullptr;
  std::array<QAction*, 4> runActions_{};  // Start, Lap, Suspend, Stop
  CStaticIndicator* autoStartIndicator_ = nullptr;
  CStaticIndicator* eventIndicator_ = nullptr;
  IEventHook* eventHook_ = nullptr;  // while event measurement is on
  EventTargets eventTargets_;
  long eventSession_ = -1;
  CStaticIndicator* countdownIndicator_ = nullptr;
  WindowId id_;
  CLapDlgBar2* bar_ = nullptr;
  CChildView2* view_ = nullptr;
  CLapRecord* record_ = nullptr;  // the rows, held by the view's list
  std::unique_ptr<CStopwatchEngine> engine_;
  std::unique_ptr<CWindowJournal> journal_;  // after the record and the engine, gone before them
  bool displaysVisible_ = true;
  int timesViewers_ = 0;
};

}  // namespace kronlet
