/*
 * Builds and loads the glyph strips that the digital displays copy from. BuiltInDigitStrip paints
 * seven-segment digits, a colon and a point into a black image, at the offsets the shared digit
 * layout gives for each character. ReadDigitStripFile checks a user's image twice, first from its
 * header and then after decoding, and reports a status. LoadDigitStrips chooses a strip for each
 * display: the file's image with the background from the settings, or the built-in strip on black.
 */
#include "widgets/measure/digit_strip.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRect>

#include "core/measure/digit_layout.h"
#include "widgets/common/qt_color.h"

namespace kronlet {
namespace {

// Seven segments a (top), b (upper right), c (lower right), d (bottom), e (lower left),
// f (upper left), g (middle), as rectangles inside a 14 x 22 glyph; the corners stay open.
constexpr QRect kSegments[7] = {
    QRect(3, 1, 8, 2),  QRect(11, 3, 2, 7), QRect(11, 12, 2, 7), QRect(3, 19, 8, 2),
    QRect(1, 12, 2, 7), QRect(1, 3, 2, 7),  QRect(3, 10, 8, 2),
};

// Lit segments of the digits 0 to 9, bit 0 = a ... bit 6 = g.
constexpr unsigned kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                         0x6D, 0x7D, 0x07, 0x7F, 0x6F};

const QColor kSegmentColor(64, 255, 96);

}  // namespace

QImage BuiltInDigitStrip() {
  // The strip's size comes from the layout constants, so a file strip and the built-in one share
  // the same glyph positions.
  QImage strip(kDigitStripWidth, kDigitStripHeight, QImage::Format_RGB32);
  strip.fill(Qt::black);
  QPainter p(&strip);
  // Each glyph sits at the offset DigitGlyphOffset returns for its character, the same lookup the
  // displays use when they draw.
  for (int digit = 0; digit < 10; ++digit) {
    const int x = DigitGlyphOffset(static_cast<char>('0' + digit));
    for (int s = 0; s < 7; ++s) {
      // Bit s of the digit's mask lights segment s, moved right by the glyph's offset. For
      // example, bit 0 fills segment a, the rectangle (3, 1, 8, 2), at x + 3.
      if (kDigitSegments[digit] & (1u << s))
        p.fillRect(kSegments[s].translated(x, 0), kSegmentColor);
    }
  }
  // The colon is two 2 x 2 dots at y 6 and y 14. The point is one dot at y 19, level with segment
  // d.
  const int colon = DigitGlyphOffset(':');
  p.fillRect(colon + 6, 6, 2, 2, kSegmentColor);
  p.fillRect(colon + 6, 14, 2, 2, kSegmentColor);
  p.fillRect(DigitGlyphOffset('.') + 6, 19, 2, 2, kSegmentColor);
  return strip;
}

DigitStripFile ReadDigitStripFile(const QString& path) {
  DigitStripFile file;
  // An empty path means no file was chosen, so the status stays at its default of NoFile.
  if (path.isEmpty()) return file;
  // From here on, every early return reports NotLoadable unless a size check sets WrongSize.
  file.status = DigitImageStatus::NotLoadable;
  // isFile is false for a missing path, a directory, a pipe or a device.
  if (!QFileInfo(path).isFile()) return file;
  QImageReader reader(path);
  // size() reads only the header, so a wrong size is rejected before decoding. The result is
  // invalid when the format does not give a size.
  const QSize announced = reader.size();
  if (announced.isValid() && !IsDigitStripSize(announced.width(), announced.height())) {
    file.status = DigitImageStatus::WrongSize;
    return file;
  }
  QImage image = reader.read();
  if (image.isNull()) return file;
  // The check is repeated because the header may not have announced a size.
  if (!IsDigitStripSize(image.width(), image.height())) {
    file.status = DigitImageStatus::WrongSize;
    return file;
  }
  file.status = DigitImageStatus::Correct;
  file.image = std::move(image);
  return file;
}

namespace {

void ChooseStrip(bool on, const std::string& path, std::int32_t colorRef, QImage& strip,
                 QColor& background) {
  if (on && !path.empty()) {
    // On any failure the returned image is null, which leads to the built-in strip below.
    strip = ReadDigitStripFile(QString::fromStdString(path)).image;
    if (!strip.isNull()) {
      // The configured background applies only to a file strip; the built-in strip is always on
      // black.
      background = ColorFromColorRef(colorRef);
      return;
    }
  }
  strip = BuiltInDigitStrip();
  background = Qt::black;
}

}  // namespace

DigitStrips LoadDigitStrips(const AppSettings& settings) {
  DigitStrips strips;
  // A nonzero switch value in the settings turns the file strip on.
  ChooseStrip(settings.lap.bitmap != 0, settings.lap.bitmapFile, settings.lap.bitmapColor,
              strips.elapsed, strips.elapsedBackground);
  ChooseStrip(settings.lap.bitmapLap != 0, settings.lap.bitmapFileLap, settings.lap.bitmapColorLap,
              strips.lap, strips.lapBackground);
  return strips;
}

}  // namespace kronlet
