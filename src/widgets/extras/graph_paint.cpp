/*
 * Paints a laid-out graph with QPainter, clipped to one part of the drawing, and renders the whole
 * drawing into an image through the same routine. PaintGraph takes all geometry from the model's
 * layout and all colours from the settings, then draws in layers: the background, the plot's
 * outline and inside, the dotted grid, the axis labels, the polyline and its markers, the average
 * line, and the rotated point names. GraphTextMeasurer gives both the fonts that paint the text
 * and the measurements the layout was built from, so the text the layout placed fits what is
 * painted.
 */
#include "widgets/extras/graph_paint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "widgets/common/qt_color.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/widget_fonts.h"

namespace kronlet {
namespace {

// Qt's dotted pen: one pixel on, two off.
constexpr int kDotPeriod = 3;

QPen DottedPen(const QColor& colour) {
  // A zero width with a cosmetic pen draws one device pixel whatever the painter's transform,
  // which keeps the one-on, two-off spacing that kDotPeriod assumes.
  QPen pen(colour, 0, Qt::DotLine);
  pen.setCosmetic(true);
  return pen;
}

QPen SolidPen(const QColor& colour) {
  QPen pen(colour, 0, Qt::SolidLine);
  pen.setCosmetic(true);
  return pen;
}

// The part of [from, to] (inclusive) inside [low, high], its start moved back to the pattern of a
// dotted line begun at `from`, so that a line drawn in parts looks like one drawn whole.
bool DottedSpan(int from, int to, int low, int high, int& first, int& last) {
  // Example: from 10 and to 50, clipped to low 26 and high 40, gives first 26 and last 40. Then
  // (26 - 10) % 3 = 1 moves first back to 25, one pixel outside the area, where the clip hides it
  // but the dots stay in phase.
  first = std::max(from, low);
  last = std::min(to, high);
  // No overlap: the caller draws nothing along this direction.
  if (first > last) return false;
  first -= (first - from) % kDotPeriod;
  return true;
}

}  // namespace

// Any LayoutFont other than GraphName gets the 8-point label font.
GraphTextMeasurer::GraphTextMeasurer() : label_(GothicFont(8)), name_(GothicFont(10)) {}

const QFont& GraphTextMeasurer::Font(LayoutFont font) const { return font == LayoutFont::GraphName ? name_ : label_; }

int GraphTextMeasurer::Width(LayoutFont font, std::string_view utf8) const {
  // The UTF-8 text is converted first, so the width is the one PaintGraph's drawText will use.
  return QFontMetrics(Font(font)).horizontalAdvance(ToQString(utf8));
}

int GraphTextMeasurer::LineHeight(LayoutFont font) const { return QFontMetrics(Font(font)).height(); }

void PaintGraph(QPainter& painter, const CGraphModel& model, const AppSettings::Graph& colours,
                const GraphTextMeasurer& fonts, const QRect& part) {
  const GraphLayout& g = model.layout();
  const QRect drawing(0, 0, g.width, g.height);
  // Only the part inside the drawing is painted; anything beyond it is left to the caller.
  const QRect area = part.intersected(drawing);
  if (area.isEmpty()) return;
  painter.save();
  // Without antialiasing, one-pixel lines and edges land on whole pixels.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setClipRect(area);
  painter.fillRect(area, ColorFromColorRef(colours.windowColor));

  // The plot: an outline on its edge pixels around the filled inside.
  const QRect plot(QPoint(g.plot.left, g.plot.top), QPoint(g.plot.right - 1, g.plot.bottom - 1));
  // The layout's right and bottom are one past the plot, hence the -1 above. Filling the whole
  // plot in the axis colour and then the inside, one pixel smaller, leaves a one-pixel outline.
  painter.fillRect(plot.intersected(area), ColorFromColorRef(colours.xyColor));
  painter.fillRect(plot.adjusted(1, 1, -1, -1).intersected(area), ColorFromColorRef(colours.backColor));
  const int insideTop = plot.top() + 1, insideBottom = plot.bottom() - 1;
  const int insideLeft = plot.left() + 1, insideRight = plot.right() - 1;

  const std::vector<CGraphData>& points = model.Points();
  // area.right() is the last pixel inside, so one past it is passed as the end.
  const GraphPointRange range = model.PointsIn(area.left(), area.right() + 1);
  const std::vector<std::size_t> columns = model.ColumnStarts(range);

  // Grid: a dotted line at every point's column but the first, and across at four label heights.
  painter.setPen(DottedPen(ColorFromColorRef(colours.hojoColor)));
  int first = 0, last = 0;
  if (DottedSpan(insideTop, insideBottom, area.top(), area.bottom(), first, last)) {
    for (const std::size_t i : columns) {
      // A column at the first point's x gets no grid line.
      if (points[i].x == points.front().x) continue;
      painter.drawLine(points[i].x, first, points[i].x, last);
    }
  }
  if (DottedSpan(insideLeft, insideRight, area.left(), area.right(), first, last)) {
    for (const std::int32_t y : g.gridY) painter.drawLine(first, y, last, y);
  }
  painter.setPen(ColorFromColorRef(colours.charColor));
  painter.setFont(fonts.Font(LayoutFont::GraphLabel));
  for (const GraphLabel& label : g.labels) {
    // The label box's edges are converted to QRect's width and height.
    const QRect box(label.box.left, label.box.top, label.box.right - label.box.left, label.box.bottom - label.box.top);
    if (box.intersects(area)) painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, ToQString(label.text));
  }

