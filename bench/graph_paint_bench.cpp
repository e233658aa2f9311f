// A repaint of a graph window's view with 100 000 laps: fitted (every point on the view's few
// hundred columns) and zoomed in to 10 pixels a point (the view shows a thousandth of the drawing).
// The view paints the part in view straight from the layout into a view-sized target; heap_MB is
// what the layout at that drawing size holds, the same at any zoom.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/app/app_settings.h"
#include "core/extras/graph.h"
#include "widgets/extras/graph_paint.h"

namespace kronlet {
namespace {

constexpr int kLaps = 100000;
constexpr int kViewWidth = 1000, kViewHeight = 700;

LapRows Laps() {
  LapRows rows(kLaps);
  for (int i = 0; i < kLaps; ++i) {
    LapRow& row = rows[static_cast<std::size_t>(i)];
    row.texts[kColumnName] = "ラップ" + std::to_string(i + 1);
    row.data.SetValue(static_cast<TimeMs>(5000 + (i * 7919) % 60000));
  }
  return rows;
}

double HeapMb() { return static_cast<double>(mallinfo2().uordblks) / 1e6; }

void BM_GraphRepaint(benchmark::State& state) {
  const bool zoomed = state.range(0) != 0;
  const GraphTextMeasurer fonts;
  const AppSettings settings;
  CGraphModel model(0);
  model.Rebuild(Laps(), fonts);
  const double before = HeapMb();
  model.Fit(zoomed ? 10 * kLaps + 100 : kViewWidth, kViewHeight);
  model.Layout(fonts);
  const double heap = HeapMb() - before;
  // The view's target: the window's backing store is as large as the view, whatever the zoom.
  QImage target(kViewWidth, kViewHeight, QImage::Format_RGB32);
  const QPoint scroll(zoomed ? model.Width() / 2 : 0, 0);
  const QRect part(scroll, QSize(kViewWidth, kViewHeight));
  for (auto _ : state) {
    QPainter painter(&target);
    painter.translate(-scroll);
    PaintGraph(painter, model, settings.graph, fonts, part);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["drawing_width"] = model.Width();
  state.counters["heap_MB"] = heap;
  state.SetLabel(zoomed ? "zoomed" : "fitted");
}
BENCHMARK(BM_GraphRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kronlet
