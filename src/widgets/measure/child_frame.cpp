/*
 * Provides a measurement window: it builds the run toolbar, the lap bar and the lap list, then
 * creates a stopwatch engine over the list's record and a journal that it tells about titles,
 * displays, history and runs. Commands live in commands_ with enable rules, most of them asked of
 * the view. Selection, row, data and run-state changes emit CommandStateChanged, which
 * re-evaluates the run and history buttons through UpdateButtons. The engine gets the window as
 * its host. Order matters: the record, bar and engine exist before the title is set and the
 * journal made, and on close the run ends into the journal before the journal goes.
 */
#include "widgets/measure/child_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

#include "core/app/commands.h"
#include "core/app/keys.h"
#include "core/app/menus.h"
#include "core/app/texts.h"
#include "core/measure/journal_replay.h"
#include "core/measure/window_rules.h"
#include "platform/tick_source.h"
#include "widgets/common/end_confirm_dlg.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/title_dlg.h"
#include "widgets/measure/history_combo_box.h"
#include "widgets/measure/indicator.h"
#include "widgets/measure/lap_dlg_bar.h"
#include "widgets/results/csv_commands.h"
#include "widgets/results/export_commands.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {

namespace {

// The four run commands of the window's own toolbar, with their pictures and labels.
struct RunButton {
  CommandId command;
  int image;
  int text;
};
// Each window takes the next id, starting at 1, from one counter shared by all windows.
WindowId NextWindowId() {
  static WindowId last = 0;
  return ++last;
}

// Read by index alongside runActions_ in CreateToolBar, ApplyShortcutNames and UpdateButtons, so
// entry i always belongs to toolbar action i.
constexpr RunButton kRunButtons[] = {{CommandId::Start, kMeasureImageStart, kTextStart},
                                     {CommandId::Lap, kMeasureImageLap, kTextLap},
                                     {CommandId::Suspend, kMeasureImageSuspend, kTextSuspend},
                                     {CommandId::Stop, kMeasureImageStop, kTextStop}};

}  // namespace

CChildFrame2::CChildFrame2(const SharedWindowResources& shared, const QString& title, QWidget* parent)
    : CChildFrameBase(parent),
      settings_(shared.settings),
      stateIcons_(shared.stateIcons),
      dispatcher_(this),
      id_(NextWindowId()) {
  // Qt deletes the frame once it is closed, so the destructor follows an accepted closeEvent.
  setAttribute(Qt::WA_DeleteOnClose);
  // Index 0 is the idle picture; ShowRunState picks 1 for running and 2 for suspended.
  setWindowIcon(stateIcons_[0]);

  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new CChildView2(settings_, body);
  view_->SetListFont(shared.listFont);
  view_->SetGridLines(settings_.lap.gridLine != 0);
  // The record belongs to the view, a child widget that Qt deletes only after this frame's own
  // members. The engine built on the record therefore goes first.
  record_ = &view_->Record();
  CreateToolBar();
  layout->addWidget(toolBar_);
  bar_ = new CLapDlgBar2(settings_, shared.digitStrips, record_->lapPrecision(), body);
  // The bar asks for the title when it needs it, so it sees every later SetTitle without being
  // told.
  bar_->SetTitleProvider([this] { return title_; });
  layout->addWidget(bar_);
  layout->addWidget(view_, 1);
  setWidget(body);
  setFocusProxy(view_);

  // The engine gets the record, this window as its host, the dispatcher, the settings and the
  // system tick source.
  engine_ = std::make_unique<CStopwatchEngine>(*record_, static_cast<IEngineHost&>(*this), dispatcher_, settings_,
                                               SystemTicks());
  engine_->AddDisplayListener(bar_);
  // The view asks the engine for the run state each time its enable rules need it.
  view_->SetRunStateSource([this] { return engine_->State(); });
  RegisterCommands();
  // Runs before the journal exists: SetTitle's journal check skips the rename, and the journal
  // takes title_ when it is constructed.
  SetTitle(title);
  journal_ = std::make_unique<CWindowJournal>(shared.journalSinks, *record_, *engine_, *bar_->HistoryBox(), title_);

  connect(view_, &CChildView2::selectionChanged, this, &CMdiChild::CommandStateChanged);
  // Row counts and check marks feed enable rules.
  QAbstractItemModel* model = view_->List().model();
  // Inserted and removed rows, a reset and data changes (check marks included) all re-evaluate the
  // commands.
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(model, signal, this, &CMdiChild::CommandStateChanged);
  }
  connect(model, &QAbstractItemModel::modelReset, this, &CMdiChild::CommandStateChanged);
  connect(model, &QAbstractItemModel::dataChanged, this, &CMdiChild::CommandStateChanged);
  connect(view_, &CChildView2::rowDoubleClicked, this, &CChildFrame2::OnRowDoubleClicked);
  connect(view_, &CChildView2::lapsPasted, this, &CChildFrame2::OnLapsPasted);
  connect(view_, &CChildView2::contextMenuRequested, this, &CMdiChild::ContextMenuRequested);
  // The bar's history buttons go through the same OnCommand path as menus and toolbar.
  connect(bar_, &CLapDlgBar2::HistoryCommand, this, [this](CommandId command) { OnCommand(command); });
  connect(bar_->HistoryBox(), &CHistoryComboBox::EntryChosen, this, &CChildFrame2::LoadHistoryEntry);
  connect(this, &CMdiChild::CommandStateChanged, this, &CChildFrame2::UpdateButtons);
  // The history buttons follow the entries, which come and go without a change of the list.
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(bar_->HistoryBox()->model(), signal, this, &CChildFrame2::UpdateButtons);
  }
  // Sets the buttons once for the new window, since no signal has fired yet.
  UpdateButtons();
}

