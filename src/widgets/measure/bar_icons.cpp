/*
 * Draws the four tool-button pictures of the measurement bar with QPainter into 16 by 16 pixmaps.
 * Each public function passes one drawing function and four colours to MakeIcon. MakeIcon builds
 * an icon whose normal form uses those colours and whose disabled form repeats the same drawing in
 * kGreyed. The construction is handed to LastingIcon as a callable, under a key made of "bar " and
 * the picture's name.
 */
#include "widgets/measure/bar_icons.h"

#include <QPainter>
#include <QPixmap>

#include "widgets/common/images.h"

namespace kronlet {
namespace {

// The colours a picture is drawn with; the greyed form draws the same shapes in greys.
struct IconColors {
  // Each picture draws its edges with outline and its sheets with paper. It uses fill for the main
  // body and accent for details such as the cross, the grid lines and the printer's light.
  QColor outline;
  QColor paper;
  QColor fill;
  QColor accent;
};

// Replaces every role at once, so each picture gets its disabled form without a drawing of its
// own.
const IconColors kGreyed{QColor(128, 128, 128), QColor(224, 224, 224), QColor(192, 192, 192),
                         QColor(160, 160, 160)};

using DrawFn = void (*)(QPainter&, const IconColors&);

// The pixmap is cleared to transparent first, so only the drawn shapes show in the icon.
QPixmap Picture(DrawFn draw, const IconColors& colors) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  draw(p, colors);
  return pixmap;
}

QIcon MakeIcon(const QString& name, DrawFn draw, const IconColors& colors) {
  // The lambda keeps copies of the function pointer and the colours, so it does not depend on the
  // caller's temporary colour list whenever it runs.
  return LastingIcon(QStringLiteral("bar ") + name, [draw, colors] {
    QIcon icon;
    icon.addPixmap(Picture(draw, colors), QIcon::Normal);
    icon.addPixmap(Picture(draw, kGreyed), QIcon::Disabled);
    return icon;
  });
}

// A sheet of paper with its top right corner folded.
void DrawSheet(QPainter& p, const IconColors& c, int left, int top, int width, int height) {
  // The top edge stops 4 short of the right and a diagonal cuts the corner; the two lines below
  // draw the fold. With left 2, top 1 and width 10, the cut runs from (8,1) to (12,5).
  const QPoint outline[] = {{left, top},
                            {left + width - 4, top},
                            {left + width, top + 4},
                            {left + width, top + height},
                            {left, top + height}};
  p.setPen(c.outline);
  p.setBrush(c.paper);
  p.drawPolygon(outline, 5);
  p.drawLine(left + width - 4, top, left + width - 4, top + 4);
  p.drawLine(left + width - 4, top + 4, left + width, top + 4);
}

void DrawFolder(QPainter& p, const IconColors& c) {
  p.setPen(c.outline);
  p.setBrush(c.fill);
  // The back, with its tab from x 1 to 7, is drawn first in fill; the front flap then covers its
  // lower part in accent.
  const QPoint back[] = {{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}};
  p.drawPolygon(back, 6);
  p.setBrush(c.accent);
  const QPoint front[] = {{1, 13}, {3, 7}, {15, 7}, {14, 13}};
  p.drawPolygon(front, 4);
}

void DrawDeleteHistory(QPainter& p, const IconColors& c) {
  DrawSheet(p, c, 2, 1, 10, 13);
  // A 2-pixel accent pen draws a cross from (7,8) to (13,14) over the sheet's lower right corner.
  p.setPen(QPen(c.accent, 2));
  p.drawLine(7, 8, 13, 14);
  p.drawLine(13, 8, 7, 14);
}

void DrawExcelAllHistory(QPainter& p, const IconColors& c) {
  p.setPen(c.outline);
  p.setBrush(c.paper);
  p.drawRect(1, 2, 13, 12);
  // A fill band across rows 3 to 5 forms the header; accent lines at rows 6, 9 and 12 and at
  // columns 5 and 9 make the cells.
  p.fillRect(2, 3, 12, 3, c.fill);
  p.setPen(c.accent);
  for (int y : {6, 9, 12}) p.drawLine(2, y, 13, y);
  for (int x : {5, 9}) p.drawLine(x, 3, x, 13);
}

void DrawPrintAllHistory(QPainter& p, const IconColors& c) {
  p.setPen(c.outline);
  p.setBrush(c.paper);
  // The sheet going in at the top is drawn first, then the body in fill. The sheet coming out
  // overlaps the body's lower edge, and a 2 by 1 accent mark serves as the light.
  p.drawRect(4, 1, 7, 5);
  p.setBrush(c.fill);
  p.drawRect(1, 6, 13, 6);
  p.setBrush(c.paper);
  p.drawRect(4, 10, 7, 4);
  p.fillRect(11, 8, 2, 1, c.accent);
}

}  // namespace

QIcon ChangeSaveFolderIcon() {
  return MakeIcon(QStringLiteral("folder"), DrawFolder,
                  {QColor(128, 96, 0), QColor(255, 255, 255), QColor(232, 184, 48), QColor(255, 216, 96)});
}

QIcon DeleteHistoryIcon() {
  return MakeIcon(QStringLiteral("delete history"), DrawDeleteHistory,
                  {QColor(64, 64, 64), QColor(255, 255, 255), QColor(192, 192, 192), QColor(216, 32, 32)});
}

QIcon ExcelAllHistoryIcon() {
  return MakeIcon(QStringLiteral("workbook of history"), DrawExcelAllHistory,
                  {QColor(16, 96, 48), QColor(255, 255, 255), QColor(32, 144, 72), QColor(112, 176, 128)});
}

QIcon PrintAllHistoryIcon() {
  return MakeIcon(QStringLiteral("print history"), DrawPrintAllHistory,
                  {QColor(48, 48, 64), QColor(255, 255, 255), QColor(160, 168, 184), QColor(32, 192, 64)});
}

}  // namespace kronlet
