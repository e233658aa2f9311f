/*
 * Forwards one measurement window's run events to a CJournalRecorder, which exists only when the
 * factory yields a sink, and every public method does nothing without one. The constructor
 * registers this object as a display listener of the engine and relays the history box's added and
 * deleted signals. The destructor removes the listener and records the close. While the engine is
 * suspended, display refreshes become suspension records, with repeats of the last recorded pair
 * skipped. RunStateShown clears that pair once the run leaves suspension and records a resume only
 * on a change from Suspended to Running.
 */
#include "widgets/measure/window_journal.h"

#include "core/measure/history.h"
#include "widgets/measure/history_combo_box.h"

namespace kronlet {

CWindowJournal::CWindowJournal(const JournalSinkFactory& sinks, CLapRecord& record, CStopwatchEngine& engine,
                               CHistoryComboBox& historyBox, const QString& title, QObject* parent)
    : QObject(parent), engine_(engine), historyBox_(historyBox) {
  // An empty factory and a factory that returns null both leave recorder_ null, so no listener is
  // added and no signal is connected.
  std::unique_ptr<IJournalSink> sink = sinks ? sinks() : nullptr;
  if (!sink) return;
  recorder_ = std::make_unique<CJournalRecorder>(record, std::move(sink), title.toStdString(), historyBox.Capacity());
  engine_.AddDisplayListener(this);
  connect(&historyBox, &CHistoryComboBox::EntryAdded, this,
          [this](const HistoryEntry& entry) { recorder_->HistoryAdded(entry); });
  connect(&historyBox, &CHistoryComboBox::EntriesDeleted, this, [this](bool all) { recorder_->HistoryDeleted(all); });
}

CWindowJournal::~CWindowJournal() {
  // Without a recorder the constructor added no listener, so there is nothing to remove.
  if (!recorder_) return;
  engine_.RemoveDisplayListener(this);
  recorder_->Closed();
}

void CWindowJournal::Renamed(const QString& title) {
  if (recorder_) recorder_->Renamed(title.toStdString());
}

void CWindowJournal::RunStarted() {
  if (recorder_) recorder_->RunStarted();
}

void CWindowJournal::RunStateShown(RunStateKind state) {
  const RunStateKind before = shownState_;
  shownState_ = state;
  if (state == RunStateKind::Suspended) return;
  suspendedElapsed_.clear();
  suspendedLap_.clear();
  // Going from Suspended to Idle or Stopped clears the frozen times but records no resume.
  if (recorder_ && before == RunStateKind::Suspended && state == RunStateKind::Running) recorder_->Resumed();
}

void CWindowJournal::OnDisplayTimes(const std::string& elapsed, const std::string& lap) {
  // The state counts from the request on, so refreshes taken before the timing thread froze the
  // times may still arrive: each is recorded, and the frozen times come last.
  if (engine_.State() != RunStateKind::Suspended) return;
  // A refresh with the same two texts adds nothing; a lap taken during the suspension changes the
  // lap text and so records a new pair.
  if (elapsed == suspendedElapsed_ && lap == suspendedLap_) return;
  suspendedElapsed_ = elapsed;
  suspendedLap_ = lap;
  // recorder_ needs no check here: the listener is added only after recorder_ has been made.
  recorder_->Suspended(elapsed, lap);
}

void CWindowJournal::Stopped() {
  if (recorder_) recorder_->Stopped(engine_.ElapsedText(), engine_.LapText());
}

void CWindowJournal::DisplaysShown(const QString& elapsed, const QString& lap) {
  if (recorder_) recorder_->DisplaysShown(elapsed.toStdString(), lap.toStdString());
}

void CWindowJournal::HistoryLoaded(const HistoryEntry& entry) {
  if (!recorder_) return;
  recorder_->HistorySelected(historyBox_.History().Selected());
  // An entry without records leaves the displays unrecorded; only the selection is recorded.
  if (!entry.Records().empty()) recorder_->DisplaysShown(entry.ElapsedDisplay(), entry.LapDisplay());
}

void CWindowJournal::HistoryRestored() {
  if (recorder_) recorder_->HistoryRestored(historyBox_.History());
}

void CWindowJournal::ResultsSaved() {
  if (recorder_) recorder_->ResultsSaved();
}

void CWindowJournal::Closed() {
  if (recorder_) recorder_->Closed();
}

}  // namespace kronlet