  // The line through the points, then the markers over it.
  if (range.first < range.end) {
    QPolygon line;
    for (const std::size_t i : model.LinePoints(range)) line << QPoint(points[i].x, points[i].y);
    painter.setPen(SolidPen(ColorFromColorRef(colours.lineColor)));
    painter.drawPolyline(line);
    const QColor dot = ColorFromColorRef(colours.dotColor);
    painter.setPen(SolidPen(dot));
    painter.setBrush(dot);
    // The radius of 3 makes each marker about seven pixels across.
    for (const std::size_t i : model.MarkerPoints(range)) painter.drawEllipse(QPoint(points[i].x, points[i].y), 3, 3);
    // Later drawing stays unfilled.
    painter.setBrush(Qt::NoBrush);
  }
  if (g.hasAverage) {
    painter.setPen(SolidPen(ColorFromColorRef(colours.avgColor)));
    // The average line spans only the plot, clamped again to the area.
    painter.drawLine(std::max(plot.left(), area.left()), g.averageY, std::min(plot.right(), area.right()), g.averageY);
  }

  // Names, written downwards from below the plot, centred on their point.
  painter.setPen(ColorFromColorRef(colours.charColor));
  painter.setFont(fonts.Font(LayoutFont::GraphName));
  for (const std::size_t i : columns) {
    const CGraphData& p = points[i];
    if (p.name.empty()) continue;
    // This box runs from the name's top to the bottom of the drawing and serves only to test
    // whether the name reaches into the part.
    const QRect box(p.nameRect.left, p.nameRect.top, p.nameRect.right - p.nameRect.left, g.height - p.nameRect.top);
    if (!box.intersects(area)) continue;
    painter.save();
    painter.translate(p.x, g.nameTop);
    // The rotation turns the text's baseline downwards. The rectangle starts at -half across, so
    // the text is centred on the point's column.
    painter.rotate(90);
    const int half = p.nameThickness / 2;
    // A length of at least 1 keeps the rectangle non-empty.
    painter.drawText(QRect(0, -half, std::max(1, p.nameLength), p.nameThickness), Qt::AlignLeft | Qt::AlignVCenter,
                     ToQString(p.name));
    painter.restore();
  }
  painter.restore();
}

QImage RenderGraph(const CGraphModel& model, const AppSettings::Graph& colours, const GraphTextMeasurer& fonts) {
  QImage image(model.layout().width, model.layout().height, QImage::Format_RGB32);
  // A null image, for example one with a zero width, is returned without painting.
  if (image.isNull()) return image;
  QPainter painter(&image);
  PaintGraph(painter, model, colours, fonts, image.rect());
  return image;
}

}  // namespace kronlet