CChildFrame2::~CChildFrame2() {
  // A window destroyed without being closed ends its event measurement too.
  if (eventHook_ != nullptr) EndEventMeasurement();
  // A run still going on ends into the journal before the journal goes.
  engine_->EndRunForClose();
  // The journal is dropped here, while the engine, record and history box it was built on still
  // exist.
  journal_.reset();
}

void CChildFrame2::RegisterCommands() {
  // Each rule asks the view on every check, so enablement follows the current state without
  // registering the command again.
  const auto rule = [this](CommandId id) { return [this, id] { return view_->Allows(id); }; };
  const auto always = [] { return true; };
  commands_.Add(CommandId::Start, [this] { Start(); }, rule(CommandId::Start));
  commands_.Add(CommandId::Lap, [this] { engine_->RequestLap(); }, rule(CommandId::Lap));
  commands_.Add(CommandId::Suspend, [this] { engine_->RequestSuspend(); }, rule(CommandId::Suspend));
  commands_.Add(CommandId::Stop, [this] { engine_->StopRun(); }, rule(CommandId::Stop));
  // Suspends only a running run; from idle or suspended it goes through Start, which resumes a
  // suspended run.
  commands_.Add(
      CommandId::StartOrSuspend,
      [this] {
        if (engine_->State() == RunStateKind::Running) {
          engine_->RequestSuspend();
        } else {
          Start();
        }
      },
      always);
  // The start and suspend shortcut keys decide by the run state what they do.
  commands_.Add(CommandId::StartKey, [this] { OnStartSuspendKey(settings_.shortcutKey.start); }, always);
  commands_.Add(CommandId::SuspendKey, [this] { OnStartSuspendKey(settings_.shortcutKey.suspend); }, always);
  commands_.Add(CommandId::StartFromHere, [this] { StartFromSelectedRow(); }, rule(CommandId::StartFromHere));
  commands_.Add(CommandId::Clear, [this] { ClearResults(); }, rule(CommandId::Clear));
  commands_.Add(
      CommandId::Recalculate,
      [this] {
        // The recalculation runs while a Batch on the record is held, which lasts until the lambda
        // returns.
        CLapRecord::Batch batch(*record_);
        record_->Recalculate();
      },
      rule(CommandId::Recalculate));
  commands_.Add(CommandId::ChangeTitle, [this] { ChangeTitle(); }, rule(CommandId::ChangeTitle));
  commands_.Add(CommandId::EditLapTime, [this] { CorrectLap(); }, rule(CommandId::EditLapTime));
  commands_.Add(CommandId::EditClockTime, [this] { view_->CorrectTimes(); }, rule(CommandId::EditClockTime));
  commands_.Add(
      CommandId::SaveCsv,
      [this] {
        // Only a save that the dialog completed tells the journal the results are saved.
        if (SaveCsvWithDialog(*view_, title_, settings_, this)) journal_->ResultsSaved();
      },
      [this] { return record_->RowCount() > 0; });
  commands_.Add(
      CommandId::SaveExcel, [this] { SaveListWorkbook(*view_, title_, settings_, this); },
      [this] { return record_->RowCount() > 0; });
  commands_.Add(
      CommandId::Print, [this] { PrintCheckedRows(*view_, title_, settings_, this); }, rule(CommandId::Print));
  // With the history tools: entries to take, and no run that could change them meanwhile.
  const auto hasHistory = [this] {
    // For example, a running window with three history entries still has the history tools off
    // until it is idle.
    return engine_->State() == RunStateKind::Idle && !bar_->HistoryBox()->History().Empty();
  };
  commands_.Add(
      CommandId::ExcelAllHistory,
      [this] { SaveHistoryWorkbook(*view_, bar_->HistoryBox()->History(), title_, settings_, this); }, hasHistory);
  commands_.Add(
      CommandId::PrintAllHistory,
      [this] { PrintHistory(*view_, bar_->HistoryBox()->History(), title_, settings_, this); }, hasHistory);
}

