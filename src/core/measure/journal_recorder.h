#pragma once
// Records what happens to one measurement window into its run journal. Row changes are picked up
// as an observer of the window's lap record, so every operation that changes rows (laps, edits,
// corrections, pastes, opened files, loaded history entries) is recorded without being named here;
// window, run and history events are reported by the window through the calls below. Everything
// runs on the user-interface thread, and each call only encodes a record and hands it to the sink.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/measure/history.h"
#include "core/measure/journal_format.h"
#include "core/measure/lap_record.h"
#include "platform/wall_clock.h"

namespace kronlet {

// Where a journal's bytes go. Append and Discard are called on the user-interface thread and must
// not wait for the disk.
class IJournalSink {
 public:
  virtual ~IJournalSink() = default;
  // Bytes to add at the end of the journal, in order.
  virtual void Append(std::string bytes) = 0;
  // The journal holds nothing to restore any more: it can go, with whatever is still queued.
  virtual void Discard() = 0;
};

class CJournalRecorder final : public LapRecordObserver {
 public:
  using Clock = std::function<FileTime()>;

  // Starts the journal with the window's title and fixed settings (the record's two precisions
  // and the history capacity) and the rows the record already holds.
  CJournalRecorder(CLapRecord& record, std::unique_ptr<IJournalSink> sink, const std::string& title,
                   std::int32_t historyCapacity, Clock clock = SystemTimeAsFileTime);
  // Stops observing; the journal is left as it is (Closed discards it).
  ~CJournalRecorder() override;
  CJournalRecorder(const CJournalRecorder&) = delete;
  CJournalRecorder& operator=(const CJournalRecorder&) = delete;

  void Renamed(const std::string& title);

  // --- The run ---
  // A run started; the record's run state tells the row it started on.
  void RunStarted();
  // The run is suspended; the displays froze at these texts.
  void Suspended(const std::string& elapsedDisplay, const std::string& lapDisplay);
  void Resumed();
  // The run ended and its last lap is in the rows; the displays show these final texts.
  void Stopped(const std::string& elapsedDisplay, const std::string& lapDisplay);
  // The displays show texts set outside a run, such as those of a loaded history entry.
  void DisplaysShown(const std::string& elapsedDisplay, const std::string& lapDisplay);

  // --- The history box ---
  void HistoryAdded(const HistoryEntry& entry);
  // Deletes every entry with `all`, otherwise the selected one (as HistoryList::Delete).
  void HistoryDeleted(bool all);
  void HistorySelected(int index);
  // Every entry of a list and its selection, for a window whose history was filled without the
  // calls above (a restored window).
  void HistoryRestored(const HistoryList& history);

  // The window's results were saved: nothing to restore until the next change.
  void ResultsSaved();
  // The window closes: the journal is discarded and nothing more is recorded.
  void Closed();

  // Bytes handed to the sink so far.
  std::uint64_t BytesRecorded() const { return bytes_; }

  // LapRecordObserver
  void OnRowsInserted(int first, int last) override;
  void OnRowsAboutToBeRemoved(int first, int last) override;
  void OnReset() override;
  void OnRowsChanged(int first, int last) override;
  void OnBeginBatch() override;
  void OnEndBatch() override;

 private:
  template <typename Fields>
  void Emit(JournalRecordKind kind, Fields&& fields);
  void EmitDisplays(JournalRecordKind kind, const std::string& elapsedDisplay, const std::string& lapDisplay);
  void EmitRows(JournalRecordKind kind, int first, int last);
  // Writes the row changes gathered so far.
  void FlushRows();
  void FlushOutsideBatch() {
    if (!inBatch_) FlushRows();
  }

  CLapRecord& record_;
  std::unique_ptr<IJournalSink> sink_;
  Clock clock_;
  std::uint64_t bytes_ = 0;
  bool closed_ = false;

  // Row changes not yet written: changed rows in [dirtyFirst_, dirtyLast_] among the rows the
  // journal already has, rows appended from appendFrom_ to the end, or all rows after a reset.
  bool inBatch_ = false;
  int dirtyFirst_ = -1;
  int dirtyLast_ = -1;
  int appendFrom_ = -1;
  bool replaceAll_ = false;
};

}  // namespace kronlet
