// One refresh of a digital display, as the timing thread asks for it every 10 ms: a new text and
// the repaint it causes. For comparison, the same refresh of a text label of automatic size,
// which also lays out its window again on every text.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

#include "widgets/measure/digital_display.h"

namespace kronlet {
namespace {

std::vector<QString> LiveTexts() {
  std::vector<QString> texts;
  for (TimeMs ms = 0; ms < 1000; ms += 10)
    texts.push_back(QString::fromStdString(FormatLiveText(ms, 0)));
  return texts;
}

void BM_DigitalDisplayRefresh(benchmark::State& state) {
  const std::vector<QString> texts = LiveTexts();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* display = new CDigitalBtn2(LoadDigitStrips(AppSettings{}), kDigitalElapsed, 0);
  layout->addWidget(display);
  window.show();
  QCoreApplication::processEvents();
  std::size_t i = 0;
  for (auto _ : state) {
    display->SetText(texts[i++ % texts.size()]);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_DigitalDisplayRefresh);

void BM_LabelRefresh(benchmark::State& state) {
  const std::vector<QString> texts = LiveTexts();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel;
  layout->addWidget(label);
  window.show();
  QCoreApplication::processEvents();
  std::size_t i = 0;
  for (auto _ : state) {
    label->setText(texts[i++ % texts.size()]);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_LabelRefresh);

}  // namespace
}  // namespace kronlet