const CommandTable* CChildFrame2::ViewCommands() const { return &view_->Commands(); }

int CChildFrame2::MenuBarId() const { return kMenuMeasurement; }

void CChildFrame2::CreateToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setIconSize(QSize(22, 22));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  for (std::size_t i = 0; i < runActions_.size(); ++i) {
    const RunButton& button = kRunButtons[i];
    QAction* action = toolBar_->addAction(MeasureButtonIcon(button.image), ToQString(LoadText(button.text)));
    // A command without an entry in the table leaves the action without a status tip.
    if (const CommandInfo* info = FindCommand(button.command)) action->setStatusTip(ToQString(info->prompt()));
    // Focus moves to the window, which passes it on to the list view as its focus proxy, before
    // the command runs.
    connect(action, &QAction::triggered, this, [this, command = button.command] {
      setFocus();
      OnCommand(command);
    });
    runActions_[i] = action;
  }
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The three indicators (event measurement, scheduled start, countdown) in their off state.
  eventIndicator_ = CreateEventIndicator(toolBar_);
  toolBar_->addWidget(eventIndicator_);
  autoStartIndicator_ = CreateAutoStartIndicator(toolBar_);
  toolBar_->addWidget(autoStartIndicator_);
  countdownIndicator_ = CreateCountdownIndicator(toolBar_);
  toolBar_->addWidget(countdownIndicator_);
  connect(autoStartIndicator_, &CStaticIndicator::Clicked, this, &CChildFrame2::AutoStartIndicatorClicked);
  connect(countdownIndicator_, &CStaticIndicator::Clicked, this, &CChildFrame2::CountdownIndicatorClicked);
  // The tooltips name the shortcut keys currently in settings_.
  ApplyShortcutNames();
}

void CChildFrame2::ApplyShortcutNames() {
  for (std::size_t i = 0; i < runActions_.size(); ++i) {
    runActions_[i]->setToolTip(ToQString(ToolTipWithShortcut(kRunButtons[i].command, settings_.shortcutKey)));
  }
}

void CChildFrame2::UpdateButtons() {
  for (std::size_t i = 0; i < runActions_.size(); ++i) {
    runActions_[i]->setEnabled(IsCommandEnabled(kRunButtons[i].command));
  }
  for (CommandId id : {CommandId::PrintAllHistory, CommandId::ExcelAllHistory}) {
    // Relies on RegisterCommands having added both history ids, since the result of Find is used
    // without a check.
    bar_->SetHistoryCommandAvailable(id, commands_.Find(id)->enabled());
  }
}

