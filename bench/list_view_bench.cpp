// The lap list on screen with long lists: a lap must cost the same at 100 rows and at 100 000,
// and the selection commands must stay interactive.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelectionModel>

#include "widgets/results/lap_list_view.h"

namespace kronlet {
namespace {

constexpr FileTime kStamp = kFileTimeUnixEpoch + 1704153600ULL * 10000000ULL;

// A shown list of `rows` measured rows.
class ShownList {
 public:
  explicit ShownList(int rows) : view_(settings_, nullptr, [] { return kStamp; }) {
    std::vector<LapRow> all(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      LapRow& row = all[static_cast<std::size_t>(r)];
      row.texts = {"ラップ" + std::to_string(r + 1), "09:00:00", "09:00:01", "0:00:01.000",
                   "0:00:01.000", "0:00:01.000"};
      row.data.SetValue(1000);
    }
    view_.Record().ReplaceRows(std::move(all));
    view_.resize(760, 480);
    view_.show();
    QApplication::processEvents();
  }
  CChildView2& view() { return view_; }

 private:
  AppSettings settings_;
  CChildView2 view_;
};

// A lap recorded in the last row and painted: changes two rows, appends one, scrolls.
void BM_LapOnShownList(benchmark::State& state) {
  ShownList list(static_cast<int>(state.range(0)));
  CLapRecord& record = list.view().Record();
  record.ResetRunState(record.RowCount() - 1);
  record.BeginRunRow(StartKind::Own, 0, "");
  TimeMs now = 0;
  for (auto _ : state) {
    const TimeMs lapStart = now;
    now += 1234;
    record.RecordLap(now, lapStart, 0);
    list.view().List().viewport()->repaint();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LapOnShownList)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Select all, then invert: the selection commands over the whole list, with the selected rows.
void BM_SelectAllAndToggle(benchmark::State& state) {
  ShownList list(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    list.view().SelectAll();
    benchmark::DoNotOptimize(list.view().SelectedRows());
    list.view().ToggleSelection();
    benchmark::DoNotOptimize(list.view().SelectedRows());
    list.view().List().viewport()->repaint();
  }
}
BENCHMARK(BM_SelectAllAndToggle)->Arg(100000)->Unit(benchmark::kMillisecond);

// Deleting every other row of the list: the worst case of scattered rows.
void BM_DeleteScatteredSelection(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ShownList list(rows);
    QItemSelection odd;
    for (int r = 1; r < rows; r += 2) {
      odd.select(list.view().List().model()->index(r, 0),
                 list.view().List().model()->index(r, kLapColumnCount - 1));
    }
    list.view().List().selectionModel()->select(odd, QItemSelectionModel::ClearAndSelect);
    state.ResumeTiming();
    list.view().DeleteSelected();
    list.view().List().viewport()->repaint();
  }
}
BENCHMARK(BM_DeleteScatteredSelection)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kronlet

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
