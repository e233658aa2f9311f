// A result file of 100 000 rows in the program: opened into a new measurement window of a shown main
// window until the list has painted, and the list of such a window saved as the save command writes it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>

#include "core/app/settings_store.h"
#include "core/results/csv_file.h"
#include "widgets/app/main_frame.h"
#include "widgets/measure/child_frame.h"
#include "widgets/results/csv_commands.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {
namespace {

// A shown main window and a result file of `rows` measured rows.
class OpenFixture {
 public:
  explicit OpenFixture(int rows)
      : store_((dir_.path() + QStringLiteral("/Kronlet.ini")).toStdString()),
        file_(dir_.path() + QStringLiteral("/result.csv")),
        frame_(settings_, store_) {
    LapRows all(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      all[static_cast<std::size_t>(r)].texts = {"ラップ" + std::to_string(r + 1), "09:00:00.00", "09:00:01.23",
                                                "0:00:01.234", "0:00:01.234", "0:00:01.234"};
    }
    WriteCsvFile(file_.toStdString(), all, kLogicalColumnOrder);
    frame_.resize(900, 640);
    frame_.show();
    QApplication::processEvents();
  }
  CMainFrame& frame() { return frame_; }
  const QString& file() const { return file_; }
  QString Path(const char* name) const { return dir_.path() + QLatin1Char('/') + QLatin1String(name); }

  // Opens the file and lets the window paint.
  CChildFrame2* Open() {
    CChildFrame2* child = frame_.OpenCsvFile(file_);
    child->View().List().viewport()->repaint();
    QApplication::processEvents();
    return child;
  }
  static void Close(CChildFrame2* child) {
    child->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

 private:
  QTemporaryDir dir_;
  AppSettings settings_;
  SettingsStore store_;
  QString file_;
  CMainFrame frame_;
};

void BM_OpenCsvIntoShownWindow(benchmark::State& state) {
  OpenFixture fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CChildFrame2* child = fixture.Open();
    if (child->Record().RowCount() != state.range(0)) state.SkipWithError("rows missing");
    state.PauseTiming();
    OpenFixture::Close(child);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenCsvIntoShownWindow)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveShownWindow(benchmark::State& state) {
  OpenFixture fixture(static_cast<int>(state.range(0)));
  CChildFrame2* child = fixture.Open();
  const std::string target = fixture.Path("saved.csv").toStdString();
  for (auto _ : state) {
    const CsvWriteResult result = WriteCsvFile(
        target, child->Record().Rows(), child->View().List().DisplayedColumnOrder());
    if (!result.ok()) state.SkipWithError("cannot write");
  }
}
BENCHMARK(BM_SaveShownWindow)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kronlet