void CChildFrame2::SetTitle(const QString& title) {
  // The sanitized text is the one stored, shown, passed to the auto-save path and journaled, so
  // all of them agree.
  title_ = QString::fromStdString(SanitizeWindowTitle(title.toStdString()));
  setWindowTitle(title_);
  bar_->RebuildAutoSavePath(title_);
  if (journal_) journal_->Renamed(title_);
  Q_EMIT TitleChanged();
}

void CChildFrame2::Start() {
  // A suspended run resumes; any other state starts a new run.
  if (engine_->State() == RunStateKind::Suspended) {
    engine_->RequestRestart();
  } else {
    engine_->StartRun();
  }
}

bool CChildFrame2::BeginEventMeasurement(IEventHook& hook, EventTargets targets) {
  // A window holds at most one event measurement; a second request returns false and changes
  // nothing.
  if (eventHook_ != nullptr) return false;
  eventTargets_ = std::move(targets);
  const long session = hook.SetHook(eventTargets_);
  // A session of -1 means the hook was refused; the targets are cleared so no stale ones remain.
  if (session == -1) {
    eventTargets_ = {};
    return false;
  }
  eventHook_ = &hook;
  eventSession_ = session;
  eventIndicator_->SetState(true, QStringLiteral("ｲﾍﾞﾝﾄ計測\nON"));
  return true;
}

void CChildFrame2::EndEventMeasurement() {
  if (eventHook_ != nullptr) {
    // The targets are dropped only once the library has stopped watching them.
    IEventHook* hook = std::exchange(eventHook_, nullptr);
    hook->EndHook();
    eventTargets_ = {};
    eventSession_ = -1;
  }
  // The indicator is switched off even when no measurement was on.
  eventIndicator_->SetState(false, QStringLiteral("ｲﾍﾞﾝﾄ計測\nOFF"));
}

void CChildFrame2::OnEventReport(EventReport report, TargetWindow window, long session) {
  // Reports from another session, such as one already ended, are ignored.
  if (eventHook_ == nullptr || session != eventSession_) return;
  const EventTargets targets = eventTargets_;  // a Stop ends the watching and clears them
  // The actions are derived from the report, the window, the copied targets and the current run
  // state, and are carried out through the same commands as the buttons.
  for (const EventAction action : EventReportActions(report, window, targets, engine_->State())) {
    switch (action) {
      case EventAction::Start: OnCommand(CommandId::Start); break;
      case EventAction::Lap: OnCommand(CommandId::Lap); break;
      case EventAction::Suspend: OnCommand(CommandId::Suspend); break;
      case EventAction::Stop: OnCommand(CommandId::Stop); break;
      case EventAction::EndEventMeasurement: EndEventMeasurement(); break;
    }
  }
}

void CChildFrame2::StartFromSelectedRow() {
  // Prefers the focused selected row, then the first selected row; with nothing selected it does
  // nothing.
  int row = view_->FocusedSelectedRow();
  if (row < 0) {
    const std::vector<int> selected = view_->SelectedRows();
    if (selected.empty()) return;
    row = selected.front();
  }
  engine_->StartRunFromRow(row);
}

void CChildFrame2::SetDisplaysVisible(bool visible) {
  displaysVisible_ = visible;
  UpdateLiveDisplays();
}

void CChildFrame2::AddTimesViewer(IDisplayTimesListener* viewer) {
  engine_->AddDisplayListener(viewer);
  ++timesViewers_;
  UpdateLiveDisplays();
}

void CChildFrame2::RemoveTimesViewer(IDisplayTimesListener* viewer) {
  engine_->RemoveDisplayListener(viewer);
  // The count stays correct only while each removal matches an earlier AddTimesViewer.
  --timesViewers_;
  UpdateLiveDisplays();
}

// Live displays are wanted while the displays are visible or any times viewer is attached. For
// example, with the displays hidden and one viewer attached they stay on; removing that viewer
// brings the count to 0 and turns them off.
void CChildFrame2::UpdateLiveDisplays() { engine_->SetLiveDisplaysWanted(displaysVisible_ || timesViewers_ > 0); }

