/*
 * A cut-down measurement window for journal tests. JournalWindow drives a lap record, a history
 * list and a journal recorder in the same order the window does, and the journal bytes collect in
 * a caller-owned string through MemorySink. ReplayJournal feeds those bytes back through a reader
 * and a replay. StateOf turns either side into a WindowState, so ExpectSameState can compare the
 * live window with the rebuilt one after any step. The test clock is fake: time moves only when
 * Lap or Stop advance it.
 */
#pragma once
// A measurement window reduced to what its journal sees: a lap record, a history list and a
// recorder, driven the way the window drives them. Each step can be compared with what a journal
// rebuilds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/measure/history.h"
#include "core/measure/journal_recorder.h"
#include "core/measure/journal_replay.h"
#include "core/measure/lap_record.h"

namespace kronlet::test_support {

// 2024-01-02 00:00:00 UTC.
inline constexpr FileTime kJournalEpoch = kFileTimeUnixEpoch + 1704153600ULL * 10000000ULL;
// One second in FileTime units of 100 ns. One millisecond is therefore 10000 units, which is why
// Lap and Stop scale `ms` by 10000.
inline constexpr FileTime kJournalSecond = 10000000ULL;

// Keeps the bytes in memory.
class MemorySink final : public IJournalSink {
 public:
  // Holds a reference to the caller's string, so that string must outlive the sink. `discarded`
  // may be null, and then Discard has no visible effect.
  explicit MemorySink(std::string& bytes, bool* discarded = nullptr) : bytes_(bytes), discarded_(discarded) {}
  // Each chunk is appended, so the string ends up as the whole journal in write order.
  void Append(std::string bytes) override { bytes_ += bytes; }
  // Only raises the flag. The bytes already appended stay in the string, so a test can still
  // replay them.
  void Discard() override {
    if (discarded_ != nullptr) *discarded_ = true;
  }

 private:
  std::string& bytes_;
  bool* discarded_;
};

// What a journal must give back of a window.
struct WindowState {
  // The fields a replayed journal has to reproduce. `history` keeps the records of each entry, and
  // `selected` stays -1 while no entry is picked.
  std::string title;
  std::vector<LapRow> rows;
  std::vector<std::vector<CHistoryData>> history;
  int selected = -1;
};

// Copies the rows into a vector and collects each history entry's records by index. The result is
// a plain value, so the live window and a rebuilt one compare field by field.
inline WindowState StateOf(const std::string& title, const LapRows& rows, const HistoryList& history) {
  WindowState state{title, {rows.begin(), rows.end()}, {}, history.Selected()};
  for (int i = 0; i < history.Count(); ++i) state.history.push_back(history.Entry(i).Records());
  return state;
}

// Wraps the recovered rows in a LapRows so that both sides go through the same conversion.
inline WindowState StateOf(const RecoveredWindow& window) {
  WindowState state = StateOf(window.title, LapRows(window.rows.begin(), window.rows.end()), window.history);
  return state;
}

// Compares everything a row holds; the measuring mark only when asked (a rebuilt window shows a
// cut-off run stopped).
inline void ExpectSameRows(const std::vector<LapRow>& expected, const std::vector<LapRow>& actual,
                           bool compareRunning = true) {
  // ASSERT returns from this helper on a size mismatch, so the loop below never indexes past the
  // shorter list.
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t r = 0; r < expected.size(); ++r) {
    // Tags every failure below with its row index.
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(expected[r].texts, actual[r].texts);
    EXPECT_EQ(expected[r].checked, actual[r].checked);
    if (compareRunning) {
      EXPECT_EQ(expected[r].running, actual[r].running);
    }
    // Measured state and value are checked separately, because an unmeasured row may still carry a
    // value.
    EXPECT_EQ(expected[r].data.IsMeasured(), actual[r].data.IsMeasured());
    EXPECT_EQ(expected[r].data.Value(), actual[r].data.Value());
  }
}

