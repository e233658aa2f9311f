/*
 * Tests the built-in seven-segment digit strip and the loader that chooses between it and picture
 * files. Glyph cuts one character's cell out of a strip using DigitGlyphOffset, and Lit counts a
 * pixel as lit when any colour channel is non-zero. The file tests write pictures into a temporary
 * directory and pass their paths through AppSettings to LoadDigitStrips. They then check which
 * strip and background colour each of the elapsed and lap kinds receives.
 */
#include "widgets/measure/digit_strip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/measure/digit_layout.h"

namespace kronlet {
namespace {

QImage Glyph(const QImage& strip, char c) {
  return strip.copy(DigitGlyphOffset(c), 0, kDigitGlyphWidth, kDigitGlyphHeight);
}

// Masking off the top byte ignores alpha, so only the RGB channels decide.
bool Lit(const QImage& glyph, int x, int y) { return (glyph.pixel(x, y) & 0xFFFFFF) != 0; }

int LitCount(const QImage& glyph) {
  int n = 0;
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x) n += Lit(glyph, x, y);
  return n;
}

TEST(BuiltInDigitStrip, TwelveDistinctGlyphsInTheStripOrder) {
  const QImage strip = BuiltInDigitStrip();
  ASSERT_EQ(strip.size(), QSize(168, 22));
  EXPECT_FALSE(strip.hasAlphaChannel());
  // The order of glyphs along the strip, as DigitGlyphOffset maps them.
  const std::string order = "0123456789:.";
  for (std::size_t i = 0; i < order.size(); ++i) {
    const QImage glyph = Glyph(strip, order[i]);
    EXPECT_GT(LitCount(glyph), 0) << order[i];
    // Each glyph is compared with every earlier one, so all twelve are pairwise distinct.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(glyph, Glyph(strip, order[j])) << order[i];
  }
  // Seven segments: 8 lights every segment any digit uses, 1 the fewest, ':' and '.' stay small.
  const QImage eight = Glyph(strip, '8');
  for (char d = '0'; d <= '9'; ++d) {
    const QImage glyph = Glyph(strip, d);
    for (int y = 0; y < kDigitGlyphHeight; ++y)
      for (int x = 0; x < kDigitGlyphWidth; ++x)
        if (Lit(glyph, x, y)) {
          // Every lit pixel of any digit must also be lit in '8'.
          ASSERT_TRUE(Lit(eight, x, y)) << d << " at " << x << "," << y;
        }
    if (d != '1') {
      EXPECT_GT(LitCount(glyph), LitCount(Glyph(strip, '1'))) << d;
    }
  }
  // Lit counts must rise in the order '.', ':', '1'.
  EXPECT_LT(LitCount(Glyph(strip, '.')), LitCount(Glyph(strip, ':')));
  EXPECT_LT(LitCount(Glyph(strip, ':')), LitCount(Glyph(strip, '1')));
}

class DigitStripFiles : public ::testing::Test {
 protected:
  // A strip-sized picture in one colour, distinct from the built-in strip.
  QString Write(const char* name, QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    // A single solid colour, so the later pixel check can use any point. JPEG loss is why that
    // check allows a tolerance of 8.
    image.fill(QColor(200, 40, 90));
    const QString path = dir_.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, format)) << name;
    return path;
  }
  QString WriteBytes(const char* name, QByteArray bytes) {
    const QString path = dir_.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  static bool IsBuiltIn(const QImage& strip) {
    // Converted first so that a differing pixel format alone does not make the comparison fail.
    return strip.convertToFormat(QImage::Format_RGB32) == BuiltInDigitStrip();
  }

  QTemporaryDir dir_;
};

TEST_F(DigitStripFiles, AFileIsUsedOnlyWhenOnSetAndExactlyStripSized) {
  const QString png = Write("strip.png", {168, 22}, "PNG");
  struct Case {
    const char* what;
    std::int32_t on;
    QString path;
    bool external;
  };
  const QString garbage = WriteBytes("garbage.png", "not an image at all");
  // A PNG header that promises a strip-sized picture, with the data cut off.
  QFile full(png);
  ASSERT_TRUE(full.open(QIODevice::ReadOnly));
  // The first 40 bytes of a valid PNG keep the header with its 168x22 size but cut off the image
  // data.
  const QString truncated = WriteBytes("truncated.png", full.read(40));
  const Case cases[] = {
      {"png", 1, png, true},
      {"bmp", 1, Write("strip.bmp", {168, 22}, "BMP"), true},
      {"jpeg", 1, Write("strip.jpg", {168, 22}, "JPEG"), true},
      {"switch off", 0, png, false},
      {"empty path", 1, QString(), false},
      {"one column too wide", 1, Write("wide.png", {169, 22}, "PNG"), false},
      {"one row too high", 1, Write("high.bmp", {168, 23}, "BMP"), false},
      {"undecodable", 1, garbage, false},
      {"truncated", 1, truncated, false},
      {"missing", 1, dir_.filePath(QStringLiteral("missing.png")), false},
  };
  for (const Case& c : cases) {
    AppSettings settings;
    settings.lap.bitmap = c.on;
    settings.lap.bitmapFile = c.path.toStdString();
    // The colour is read with red in the low byte: 0x00336699 gives red 0x99, green 0x66 and blue
    // 0x33, matching the expected QColor below.
    settings.lap.bitmapColor = 0x00336699;
    const DigitStrips strips = LoadDigitStrips(settings);
    SCOPED_TRACE(c.what);
    ASSERT_EQ(strips.elapsed.size(), QSize(168, 22));
    EXPECT_EQ(IsBuiltIn(strips.elapsed), !c.external);
    // A built-in strip always sits on black, whatever colour is set.
    EXPECT_EQ(strips.elapsedBackground, c.external ? QColor(0x99, 0x66, 0x33) : QColor(Qt::black));
    if (c.external) {
      const QColor pixel = strips.elapsed.pixelColor(100, 10);
      EXPECT_NEAR(pixel.red(), 200, 8);
      EXPECT_NEAR(pixel.green(), 40, 8);
      EXPECT_NEAR(pixel.blue(), 90, 8);
    }
    // The lap strip has its own switch: off here, so built in.
    EXPECT_TRUE(IsBuiltIn(strips.lap));
    EXPECT_EQ(strips.lapBackground, QColor(Qt::black));
  }
}

TEST_F(DigitStripFiles, ElapsedAndLapStripsAreChosenApart) {
  AppSettings settings;
  settings.lap.bitmapLap = 1;
  settings.lap.bitmapFileLap = Write("lap.png", {168, 22}, "PNG").toStdString();
  // With green in the middle byte, 0x0000FF00 gives (0, 255, 0) in either byte order.
  settings.lap.bitmapColorLap = 0x0000FF00;
  // Switched on but with an empty path, the elapsed strip falls back to the built-in one.
  settings.lap.bitmap = 1;  // switched on, but no path
  const DigitStrips strips = LoadDigitStrips(settings);
  EXPECT_TRUE(IsBuiltIn(strips.elapsed));
  EXPECT_EQ(strips.elapsedBackground, QColor(Qt::black));
  EXPECT_FALSE(IsBuiltIn(strips.lap));
  EXPECT_EQ(strips.lapBackground, QColor(0, 255, 0));
}

}  // namespace
}  // namespace kronlet
