#include "widgets/measure/child_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/commands.h"
#include "core/app/texts.h"
#include "platform/tick_source.h"
#include "widgets/common/end_confirm_dlg.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/title_dlg.h"
#include "widgets/measure/history_combo_box.h"
#include "widgets/measure/indicator.h"
#include "widgets/measure/lap_dlg_bar.h"
#include "widgets/results/csv_commands.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {

CChildFrame2::CChildFrame2(const SharedWindowResources& shared, const QString& title, QWidget* parent)
    : CChildFrameBase(parent),
      settings_(shared.settings),
      sharedTicks_(shared.sharedTicks),
      stateIcons_(shared.stateIcons),
      dispatcher_(this) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(stateIcons_[0]);

  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new CChildView2(settings_, body);
  view_->SetListFont(shared.listFont);
  view_->SetGridLines(settings_.lap.gridLine != 0);
  record_ = &view_->Record();
  CreateToolBar();
  layout->addWidget(toolBar_);
  bar_ = new CLapDlgBar2(settings_, shared.digitStrips, record_->lapPrecision(), body);
  bar_->SetTitleProvider([this] { return title_; });
  layout->addWidget(bar_);
  layout->addWidget(view_, 1);
  setWidget(body);
  setFocusProxy(view_);

  engine_ = std::make_unique<CStopwatchEngine>(*record_, static_cast<IEngineHost&>(*this), dispatcher_,
                                               settings_, sharedTicks_, SystemTicks());
  SetTitle(title);

  connect(view_, &CChildView2::selectionChanged, this, &CChildFrameBase::CommandStateChanged);
  // Row counts and check marks feed enable rules.
  QAbstractItemModel* model = view_->List().model();
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(model, signal, this, &CChildFrameBase::CommandStateChanged);
  }
  connect(model, &QAbstractItemModel::modelReset, this, &CChildFrameBase::CommandStateChanged);
  connect(model, &QAbstractItemModel::dataChanged, this, &CChildFrameBase::CommandStateChanged);
  connect(view_, &CChildView2::rowDoubleClicked, this, &CChildFrame2::OnRowDoubleClicked);
  connect(view_, &CChildView2::lapsPasted, this, &CChildFrame2::OnLapsPasted);
  connect(view_, &CChildView2::contextMenuRequested, this, &CChildFrameBase::ContextMenuRequested);
  connect(bar_, &CLapDlgBar2::HistoryCommand, this, [this](int command) { OnCommand(command); });
  connect(bar_->HistoryBox(), &CHistoryComboBox::EntryChosen, this, &CChildFrame2::LoadHistoryEntry);
  connect(this, &CChildFrameBase::CommandStateChanged, this, &CChildFrame2::UpdateToolBar);
  UpdateToolBar();
}

CChildFrame2::~CChildFrame2() = default;

void CChildFrame2::CreateToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setIconSize(QSize(22, 22));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  const struct {
    int command;
    int image;
    int text;
  } buttons[] = {{kCmdStart, kMeasureImageStart, kTextStart},
                 {kCmdLap, kMeasureImageLap, kTextLap},
                 {kCmdSuspend, kMeasureImageSuspend, kTextSuspend},
                 {kCmdStop, kMeasureImageStop, kTextStop}};
  for (std::size_t i = 0; i < runActions_.size(); ++i) {
    QAction* action = toolBar_->addAction(MeasureButtonIcon(buttons[i].image), ToQString(LoadText(buttons[i].text)));
    if (const CommandInfo* info = FindCommand(buttons[i].command)) {
      action->setStatusTip(ToQString(info->prompt()));
    }
    const int command = buttons[i].command;
    connect(action, &QAction::triggered, this, [this, command] {
      setFocus();
      OnCommand(command);
    });
    runActions_[i] = action;
  }
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The three indicators (event measurement, scheduled start, countdown) in their off state.
  toolBar_->addWidget(CreateEventIndicator(toolBar_));
  toolBar_->addWidget(CreateAutoStartIndicator(toolBar_));
  toolBar_->addWidget(CreateCountdownIndicator(toolBar_));
}