inline void ExpectSameHistory(const std::vector<CHistoryData>& expected, const std::vector<CHistoryData>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const CHistoryData& e = expected[i];
    const CHistoryData& a = actual[i];
    EXPECT_EQ(e.check, a.check);
    // The eight texts are packed into one vector each, so a single failure prints every text field
    // of the entry side by side.
    EXPECT_EQ(std::vector<std::string>({e.name, e.startClock, e.endClock, e.lapText, e.splitText, e.averageText,
                                        e.elapsedDisplay, e.lapDisplay}),
              std::vector<std::string>({a.name, a.startClock, a.endClock, a.lapText, a.splitText, a.averageText,
                                        a.elapsedDisplay, a.lapDisplay}));
    EXPECT_EQ(e.measured, a.measured);
    EXPECT_EQ(e.ms, a.ms);
  }
}

// `compareRunning` is passed straight to the row comparison. History records carry no running mark
// and are always compared in full.
inline void ExpectSameState(const WindowState& expected, const WindowState& actual, bool compareRunning = true) {
  EXPECT_EQ(expected.title, actual.title);
  ExpectSameRows(expected.rows, actual.rows, compareRunning);
  // ASSERT stops here on a count mismatch, so the per-entry loop stays within both lists.
  ASSERT_EQ(expected.history.size(), actual.history.size());
  for (std::size_t i = 0; i < expected.history.size(); ++i) {
    SCOPED_TRACE("history entry " + std::to_string(i));
    ExpectSameHistory(expected.history[i], actual.history[i]);
  }
  EXPECT_EQ(expected.selected, actual.selected);
}

// Reads a whole journal through the replay, whether or not it has something to restore.
struct Replayed {
  // Becomes true as soon as one event has been applied. `records` counts only the applied events,
  // not any that were rejected.
  bool opened = false;
  bool unfinished = false;
  RecoveredWindow window;
  std::optional<JournalProblem> problem;
  std::size_t records = 0;
};

// Reads events until the reader runs out or the replay refuses one. A refused event is handed back
// to the reader with RejectLastRecord, and reading stops there. The reader's problem and the
// replay's Unfinished flag are taken after the loop, and Finish then builds the window from what
// was applied.
inline Replayed ReplayJournal(std::string_view bytes) {
  Replayed result;
  JournalReader reader(bytes);
  JournalReplay replay;
  JournalEvent event;
  while (reader.Next(event)) {
    if (!replay.Apply(event)) {
      reader.RejectLastRecord();
      break;
    }
    result.opened = true;
    ++result.records;
  }
  result.problem = reader.problem();
  result.unfinished = replay.Unfinished();
  result.window = replay.Finish("test");
  return result;
}

// The window: its operations change the record and the history as the program does and tell the
// recorder what the window would tell it.
class JournalWindow {
 public:
  // Journals into `bytes` through a MemorySink tied to this window's `discarded_` flag. Only the
  // flag's address is taken here; it is initialised to false when the delegated constructor builds
  // the members.
  explicit JournalWindow(std::string& bytes, LapPrecision lapPrecision = 1, ClockPrecision clockPrecision = 0,
                         int historyCapacity = 3, std::string title = "計測1")
      : JournalWindow(std::make_unique<MemorySink>(bytes, &discarded_), lapPrecision, clockPrecision, historyCapacity,
                      std::move(title)) {}

  // The recorder is built in the body, after `record_` and `title_` exist, and it takes ownership
  // of `sink`. Both the record and the recorder read the same fake clock through `Now()`.
  explicit JournalWindow(std::unique_ptr<IJournalSink> sink, LapPrecision lapPrecision = 1,
                         ClockPrecision clockPrecision = 0, int historyCapacity = 3, std::string title = "計測1")
      : record_(settings_, lapPrecision, clockPrecision, [this] { return Now(); }),
        history_(historyCapacity),
        title_(std::move(title)) {
    recorder_ =
        std::make_unique<CJournalRecorder>(record_, std::move(sink), title_, historyCapacity, [this] { return Now(); });
  }

  // Closes the window: its recorder goes.
  void Close() { recorder_.reset(); }

  // Accessors into the window's parts. `recorder()` dereferences without a check, so it must not
  // be used after Close.
  AppSettings& settings() { return settings_; }
  CLapRecord& record() { return record_; }
  HistoryList& history() { return history_; }
  CJournalRecorder& recorder() { return *recorder_; }
  bool discarded() const { return discarded_; }
  bool running() const { return running_; }
  bool suspended() const { return suspended_; }
  WindowState State() const { return StateOf(title_, record_.Rows(), history_); }

  // Changes the window's title first, then reports the new title to the recorder.
  void Rename(const std::string& title) {
    title_ = title;
    recorder_->Renamed(title);
  }

