/*
 * Writes a measurement window's activity into a run journal through an IJournalSink. It observes
 * the CLapRecord and gathers row changes as a dirty range, an append start or a full replacement.
 * FlushRows turns these into row records before any other event is emitted, so the journal keeps
 * the real order of events. Window events such as runs, display texts, history changes and saves
 * are emitted directly. Every record passes through Emit, which stamps it with the clock and
 * counts the bytes sent.
 */
#include "core/measure/journal_recorder.h"

#include <algorithm>
#include <utility>

namespace kronlet {
namespace {

// Many rows (a pasted list, an opened file) are split into records of about this size, so that no
// record comes near the reader's limit however long the list.
constexpr std::size_t kRowChunkBytes = 1u << 20;

// The 8 bytes are a rough allowance for the flags and the value, and each text gets 2 bytes for
// its length varint.
std::size_t EstimatedBytes(const LapRow& row) {
  std::size_t bytes = 8;
  for (const std::string& text : row.texts) bytes += text.size() + 2;
  return bytes;
}

// The stored value is kept even for an unmeasured record, the same way the reader rebuilds rows.
LapRow AsRow(const CHistoryData& record) {
  LapRow row;
  row.checked = record.check != 0;
  row.data = CLapData(record.ms);
  if (record.measured == 0) row.data.ClearMeasured();
  row.texts[kColumnName] = record.name;
  row.texts[kColumnStart] = record.startClock;
  row.texts[kColumnEnd] = record.endClock;
  row.texts[kColumnSplit] = record.splitText;
  row.texts[kColumnLap] = record.lapText;
  row.texts[kColumnAverage] = record.averageText;
  return row;
}

}  // namespace

// Registering as observer only after the initial RowsReplaced makes the rows already in the list
// the journal's starting point, and keeps them from being reported again as changes.
CJournalRecorder::CJournalRecorder(CLapRecord& record, std::unique_ptr<IJournalSink> sink, const std::string& title,
                                   std::int32_t historyCapacity, Clock clock)
    : record_(record), sink_(std::move(sink)), clock_(std::move(clock)) {
  // The header goes out with the first record, so a journal never consists of a header alone.
  std::string bytes = EncodeJournalHeader();
  JournalRecordEncoder out(bytes);
  out.Begin(JournalRecordKind::WindowOpened, clock_());
  out.Text(title);
  out.Signed(record_.lapPrecision());
  out.Signed(record_.clockPrecision());
  out.Signed(historyCapacity);
  out.End();
  bytes_ += bytes.size();
  sink_->Append(std::move(bytes));
  if (record_.RowCount() > 0) EmitRows(JournalRecordKind::RowsReplaced, 0, record_.RowCount() - 1);
  record_.AddObserver(this);
}

CJournalRecorder::~CJournalRecorder() { Closed(); }

template <typename Fields>
void CJournalRecorder::Emit(JournalRecordKind kind, Fields&& fields) {
  // Once Closed has run, every later event is dropped.
  if (closed_) return;
  std::string bytes;
  bytes.reserve(256);
  JournalRecordEncoder out(bytes);
  out.Begin(kind, clock_());
  fields(out);
  out.End();
  bytes_ += bytes.size();
  sink_->Append(std::move(bytes));
}

void CJournalRecorder::EmitDisplays(JournalRecordKind kind, const std::string& elapsedDisplay,
                                    const std::string& lapDisplay) {
  FlushRows();
  Emit(kind, [&](JournalRecordEncoder& out) {
    out.Text(elapsedDisplay);
    out.Text(lapDisplay);
  });
}

void CJournalRecorder::EmitRows(JournalRecordKind kind, int first, int last) {
  int begin = first;
  // The do-while always emits at least one record. With an empty list, EmitRows(RowsReplaced, 0,
  // -1) writes a RowsReplaced with zero rows, so the journal still records that the list was
  // emptied. Each chunk takes at least one row and stops once its estimate reaches kRowChunkBytes.
  do {
    int end = begin;
    std::size_t estimate = 0;
    while (end <= last && estimate < kRowChunkBytes) estimate += EstimatedBytes(record_.Row(end++));
    // Rows after the first chunk of a replacement are appended to it.
    const JournalRecordKind chunkKind = begin == first ? kind : JournalRecordKind::RowsWritten;
    Emit(chunkKind, [&](JournalRecordEncoder& out) {
      if (chunkKind == JournalRecordKind::RowsWritten) out.Unsigned(static_cast<std::uint64_t>(begin));
      out.Unsigned(static_cast<std::uint64_t>(end - begin));
      for (int r = begin; r < end; ++r) out.Row(record_.Row(r));
    });
    begin = end;
  } while (begin <= last);
}

// The record shape depends on what was gathered since the last flush. A full replacement rewrites
// every row. Otherwise the changed range is written first, and the rows appended from appendFrom_
// follow.
void CJournalRecorder::FlushRows() {
  const int count = record_.RowCount();
  if (replaceAll_) {
    EmitRows(JournalRecordKind::RowsReplaced, 0, count - 1);
  } else {
    if (dirtyFirst_ >= 0) {
      int last = dirtyLast_;
      // A lap completes one row and appends the next: one record for both.
      if (appendFrom_ >= 0 && last + 1 == appendFrom_) {
        last = count - 1;
        appendFrom_ = -1;
      }
      EmitRows(JournalRecordKind::RowsWritten, dirtyFirst_, last);
    }
    // The check against count skips an append start that no longer has rows after it.
    if (appendFrom_ >= 0 && appendFrom_ < count) EmitRows(JournalRecordKind::RowsWritten, appendFrom_, count - 1);
  }
  replaceAll_ = false;
  // Resetting these fields means the next flush writes only changes made after this one.
  dirtyFirst_ = dirtyLast_ = appendFrom_ = -1;
}

void CJournalRecorder::OnRowsInserted(int first, int last) {
  if (!replaceAll_) {
    // Only inserts that end at the last row count as appends. An earlier appendFrom_ is kept, so
    // consecutive appends merge into one.
    if (last == record_.RowCount() - 1) {
      if (appendFrom_ < 0) appendFrom_ = first;
    } else {
      // Rows never arrive in the middle today; should they, the whole list is written again.
      replaceAll_ = true;
    }
  }
  FlushOutsideBatch();
}

void CJournalRecorder::OnRowsAboutToBeRemoved(int first, int last) {
  // Changes gathered so far refer to the rows as they are before the removal.
  FlushRows();
  // Both indices refer to the rows as they are before the removal.
  Emit(JournalRecordKind::RowsRemoved, [&](JournalRecordEncoder& out) {
    out.Unsigned(static_cast<std::uint64_t>(first));
    out.Unsigned(static_cast<std::uint64_t>(last));
  });
}

// Any ranges gathered earlier are dropped, because a full replacement rewrites every row anyway.
void CJournalRecorder::OnReset() {
  replaceAll_ = true;
  dirtyFirst_ = dirtyLast_ = appendFrom_ = -1;
  FlushOutsideBatch();
}

void CJournalRecorder::OnRowsChanged(int first, int last) {
  if (replaceAll_) return;
  // Changes are clamped to rows before appendFrom_, since appended rows are written whole anyway.
  // With appendFrom_ at 5, a change to rows 3 to 6 marks only rows 3 to 4.
  const int known = appendFrom_ >= 0 ? appendFrom_ : record_.RowCount();
  first = std::max(first, 0);
  last = std::min(last, known - 1);
  if (first <= last) {
    dirtyFirst_ = dirtyFirst_ < 0 ? first : std::min(dirtyFirst_, first);
    dirtyLast_ = std::max(dirtyLast_, last);
  }
  FlushOutsideBatch();
}

void CJournalRecorder::OnBeginBatch() { inBatch_ = true; }

// Everything gathered during the batch is flushed here, so the batch comes out as as few row
// records as possible.
void CJournalRecorder::OnEndBatch() {
  inBatch_ = false;
  FlushRows();
}

void CJournalRecorder::Renamed(const std::string& title) {
  FlushRows();
  Emit(JournalRecordKind::Renamed, [&](JournalRecordEncoder& out) { out.Text(title); });
}

void CJournalRecorder::RunStarted() {
  FlushRows();
  // The reader's Index accepts only 0 and above, so a negative first row is written as 0.
  const int first = std::max(record_.runState().first, 0);
  Emit(JournalRecordKind::RunStarted,
       [&](JournalRecordEncoder& out) { out.Unsigned(static_cast<std::uint64_t>(first)); });
}

void CJournalRecorder::Suspended(const std::string& elapsedDisplay, const std::string& lapDisplay) {
  EmitDisplays(JournalRecordKind::Suspended, elapsedDisplay, lapDisplay);
}

void CJournalRecorder::Resumed() {
  FlushRows();
  Emit(JournalRecordKind::Resumed, [](JournalRecordEncoder&) {});
}

void CJournalRecorder::Stopped(const std::string& elapsedDisplay, const std::string& lapDisplay) {
  EmitDisplays(JournalRecordKind::Stopped, elapsedDisplay, lapDisplay);
}

void CJournalRecorder::DisplaysShown(const std::string& elapsedDisplay, const std::string& lapDisplay) {
  EmitDisplays(JournalRecordKind::DisplaysShown, elapsedDisplay, lapDisplay);
}

void CJournalRecorder::HistoryAdded(const HistoryEntry& entry) {
  FlushRows();
  Emit(JournalRecordKind::HistoryAdded, [&](JournalRecordEncoder& out) {
    out.Text(entry.ElapsedDisplay());
    out.Text(entry.LapDisplay());
    // The row count precedes the rows, matching FieldDecoder::Rows.
    out.Unsigned(entry.Records().size());
    for (const CHistoryData& record : entry.Records()) out.Row(AsRow(record));
  });
}

void CJournalRecorder::HistoryDeleted(bool all) {
  FlushRows();
  Emit(JournalRecordKind::HistoryDeleted, [&](JournalRecordEncoder& out) { out.Unsigned(all ? 1 : 0); });
}

void CJournalRecorder::HistorySelected(int index) {
  FlushRows();
  Emit(JournalRecordKind::HistorySelected, [&](JournalRecordEncoder& out) { out.Signed(index); });
}

// The whole list is replayed as HistoryAdded records in order, oldest first, and then the
// selection, which may be -1.
void CJournalRecorder::HistoryRestored(const HistoryList& history) {
  for (int i = 0; i < history.Count(); ++i) HistoryAdded(history.Entry(i));
  if (history.Count() > 0) HistorySelected(history.Selected());
}

void CJournalRecorder::ResultsSaved() {
  FlushRows();
  Emit(JournalRecordKind::ResultsSaved, [](JournalRecordEncoder&) {});
}

// The observer is removed first so that no further row notification arrives, and closed_ is set
// only after the Closed record, since Emit skips everything once it is set.
void CJournalRecorder::Closed() {
  if (closed_) return;
  record_.RemoveObserver(this);
  Emit(JournalRecordKind::Closed, [](JournalRecordEncoder&) {});
  closed_ = true;
  sink_->Discard();
}

}  // namespace kronlet
