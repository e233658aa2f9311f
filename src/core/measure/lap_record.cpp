/*
 * Keeps a measurement window's lap rows in a deque and reports every change to registered
 * observers, each change wrapped in its "about to" and done calls or followed by a changed-rows
 * call. ResetRunState picks the row a run starts on. BeginRunRow, RecordLap and FinishRun then
 * work on run_.current, and RecordLap advances it. Completing a row goes through
 * CompleteCurrentRow, which calls FillRow to truncate the times and write the texts, then
 * WriteAverage using the run's longest and shortest laps in run_. Changes made in several steps
 * hold a Batch, so observers receive a single begin/end pair around them.
 */
#include "core/measure/lap_record.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace kronlet {
namespace {

// Truncates split and lap to the precision's unit so that the laps of a run add up exactly to
// the shown splits: the lap becomes the truncated split minus the truncated previous split.
LapTimes Truncate(TimeMs lap, TimeMs split, LapPrecision precision) {
  // With a unit of 10, split 5678 and lap 1234 give a truncated split of 5670 and a previous split
  // of 4444, truncated to 4440, so the lap becomes 1230.
  const TimeMs unit = LapPrecisionUnit(precision);
  const TimeMs truncatedSplit = split / unit * unit;
  const TimeMs previousSplit = (split - lap) / unit * unit;
  return {truncatedSplit, static_cast<TimeMs>(truncatedSplit - previousSplit)};
}

// Only the bytes A to Z are lowered, so UTF-8 multibyte characters pass unchanged and name
// comparison ignores case for ASCII letters only.
std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

// Example: 3723456 ms gives 1 hour, then 3723 % 3600 = 123 seconds in the hour, so 2 minutes, 3
// seconds and 456 millis. Hours are not reduced modulo 24.
void CLapData::SetValue(TimeMs ms) {
  measured_ = 1;
  ms_ = ms;
  hours_ = static_cast<std::int32_t>(ms / 3600000u);
  const TimeMs secondsInHour = (ms / 1000u) % 3600u;
  minutes_ = static_cast<std::int16_t>(secondsInHour / 60u);
  seconds_ = static_cast<std::int16_t>(secondsInHour % 60u);
  millis_ = static_cast<std::int16_t>(ms % 1000u);
}

std::string CLapData::Text(LapPrecision precision) const {
  return IsMeasured() ? FormatLapText(ms_, precision) : std::string();
}

std::array<CColumnFormat, kLapColumnCount> MakeColumnFormats(LapPrecision lapPrecision,
                                                             ClockPrecision clockPrecision) {
  // The two tables are indexed by precision, so an out-of-range precision gets an empty number
  // format rather than an out-of-bounds read.
  constexpr const char* kClock[3] = {"hh:mm:ss.00", "hh:mm:ss.0", "hh:mm:ss"};
  constexpr const char* kElapsed[4] = {"[h]:mm:ss.000", "[h]:mm:ss.00", "[h]:mm:ss.0", "[h]:mm:ss"};
  const bool validClock = clockPrecision >= 0 && clockPrecision <= 2;
  const std::string clock = validClock ? kClock[clockPrecision] : "";
  const std::string elapsed = IsLapPrecision(lapPrecision) ? kElapsed[lapPrecision] : "";
  // The order is name as text, start and end as clock times, then split, lap and average as
  // elapsed times; the [h] format shows hours past 24.
  return {{{0, "@"}, {1, clock}, {1, clock}, {1, elapsed}, {1, elapsed}, {1, elapsed}}};
}

CLapRecord::CLapRecord(const AppSettings& settings, LapPrecision lapPrecision,
                       ClockPrecision clockPrecision, Clock clock)
    : settings_(settings),
      lapPrecision_(lapPrecision),
      clockPrecision_(clockPrecision),
      clock_(std::move(clock)) {}

void CLapRecord::AddObserver(LapRecordObserver* observer) {
  if (observer == nullptr) return;
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void CLapRecord::RemoveObserver(LapRecordObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CLapRecord::BeginBatch() {
  // The depth is post-incremented, so only the outermost BeginBatch notifies observers.
  if (batchDepth_++ == 0) Notify([](LapRecordObserver& o) { o.OnBeginBatch(); });
}

void CLapRecord::EndBatch() {
  // A surplus EndBatch at depth 0 is ignored instead of driving the depth negative.
  if (batchDepth_ > 0 && --batchDepth_ == 0) Notify([](LapRecordObserver& o) { o.OnEndBatch(); });
}

void CLapRecord::NotifyChanged(int first, int last) {
  Notify([&](LapRecordObserver& o) { o.OnRowsChanged(first, last); });
}

void CLapRecord::NotifyScroll(int row) {
  Notify([&](LapRecordObserver& o) { o.OnScrollTo(row); });
}

void CLapRecord::ResetRunState(int row) {
  run_ = RunState{};
  run_.current = row;
  run_.first = row;
}

std::string CLapRecord::NewRowName(std::int64_t serial) const {
  const std::string number = std::to_string(serial);
  // renban 1 puts the lap name before the number ("Lap3"); any other value puts it after ("3Lap").
  return settings_.lap.renban == 1 ? settings_.lap.name + number : number + settings_.lap.name;
}

// Appends rows from RowCount() through upTo inclusive and does nothing when row upTo already
// exists. Serials are computed in 64 bits, so r + 1 cannot overflow int.
void CLapRecord::AppendRows(int upTo) {
  const int first = RowCount();
  if (upTo < first) return;
  Notify([&](LapRecordObserver& o) { o.OnRowsAboutToBeInserted(first, upTo); });
  for (std::int64_t r = first; r <= upTo; ++r) {
    LapRow row;
    row.texts[kColumnName] = NewRowName(r + 1);
    row.checked = DefaultCheck();
    rows_.push_back(std::move(row));
  }
  Notify([&](LapRecordObserver& o) { o.OnRowsInserted(first, upTo); });
}

std::string CLapRecord::EnsureLapRow(int r) {
  if (r < 0) return {};
  AppendRows(r);
  return At(r).texts[kColumnName];
}

void CLapRecord::BeginRunRow(StartKind kind, FileTime sharedStamp,
                             const std::string& scheduledText) {
  const int r = run_.current;
  if (r < 0) return;
  // The batch groups the possible insertion, the row change and the scroll into one redraw.
  Batch batch(*this);
  AppendRows(r);
  std::string start;
  switch (kind) {
    case StartKind::AllWindows:
      start = FormatClockText(sharedStamp, clockPrecision_);
      break;
    case StartKind::Scheduled:
      start = FormatScheduledClockText(scheduledText, clockPrecision_);
      break;
    case StartKind::Own:
    default:
      start = FormatClockText(clock_(), clockPrecision_);
      break;
  }
  LapRow& row = At(r);
  row.texts[kColumnStart] = std::move(start);
  row.running = true;
  NotifyChanged(r, r);
  NotifyScroll(r);
}

// FillRow truncates split and lap through its reference parameters, so the returned times are
// already truncated. With a negative current row, only the truncation happens.
LapTimes CLapRecord::CompleteCurrentRow(TimeMs now, TimeMs lapStart, TimeMs runStart,
                                        const std::string& endClock) {
  TimeMs split = now - runStart;
  TimeMs lap = now - lapStart;
  const int r = run_.current;
  if (r >= 0) AppendRows(r);
  FillRow(r, endClock, lap, split);
  if (IsLapPrecision(lapPrecision_)) {
    // The extremes are kept for every lap, so that switching the exclusion on during a run
    // averages over the whole run.
    run_.longest = std::max(run_.longest, lap);
    run_.shortest = std::min(run_.shortest, lap);
    // k is the zero-based lap number within the run, so k + 1 laps are complete. Example with
    // exclusion and laps 10, 20, 30: k = 2 and split 60, so the average is (60 - 10 - 30) / 1 =
    // 20.
    const std::int32_t k = run_.current - run_.first;
    if (settings_.lap.excMaxMin != 0 && k >= 2) {
      WriteAverage(r, split - run_.shortest - run_.longest, k - 1);
    } else {
      WriteAverage(r, split, k + 1);
    }
  }
  return {split, lap};
}

// The same clock text ends the completed row and starts the next, so adjacent rows meet at one
// instant.
LapTimes CLapRecord::RecordLap(TimeMs now, TimeMs lapStart, TimeMs runStart, FileTime stamp) {
  Batch batch(*this);
  const std::string clockText = FormatClockText(stamp, clockPrecision_);
  const LapTimes times = CompleteCurrentRow(now, lapStart, runStart, clockText);
  const int done = run_.current;
  if (done < 0) return times;
  const int next = ++run_.current;
  AppendRows(next);
  LapRow& row = At(next);
  row.texts[kColumnStart] = clockText;
  // The next row may be left over from an earlier run, so its old end, split, lap, average and
  // measured value are cleared.
  ClearTimes(next);
  row.running = true;
  // One change notice covers both the completed row and the newly opened row.
  NotifyChanged(done, next);
  NotifyScroll(next);
  return times;
}

// Unlike RecordLap, this leaves run_.current on the last lap row and opens no next row.
LapTimes CLapRecord::FinishRun(TimeMs now, TimeMs lapStart, TimeMs runStart, FileTime stamp) {
  Batch batch(*this);
  const LapTimes times =
      CompleteCurrentRow(now, lapStart, runStart, FormatClockText(stamp, clockPrecision_));
  // CompleteCurrentRow sends no change notice itself, so this is the only update for the finished
  // row.
  if (Valid(run_.current)) NotifyChanged(run_.current, run_.current);
  return times;
}

// Splits are running sums over every measured row in the list, not per run. Unmeasured rows are
// skipped and lose their split and average texts. The extremes restart at the first measured row
// (count == 1), and with exclusion on, averages from the third measured lap drop one longest and
// one shortest lap.
void CLapRecord::Recalculate() {
  if (rows_.empty() || !IsLapPrecision(lapPrecision_)) return;
  Batch batch(*this);
  const bool excludeExtremes = settings_.lap.excMaxMin != 0;
  TimeSumMs sum = 0;
  std::int32_t count = 0;
  TimeMs longest = 0;
  TimeMs shortest = 0;
  for (int r = 0; r < RowCount(); ++r) {
    LapRow& row = At(r);
    if (!row.data.IsMeasured()) {
      row.texts[kColumnSplit].clear();
      row.texts[kColumnAverage].clear();
      continue;
    }
    const TimeMs lap = row.data.Value();
    sum += lap;
    ++count;
    longest = count == 1 ? lap : std::max(longest, lap);
    shortest = count == 1 ? lap : std::min(shortest, lap);
    row.texts[kColumnSplit] = FormatLapText(sum, lapPrecision_);
    if (excludeExtremes && count >= 3) {
      WriteAverage(r, sum - shortest - longest, count - 2);
    } else {
      WriteAverage(r, sum, count);
    }
  }
  NotifyChanged(0, RowCount() - 1);
}

namespace {
struct SelectionSum {
  TimeSumMs sum = 0;
  std::int32_t count = 0;
};

// Indexes outside the rows and unmeasured rows add nothing to the sum or the count.
SelectionSum SumSelection(const LapRows& rows, const std::vector<int>& selected) {
  SelectionSum s;
  for (const int r : selected) {
    if (r < 0 || r >= static_cast<int>(rows.size())) continue;
    const CLapData& data = rows[static_cast<std::size_t>(r)].data;
    if (!data.IsMeasured()) continue;
    s.sum += data.Value();
    ++s.count;
  }
  return s;
}
}  // namespace

std::string CLapRecord::SelectionTotal(const std::vector<int>& selectedRows) const {
  return FormatDisplayText(SumSelection(rows_, selectedRows).sum, lapPrecision_);
}

std::string CLapRecord::SelectionMean(const std::vector<int>& selectedRows) const {
  const SelectionSum s = SumSelection(rows_, selectedRows);
  return FormatMeanDisplayText(s.sum, s.count, lapPrecision_);
}

// The row is appended at the end, so its index is the old RowCount().
int CLapRecord::AddLapRow(const std::string& name, CLapData data, bool checked) {
  const int r = RowCount();
  Notify([&](LapRecordObserver& o) { o.OnRowsAboutToBeInserted(r, r); });
  LapRow row;
  row.texts[kColumnName] = name;
  row.checked = checked;
  row.data = std::move(data);
  rows_.push_back(std::move(row));
  Notify([&](LapRecordObserver& o) { o.OnRowsInserted(r, r); });
  return r;
}

// Picks the smallest serial whose generated name, lowered, matches no existing name. Example: with
// rows "Lap1" and "lap2", serials 1 and 2 are taken and "Lap3" is added.
int CLapRecord::AddNamedRow() {
  std::unordered_set<std::string> taken;
  taken.reserve(rows_.size());
  for (const LapRow& row : rows_) taken.insert(AsciiLower(row.texts[kColumnName]));
  // Among count + 1 candidates at least one is free.
  int serial = 1;
  while (taken.count(AsciiLower(NewRowName(serial))) != 0) ++serial;
  return AddLapRow(NewRowName(serial), CLapData(), DefaultCheck());
}

LapTexts CLapRecord::GetLapTexts(int r) const {
  if (!Valid(r)) return {};
  const LapRow& row = Row(r);
  return {row.texts[kColumnName], row.texts[kColumnLap]};
}

// The times are truncated before the row check, so callers get truncated values even for an
// invalid row. When the precision is not a lap precision, only the measuring mark is cleared.
void CLapRecord::FillRow(int r, const std::string& endClock, TimeMs& lap, TimeMs& split) {
  const bool precise = IsLapPrecision(lapPrecision_);
  if (precise) {
    const LapTimes t = Truncate(lap, split, lapPrecision_);
    lap = t.lap;
    split = t.split;
  }
  if (!Valid(r)) return;
  LapRow& row = At(r);
  if (precise) {
    // The value is stored first because Text formats the stored value.
    row.data.SetValue(lap);
    row.texts[kColumnEnd] = endClock;
    row.texts[kColumnSplit] = FormatLapText(split, lapPrecision_);
    row.texts[kColumnLap] = row.data.Text(lapPrecision_);
  }
  row.running = false;
}

void CLapRecord::FillLapRow(int r, const std::string& endClock, TimeMs& lap, TimeMs& split) {
  FillRow(r, endClock, lap, split);
  if (Valid(r)) NotifyChanged(r, r);
}

// The average is written only for a valid row under a lap precision; otherwise the column keeps
// its text.
void CLapRecord::WriteAverage(int r, TimeSumMs sum, std::int32_t count) {
  if (!Valid(r) || !IsLapPrecision(lapPrecision_)) return;
  At(r).texts[kColumnAverage] = FormatAverageText(RoundedMean(sum, count), lapPrecision_);
}

void CLapRecord::SetAverageText(int r, TimeSumMs sum, std::int32_t count) {
  WriteAverage(r, sum, count);
  if (Valid(r)) NotifyChanged(r, r);
}

// Does not check r; callers validate it first. Name and start clock stay.
void CLapRecord::ClearTimes(int r) {
  LapRow& row = At(r);
  for (int c = kColumnEnd; c < kLapColumnCount; ++c) {
    row.texts[static_cast<std::size_t>(c)].clear();
  }
  row.data.ClearMeasured();
}

// Unlike ClearRowTimes, this also empties the start clock, and it sends one notice for the whole
// list.
void CLapRecord::ClearAllTimes() {
  if (rows_.empty()) return;
  for (int r = 0; r < RowCount(); ++r) {
    ClearTimes(r);
    At(r).texts[kColumnStart].clear();
  }
  NotifyChanged(0, RowCount() - 1);
}

void CLapRecord::ClearRowTimes(int r) {
  if (!Valid(r)) return;
  ClearTimes(r);
  NotifyChanged(r, r);
}

void CLapRecord::SetText(int r, int column, const std::string& text) {
  if (!Valid(r) || column < 0 || column >= kLapColumnCount) return;
  At(r).texts[static_cast<std::size_t>(column)] = text;
  NotifyChanged(r, r);
}

void CLapRecord::SetChecked(int r, bool checked) {
  if (!Valid(r)) return;
  At(r).checked = checked;
  NotifyChanged(r, r);
}

void CLapRecord::SetRunning(int r, bool running) {
  if (!Valid(r)) return;
  At(r).running = running;
  NotifyChanged(r, r);
}

void CLapRecord::SetLapData(int r, const CLapData& data) {
  if (!Valid(r)) return;
  At(r).data = data;
  NotifyChanged(r, r);
}

// Example: {7, 2, 3, 3, 9} becomes {2, 3, 7, 9} with ranges (2,3), (7,7) and (9,9). These are
// removed as 9, then 7, then 2 to 3, and the function returns 2.
int CLapRecord::DeleteRows(std::vector<int> rows) {
  std::erase_if(rows, [this](int r) { return !Valid(r); });
  if (rows.empty()) return -1;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

  // Contiguous runs of rows, removed from the last to the first so indexes stay valid.
  std::vector<std::pair<int, int>> ranges;
  for (const int r : rows) {
    if (!ranges.empty() && ranges.back().second + 1 == r) {
      ranges.back().second = r;
    } else {
      ranges.emplace_back(r, r);
    }
  }
  Batch batch(*this);
  // Many scattered rows: one compacting pass instead of one shift of the tail per range.
  constexpr std::size_t kMaxRangeRemovals = 32;
  // The indexes are sorted, so a single cursor into them marks which rows to drop while the kept
  // rows are moved once.
  if (ranges.size() > kMaxRangeRemovals) {
    Notify([](LapRecordObserver& o) { o.OnAboutToReset(); });
    LapRows kept;
    std::size_t next = 0;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (next < rows.size() && static_cast<std::size_t>(rows[next]) == r) {
        ++next;
      } else {
        kept.push_back(std::move(rows_[r]));
      }
    }
    rows_ = std::move(kept);
    Notify([](LapRecordObserver& o) { o.OnReset(); });
  } else {
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
      const int first = it->first;
      const int last = it->second;
      Notify([&](LapRecordObserver& o) { o.OnRowsAboutToBeRemoved(first, last); });
      rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
      Notify([&](LapRecordObserver& o) { o.OnRowsRemoved(first, last); });
    }
  }
  return rows.front();
}

void CLapRecord::DeleteAllRows() { ReplaceRows({}); }

// Observers receive a full reset rather than per-row notices. DeleteAllRows passes an empty list.
void CLapRecord::ReplaceRows(std::vector<LapRow> rows) {
  Notify([](LapRecordObserver& o) { o.OnAboutToReset(); });
  rows_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  Notify([](LapRecordObserver& o) { o.OnReset(); });
}

}  // namespace kronlet