// The shared calls pass the common instant on to the engine, so windows acting together use the
// same time.
void CChildFrame2::StartShared(const SharedInstant& at) { engine_->StartRunShared(StartKind::AllWindows, at); }
void CChildFrame2::LapShared(const SharedInstant& at) { engine_->LapShared(at); }
void CChildFrame2::SuspendShared(const SharedInstant& at) { engine_->SuspendShared(at); }
void CChildFrame2::StopShared(const SharedInstant& at) { engine_->StopRunShared(at); }

void CChildFrame2::StartScheduled(const SharedInstant& at, const std::string& clockText) {
  // The clock text is set before the start, so the run started here has it.
  engine_->SetScheduledStartText(clockText);
  engine_->StartRunShared(StartKind::Scheduled, at);
}

// The countdown start is this window's own, unlike the all-window and scheduled starts.
void CChildFrame2::StartCountdown(const SharedInstant& at) { engine_->StartRunShared(StartKind::Own, at); }

void CChildFrame2::SetAutoStartIndicator(bool on, const QString& text) { autoStartIndicator_->SetState(on, text); }

void CChildFrame2::SetCountdownIndicator(bool on, const QString& text) { countdownIndicator_->SetState(on, text); }

void CChildFrame2::ClearResults() {
  // Only an idle window clears; in any other state nothing happens.
  if (engine_->State() != RunStateKind::Idle) return;
  const QString zero = QString::fromStdString(ZeroDisplayText(record_->lapPrecision()));
  bar_->SetElapsedText(zero);
  bar_->SetLapText(zero);
  journal_->DisplaysShown(zero, zero);
  // A nonzero clearDelete deletes the rows; otherwise the rows stay and only their times are
  // cleared.
  if (settings_.window.clearDelete != 0) {
    record_->DeleteAllRows();
  } else {
    record_->ClearAllTimes();
  }
  Q_EMIT CommandStateChanged();
}

void CChildFrame2::OnStartSuspendKey(std::int32_t pressed) {
  switch (
      DecideStartSuspendKey(pressed, settings_.shortcutKey.start, settings_.shortcutKey.suspend, engine_->State())) {
    case KeyAction::Start: Start(); break;
    case KeyAction::Suspend: engine_->RequestSuspend(); break;
    case KeyAction::None: break;
  }
}

QString CChildFrame2::SelectionMeanText() const {
  return QString::fromStdString(record_->SelectionMean(view_->SelectedRows()));
}

QString CChildFrame2::SelectionTotalText() const {
  return QString::fromStdString(record_->SelectionTotal(view_->SelectedRows()));
}

