// Event measurement, click to lap: from an XTest button press on a lap target to the lap recorded
// by the measurement window's timing thread and seen on the user-interface thread. The whole path
// of the program: the companion library on its own thread, the report as a client message on Qt's
// connection, the window's report rules and the engine's timing thread. The figure bounds the delay
// from the press to the instant the timing thread reads the lap's tick from above.
// Runs the program's windows on the xcb platform of a private Xvfb (or of KRONLET_BENCH_DISPLAY).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/app/commands.h"
#include "core/app/settings_store.h"
#include "latency_support.h"
#include "widgets/app/main_frame.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/event_hook.h"

// Xlib's macros (Status, Bool, None) clash with Qt's names: its headers come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kronlet {
namespace {

using Clock = std::chrono::steady_clock;

void BM_ClickToLap(benchmark::State& state) {
  Display* control = XOpenDisplay(nullptr);
  if (control == nullptr) {
    state.SkipWithError("no X display");
    return;
  }
  QTemporaryDir dir;
  SettingsStore store((dir.path() + QStringLiteral("/Kronlet.ini")).toStdString());
  AppSettings settings;
  CMainFrame frame(settings, store);
  frame.show();
  frame.OnCommand(CommandId::New);
  auto* window = qobject_cast<CChildFrame2*>(frame.CurrentChild());
  // The main window's own library, which the build copies beside this program.
  CEventHook* hook = frame.findChild<CEventHook*>();
  if (window == nullptr || hook == nullptr || !hook->Available()) {
    state.SkipWithError("event measurement is unavailable");
    return;
  }

  // The lap target: a window of another connection, under the pointer, outside the main window.
  const Window root = DefaultRootWindow(control);
  const Window target = XCreateSimpleWindow(control, root, 500, 380, 100, 80, 0, 0, 0);
  XMapRaised(control, target);
  XWarpPointer(control, None, root, 0, 0, 0, 0, 550, 420);
  XSync(control, False);
  EventTargets targets;
  targets.laps = {target};
  if (!window->BeginEventMeasurement(*hook, targets)) {
    state.SkipWithError("SetHook failed");
    return;
  }

  // One click; true once the record has one more row than before.
  auto click = [&](Clock::time_point& sent) {
    const int before = window->Record().RowCount();
    sent = Clock::now();
    XTestFakeButtonEvent(control, 1, True, CurrentTime);
    XTestFakeButtonEvent(control, 1, False, CurrentTime);
    XFlush(control);
    const Clock::time_point deadline = sent + std::chrono::seconds(5);
    while (window->Record().RowCount() == before) {
      if (Clock::now() > deadline) return false;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
  };
  Clock::time_point sent;
  for (int i = 0; i < 20; ++i) click(sent);  // the first click starts; the first laps pay for first use

  std::vector<double> micros;
  for (auto _ : state) {
    if (!click(sent)) {
      state.SkipWithError("a click took no lap");
      break;
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
    micros.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  window->OnCommand(CommandId::Stop);
  XCloseDisplay(control);
  bench::ReportLatencies(state, micros);
}
BENCHMARK(BM_ClickToLap)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kronlet

int main(int argc, char** argv) {
  std::unique_ptr<kronlet::test_support::XvfbServer> server;
  setenv("DISPLAY", kronlet::bench::BenchDisplay(server).c_str(), 1);
  qputenv("QT_QPA_PLATFORM", "xcb");
  {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  return 0;
}