  // Mirrors a start. Run state is reset from `fromRow`. A start from the top with the startClear
  // setting on wipes every row, and otherwise only that row's times are cleared, if any row
  // exists. The recorder hears of the run before the first row begins. Both lap and run marks
  // start from the current tick.
  void Start(int fromRow = 0) {
    record_.ResetRunState(fromRow);
    if (fromRow == 0 && settings_.child.startClear != 0) {
      record_.ClearAllTimes();
    } else if (record_.RowCount() > 0) {
      record_.ClearRowTimes(fromRow);
    }
    recorder_->RunStarted();
    record_.BeginRunRow(StartKind::Own, 0, "");
    running_ = true;
    suspended_ = false;
    lapStart_ = runStart_ = tick_;
  }

  // A lap `ms` after the previous one (while running).
  void Lap(TimeMs ms) {
    // TimeMs is 32-bit, so `tick_` can wrap. The unsigned differences taken from it later still
    // give the true elapsed time.
    tick_ += ms;
    clock_ += ms * 10000ULL;
    // Passes the lap's end tick together with the lap and run start ticks, then the next lap
    // starts where this one ended.
    record_.RecordLap(tick_, lapStart_, runStart_);
    lapStart_ = tick_;
  }

  // Does not move time. It only sends the live split and lap texts at the current tick.
  void Suspend() {
    suspended_ = true;
    // Both texts are measured from the current tick, back to the run start and to the lap start
    // respectively.
    recorder_->Suspended(FormatLiveText(tick_ - runStart_, record_.lapPrecision()),
                         FormatLiveText(tick_ - lapStart_, record_.lapPrecision()));
  }

  void Resume() {
    suspended_ = false;
    recorder_->Resumed();
  }

  // The last lap ends `ms` later. The display texts are formatted from the times FinishRun
  // returns, so the journal, the displays and the history entry all share one elapsed/lap pair.
  // The recorder is told Stopped before HistoryAdded.
  void Stop(TimeMs ms) {
    tick_ += ms;
    clock_ += ms * 10000ULL;
    const LapTimes last = record_.FinishRun(tick_, lapStart_, runStart_, Now());
    running_ = suspended_ = false;
    const std::string elapsed = FormatDisplayText(last.split, record_.lapPrecision());
    const std::string lap = FormatDisplayText(last.lap, record_.lapPrecision());
    recorder_->Stopped(elapsed, lap);
    // Built from the finished rows and the same two display texts sent to the recorder, so the
    // added entry matches what the journal records.
    HistoryEntry entry(record_.Rows(), elapsed, lap);
    history_.Add(entry);
    recorder_->HistoryAdded(entry);
  }

  // The user picks a history entry: it is loaded into the list and the displays.
  void SelectHistory(int index) {
    history_.Select(index);
    recorder_->HistorySelected(index);
    // A negative index only clears the selection. The rows and the displays are left as they are.
    if (index < 0) return;
    record_.ReplaceRows(history_.Entry(index).Rows());
    recorder_->DisplaysShown(history_.Entry(index).ElapsedDisplay(), history_.Entry(index).LapDisplay());
  }

  void DeleteHistory(bool all) {
    // Delete returns the index of the entry to load, or a negative value when nothing is to be
    // loaded.
    const int load = history_.Delete(all);
    recorder_->HistoryDeleted(all);
    if (load >= 0) record_.ReplaceRows(history_.Entry(load).Rows());
  }

 private:
  // The fake wall clock: a fixed epoch plus whatever Lap and Stop have added.
  FileTime Now() const { return kJournalEpoch + clock_; }

  AppSettings settings_;
  CLapRecord record_;
  HistoryList history_;
  std::string title_;
  bool discarded_ = false;
  std::unique_ptr<CJournalRecorder> recorder_;
  bool running_ = false;
  bool suspended_ = false;
  // That is 7296 ms below 2^32, so a run longer than about 7.3 s crosses the wrap.
  TimeMs tick_ = 4294960000u;  // close to the wrap of the tick counter
  TimeMs lapStart_ = 0;
  TimeMs runStart_ = 0;
  // Starts nine hours past kJournalEpoch.
  FileTime clock_ = 9 * 3600 * kJournalSecond;
};

}  // namespace kronlet::test_support
