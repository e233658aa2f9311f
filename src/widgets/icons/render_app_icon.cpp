// Renders the application icon for the desktop's icon theme, from the same drawing as the icon the
// program shows itself:
//   kronlet_render_icon THEME_DIR NAME SIZE...
// writes THEME_DIR/SIZExSIZE/apps/NAME.png for every SIZE and THEME_DIR/scalable/apps/NAME.svg.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>

#include "widgets/common/images.h"

namespace {

// The drawing works in a 16 by 16 unit square. The PNG painter scales that square to the pixel
// size, and the SVG keeps it as its view box.
constexpr int kUnits = 16;

// Fails when the size's folder cannot be made or the image cannot be saved. For size 48 it writes
// THEME_DIR/48x48/apps/NAME.png, drawn at a scale of 48 / 16 = 3.
bool WritePng(const QString& themeDir, const QString& name, int size) {
  const QString dir = QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(size);
  if (!QDir().mkpath(dir)) return false;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // Transparent premultiplied ARGB, so whatever the drawing leaves untouched stays clear in the
  // PNG.
  image.fill(Qt::transparent);
  {
    // The painter lives in its own scope, so it has finished with the image before save reads it.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(static_cast<qreal>(size) / kUnits, static_cast<qreal>(size) / kUnits);
    kronlet::DrawAppIcon(painter);
  }
  return image.save(dir + u'/' + name + QStringLiteral(".png"), "PNG");
}

bool WriteSvg(const QString& themeDir, const QString& name) {
  const QString dir = themeDir + QStringLiteral("/scalable/apps");
  if (!QDir().mkpath(dir)) return false;
  QSvgGenerator svg;
  svg.setFileName(dir + u'/' + name + QStringLiteral(".svg"));
  svg.setSize(QSize(kUnits, kUnits));
  svg.setViewBox(QRect(0, 0, kUnits, kUnits));
  svg.setTitle(QStringLiteral("Kronlet"));
  QPainter painter;
  // begin fails when the generator cannot open its file; the result of end reports whether the
  // drawing was completed.
  if (!painter.begin(&svg)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  kronlet::DrawAppIcon(painter);
  return painter.end();
}

}  // namespace

int main(int argc, char* argv[]) {
  // At least one SIZE is required; otherwise the usage line is printed and the status is 2.
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s THEME_DIR NAME SIZE...\n", argv[0]);
    return 2;
  }
  const QString themeDir = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    // atoi gives 0 for text that is not a number, so such a SIZE fails like zero or a negative
    // one. The program then ends with status 1, before any later size or the SVG is written.
    const int size = std::atoi(argv[i]);
    if (size <= 0 || !WritePng(themeDir, name, size)) {
      std::fprintf(stderr, "%s: cannot write the %s pixel icon under %s\n", argv[0], argv[i], argv[1]);
      return 1;
    }
  }
  if (!WriteSvg(themeDir, name)) {
    std::fprintf(stderr, "%s: cannot write the scalable icon under %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
