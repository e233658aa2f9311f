#include "widgets/measure/digital_display.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QVBoxLayout>

#include "core/measure/digit_layout.h"

namespace kronlet {
namespace {

// The strips of the tests: the built-in digits on red for the elapsed kind, their inverse on blue
// for the lap kind.
DigitStrips TestStrips() {
  DigitStrips strips;
  strips.elapsed = BuiltInDigitStrip();
  strips.elapsedBackground = QColor(200, 0, 0);
  strips.lap = BuiltInDigitStrip();
  strips.lap.invertPixels();
  strips.lapBackground = QColor(0, 0, 200);
  return strips;
}

QImage Render(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Compares the columns [x, x + width) of the rendering with the glyph columns of the strip.
::testing::AssertionResult DrawsGlyph(const QImage& shot, int x, int y, const QImage& strip,
                                      char c) {
  const QImage expected = strip.copy(DigitGlyphOffset(c), 0, kDigitGlyphWidth, kDigitGlyphHeight)
                              .convertToFormat(QImage::Format_RGB32);
  if (shot.copy(x, y, kDigitGlyphWidth, kDigitGlyphHeight) == expected)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "glyph '" << c << "' not at x = " << x;
}

// Every pixel of the columns [from, to) inside the edge shows the background.
::testing::AssertionResult ShowsBackground(const QImage& shot, int from, int to,
                                           QColor background) {
  for (int x = from; x < to; ++x)
    for (int y = 2; y < shot.height() - 2; ++y)
      if (shot.pixelColor(x, y) != background)
        return ::testing::AssertionFailure() << "no background at " << x << "," << y;
  return ::testing::AssertionSuccess();
}

TEST(DigitalDisplay, DrawsEachCharacterFromItsStripAtItsPrecisionsPlace) {
  const DigitStrips strips = TestStrips();
  struct Case {
    LapPrecision precision;
    int kind;
    std::string text;
    int x0;
  };
  const Case cases[] = {
      {0, kDigitalElapsed, FormatDisplayText(4294967295u, 0), 3},  // 1193:02:47.295
      {0, kDigitalLap, FormatLiveText(3723456, 0), 3},             // 13 characters while running
      {1, kDigitalElapsed, FormatDisplayText(3723456, 1), 17},
      {2, kDigitalLap, FormatDisplayText(3723456, 2), 31},
      {3, kDigitalElapsed, FormatDisplayText(3723456, 3), 59},
      {7, kDigitalLap, "0000:00:00.000", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CDigitalBtn2 display(strips, c.kind, c.precision);
    display.SetText(QString::fromStdString(c.text));
    const QImage shot = Render(display);
    ASSERT_EQ(shot.size(), QSize(kDigitalDisplayWidth, kDigitalDisplayHeight));
    const QImage& strip = c.kind == kDigitalLap ? strips.lap : strips.elapsed;
    const QColor background =
        c.kind == kDigitalLap ? strips.lapBackground : strips.elapsedBackground;
    const int y = DigitGlyphTop(shot.height());
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      EXPECT_TRUE(DrawsGlyph(shot, DigitGlyphX(c.x0, static_cast<int>(i)), y, strip, c.text[i]));
    }
    EXPECT_TRUE(ShowsBackground(shot, 2, c.x0, background));
    EXPECT_TRUE(ShowsBackground(shot, DigitGlyphX(c.x0, static_cast<int>(c.text.size())),
                                shot.width() - 2, background));
    // A sunken edge: darker above and left than below and right.
    EXPECT_LT(shot.pixelColor(0, shot.height() / 2).lightness(),
              shot.pixelColor(shot.width() - 1, shot.height() / 2).lightness());
    EXPECT_LT(shot.pixelColor(shot.width() / 2, 1).lightness(),
              shot.pixelColor(shot.width() / 2, shot.height() - 1).lightness());
  }
}

// Counts the events of one type an object receives.
class EventCounter : public QObject {
 public:
  EventCounter(QObject* watched, QEvent::Type type) : type_(type) {
    watched->installEventFilter(this);
  }
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    count += event->type() == type_;
    return false;
  }

 private:
  QEvent::Type type_;
};

// The displays change every 10 ms: a new text must cost one repaint of the display and nothing
// else, and no painting at all when the text did not change or the display cannot be seen.
TEST(DigitalDisplay, ANewTextRepaintsOnlyAVisibleDisplay) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* display = new CDigitalBtn2(TestStrips(), kDigitalElapsed, 1);
  layout->addWidget(display);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();
  const QSize size = display->size();

  EventCounter paints(display, QEvent::Paint);
  EventCounter layoutRequests(&window, QEvent::LayoutRequest);
  const auto settle = [&] {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    paints.count = layoutRequests.count = 0;
  };
  for (int i = 0; i < 20; ++i) display->SetText(QString::fromStdString(FormatLiveText(i * 10, 1)));
  settle();
  display->SetText(QStringLiteral("0000:00:01.00"));
  QCoreApplication::processEvents();
  EXPECT_EQ(paints.count, 1);
  EXPECT_EQ(layoutRequests.count, 0);
  EXPECT_EQ(display->size(), size);

  settle();
  display->SetText(QStringLiteral("0000:00:01.00"));
  QCoreApplication::processEvents();
  EXPECT_EQ(paints.count, 0);

  display->hide();
  settle();
  display->SetText(QStringLiteral("0000:00:02.00"));
  QCoreApplication::processEvents();
  EXPECT_EQ(paints.count, 0);
  EXPECT_EQ(display->Text(), QStringLiteral("0000:00:02.00"));
}

}  // namespace
}  // namespace kronlet
