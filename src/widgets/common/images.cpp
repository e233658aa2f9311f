/*
 * Draws every picture of the program with QPainter from vector shapes: command pictures for menus
 * and toolbars, popup pictures, window-state icons, the tray and application icons, and the
 * measure buttons' images. The building blocks draw in a 16-unit space. Draw maps a Picture to its
 * blocks, and Render scales the painter to a pixel size over a transparent pixmap. IconOf collects
 * several sizes into one QIcon, and LastingIcon keeps each finished icon under a string key for
 * the rest of the run, so a key's drawing runs only on its first request. Command and popup image
 * indices reach a Picture through kCommandStrip and PopupPicture.
 */
#include "widgets/common/images.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <array>
#include <functional>
#include <initializer_list>

#include "core/app/command_images.h"

namespace kronlet {
namespace {

// Every picture is drawn in a 16x16 unit space; the painter is scaled to the target size.
// Lines of width 1 sit on half units so that they stay sharp at 16 pixels.

const QColor kOutline(64, 64, 64);
const QColor kPaper(255, 255, 255);
const QColor kPaperLine(110, 110, 110);
// Colours come in pairs: a fill, and a darker shade of it used for that fill's outline.
const QColor kGreen(40, 165, 60);
const QColor kGreenDark(20, 105, 35);
const QColor kRed(215, 50, 45);
const QColor kRedDark(140, 25, 25);
const QColor kBlue(45, 110, 215);
const QColor kBlueDark(25, 65, 140);
const QColor kOrange(245, 160, 30);
const QColor kOrangeDark(150, 95, 0);
const QColor kYellow(250, 205, 60);
const QColor kGrey(150, 150, 150);

// The subpath is closed, so Shape's outline also joins the last point back to the first.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

// Width 1 is measured in units, so it scales with the painter: at 32 pixels it is 2 pixels wide.
// Square caps and miter joins keep the corners sharp.
void Shape(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& line) {
  p.setPen(QPen(line, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(fill);
  p.drawPath(path);
}

void Box(QPainter& p, const QRectF& r, const QColor& fill, const QColor& line) {
  QPainterPath path;
  path.addRect(r);
  Shape(p, path, fill, line);
}

// Flat caps end the line exactly at a and b. Square caps would add half a width at each end.
void Line(QPainter& p, QPointF a, QPointF b, const QColor& color, qreal width = 1) {
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(a, b);
}

// --- Building blocks -------------------------------------------------------------------------

void Play(QPainter& p, const QRectF& r, const QColor& fill = kGreen, const QColor& line = kGreenDark) {
  // A right-pointing triangle whose tip is at the middle of the right edge of r.
  Shape(p, Polygon({r.topLeft(), {r.right(), r.center().y()}, r.bottomLeft()}), fill, line);
}

void StopSquare(QPainter& p, const QRectF& r) { Box(p, r, kRed, kRedDark); }

void PauseBars(QPainter& p, const QRectF& r) {
  // Each bar takes 36% of the width, leaving a 28% gap between them. For the Suspend picture's
  // width of 11, each bar is 3.96 units and the gap is 3.08.
  const qreal bar = r.width() * 0.36;
  Box(p, QRectF(r.left(), r.top(), bar, r.height()), kOrange, kOrangeDark);
  Box(p, QRectF(r.right() - bar, r.top(), bar, r.height()), kOrange, kOrangeDark);
}

// A flag on a pole whose foot is at (x, bottom).
void Flag(QPainter& p, qreal x, qreal top, qreal bottom, qreal width, const QColor& fill = kBlue,
          const QColor& line = kBlueDark) {
  // The cloth covers the top 55% of the pole, and its free edge is shorter, running from 15% to
  // 85% of the cloth's height. For Lap (top 1.5, bottom 14.5) the cloth is 7.15 units tall, and
  // its far edge runs from y 2.57 to 7.58.
  const qreal h = (bottom - top) * 0.55;
  Shape(p, Polygon({{x, top}, {x + width, top + h * 0.15}, {x + width, top + h * 0.85}, {x, top + h}}), fill,
        line);
  // The pole is drawn after the cloth, so it covers the cloth's left edge and reaches half a unit
  // past both ends.
  Line(p, {x, top - 0.5}, {x, bottom + 0.5}, kOutline, 1.2);
}

void Page(QPainter& p, const QRectF& r) {
  // A 3-unit corner is cut from the top right. The second shape then lays the folded-over
  // triangle, in a lighter grey, into that cut.
  const qreal fold = 3;
  Shape(p, Polygon({r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold}, r.bottomRight(),
                    r.bottomLeft()}),
        kPaper, kPaperLine);
  Shape(p, Polygon({{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}}),
        QColor(225, 225, 225), kPaperLine);
}

void TextLines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step = 2,
               const QColor& color = QColor(120, 140, 170)) {
  // One line per row, step units apart, starting at top. With count 2 and step 2 starting at 10.5,
  // the lines lie at 10.5 and 12.5.
  for (int i = 0; i < count; ++i) Line(p, {left, top + i * step}, {right, top + i * step}, color);
}

void Window(QPainter& p, const QRectF& r, const QColor& title = kBlue) {
  Box(p, r, kPaper, kOutline);
  // The title bar is inset half a unit, so it fills inside the outline drawn on r without covering
  // it. It is 2.5 units tall.
  p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 2.5), title);
}

