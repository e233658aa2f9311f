// Windows left unfinished by a killed program, brought back at the next start: from opening the
// journal folder to every restored window shown in a main window, with the question answered at
// once. The journals are those of 20 windows of 1000 rows each, recorded lap by lap.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/app/settings_store.h"
#include "core/measure/journal_recorder.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/run_journals.h"
#include "widgets/measure/child_frame.h"

namespace kronlet {
namespace {

constexpr FileTime kStamp = kFileTimeUnixEpoch + 1704153600ULL * 10000000ULL;

class StringSink final : public IJournalSink {
 public:
  explicit StringSink(std::string& bytes) : bytes_(bytes) {}
  void Append(std::string bytes) override { bytes_ += bytes; }
  void Discard() override {}

 private:
  std::string& bytes_;
};

// The journal of one window with `rows` rows: a run of laps of a little over a minute each, ended
// by the kill before its last lap.
std::string KilledWindowJournal(int window, int rows) {
  const AppSettings settings;
  std::string bytes;
  CLapRecord record(settings, 1, 0, [] { return kStamp; });
  CJournalRecorder recorder(record, std::make_unique<StringSink>(bytes), "計測" + std::to_string(window), 99,
                            [] { return kStamp; });
  record.ResetRunState(0);
  record.BeginRunRow(StartKind::Own, 0, "");
  recorder.RunStarted();
  TimeMs now = 0;
  for (int r = 1; r < rows; ++r) {
    const TimeMs lapStart = now;
    now += 61234 + (now % 997);
    record.RecordLap(now, lapStart, 0);
  }
  // A copy taken before the recorder ends the journal as a closed window's.
  std::string left = bytes;
  return left;
}

void BM_RestoreWindowsAtStart(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  std::vector<std::string> journals;
  for (int w = 1; w <= windows; ++w) journals.push_back(KilledWindowJournal(w, rows));

  QTemporaryDir dir;
  const std::filesystem::path folder = (dir.path() + QStringLiteral("/Kronlet")).toStdString();
  SettingsStore store((dir.path() + QStringLiteral("/Kronlet.ini")).toStdString());
  AppSettings settings;
  int restored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    for (int w = 0; w < windows; ++w) {
      std::ofstream(folder / ("0000000000000001-1." + std::to_string(w + 1) + ".kjournal"), std::ios::binary)
          << journals[static_cast<std::size_t>(w)];
    }
    auto frame = std::make_unique<CMainFrame>(settings, store);
    frame->resize(1000, 700);
    frame->show();
    QApplication::processEvents();
    auto runJournals = std::make_unique<RunJournals>(*frame, settings);
    QObject answer;
    QTimer::singleShot(0, &answer, [] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        box->findChild<QPushButton*>(QStringLiteral("restore"))->click();
      }
    });
    state.ResumeTiming();

    runJournals->Open(folder);
    restored = runJournals->RecoverUnfinished();
    QApplication::processEvents();

    state.PauseTiming();
    // Ends as a killed program would, so no closing window has anything to write.
    runJournals.reset();
    frame.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  if (restored != windows) state.SkipWithError("not every window was restored");
  state.counters["windows"] = restored;
}
BENCHMARK(BM_RestoreWindowsAtStart)->Args({20, 1000})->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kronlet
