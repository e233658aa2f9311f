// Fuzzes the journal reader and the replay. Whatever the bytes: the part kept is exactly what the
// intact prefix gives on its own, without a problem; a recovered window shows no running row and
// no more history entries than its capacity; and a recovered window recorded again into a new
// journal comes back the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/measure/journal_format.h"
#include "core/measure/journal_recorder.h"
#include "core/measure/journal_replay.h"

using namespace kronlet;

namespace {

class StringSink final : public IJournalSink {
 public:
  explicit StringSink(std::string& bytes) : bytes_(bytes) {}
  void Append(std::string bytes) override { bytes_ += bytes; }
  void Discard() override {}

 private:
  std::string& bytes_;
};

bool SameRows(const std::vector<LapRow>& a, const std::vector<LapRow>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].texts != b[r].texts || a[r].checked != b[r].checked || a[r].data.IsMeasured() != b[r].data.IsMeasured() ||
        a[r].data.Value() != b[r].data.Value()) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The records kept, and where the kept part ends.
  JournalReader reader(bytes);
  JournalReplay replay;
  JournalEvent event;
  std::size_t records = 0;
  std::size_t intact = 0;
  while (reader.Next(event)) {
    if (!replay.Apply(event)) {
      reader.RejectLastRecord();
      break;
    }
    ++records;
    intact = reader.intactBytes();
  }
  if (reader.problem() && reader.problem()->offset + reader.problem()->droppedBytes != size) __builtin_trap();

  const JournalFileRecovery whole = RecoverJournal(bytes, "whole");
  if (whole.records != records) __builtin_trap();
  if (records > 0) {
    const JournalFileRecovery prefix = RecoverJournal(bytes.substr(0, intact), "prefix");
    if (prefix.problem || prefix.records != records) __builtin_trap();
    if (prefix.window.has_value() != whole.window.has_value()) __builtin_trap();
    if (whole.window && !SameRows(prefix.window->rows, whole.window->rows)) __builtin_trap();
  }
  if (!whole.window) return 0;

  const RecoveredWindow& window = *whole.window;
  for (const LapRow& row : window.rows) {
    if (row.running) __builtin_trap();
  }
  if (window.history.Count() > window.history.Capacity()) __builtin_trap();

  // Recorded again, as a restored window records itself into a new journal.
  AppSettings settings;
  CLapRecord record(settings, window.settings.lapPrecision, window.settings.clockPrecision);
  window.RestoreRows(record);
  std::string again;
  {
    CJournalRecorder recorder(record, std::make_unique<StringSink>(again), window.title,
                              window.settings.historyCapacity);
    recorder.HistoryRestored(window.history);
    recorder.DisplaysShown(window.elapsedDisplay, window.lapDisplay);
    const JournalFileRecovery reread = RecoverJournal(again, "again");
    if (reread.problem || !reread.window) __builtin_trap();
    const RecoveredWindow& back = *reread.window;
    if (back.title != window.title || !(back.settings == window.settings) || !SameRows(back.rows, window.rows) ||
        back.history.Count() != window.history.Count() || back.history.Selected() != window.history.Selected() ||
        back.elapsedDisplay != window.elapsedDisplay || back.lapDisplay != window.lapDisplay) {
      __builtin_trap();
    }
    for (int i = 0; i < window.history.Count(); ++i) {
      if (!SameRows(back.history.Entry(i).Rows(), window.history.Entry(i).Rows())) __builtin_trap();
    }
  }
  return 0;
}