void PlusBadge(QPainter& p, QPointF c) {
  // The plus is one 12-point polygon, so its outline follows the cross's contour instead of two
  // overlapping bars. The arms are 2 units wide and reach 3.5 units from c.
  Shape(p, Polygon({{c.x() - 1, c.y() - 3.5}, {c.x() + 1, c.y() - 3.5}, {c.x() + 1, c.y() - 1},
                    {c.x() + 3.5, c.y() - 1}, {c.x() + 3.5, c.y() + 1}, {c.x() + 1, c.y() + 1},
                    {c.x() + 1, c.y() + 3.5}, {c.x() - 1, c.y() + 3.5}, {c.x() - 1, c.y() + 1},
                    {c.x() - 3.5, c.y() + 1}, {c.x() - 3.5, c.y() - 1}, {c.x() - 1, c.y() - 1}}),
        kGreen, kGreenDark);
}

void CrossBadge(QPainter& p, QPointF c, qreal r = 3) {
  // Each diagonal is drawn wide and dark first, then narrow and red on top, which leaves a dark
  // rim around a red cross.
  Line(p, {c.x() - r, c.y() - r}, {c.x() + r, c.y() + r}, kRedDark, 3);
  Line(p, {c.x() - r, c.y() + r}, {c.x() + r, c.y() - r}, kRedDark, 3);
  Line(p, {c.x() - r, c.y() - r}, {c.x() + r, c.y() + r}, kRed, 1.6);
  Line(p, {c.x() - r, c.y() + r}, {c.x() + r, c.y() - r}, kRed, 1.6);
}

// A pencil lying from the lower left (tip) to the upper right.
void Pencil(QPainter& p, QPointF tip, qreal length = 9) {
  // save/restore keeps the translation and rotation from reaching later drawing. With y pointing
  // down, -45 degrees turns the x axis towards the upper right. Along that axis the parts follow
  // each other: the tip from 0 to 2.5, the body to length-1.5, and the end to length.
  p.save();
  p.translate(tip);
  p.rotate(-45);
  Shape(p, Polygon({{0, 0}, {2.5, -1.5}, {2.5, 1.5}}), QColor(240, 215, 170), kOutline);
  Box(p, QRectF(2.5, -1.5, length - 4, 3), kYellow, kOutline);
  Box(p, QRectF(length - 1.5, -1.5, 1.5, 3), QColor(230, 120, 130), kOutline);
  p.restore();
}

void ClockFace(QPainter& p, QPointF c, qreal r, const QColor& rim = kOutline) {
  p.setPen(QPen(rim, 1));
  p.setBrush(kPaper);
  p.drawEllipse(c, r, r);
  // Two hands: one pointing up, 0.7 of the radius long, and one pointing right, 0.55 of it long.
  Line(p, c, {c.x(), c.y() - r * 0.7}, kOutline, 1);
  Line(p, c, {c.x() + r * 0.55, c.y()}, kOutline, 1);
}

// The stopwatch of the program's icons: a round face with the crown on top and one hand.
void Stopwatch(QPainter& p, QPointF c, qreal r, const QColor& rim, const QColor& hand = kRed) {
  // The crown sits above the face and ends half a unit above the rim. The short thick line at 45
  // degrees to the upper right is the side button.
  Box(p, QRectF(c.x() - 1.5, c.y() - r - 2.5, 3, 2), rim, rim.darker(150));
  Line(p, {c.x() + r * 0.72, c.y() - r * 0.72}, {c.x() + r * 0.95, c.y() - r * 0.95}, rim.darker(130), 1.6);
  p.setPen(QPen(rim.darker(150), 1));
  p.setBrush(rim);
  // A full disc in the rim colour, overlaid by a white disc 1.6 units smaller, leaves a 1.6-unit
  // coloured ring.
  p.drawEllipse(c, r, r);
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.drawEllipse(c, r - 1.6, r - 1.6);
  // The hand points along (0.6, -0.8), a unit vector, so it is r-2.5 long. For the App picture (r
  // 6.5) that is 4 units.
  Line(p, c, {c.x() + (r - 2.5) * 0.6, c.y() - (r - 2.5) * 0.8}, hand, 1.4);
  p.setPen(Qt::NoPen);
  p.setBrush(kOutline);
  p.drawEllipse(c, 0.9, 0.9);
}

