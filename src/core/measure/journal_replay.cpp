/*
 * Rebuilds one window by applying decoded journal events, in order, to a private lap record and a
 * RecoveredWindow. Apply checks each event against the state built so far before changing it.
 * Unfinished decides whether anything is worth restoring, and Finish stops a cut-off run and hands
 * the window out. RecoverJournal drives all three: it applies records until the reader runs out or
 * one is rejected, counts the records it kept, and reports the reader's problem under the
 * journal's file name.
 */
#include "core/measure/journal_replay.h"

#include <cstdint>
#include <numeric>
#include <utility>

namespace kronlet {
namespace {

// Makes row r of the record equal to `row`, appending it when r is the row after the last.
void WriteRow(CLapRecord& record, int r, const LapRow& row) {
  // Rows are written one after another, so a write reaches at most one row past the end, and Apply
  // rejects a first row beyond that before calling here.
  if (r == record.RowCount()) {
    record.AddLapRow(row.texts[kColumnName], row.data, row.checked);
  } else {
    record.SetText(r, kColumnName, row.texts[kColumnName]);
    record.SetLapData(r, row.data);
    record.SetChecked(r, row.checked);
  }
  for (int c = kColumnStart; c < kLapColumnCount; ++c) record.SetText(r, c, row.texts[static_cast<std::size_t>(c)]);
  record.SetRunning(r, row.running);
}

}  // namespace

JournalReplay::JournalReplay() = default;

bool JournalReplay::Apply(const JournalEvent& e) {
  // Until a WindowOpened record arrives there is no record to apply anything to, so any other
  // first record is rejected. WindowOpened leaves changed_ unset, so a journal holding only it is
  // never Unfinished.
  if (!record_) {
    if (e.kind != JournalRecordKind::WindowOpened) return false;
    // The clock is never read: no operation used here makes a clock text.
    record_.emplace(settings_, e.window.lapPrecision, e.window.clockPrecision, [] { return FileTime{0}; });
    window_.title = e.title;
    window_.settings = e.window;
    window_.history = HistoryList(e.window.historyCapacity);
    window_.elapsedDisplay = window_.lapDisplay = ZeroDisplayText(e.window.lapPrecision);
    window_.opened = window_.lastEvent = e.stamp;
    return true;
  }
  CLapRecord& record = *record_;
  bool changes = true;
  switch (e.kind) {
    // A journal holds one window, so a second opening does not fit.
    case JournalRecordKind::WindowOpened: return false;
    case JournalRecordKind::Renamed: window_.title = e.title; break;
    // Neither Closed nor ResultsSaved marks the window changed, but both still move lastEvent
    // below.
    case JournalRecordKind::Closed:
      closed_ = true;
      changes = false;
      break;
    case JournalRecordKind::ResultsSaved:
      changed_ = false;
      changes = false;
      break;
    case JournalRecordKind::RunStarted:
      run_ = Run::Running;
      runFirst_ = e.row;
      window_.elapsedDisplay = window_.lapDisplay = ZeroDisplayText(window_.settings.lapPrecision);
      break;
    case JournalRecordKind::Suspended:
      run_ = Run::Suspended;
      window_.elapsedDisplay = e.elapsedDisplay;
      window_.lapDisplay = e.lapDisplay;
      break;
    case JournalRecordKind::Resumed:
      if (run_ == Run::Suspended) run_ = Run::Running;
      break;
    // A stop sets the final displays exactly as DisplaysShown does, after ending the run.
    case JournalRecordKind::Stopped: run_ = Run::Idle; [[fallthrough]];
    case JournalRecordKind::DisplaysShown:
      window_.elapsedDisplay = e.elapsedDisplay;
      window_.lapDisplay = e.lapDisplay;
      break;
    case JournalRecordKind::RowsWritten:
      // The first row may be at most one past the last, and the count must keep e.row + i within
      // int. Both checks come before any write, so a rejected record changes nothing. Example:
      // with 3 rows, e.row 2 and 3 rows given, row 2 is overwritten and rows 3 and 4 are appended.
      if (e.row > record.RowCount() || e.rows.size() > static_cast<std::size_t>(INT32_MAX - e.row)) return false;
      for (std::size_t i = 0; i < e.rows.size(); ++i) WriteRow(record, e.row + static_cast<int>(i), e.rows[i]);
      break;
    case JournalRecordKind::RowsRemoved: {
      // Example: row 2 with lastRow 4 deletes rows 2, 3 and 4 in one DeleteRows call.
      if (e.lastRow >= record.RowCount()) return false;
      std::vector<int> rows(static_cast<std::size_t>(e.lastRow - e.row + 1));
      std::iota(rows.begin(), rows.end(), e.row);
      record.DeleteRows(std::move(rows));
      break;
    }
    case JournalRecordKind::RowsReplaced: record.ReplaceRows(e.rows); break;
    case JournalRecordKind::HistoryAdded:
      window_.history.Add(HistoryEntry(LapRows(e.rows.begin(), e.rows.end()), e.elapsedDisplay, e.lapDisplay));
      break;
    case JournalRecordKind::HistoryDeleted: window_.history.Delete(e.all); break;
    case JournalRecordKind::HistorySelected:
      if (e.row >= window_.history.Count()) return false;
      window_.history.Select(e.row);
      break;
  }
  // Every kept event except Closed and ResultsSaved marks the window as changed since its last
  // save.
  if (changes) changed_ = true;
  window_.lastEvent = e.stamp;
  return true;
}

bool JournalReplay::Unfinished() const {
  return record_ && !closed_ && changed_ && (record_->RowCount() > 0 || !window_.history.Empty());
}

void JournalReplay::StopCutOffRun() {
  // No row of a recovered window runs, even one a damaged journal marks running outside a run.
  CLapRecord& record = *record_;
  // current ends at the last row found running, which is the lap being measured when the journal
  // ended.
  int current = -1;
  for (int r = 0; r < record.RowCount(); ++r) {
    if (!record.Row(r).running) continue;
    current = r;
    record.SetRunning(r, false);
  }
  if (run_ == Run::Idle) return;
  window_.runCutOff = true;
  // A suspension froze the displays at its own instant; otherwise the last event of the run is its
  // last lap, shown as a stop there would show it.
  if (run_ == Run::Suspended && !window_.elapsedDisplay.empty()) return;
  const LapPrecision precision = window_.settings.lapPrecision;
  // The row before the running one is the last finished lap. It is used only when it belongs to
  // this run and holds a measured value. Example: with runFirst_ 5 and running row 7, row 6's
  // split text and lap value are shown. With running row 5, row 4 predates the run, so zeros are
  // shown.
  const int last = current - 1;
  if (current >= 1 && last >= runFirst_ && record.Row(last).data.IsMeasured()) {
    const LapRow& row = record.Row(last);
    window_.elapsedDisplay = FormatDisplayText(ParseTimeText(row.texts[kColumnSplit]), precision);
    window_.lapDisplay = FormatDisplayText(row.data.Value(), precision);
  } else {
    window_.elapsedDisplay = window_.lapDisplay = ZeroDisplayText(precision);
  }
}

RecoveredWindow JournalReplay::Finish(std::string journalFile) {
  if (record_) {
    StopCutOffRun();
    // The rows are copied only after the cut-off run is stopped, so no copied row carries the
    // running mark.
    window_.rows.assign(record_->Rows().begin(), record_->Rows().end());
  }
  window_.journalFile = std::move(journalFile);
  return std::move(window_);
}

JournalFileRecovery RecoverJournal(std::string_view bytes, const std::string& journalFile) {
  JournalFileRecovery result;
  JournalReader reader(bytes);
  JournalReplay replay;
  JournalEvent event;
  while (reader.Next(event)) {
    if (!replay.Apply(event)) {
      // A record that does not fit ends the replay. The reader is told which record that was, and
      // no later record is read.
      reader.RejectLastRecord();
      break;
    }
    ++result.records;
  }
  if (reader.problem()) {
    result.problem = *reader.problem();
    result.problem->file = journalFile;
  }
  // Finish only runs for an Unfinished replay, which always has a record. A closed, saved or empty
  // window yields only the count and the problem.
  if (replay.Unfinished()) result.window = replay.Finish(journalFile);
  return result;
}

}  // namespace kronlet
