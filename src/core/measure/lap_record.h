#pragma once
// The measurement record of one measurement window: its lap rows and every computation on them
// (naming, the precision rule, run averages, recalculation, selection totals, clearing). The rows
// are held here without any user-interface library; a table view adapts them through
// LapRecordObserver. The record is used from one thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/app/app_settings.h"
#include "core/measure/time_values.h"
#include "platform/wall_clock.h"

namespace kronlet {

// A lap time as a number, with its decomposition. A new record is not measured.
class CLapData {
 public:
  CLapData() = default;
  explicit CLapData(TimeMs ms) { SetValue(ms); }
  CLapData(const CLapData&) = default;
  CLapData(CLapData&&) = default;
  CLapData& operator=(const CLapData&) = default;
  CLapData& operator=(CLapData&&) = default;
  virtual ~CLapData() = default;

  // Stores ms with its hours, minutes, seconds and milliseconds and marks the record measured.
  void SetValue(TimeMs ms);
  // Marks the record not measured; the last value stays but no longer counts.
  void ClearMeasured() { measured_ = 0; }

  bool IsMeasured() const { return measured_ != 0; }
  TimeMs Value() const { return ms_; }
  std::int32_t Hours() const { return hours_; }
  std::int16_t Minutes() const { return minutes_; }
  std::int16_t Seconds() const { return seconds_; }
  std::int16_t Millis() const { return millis_; }

  // FormatLapText of the value, or an empty text when not measured.
  std::string Text(LapPrecision precision) const;

 private:
  std::uint32_t measured_ = 0;
  TimeMs ms_ = 0;
  std::int32_t hours_ = 0;
  std::int16_t minutes_ = 0;
  std::int16_t seconds_ = 0;
  std::int16_t millis_ = 0;
};

// Logical column indexes of a lap row's texts.
enum LapColumn : int {
  kColumnName = 0,
  kColumnStart = 1,  // start clock time
  kColumnEnd = 2,    // end clock time
  kColumnSplit = 3,
  kColumnLap = 4,
  kColumnAverage = 5,
};
inline constexpr int kLapColumnCount = 6;

struct LapRow {
  // UTF-8 texts by LapColumn; an empty text means no value.
  std::array<std::string, kLapColumnCount> texts;
  bool checked = true;   // the check box: checked rows are printed
  bool running = false;  // the measuring mark of the row being timed
  CLapData data;         // the lap time as a number
};

// Appending never moves the existing rows, so a lap costs the same however long the list is.
using LapRows = std::deque<LapRow>;

// Progress of the run being recorded.
struct RunState {
  std::int32_t current = 0;  // index of the running row
  std::int32_t first = 0;    // index of the row the run started on
  TimeMs longest = 0;
  TimeMs shortest = kMaxTimeMs;
};

// Where the start clock text of a run comes from.
enum class StartKind {
  Own = 0,         // the record's own clock, read at the start
  AllWindows = 1,  // the stamp captured for a start of all windows
  Scheduled = 2,   // the "HH:MM:SS" text of a scheduled start
};

// Split and lap of a completed row after truncation to the lap precision.
struct LapTimes {
  TimeMs split = 0;
  TimeMs lap = 0;
};

struct LapTexts {
  std::string name;
  std::string lap;
};

// Spreadsheet cell format of a list column: kind 0 = text, 1 = time.
struct CColumnFormat {
  int kind = 0;
  std::string numberFormat;
};

// The formats of the six logical columns for a window's precisions.
std::array<CColumnFormat, kLapColumnCount> MakeColumnFormats(LapPrecision lapPrecision,
                                                             ClockPrecision clockPrecision);

// Change notifications, in the order a table model needs them: every "about to" call comes
// before the rows change and its partner after. Ranges are inclusive row indexes.
class LapRecordObserver {
 public:
  virtual ~LapRecordObserver() = default;
  virtual void OnRowsAboutToBeInserted(int /*first*/, int /*last*/) {}
  virtual void OnRowsInserted(int /*first*/, int /*last*/) {}
  virtual void OnRowsAboutToBeRemoved(int /*first*/, int /*last*/) {}
  virtual void OnRowsRemoved(int /*first*/, int /*last*/) {}
  virtual void OnAboutToReset() {}
  virtual void OnReset() {}
  virtual void OnRowsChanged(int /*first*/, int /*last*/) {}
  // The row should be scrolled into view.
  virtual void OnScrollTo(int /*row*/) {}
  // A group of changes begins or ends: redrawing may stay off in between.
  virtual void OnBeginBatch() {}
  virtual void OnEndBatch() {}
};

class CLapRecord {
 public:
  using Clock = std::function<FileTime()>;

  // The settings are read in place at each use (lap name, numbering, default check, EXCMAXMIN);
  // the two precisions are the window's copies, fixed for the record's life.
  CLapRecord(const AppSettings& settings, LapPrecision lapPrecision, ClockPrecision clockPrecision,
             Clock clock = SystemTimeAsFileTime);
  CLapRecord(const CLapRecord&) = delete;
  CLapRecord& operator=(const CLapRecord&) = delete;

  LapPrecision lapPrecision() const { return lapPrecision_; }
  ClockPrecision clockPrecision() const { return clockPrecision_; }

