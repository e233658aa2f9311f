// Restoring a saved window layout of 34 windows (the most the settings file keeps): 17 measurement
// windows, each with its graph window, from the command to the last window shown in a main window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "core/app/commands.h"
#include "core/app/settings_store.h"
#include "core/app/window_layout.h"
#include "widgets/app/main_frame.h"

namespace kronlet {
namespace {

// Measurement windows tiled in a grid, each followed by its graph window beside it.
AppSettings::ChildWindow SavedLayoutOf(int measurementWindows) {
  std::vector<LayoutWindowState> windows;
  for (int i = 0; i < measurementWindows; ++i) {
    WindowPlacement placement;
    const std::int32_t x = (i % 6) * 160;
    const std::int32_t y = (i / 6) * 200;
    placement.normalPosition = {x, y, x + 300, y + 220};
    windows.push_back({false, std::nullopt, placement, "計測" + std::to_string(i + 1)});
    placement.normalPosition = {x + 40, y + 30, x + 340, y + 250};
    windows.push_back({true, windows.size() - 1, placement, {}});
  }
  std::vector<std::size_t> tabs(windows.size());
  for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i] = i;
  const SavedLayout layout = RecordLayout(windows, tabs);
  return {static_cast<std::int32_t>(layout.records.size()), EncodeChildLayout(layout.records), layout.titles};
}

void BM_RestoreLayout(benchmark::State& state) {
  QTemporaryDir dir;
  SettingsStore store((dir.path() + QStringLiteral("/Kronlet.ini")).toStdString());
  AppSettings settings;
  settings.childWindow = SavedLayoutOf(17);
  std::size_t shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto frame = std::make_unique<CMainFrame>(settings, store);
    frame->resize(1200, 900);
    frame->show();
    QApplication::processEvents();
    state.ResumeTiming();

    frame->OnCommand(CommandId::RestoreLayout);
    QApplication::processEvents();

    state.PauseTiming();
    shown = 0;
    for (QMdiSubWindow* window : frame->findChild<QMdiArea*>()->subWindowList()) {
      if (window->isVisible()) ++shown;
    }
    frame.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  if (shown != 34) state.SkipWithError("not every window was shown");
  state.counters["windows"] = static_cast<double>(shown);
}
BENCHMARK(BM_RestoreLayout)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kronlet
