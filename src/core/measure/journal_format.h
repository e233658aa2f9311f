#pragma once
// The file format of a run journal: what a measurement window did, as an append-only sequence of
// records, so that its rows, history and state can be rebuilt after a crash or a power loss.
//
// A journal starts with a header: the 16 bytes "KRONLET-JOURNAL\n", the format version (32-bit
// little-endian) and the CRC-32C of those 20 bytes. Each record follows as its payload length and
// the CRC-32C of the length bytes and the payload (both 32-bit little-endian), then the payload:
// the record kind (one byte), the wall-clock stamp of the event (64-bit little-endian FileTime) and
// the kind's fields. Integers in the fields are LEB128 varints (signed ones zigzag-encoded), texts
// are a varint byte count and UTF-8 bytes. A reader stops at the first record that is incomplete
// or fails its checksum and keeps everything before it; fields added at the end of a payload by a
// later version of the same format are skipped.
//
// Records carry the resulting state of rows rather than the inputs that produced them, so
// rebuilding needs no time arithmetic and gives back exactly the texts that were shown.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure/lap_record.h"
#include "platform/wall_clock.h"

namespace kronlet {

inline constexpr std::uint32_t kJournalFormatVersion = 1;
inline constexpr std::string_view kJournalMagic = "KRONLET-JOURNAL\n";
inline constexpr std::size_t kJournalHeaderBytes = 24;
inline constexpr std::size_t kJournalRecordHeaderBytes = 8;
// A record longer than this is taken as damage, not as data.
inline constexpr std::uint32_t kMaxJournalRecordBytes = 1u << 30;

enum class JournalRecordKind : std::uint8_t {
  // title, lap precision, clock precision, history capacity; always the first record
  WindowOpened = 1,
  Renamed = 2,           // title
  Closed = 3,            // nothing to restore
  ResultsSaved = 4,      // nothing to restore until the next change
  RunStarted = 5,        // the row the run started on
  Suspended = 6,         // the frozen elapsed and lap display texts
  Resumed = 7,           // no fields
  Stopped = 8,           // the final elapsed and lap display texts
  DisplaysShown = 9,     // display texts shown outside a run (a history entry loaded)
  RowsWritten = 10,      // row states from a first row on; rows past the end are appended
  RowsRemoved = 11,      // first and last row
  RowsReplaced = 12,     // all rows
  HistoryAdded = 13,     // the entry's display texts and rows
  HistoryDeleted = 14,   // all entries, or the selected one
  HistorySelected = 15,  // entry index, -1 for none
};

// The window's copies of the settings that never change while it exists.
struct JournalWindowSettings {
  LapPrecision lapPrecision = 0;
  ClockPrecision clockPrecision = 2;
  std::int32_t historyCapacity = 99;

  bool operator==(const JournalWindowSettings&) const = default;
};

// One decoded record. Only the fields of its kind are filled.
struct JournalEvent {
  JournalRecordKind kind = JournalRecordKind::WindowOpened;
  FileTime stamp = 0;
  std::string title;             // WindowOpened, Renamed
  JournalWindowSettings window;  // WindowOpened
  std::string elapsedDisplay;    // Suspended, Stopped, DisplaysShown, HistoryAdded
  std::string lapDisplay;        // likewise
  std::int32_t row = 0;          // RunStarted, RowsWritten, RowsRemoved (first); HistorySelected
  std::int32_t lastRow = 0;      // RowsRemoved
  bool all = false;              // HistoryDeleted
  std::vector<LapRow> rows;      // RowsWritten, RowsReplaced, HistoryAdded
};

// CRC-32C (Castagnoli), continuing from `crc` (0 to start).
std::uint32_t Crc32c(std::string_view bytes, std::uint32_t crc = 0);

// The header of a journal in the given format version.
std::string EncodeJournalHeader(std::uint32_t version = kJournalFormatVersion);

// Writes one record at the end of a byte string: Begin, the fields, End.
class JournalRecordEncoder {
 public:
  explicit JournalRecordEncoder(std::string& out) : out_(out) {}
  void Begin(JournalRecordKind kind, FileTime stamp);
  void Unsigned(std::uint64_t value);
  void Signed(std::int64_t value);
  void Text(std::string_view text);
  // Check mark, measuring mark, lap record (measured flag and value) and the six texts.
  void Row(const LapRow& row);
  // Fills in the length and the checksum.
  void End();

 private:
  std::string& out_;
  std::size_t start_ = 0;
};

enum class JournalProblemKind {
  Foreign,      // not a journal (unknown header)
  NewerFormat,  // a journal of a later format version; left for a newer program
  TornRecord,   // the last record was cut off while it was written
  BadChecksum,  // a record's bytes were changed
  BadRecord,    // a record that cannot be read or does not fit what came before
  Unreadable,   // the file could not be read
  TooLarge,     // the file is larger than a journal can sensibly be
};

// What a reader had to drop. `offset` is where the dropped part starts; everything before it was
// kept. The file name is filled in by whoever knows it.
struct JournalProblem {
  JournalProblemKind kind = JournalProblemKind::Foreign;
  std::string file;
  std::uint64_t offset = 0;
  std::uint64_t droppedBytes = 0;
  std::uint32_t version = 0;  // NewerFormat: the file's version
  int error = 0;              // Unreadable, TooLarge: the system's error number
};

// Reads the records of a journal held in memory, one at a time, in order.
class JournalReader {
 public:
  explicit JournalReader(std::string_view bytes);

  // The next intact record. False at the end of the journal or at the first part that cannot be
  // kept; problem() then says what was dropped. An empty input has no records and no problem.
  bool Next(JournalEvent& event);

  const std::optional<JournalProblem>& problem() const { return problem_; }
  // The header's format version, 0 when there is no readable header.
  std::uint32_t version() const { return version_; }
  // Where the record last returned by Next starts.
  std::size_t recordOffset() const { return recordOffset_; }
  // The length of the intact part read so far: header and records returned by Next.
  std::size_t intactBytes() const { return position_; }
  // Marks the record last returned as not fitting the journal: it and everything after it are
  // dropped as a BadRecord.
  void RejectLastRecord();

 private:
  bool ReadHeader();
  void Stop(JournalProblemKind kind, std::size_t offset);

  std::string_view bytes_;
  std::size_t position_ = 0;
  std::size_t recordOffset_ = 0;
  std::uint32_t version_ = 0;
  bool started_ = false;
  bool stopped_ = false;
  bool haveRecord_ = false;
  std::optional<JournalProblem> problem_;
};

}  // namespace kronlet