void Sheet(QPainter& p, const QRectF& r, const QColor& grid) {
  Box(p, r, kPaper, grid.darker(140));
  // Grid lines lie every 3 units down and every 4 across, starting one step in from the edge and
  // stopping before the far edge.
  for (qreal y = r.top() + 3; y < r.bottom(); y += 3) Line(p, {r.left(), y}, {r.right(), y}, grid);
  for (qreal x = r.left() + 4; x < r.right(); x += 4) Line(p, {x, r.top()}, {x, r.bottom()}, grid);
}

void Chart(QPainter& p, const QRectF& r) {
  Box(p, r, kPaper, kOutline);
  p.setPen(QPen(kRed, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // The curve is inset 1.5 units from every side of the box. It rises to 20%, 65% and 40% of the
  // inner height, then ends at the inner top-right corner.
  const qreal w = r.width() - 3;
  const qreal h = r.height() - 3;
  p.drawPolyline(QPolygonF({{r.left() + 1.5, r.bottom() - 1.5 - h * 0.2},
                            {r.left() + 1.5 + w * 0.33, r.bottom() - 1.5 - h * 0.65},
                            {r.left() + 1.5 + w * 0.66, r.bottom() - 1.5 - h * 0.4},
                            {r.right() - 1.5, r.top() + 1.5}}));
}

// A circular arrow (refresh), clockwise, around c.
void RefreshArrow(QPainter& p, QPointF c, qreal r) {
  p.setPen(QPen(kGreenDark, 2.4, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
  // drawArc counts in sixteenths of a degree. The arc starts at 100 degrees, just left of the top,
  // and sweeps 250 degrees clockwise. It is drawn dark and wide, then light and narrow on top, to
  // give it an outline.
  p.drawArc(box, 100 * 16, -250 * 16);
  p.setPen(QPen(kGreen, 1.2, Qt::SolidLine, Qt::FlatCap));
  p.drawArc(box, 100 * 16, -250 * 16);
  const qreal a = qDegreesToRadians(100.0);
  // The arc's start point. Its y uses minus sine because screen y grows downward.
  const QPointF end(c.x() + r * qCos(a), c.y() - r * qSin(a));
  // The arrowhead sits on the start point and points in +x, 3 units long and 6 units tall.
  Shape(p, Polygon({{end.x() + 3, end.y()}, {end.x() - 0.5, end.y() - 3}, {end.x() - 0.5, end.y() + 3}}), kGreen,
        kGreenDark);
}

void ListRows(QPainter& p, const QRectF& r, std::initializer_list<bool> selected) {
  Box(p, r, kPaper, kOutline);
  // Rows lie 3 units apart, from 2 units below the top. The four rows in a 12-unit box lie at 2.5,
  // 5.5, 8.5 and 11.5 once the half-unit offset is added. A selected row gets a blue band behind
  // its line.
  qreal y = r.top() + 2;
  for (bool on : selected) {
    if (on) p.fillRect(QRectF(r.left() + 1, y - 1, r.width() - 2, 2.5), QColor(120, 165, 235));
    Line(p, {r.left() + 2, y + 0.5}, {r.right() - 2, y + 0.5}, on ? kBlueDark : QColor(120, 120, 120));
    y += 3;
  }
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width = 2) {
  Line(p, from, to, color, width);
  // QLineF(to, from).angle() is the direction from the tip back to the tail, in degrees
  // counterclockwise. The two wings are 3.5 units long, at ±0.6 radians (about 34 degrees) either
  // side of it.
  const QLineF l(to, from);
  const qreal angle = qDegreesToRadians(l.angle());
  const auto wing = [&](qreal delta) {
    return QPointF(to.x() + 3.5 * qCos(angle + delta), to.y() - 3.5 * qSin(angle + delta));
  };
  Shape(p, Polygon({to, wing(0.6), wing(-0.6)}), color, color.darker(140));
}

void Gear(QPainter& p, QPointF c) {
  QPainterPath teeth;
  // Eight 3×3 teeth reach from 4 to 7 units above the centre, turned in 45-degree steps around c.
  // Uniting them with the body and subtracting the hole gives one outline around the teeth and the
  // hole.
  for (int i = 0; i < 8; ++i) {
    QPainterPath tooth;
    tooth.addRect(QRectF(-1.5, -7, 3, 3));
    teeth.addPath(QTransform().translate(c.x(), c.y()).rotate(i * 45).map(tooth));
  }
  QPainterPath body;
  body.addEllipse(c, 5, 5);
  QPainterPath hole;
  hole.addEllipse(c, 2, 2);
  Shape(p, teeth.united(body).subtracted(hole), QColor(140, 150, 165), QColor(60, 65, 80));
}

void Globe(QPainter& p, QPointF c, qreal r) {
  p.setPen(QPen(kBlueDark, 1));
  p.setBrush(QColor(110, 170, 240));
  p.drawEllipse(c, r, r);
  p.setBrush(Qt::NoBrush);
  // The narrow ellipse, 0.45 of the radius wide, is drawn with no brush, so only its outline shows
  // as a meridian.
  p.drawEllipse(c, r * 0.45, r);
  Line(p, {c.x() - r, c.y()}, {c.x() + r, c.y()}, kBlueDark);
  Line(p, {c.x(), c.y() - r}, {c.x(), c.y() + r}, kBlueDark);
}

void Floppy(QPainter& p) {
  // The floppy's top-right corner is cut by 2 units. The grey box is the shutter, and the white
  // box holds two text lines as the label.
  Shape(p, Polygon({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}), kBlue, kBlueDark);
  Box(p, QRectF(4.5, 1.5, 7, 4), QColor(230, 230, 230), kBlueDark);
  p.fillRect(QRectF(9, 2, 1.5, 3), kBlueDark);
  Box(p, QRectF(3.5, 8.5, 9, 6), kPaper, kBlueDark);
  TextLines(p, 5, 11, 10.5, 2);
}

void Printer(QPainter& p) {
  Box(p, QRectF(4.5, 1.5, 7, 5), kPaper, kPaperLine);
  Box(p, QRectF(1.5, 6.5, 13, 6), QColor(190, 190, 190), kOutline);
  Box(p, QRectF(4.5, 10.5, 7, 4), kPaper, kPaperLine);
  p.fillRect(QRectF(12, 8, 1.5, 1.5), kGreen);
}

void Door(QPainter& p) {
  Box(p, QRectF(2.5, 1.5, 8, 13), QColor(175, 120, 70), QColor(100, 60, 30));
  p.fillRect(QRectF(8, 8, 1.2, 1.2), kYellow);
  Arrow(p, {7.5, 8}, {15, 8}, kGreen);
}

void Calculator(QPainter& p) {
  Box(p, QRectF(2.5, 0.5, 11, 15), QColor(110, 110, 120), kOutline);
  Box(p, QRectF(4.5, 2.5, 7, 3), QColor(200, 230, 200), kOutline);
  // Nine keys in a 3×3 grid, 1.6 units square and 2.5 units apart, below the green display.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) p.fillRect(QRectF(4.5 + col * 2.5, 7.5 + row * 2.5, 1.6, 1.6), kPaper);
  }
}

void Clipboard(QPainter& p) {
  Box(p, QRectF(1.5, 2.5, 10, 12), QColor(190, 140, 80), QColor(110, 75, 35));
  Box(p, QRectF(4.5, 1.5, 4, 2), QColor(200, 200, 200), kOutline);
  Page(p, QRectF(6.5, 6.5, 8, 9));
  TextLines(p, 8, 13, 10.5, 2);
}

void Eraser(QPainter& p, QPointF at) {
  p.save();
  p.translate(at);
  p.rotate(-35);
  Box(p, QRectF(-5, -2.5, 5, 5), QColor(90, 120, 200), kOutline);
  Box(p, QRectF(0, -2.5, 5, 5), QColor(245, 160, 170), kOutline);
  p.restore();
}

void AlarmClock(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kRed);
  p.drawEllipse(QPointF(3.5, 3.5), 2.5, 2.5);
  p.drawEllipse(QPointF(12.5, 3.5), 2.5, 2.5);
  Line(p, {4, 13}, {2.5, 15}, kOutline, 1.4);
  Line(p, {12, 13}, {13.5, 15}, kOutline, 1.4);
  p.setPen(QPen(kRedDark, 1));
  p.setBrush(kRed);
  p.drawEllipse(QPointF(8, 8.5), 6, 6);
  ClockFace(p, {8, 8.5}, 4.3, kRedDark);
}

void Hourglass(QPainter& p) {
  Box(p, QRectF(2.5, 0.5, 11, 2), QColor(160, 110, 60), QColor(100, 60, 30));
  Box(p, QRectF(2.5, 13.5, 11, 2), QColor(160, 110, 60), QColor(100, 60, 30));
  // The glass pinches to a neck 1.2 units wide at y 8. The two triangles are the sand: a heap at
  // the bottom and what remains at the top.
  Shape(p, Polygon({{4, 2.5}, {12, 2.5}, {8.6, 8}, {12, 13.5}, {4, 13.5}, {7.4, 8}}), QColor(225, 240, 250),
        kOutline);
  Shape(p, Polygon({{5.5, 13}, {10.5, 13}, {8, 10.5}}), kYellow, kOrangeDark);
  Shape(p, Polygon({{5.5, 3.5}, {10.5, 3.5}, {8, 6}}), kYellow, kOrangeDark);
}

void PointerArrow(QPainter& p, QPointF tip) {
  // A seven-point arrow cursor with its tip at tip and a tail reaching down and to the right. It
  // is filled white with a black outline.
  Shape(p,
        Polygon({tip, {tip.x(), tip.y() + 10}, {tip.x() + 2.5, tip.y() + 7.5}, {tip.x() + 4.5, tip.y() + 11.5},
                 {tip.x() + 6, tip.y() + 10.8}, {tip.x() + 4, tip.y() + 7}, {tip.x() + 7, tip.y() + 7}}),
        kPaper, Qt::black);
}

void Mouse(QPainter& p) {
  QPainterPath body;
  body.addRoundedRect(QRectF(3.5, 3.5, 9, 12), 4.5, 4.5);
  Shape(p, body, QColor(235, 235, 235), kOutline);
  Line(p, {3.5, 8.5}, {12.5, 8.5}, kOutline);
  Line(p, {8, 3.5}, {8, 8.5}, kOutline);
  p.fillRect(QRectF(4.2, 4.5, 3.3, 3.5), kRed);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(Qt::NoBrush);
  QPainterPath cord;
  cord.moveTo(8, 3.5);
  // The cord leaves the top of the mouse and curves up to the right edge.
  cord.cubicTo(8, 1, 11, 2, 12, 0.5);
  p.drawPath(cord);
}

void Pin(QPainter& p) {
  Window(p, QRectF(0.5, 5.5, 10, 9), kGrey);
  Window(p, QRectF(4.5, 2.5, 10, 9), kBlue);
  p.save();
  // The pin is built around (12, 4) and turned 40 degrees: head, body and collar, then the needle.
  p.translate(12, 4);
  p.rotate(40);
  Box(p, QRectF(-2.5, -4, 5, 1.5), kRed, kRedDark);
  Box(p, QRectF(-1.5, -2.5, 3, 4), kRed, kRedDark);
  Box(p, QRectF(-3.5, 1.5, 7, 1.5), kRed, kRedDark);
  Line(p, {0, 3}, {0, 7}, kOutline, 1);
  p.restore();
}

void Tray(QPainter& p) {
  Window(p, QRectF(2.5, 0.5, 11, 8));
  Arrow(p, {8, 6}, {8, 12.5}, kGreen);
  Box(p, QRectF(0.5, 12.5, 15, 3), QColor(200, 200, 200), kOutline);
}

void MiniDisplay(QPainter& p) {
  Window(p, QRectF(0.5, 2.5, 15, 11));
  Box(p, QRectF(2.5, 6.5, 11, 5), QColor(20, 20, 20), kOutline);
  // Three green blocks on the dark panel, each 3.4 units apart.
  for (int i = 0; i < 3; ++i) p.fillRect(QRectF(3.8 + i * 3.4, 7.8, 2.2, 2.6), QColor(80, 230, 90));
}

void Info(QPainter& p) {
  p.setPen(QPen(kBlueDark, 1));
  p.setBrush(kBlue);
  p.drawEllipse(QPointF(8, 8), 7, 7);
  p.fillRect(QRectF(7, 7, 2, 5.5), kPaper);
  p.fillRect(QRectF(7, 3.5, 2, 2), kPaper);
}

void VersionCheck(QPainter& p) {
  Globe(p, {6.5, 9.5}, 6);
  // An upward arrow at the right of the globe, from its point at (12, 0.5) down to y 12.
  Shape(p, Polygon({{12, 0.5}, {16, 5.5}, {13.5, 5.5}, {13.5, 12}, {10.5, 12}, {10.5, 5.5}, {8, 5.5}}), kGreen,
        kGreenDark);
}

void HomePage(QPainter& p) {
  // The house outline with its eaves is drawn first. The red roof triangle then covers its top.
  Shape(p, Polygon({{8, 1}, {15.5, 8}, {13.5, 8}, {13.5, 14.5}, {2.5, 14.5}, {2.5, 8}, {0.5, 8}}), kPaper, kOutline);
  Shape(p, Polygon({{8, 1}, {15.5, 8}, {0.5, 8}}), kRed, kRedDark);
  Box(p, QRectF(6.5, 10.5, 3, 4), QColor(175, 120, 70), QColor(100, 60, 30));
}

// --- The pictures ----------------------------------------------------------------------------

enum class Picture {
  // None is the first value, so a zero-initialised Picture is None, and Draw draws nothing for it.
  // A kCommandStrip shorter than kCommandImageCount would be filled with None, which leaves those
  // cells blank.
  None, App, New, SaveCsv, SaveExcel, Print, Close, Exit, AddLap, DeleteLap, RenameLap, EditLapTime,
  Recalculate, Copy, Paste, SelectAll, ToggleSelection, EditClockTime, Graph, AlwaysOnTop, ToTray,
  MiniDisplay, GraphRefresh, GraphRefreshAll, Start, Lap, Stop, AllStart, AllLap, AllStop, Clear,
  ClearAll, AutoStart, Countdown, AllSuspend, Suspend, EventMeasure, MouseMeasure, Options, Cascade,
  TileHorizontal, TileVertical, CloseAll, HomePage, About, VersionCheck,
};

// The command strip in index order.
constexpr std::array<Picture, kCommandImageCount> kCommandStrip{
    Picture::App, Picture::New, Picture::SaveCsv, Picture::SaveExcel, Picture::Print, Picture::Close,
    Picture::Exit, Picture::AddLap, Picture::DeleteLap, Picture::RenameLap, Picture::EditLapTime,
    Picture::Recalculate, Picture::Copy, Picture::Paste, Picture::SelectAll, Picture::ToggleSelection,
    Picture::EditClockTime, Picture::Graph, Picture::AlwaysOnTop, Picture::ToTray, Picture::MiniDisplay,
    Picture::GraphRefresh, Picture::GraphRefreshAll, Picture::Start, Picture::Lap, Picture::Stop,
    Picture::AllStart, Picture::AllLap, Picture::AllStop, Picture::Clear, Picture::ClearAll,
    Picture::AutoStart, Picture::Countdown, Picture::AllSuspend, Picture::Suspend, Picture::EventMeasure,
    Picture::MouseMeasure, Picture::Options, Picture::Cascade, Picture::TileHorizontal,
    Picture::TileVertical, Picture::CloseAll, Picture::HomePage, Picture::About, Picture::VersionCheck,
};

Picture PopupPicture(int index) {
  // Only the listed popup indices have a picture. Every other index gives None, and
  // PopupStripImage returns a blank transparent image for it.
  switch (index) {
    case 0: return Picture::Start;
    case 1: return Picture::Lap;
    case 2: return Picture::Stop;
    case 3: return Picture::AllStart;
    case 4: return Picture::AllLap;
    case 5: return Picture::AllStop;
    case 10: return Picture::AllSuspend;
    case 11: return Picture::Suspend;
    case 17: return Picture::Close;
    case 18: return Picture::Exit;
    case 22: return Picture::CloseAll;
    default: return Picture::None;
  }
}

// Within a case, later shapes cover earlier ones, so badges, pencils and erasers come last to stay
// on top.
void Draw(QPainter& p, Picture picture) {
  switch (picture) {
    case Picture::None: break;
    case Picture::App: Stopwatch(p, {8, 9}, 6.5, kBlue); break;
    case Picture::New:
      Page(p, QRectF(2.5, 0.5, 10, 14));
      PlusBadge(p, {11.5, 11.5});
      break;
    case Picture::SaveCsv: Floppy(p); break;
    case Picture::SaveExcel:
      Sheet(p, QRectF(2.5, 1.5, 12, 13), QColor(60, 160, 80));
      Box(p, QRectF(0.5, 4.5, 7, 7), QColor(30, 120, 60), QColor(15, 80, 40));
      Line(p, {2, 6}, {6, 10}, kPaper, 1.2);
      Line(p, {2, 10}, {6, 6}, kPaper, 1.2);
      break;
    case Picture::Print: Printer(p); break;
    case Picture::Close:
      Window(p, QRectF(0.5, 1.5, 13, 11));
      CrossBadge(p, {11.5, 11.5});
      break;
    case Picture::Exit: Door(p); break;
    case Picture::AddLap:
      ListRows(p, QRectF(0.5, 0.5, 12, 12), {false, false, false, false});
      PlusBadge(p, {11.5, 11.5});
      break;
    case Picture::DeleteLap:
      ListRows(p, QRectF(0.5, 0.5, 12, 12), {false, true, false, false});
      CrossBadge(p, {11.5, 11.5});
      break;
    case Picture::RenameLap:
      ListRows(p, QRectF(0.5, 0.5, 12, 12), {false, true, false, false});
      Pencil(p, {5, 15}, 12);
      break;
    case Picture::EditLapTime:
      Stopwatch(p, {7, 7.5}, 5.5, kBlue);
      Pencil(p, {6, 15.5}, 12);
      break;
    case Picture::Recalculate: Calculator(p); break;
    case Picture::Copy:
      Page(p, QRectF(0.5, 0.5, 9, 11));
      Page(p, QRectF(5.5, 4.5, 9, 11));
      TextLines(p, 7, 12, 8.5, 3);
      break;
    case Picture::Paste: Clipboard(p); break;
    case Picture::SelectAll: ListRows(p, QRectF(1.5, 1.5, 13, 13), {true, true, true, true}); break;
    case Picture::ToggleSelection:
      ListRows(p, QRectF(1.5, 1.5, 13, 13), {true, false, true, false});
      break;
    case Picture::EditClockTime:
      ClockFace(p, {7, 7}, 6);
      Pencil(p, {6, 15.5}, 12);
      break;
    case Picture::Graph: Chart(p, QRectF(0.5, 1.5, 15, 13)); break;
    case Picture::AlwaysOnTop: Pin(p); break;
    case Picture::ToTray: Tray(p); break;
    case Picture::MiniDisplay: MiniDisplay(p); break;
    case Picture::GraphRefresh:
      Chart(p, QRectF(0.5, 0.5, 12, 11));
      RefreshArrow(p, {11, 11}, 3.5);
      break;
    case Picture::GraphRefreshAll:
      Chart(p, QRectF(3.5, 0.5, 12, 9));
      Chart(p, QRectF(0.5, 3.5, 11, 9));
      RefreshArrow(p, {11, 11.5}, 3.5);
      break;
    case Picture::Start: Play(p, QRectF(3.5, 1.5, 10, 13)); break;
    case Picture::Lap: Flag(p, 3.5, 1.5, 14.5, 10); break;
    case Picture::Stop: StopSquare(p, QRectF(2.5, 2.5, 11, 11)); break;
    case Picture::AllStart:
      Play(p, QRectF(0.5, 2.5, 7, 11));
      Play(p, QRectF(7.5, 2.5, 7, 11));
      break;
    case Picture::AllLap:
      Flag(p, 1.5, 1.5, 12.5, 6, kBlue.lighter(130), kBlueDark);
      Flag(p, 7.5, 3.5, 14.5, 7);
      break;
    case Picture::AllStop:
      StopSquare(p, QRectF(0.5, 0.5, 9, 9));
      StopSquare(p, QRectF(5.5, 5.5, 9, 9));
      break;
    case Picture::Clear:
      ListRows(p, QRectF(0.5, 0.5, 11, 11), {false, false, false});
      Eraser(p, {10, 12});
      break;
    case Picture::ClearAll:
      ListRows(p, QRectF(3.5, 0.5, 11, 9), {false, false});
      ListRows(p, QRectF(0.5, 3.5, 11, 9), {false, false});
      Eraser(p, {10, 12.5});
      break;
    case Picture::AutoStart: AlarmClock(p); break;
    case Picture::Countdown: Hourglass(p); break;
    case Picture::AllSuspend:
      PauseBars(p, QRectF(0.5, 0.5, 9, 9));
      PauseBars(p, QRectF(5.5, 5.5, 9, 10));
      break;
    case Picture::Suspend: PauseBars(p, QRectF(2.5, 2.5, 11, 11)); break;
    case Picture::EventMeasure:
      Window(p, QRectF(0.5, 0.5, 12, 10), kGrey);
      PointerArrow(p, {6.5, 4.5});
      break;
    case Picture::MouseMeasure: Mouse(p); break;
    case Picture::Options: Gear(p, {8, 8}); break;
    case Picture::Cascade:
      Window(p, QRectF(0.5, 0.5, 10, 8));
      Window(p, QRectF(2.5, 3.5, 10, 8));
      Window(p, QRectF(5.5, 6.5, 10, 8));
      break;
    case Picture::TileHorizontal:
      Window(p, QRectF(1.5, 0.5, 13, 7));
      Window(p, QRectF(1.5, 8.5, 13, 7));
      break;
    case Picture::TileVertical:
      Window(p, QRectF(0.5, 1.5, 7, 13));
      Window(p, QRectF(8.5, 1.5, 7, 13));
      break;
    case Picture::CloseAll:
      Window(p, QRectF(3.5, 0.5, 12, 9));
      Window(p, QRectF(0.5, 3.5, 12, 9));
      CrossBadge(p, {11.5, 11.5});
      break;
    case Picture::HomePage: HomePage(p); break;
    case Picture::About: Info(p); break;
    case Picture::VersionCheck: VersionCheck(p); break;
  }
}

// The transparent fill lets the background show around the shapes. Antialiasing keeps half-unit
// lines smooth.
QPixmap Render(int size, const std::function<void(QPainter&)>& draw, qreal units = 16) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The scale is pixels per unit. For size 32 and units 16 it is 2, so the 16-unit picture fills
  // 32 pixels.
  p.scale(size / units, size / units);
  draw(p);
  return pixmap;
}

QPixmap RenderPicture(Picture picture, int size) {
  return Render(size, [picture](QPainter& p) { Draw(p, picture); });
}

// Menu and toolbar pictures need their size and the double for high-density screens; window
// and application icons are also shown large by the desktop.
constexpr std::array kSmallIconSizes{16, 32};
// Window icons get more sizes than command icons, because the desktop may show them larger.
constexpr std::array kWindowIconSizes{16, 24, 32, 48, 64};

template <std::size_t N>
QIcon IconOf(const std::array<int, N>& sizes, const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  // Each size is drawn anew from the shapes rather than scaled from one pixmap, and QIcon picks
  // the nearest size when shown.
  for (int size : sizes) icon.addPixmap(Render(size, draw));
  return icon;
}

// The stopwatch of the window icons with a badge for the run state.
void StateStopwatch(QPainter& p, WindowIcon kind) {
  switch (kind) {
    // A stopped window shows a grey stopwatch in the middle. Running and Suspended move it one
    // unit left and put a play or pause badge at the lower right. Graph windows reuse the Graph
    // picture.
    case WindowIcon::Stopped: Stopwatch(p, {8, 9}, 6.5, kGrey); break;
    case WindowIcon::Running:
      Stopwatch(p, {7, 9}, 6.5, kGreen);
      Play(p, QRectF(9.5, 8.5, 6, 7));
      break;
    case WindowIcon::Suspended:
      Stopwatch(p, {7, 9}, 6.5, kOrange);
      PauseBars(p, QRectF(9.5, 8.5, 6, 7));
      break;
    case WindowIcon::Graph: Draw(p, Picture::Graph); break;
  }
}

// Greys a picture out the way disabled buttons look: lighter and without colour.
QPixmap Greyed(const QPixmap& source) {
  // Format_ARGB32 makes each scanline an array of non-premultiplied QRgb values. The loop can then
  // rewrite colour and alpha in place and independently.
  QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // 128 + grey/2 maps 0..255 onto 128..255, which makes every pixel lighter. Black becomes 128
      // and white stays 255. Opacity drops to three quarters, so 255 becomes 191.
      const int grey = 128 + qGray(line[x]) / 2;
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 3 / 4);
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace

// The drawing function runs only when the key is first asked for. Later calls return the stored
// icon. Keys carry a prefix for each kind, such as "picture", "window state" or "measure button",
// so equal numbers from different kinds do not collide.
QIcon LastingIcon(const QString& key, const std::function<QIcon()>& draw) {
  // Never destroyed: icons must not outlive the pixmap system when the program ends.
  static auto* const icons = new QHash<QString, QIcon>;
  auto it = icons->find(key);
  if (it == icons->end()) it = icons->insert(key, draw());
  return *it;
}

QPixmap CommandStripImage(int index, int size) {
  // An index outside the strip gives a blank transparent pixmap of the requested size rather than
  // failing.
  if (index < 0 || index >= kCommandImageCount) return RenderPicture(Picture::None, size);
  return RenderPicture(kCommandStrip[static_cast<std::size_t>(index)], size);
}

QPixmap CommandStrip() {
  // Picture i occupies the 16-pixel cell starting at x = 16 * i, so index 3 starts at x 48.
  QPixmap strip(16 * kCommandImageCount, 16);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  for (int i = 0; i < kCommandImageCount; ++i) p.drawPixmap(16 * i, 0, CommandStripImage(i));
  return strip;
}

QPixmap PopupStripImage(int index, int size) { return RenderPicture(PopupPicture(index), size); }

// The command's strip index is looked up first and its popup index second. A command with neither
// has no picture and gets a null QIcon.
QIcon CommandIcon(CommandId command) {
  Picture picture = Picture::None;
  if (const int index = CommandImageIndex(command); index >= 0) {
    picture = kCommandStrip[static_cast<std::size_t>(index)];
  } else if (const int popup = PopupImageIndex(command); popup >= 0) {
    picture = PopupPicture(popup);
  }
  if (picture == Picture::None) return {};
  // The cache key is the picture, not the command, so commands showing the same picture share one
  // icon.
  return LastingIcon(QStringLiteral("picture %1").arg(static_cast<int>(picture)), [picture] {
    return IconOf(kSmallIconSizes, [picture](QPainter& p) { Draw(p, picture); });
  });
}

QIcon WindowStateIcon(WindowIcon kind) {
  return LastingIcon(QStringLiteral("window state %1").arg(static_cast<int>(kind)), [kind] {
    return IconOf(kWindowIconSizes, [kind](QPainter& p) { StateStopwatch(p, kind); });
  });
}

QIcon TrayIcon(bool measuring) {
  // While measuring, the tray shows the running stopwatch. Otherwise it shows the application
  // icon.
  return measuring ? WindowStateIcon(WindowIcon::Running) : AppIcon();
}

QIcon AppIcon() {
  return LastingIcon(QStringLiteral("application"), [] { return IconOf(kWindowIconSizes, DrawAppIcon); });
}

void DrawAppIcon(QPainter& painter) { Draw(painter, Picture::App); }

// Here units equal kMeasureImageSize, so the scale is 1 and the coordinates below are pixels. An
// unknown index gives a blank transparent image.
QPixmap MeasureButtonImage(int index, bool greyed) {
  const auto draw = [index](QPainter& p) {
    switch (index) {
      case kMeasureImageStart: Play(p, QRectF(4.5, 2.5, 13, 17)); break;
      case kMeasureImageStop: StopSquare(p, QRectF(3.5, 3.5, 15, 15)); break;
      case kMeasureImageLap: Flag(p, 4.5, 2.5, 20.5, 14); break;
      case kMeasureImageSuspend: PauseBars(p, QRectF(3.5, 3.5, 15, 15)); break;
      default: break;
    }
  };
  const QPixmap image = Render(kMeasureImageSize, draw, kMeasureImageSize);
  return greyed ? Greyed(image) : image;
}

// The button shows the greyed pixmap when disabled, without painting it anew each time. Both
// pixmaps are kept per index.
QIcon MeasureButtonIcon(int index) {
  return LastingIcon(QStringLiteral("measure button %1").arg(index), [index] {
    QIcon icon;
    icon.addPixmap(MeasureButtonImage(index, false), QIcon::Normal);
    icon.addPixmap(MeasureButtonImage(index, true), QIcon::Disabled);
    return icon;
  });
}

}  // namespace kronlet
