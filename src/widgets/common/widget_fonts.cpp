/*
 * Builds fonts whose family list places the requested family before a fixed series of Japanese
 * fonts, with a monospace style hint as the last resort; the lap-list font takes its family, pixel
 * height, weight and italic from the settings.
 */
#include "widgets/common/widget_fonts.h"

#include <QStringList>
#include <cstdlib>

namespace kronlet {

namespace {
void AddFallbacks(QFont& font, const QString& family) {
  QStringList families;
  families << family << QStringLiteral("MS Gothic") << QStringLiteral("Noto Sans Mono CJK JP")
           << QStringLiteral("IPAGothic") << QStringLiteral("Noto Sans CJK JP");
  font.setFamilies(families);
  // The hint lets Qt pick a monospace font when none of the listed families is installed.
  font.setStyleHint(QFont::Monospace);
}
}  // namespace

QFont FontWithFallback(const QString& family, double points) {
  QFont font;
  AddFallbacks(font, family);
  font.setPointSizeF(points);
  return font;
}

QFont GothicFont(double points) { return FontWithFallback(QStringLiteral("ＭＳ ゴシック"), points); }

QFont ListFont(const AppSettings& settings) {
  QFont font;
  AddFallbacks(font, QString::fromStdString(settings.lap.fontName));
  // A stored height of -16 gives 16 pixels; 0 falls back to 14.
  const int height = std::abs(settings.lap.fontHeight);
  font.setPixelSize(height > 0 ? height : 14);
  // Weights of 1..1000 as the settings store them; Qt takes the same scale.
  const int weight = settings.lap.fontWeight;
  // Out-of-range weights, 0 among them, become 400.
  font.setWeight(static_cast<QFont::Weight>(weight >= 1 && weight <= 1000 ? weight : 400));
  font.setItalic(settings.lap.fontItalic != 0);
  return font;
}

}  // namespace kronlet