  // Observers are not owned; they must not be added or removed from inside a notification.
  void AddObserver(LapRecordObserver* observer);
  void RemoveObserver(LapRecordObserver* observer);

  // Groups changes between BeginBatch and EndBatch; nests, observers see the outermost pair.
  void BeginBatch();
  void EndBatch();
  class Batch {
   public:
    explicit Batch(CLapRecord& record) : record_(record) { record_.BeginBatch(); }
    ~Batch() { record_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    CLapRecord& record_;
  };

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // r must be below RowCount().
  const LapRow& Row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
  const LapRows& Rows() const { return rows_; }

  // --- Recording a run ---
  RunState& runState() { return run_; }
  const RunState& runState() const { return run_; }
  // current := first := row; longest and shortest start over.
  void ResetRunState(int row);

  // Returns the name of row r, first appending rows up to r named from the lap name setting and
  // their serial number (index + 1). A negative r gives an empty text and changes nothing.
  std::string EnsureLapRow(int r);
  // Opens the current row: start clock text and measuring mark. The caller resets its StartKind.
  void BeginRunRow(StartKind kind, FileTime sharedStamp, const std::string& scheduledText);
  // Completes the current row at tick `now` and opens the next one; the clock text is read from
  // the record's clock. Returns the truncated split and lap.
  LapTimes RecordLap(TimeMs now, TimeMs lapStart, TimeMs runStart) {
    return RecordLap(now, lapStart, runStart, clock_());
  }
  // With the wall clock read at the lap's instant (by the timing thread, or a hotkey's press).
  LapTimes RecordLap(TimeMs now, TimeMs lapStart, TimeMs runStart, FileTime stamp);
  // Completes the current row as the run's last lap, with the end clock text made from `stamp`.
  LapTimes FinishRun(TimeMs now, TimeMs lapStart, TimeMs runStart, FileTime stamp);

  // Rebuilds splits and averages of all rows from the measured lap values (summed in 64 bits, so a
  // long list's splits go on past 1193 hours).
  void Recalculate();

  // Status-bar texts over the measured rows among `selectedRows`.
  std::string SelectionTotal(const std::vector<int>& selectedRows) const;
  std::string SelectionMean(const std::vector<int>& selectedRows) const;

  // --- Row operations of the lap list ---
  // Appends a row with the name and the lap record; the other texts are empty. Returns its index.
  int AddLapRow(const std::string& name, CLapData data, bool checked);
  // Appends a row with the first generated name that no row carries (letter case ignored), an
  // unmeasured record and the default check mark. Returns its index.
  int AddNamedRow();
  // Name and lap texts of row r; both empty when r is not a row.
  LapTexts GetLapTexts(int r) const;
  // Fills a finished row: truncates lap and split by the precision rule (returned through the
  // references), stores the lap, writes end clock, split and lap texts, removes the measuring mark.
  void FillLapRow(int r, const std::string& endClock, TimeMs& lap, TimeMs& split);
  // Average column := FormatAverageText(floor(sum / count + 0.5)), 0 when count is below 1.
  void SetAverageText(int r, TimeSumMs sum, std::int32_t count);
  // Every row: columns 1 to 5 emptied, record unmeasured.
  void ClearAllTimes();
  // Row r: columns 2 to 5 emptied, record unmeasured (name and start clock stay).
  void ClearRowTimes(int r);

  // --- Editing (invalid rows or columns are ignored) ---
  void SetText(int r, int column, const std::string& text);
  void SetName(int r, const std::string& name) { SetText(r, kColumnName, name); }
  void SetChecked(int r, bool checked);
  void SetRunning(int r, bool running);
  void SetLapData(int r, const CLapData& data);
  // Deletes the listed rows (any order, duplicates and invalid indexes ignored). Returns the
  // smallest deleted index, or -1 when nothing was deleted.
  int DeleteRows(std::vector<int> rows);
  void DeleteAllRows();
  void ReplaceRows(std::vector<LapRow> rows);

 private:
  bool Valid(int r) const { return r >= 0 && r < RowCount(); }
  LapRow& At(int r) { return rows_[static_cast<std::size_t>(r)]; }
  std::string NewRowName(std::int64_t serial) const;
  bool DefaultCheck() const { return settings_.window.check != 0; }
  void AppendRows(int upTo);
  void FillRow(int r, const std::string& endClock, TimeMs& lap, TimeMs& split);
  void WriteAverage(int r, TimeSumMs sum, std::int32_t count);
  void ClearTimes(int r);
  LapTimes CompleteCurrentRow(TimeMs now, TimeMs lapStart, TimeMs runStart,
                              const std::string& endClock);
  void NotifyChanged(int first, int last);
  void NotifyScroll(int row);
  template <typename F>
  void Notify(F&& f) {
    for (LapRecordObserver* o : observers_) f(*o);
  }

  const AppSettings& settings_;
  const LapPrecision lapPrecision_;
  const ClockPrecision clockPrecision_;
  Clock clock_;
  LapRows rows_;
  RunState run_;
  std::vector<LapRecordObserver*> observers_;
  int batchDepth_ = 0;
};

}  // namespace kronlet
