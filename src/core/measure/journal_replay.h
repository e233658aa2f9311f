#pragma once
// Rebuilding a measurement window from its run journal. The records are applied through the lap
// record's own row operations and the history list's own operations, so a rebuilt window holds
// exactly what the window held when the last intact record was written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_settings.h"
#include "core/measure/history.h"
#include "core/measure/journal_format.h"
#include "core/measure/lap_record.h"
#include "platform/wall_clock.h"

namespace kronlet {

// A window as its journal left it, ready to be shown again. A run that was going on when the
// journal ended is shown stopped at its last recorded event: no row carries the measuring mark,
// and the displays show the last lap, or the times frozen by a suspension.
struct RecoveredWindow {
  std::string journalFile;  // the journal's file name, for messages
  std::string title;
  JournalWindowSettings settings;
  std::vector<LapRow> rows;
  HistoryList history{1};
  std::string elapsedDisplay;
  std::string lapDisplay;
  bool runCutOff = false;  // a run was going on when the journal ended
  FileTime opened = 0;     // when the window was opened
  FileTime lastEvent = 0;  // the stamp of the last record kept

  int RowCount() const { return static_cast<int>(rows.size()); }
  // Puts the rows into a window's record (made with the same precisions) through its own reset.
  void RestoreRows(CLapRecord& record) const { record.ReplaceRows(rows); }
};

// Applies decoded records in order.
class JournalReplay {
 public:
  JournalReplay();
  JournalReplay(const JournalReplay&) = delete;
  JournalReplay& operator=(const JournalReplay&) = delete;

  // False when the record does not fit what came before (a record before the window's, a row that
  // does not exist); nothing is changed then.
  bool Apply(const JournalEvent& event);

  // Whether the journal holds a window with something to restore: not closed, changed since its
  // results were last saved, and with rows or history entries.
  bool Unfinished() const;

  // The window as recovered; the replay cannot be used afterwards.
  RecoveredWindow Finish(std::string journalFile);

 private:
  enum class Run { Idle, Running, Suspended };

  void StopCutOffRun();

  AppSettings settings_;  // defaults; the operations used here read none of them
  std::optional<CLapRecord> record_;
  RecoveredWindow window_;
  bool closed_ = false;
  bool changed_ = false;
  Run run_ = Run::Idle;
  std::int32_t runFirst_ = 0;
};

// The outcome of reading one journal.
struct JournalFileRecovery {
  std::optional<RecoveredWindow> window;  // set when the journal holds an unfinished window
  std::optional<JournalProblem> problem;  // what had to be dropped, if anything
  std::size_t records = 0;                // records kept
};

// Reads a journal held in memory, keeping everything up to the first damage.
JournalFileRecovery RecoverJournal(std::string_view bytes, const std::string& journalFile);

}  // namespace kronlet