void CChildFrame2::ChangeTitle() {
  CTitleDlg dialog(title_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  SetTitle(dialog.Title());
}

void CChildFrame2::OnRowDoubleClicked(int /*row*/) {
  // The clicked row is the focused one; the corrections refuse the running row themselves.
  switch (settings_.window.doubleClick) {
    case 0: OnCommand(CommandId::StartFromHere); break;
    case 1: CorrectLap(); break;
    case 2: view_->CorrectTimes(); break;
    default: break;
  }
}

void CChildFrame2::CorrectLap() {
  // The list is recalculated only when the view's correction returns 0.
  if (view_->CorrectLap() == 0) OnCommand(CommandId::Recalculate);
}

void CChildFrame2::OnLapsPasted() {
  // The pasted laps are recalculated first, so the history entry gets the recalculated rows.
  OnCommand(CommandId::Recalculate);
  bar_->AddHistory(record_->Rows());
}

// The rows of the entry replace the list; the bar shows the entry's display texts.
void CChildFrame2::LoadHistoryEntry(const HistoryEntry& entry) {
  if (IsMeasuring()) return;  // the timing thread owns the rows during a run
  record_->ReplaceRows(entry.Rows());
  bar_->ShowHistoryEntry(entry);
  journal_->HistoryLoaded(entry);
}

void CChildFrame2::SetListFont(const QFont& font) { view_->SetListFont(font); }

void CChildFrame2::ApplyListSettings() {
  view_->SetGridLines(settings_.lap.gridLine != 0);
  view_->SetColumnOrder();
}

void CChildFrame2::closeEvent(QCloseEvent* event) {
  // Asks only when closing is not already confirmed, endConfirm is on and a measurement runs.
  // Choosing stop ends the run but keeps the window open, as does any choice other than close.
  if (!closingConfirmed_ && settings_.window.endConfirm != 0 && IsMeasuring()) {
    CEndConfirmDlg dialog(kTextCloseWhileMeasuring, this);
    dialog.exec();
    if (dialog.Choice() != CEndConfirmDlg::kChoiceClose) {
      if (dialog.Choice() == CEndConfirmDlg::kChoiceStop) engine_->StopRun();
      event->ignore();
      return;
    }
  }
  // Closing is emitted before the event measurement and the run end, and before the journal is
  // closed.
  Q_EMIT Closing();
  // The watching ends with the window, not later when the window object goes.
  if (eventHook_ != nullptr) EndEventMeasurement();
  engine_->EndRunForClose();
  journal_->Closed();
  event->accept();
  CChildFrameBase::closeEvent(event);
}

void CChildFrame2::ShowRunState(RunStateKind state) {
  // Running maps to 1, Suspended to 2 and every other state to the idle picture 0.
  const int index = state == RunStateKind::Running ? 1 : state == RunStateKind::Suspended ? 2 : 0;
  setWindowIcon(stateIcons_[static_cast<std::size_t>(index)]);
  journal_->RunStateShown(state);
  Q_EMIT RunStateShown(state);
  // A change of run state also re-evaluates the commands, since many rules depend on it.
  Q_EMIT CommandStateChanged();
}

void CChildFrame2::SetHistoryToolsEnabled(bool enabled) { bar_->SetHistoryTools(enabled); }
void CChildFrame2::SetLapCountFieldEnabled(bool enabled) { bar_->SetLapCountEnabled(enabled); }
std::string CChildFrame2::LapCountFieldText() { return bar_->LapCountText().toStdString(); }
void CChildFrame2::Beep(BeepKind kind) {
  QApplication::beep();
  // The desktop offers one bell sound: the end of a run rings it twice, so it is not taken for a
  // start or a lap.
  if (kind == BeepKind::Error) QTimer::singleShot(180, this, [] { QApplication::beep(); });
}
void CChildFrame2::NotifyRunStarted() {
  journal_->RunStarted();
  Q_EMIT RunStarted();
}
void CChildFrame2::NotifyRunStopped() { Q_EMIT RunStopped(); }

void CChildFrame2::RunFinished() {
  // The journal hears of the stop before any auto-save or history change.
  journal_->Stopped();
  // When auto-save is on, the bar's path display shows a failure or replaced characters until the
  // next save, and the status bar tells the same.
  bool saved = false;
  // Auto-save runs only when the bar gives a path; an empty notice from AutoSaveCsv counts as a
  // successful save.
  if (const QString path = bar_->NextAutoSavePath(); !path.isEmpty()) {
    const QString notice = AutoSaveCsv(*view_, path);
    bar_->SetAutoSaveNotice(notice);
    if (!notice.isEmpty()) Q_EMIT StatusNotice(notice);
    saved = notice.isEmpty();
  }
  // The run becomes a history entry whether or not it was saved.
  bar_->AddHistory(record_->Rows());
  // A run saved as it stands leaves nothing to restore, its history entry included.
  if (saved) journal_->ResultsSaved();
}

void CChildFrame2::RestoreFromJournal(const RecoveredWindow& window, const QString& notice) {
  SetTitle(QString::fromStdString(window.title));
  window.RestoreRows(*record_);
  bar_->HistoryBox()->SetHistory(window.history);
  // The history tools are turned on only when the restored window has entries; an empty history
  // leaves them as they are.
  if (!window.history.Empty()) bar_->SetHistoryTools(true);
  // Reported only after the history box holds the restored entries.
  journal_->HistoryRestored();
  const QString elapsed = QString::fromStdString(window.elapsedDisplay);
  const QString lap = QString::fromStdString(window.lapDisplay);
  bar_->SetElapsedText(elapsed);
  bar_->SetLapText(lap);
  // The journal records the restored display texts just as ClearResults reports the zero texts.
  journal_->DisplaysShown(elapsed, lap);
  bar_->SetAutoSaveNotice(notice);
  Q_EMIT CommandStateChanged();
}

}  // namespace kronlet