void CChildFrame2::UpdateToolBar() {
  // The run buttons depend on the run state only.
  MeasurementWindowState state;
  state.run = engine_->State();
  const int commands[] = {kCmdStart, kCmdLap, kCmdSuspend, kCmdStop};
  for (std::size_t i = 0; i < runActions_.size(); ++i) {
    runActions_[i]->setEnabled(MeasurementCommandEnabled(commands[i], state).value_or(false));
  }
}

MeasurementWindowState CChildFrame2::CurrentState(int command) const {
  MeasurementWindowState s;
  s.run = engine_->State();
  s.rowCount = record_->RowCount();
  const std::vector<int> selected = view_->SelectedRows();
  s.selectedCount = static_cast<int>(selected.size());
  const int focused = view_->FocusedSelectedRow();
  s.hasFocusedSelectedRow = focused >= 0;
  s.focusedRowIsRunning = focused >= 0 && record_->Row(focused).running;
  // Looking for a check mark walks the rows: only the print rule needs it.
  if (command == kCmdPrint) {
    s.anyRowChecked = std::any_of(record_->Rows().begin(), record_->Rows().end(),
                                  [](const LapRow& row) { return row.checked; });
  }
  s.editingName = view_->IsEditingName();
  return s;
}

void CChildFrame2::SetTitle(const QString& title) {
  title_ = QString::fromStdString(SanitizeWindowTitle(title.toStdString()));
  setWindowTitle(title_);
  bar_->RebuildAutoSavePath(title_);
  Q_EMIT TitleChanged();
}

void CChildFrame2::Start() {
  if (engine_->State() == RunStateKind::Suspended) {
    engine_->RequestRestart();
  } else {
    engine_->StartRun();
  }
}

void CChildFrame2::StartFromSelectedRow() {
  int row = view_->FocusedSelectedRow();
  if (row < 0) {
    const std::vector<int> selected = view_->SelectedRows();
    if (selected.empty()) return;
    row = selected.front();
  }
  engine_->StartRunFromRow(row);
}

void CChildFrame2::StartShared() { engine_->StartRunShared(StartKind::AllWindows); }
void CChildFrame2::LapShared() { engine_->LapShared(); }
void CChildFrame2::SuspendShared() { engine_->SuspendShared(); }
void CChildFrame2::StopShared() { engine_->StopRunShared(); }

void CChildFrame2::ClearResults() {
  if (engine_->State() != RunStateKind::Idle) return;
  const QString zero = QString::fromStdString(ZeroDisplayText(record_->lapPrecision()));
  bar_->SetElapsedText(zero);
  bar_->SetLapText(zero);
  if (settings_.window.clearDelete != 0) {
    record_->DeleteAllRows();
  } else {
    record_->ClearAllTimes();
  }
  Q_EMIT CommandStateChanged();
}

void CChildFrame2::OnStartSuspendKey(std::int32_t pressed) {
  switch (DecideStartSuspendKey(pressed, settings_.shortcutKey.start, settings_.shortcutKey.suspend,
                                engine_->State())) {
    case KeyAction::Start: Start(); break;
    case KeyAction::Suspend: engine_->RequestSuspend(); break;
    case KeyAction::None: break;
  }
}

bool CChildFrame2::OnCommand(int command) {
  if (command == kCmdPaste && !IsCommandEnabled(command).value_or(false)) return true;
  if (view_->HandleCommand(command)) {
    Q_EMIT CommandStateChanged();
    return true;
  }
  // Commands that bypass the menus (keys, tray, tool buttons) still obey the enable rules.
  if (const auto enabled = IsCommandEnabled(command); enabled && !*enabled) return true;
  switch (command) {
    case kCmdStart: Start(); break;
    case kCmdLap: engine_->RequestLap(); break;
    case kCmdSuspend: engine_->RequestSuspend(); break;
    case kCmdStop: engine_->StopRun(); break;
    case kCmdStartOrSuspend:
      if (engine_->State() == RunStateKind::Running) {
        engine_->RequestSuspend();
      } else {
        Start();
      }
      break;
    case kCmdStartFromHere: StartFromSelectedRow(); break;
    case kCmdClear: ClearResults(); break;
    case kCmdRecalculate: {
      CLapRecord::Batch batch(*record_);
      record_->Recalculate();
      break;
    }
    case kCmdChangeTitle: ChangeTitle(); break;
    case kCmdEditLapTime: CorrectLap(); break;
    case kCmdEditClockTime: view_->CorrectTimes(); break;
    case kCmdSaveCsv: SaveCsvWithDialog(*view_, title_, settings_, this); break;
    case kCmdClose: close(); break;
    default: return false;
  }
  Q_EMIT CommandStateChanged();
  return true;
}

