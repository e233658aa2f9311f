// Switching between 30 measurement windows by their tabs: one iteration is one click on the next
// tab, timed until the events it caused (activation, menu and caption updates, the repaint of the
// activated window) have been processed. The counter median_ms is the median switch.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/app/settings_store.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/tab_bar.h"
#include "widgets/measure/child_frame.h"

namespace kronlet {
namespace {

// A left click as the window system delivers it: press, then release.
void Click(QWidget* widget, const QPoint& at) {
  const QPointF local(at);
  const QPointF global(widget->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

void BM_SwitchWindowsByTab(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  SettingsStore store((dir.path() + QStringLiteral("/Kronlet.ini")).toStdString());
  AppSettings settings;
  auto frame = std::make_unique<CMainFrame>(settings, store);
  frame->resize(1700, 800);
  frame->show();
  for (int i = 0; i < windows; ++i) frame->NewMeasurementWindow()->SetTitle(QStringLiteral("W%1").arg(i + 1));
  QApplication::processEvents();
  CTabCtrlEx* tabs = frame->TabBar()->TabCtrl();

  std::vector<double> switches;
  int next = 0;
  for (auto _ : state) {
    const QPoint at = tabs->tabRect(next).center();
    QElapsedTimer timer;
    timer.start();
    Click(tabs, at);
    // Activation posts the menu, caption and focus updates and the repaints: all of them count.
    QApplication::processEvents();
    QApplication::processEvents();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    state.SetIterationTime(seconds);
    switches.push_back(seconds * 1000.0);
    if (frame->CurrentChild() != frame->TabBar()->Windows().at(static_cast<std::size_t>(next))) {
      state.SkipWithError("the click did not activate the tab's window");
      break;
    }
    next = (next + 7) % windows;
  }
  if (!switches.empty()) {
    std::nth_element(switches.begin(), switches.begin() + static_cast<std::ptrdiff_t>(switches.size() / 2),
                     switches.end());
    state.counters["median_ms"] = switches[switches.size() / 2];
  }
  frame->CloseWithoutQuestions();
  QApplication::processEvents();
}
BENCHMARK(BM_SwitchWindowsByTab)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kronlet