std::optional<bool> CChildFrame2::IsCommandEnabled(int command) const {
  // Pasted laps replace every row, the running one included.
  if (command == kCmdPaste && IsMeasuring() && !view_->IsEditingName()) return false;
  if (const auto rule = MeasurementCommandEnabled(command, CurrentState(command))) return rule;
  if (const auto rule = view_->CommandEnabled(command)) return rule;
  switch (command) {
    case kCmdStartOrSuspend:
    case kCmdClose: return true;
    default: return std::nullopt;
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
    case 0: OnCommand(kCmdStartFromHere); break;
    case 1: CorrectLap(); break;
    case 2: view_->CorrectTimes(); break;
    default: break;
  }
}

void CChildFrame2::CorrectLap() {
  if (view_->CorrectLap() == 0) OnCommand(kCmdRecalculate);
}

void CChildFrame2::OnLapsPasted() {
  OnCommand(kCmdRecalculate);
  bar_->AddHistory(record_->Rows());
}

// The rows of the entry replace the list; the bar shows the entry's display texts.
void CChildFrame2::LoadHistoryEntry(const HistoryEntry& entry) {
  if (IsMeasuring()) return;  // the timing thread owns the rows during a run
  record_->ReplaceRows(entry.Rows());
  bar_->ShowHistoryEntry(entry);
}

void CChildFrame2::SetListFont(const QFont& font) { view_->SetListFont(font); }

void CChildFrame2::ApplyListSettings() {
  view_->SetGridLines(settings_.lap.gridLine != 0);
  view_->SetColumnOrder();
}

void CChildFrame2::closeEvent(QCloseEvent* event) {
  if (!closingConfirmed_ && settings_.window.endConfirm != 0 && IsMeasuring()) {
    CEndConfirmDlg dialog(kTextCloseWhileMeasuring, this);
    dialog.exec();
    if (dialog.Choice() != CEndConfirmDlg::kChoiceClose) {
      if (dialog.Choice() == CEndConfirmDlg::kChoiceStop) engine_->StopRun();
      event->ignore();
      return;
    }
  }
  Q_EMIT Closing();
  engine_->EndRunForClose();
  event->accept();
  CChildFrameBase::closeEvent(event);
}

void CChildFrame2::ShowRunState(int state) {
  const int index = state == kRunStateRunning ? 1 : state == kRunStateSuspended ? 2 : 0;
  setWindowIcon(stateIcons_[static_cast<std::size_t>(index)]);
  Q_EMIT RunStateShown(state);
  Q_EMIT CommandStateChanged();
}

void CChildFrame2::SetHistoryToolsEnabled(bool enabled) { bar_->SetHistoryTools(enabled); }
void CChildFrame2::SetLapCountFieldEnabled(bool enabled) { bar_->SetLapCountEnabled(enabled); }
std::string CChildFrame2::LapCountFieldText() { return bar_->LapCountText().toStdString(); }
void CChildFrame2::SetElapsedText(const std::string& text) { bar_->SetElapsedText(QString::fromStdString(text)); }
void CChildFrame2::SetLapText(const std::string& text) { bar_->SetLapText(QString::fromStdString(text)); }
void CChildFrame2::Beep(BeepKind) { QApplication::beep(); }
void CChildFrame2::NotifyRunStarted() { Q_EMIT RunStarted(); }
void CChildFrame2::NotifyRunStopped() { Q_EMIT RunStopped(); }

void CChildFrame2::RunFinished() {
  // When auto-save is on, the bar's path display shows a failure or replaced characters until the
  // next save, and the status bar tells the same.
  if (const QString path = bar_->NextAutoSavePath(); !path.isEmpty()) {
    const QString notice = AutoSaveCsv(*view_, path);
    bar_->SetAutoSaveNotice(notice);
    if (!notice.isEmpty()) Q_EMIT StatusNotice(notice);
  }
  bar_->AddHistory(record_->Rows());
}

}  // namespace kronlet
