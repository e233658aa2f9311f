#pragma once
// Drawing a graph laid out by CGraphModel with QPainter: the window paints the part in view, the
// command-line export the whole drawing into an image. Both use the same code and fonts, so the
// file shows what the window shows.

#include <QFont>
#include <QImage>
#include <QRect>

#include "core/app/app_settings.h"
#include "core/extras/graph.h"
#include "core/results/text_measurer.h"

class QPainter;

namespace kronlet {

// The graph's two fonts on screen ("ＭＳ ゴシック" 8 pt for the axis labels, 10 pt for the names),
// measured in pixels.
class GraphTextMeasurer : public TextMeasurer {
 public:
  GraphTextMeasurer();
  int Width(LayoutFont font, std::string_view utf8) const override;
  int LineHeight(LayoutFont font) const override;
  const QFont& Font(LayoutFont font) const;

 private:
  QFont label_;
  QFont name_;
};

// Paints the part `part` (drawing coordinates) of the graph. The painter maps drawing coordinates
// to its device (a window translates by its scroll position). Only what reaches into the part is
// drawn, so a repaint costs the same at any zoom.
void PaintGraph(QPainter& painter, const CGraphModel& model, const AppSettings::Graph& colours,
                const GraphTextMeasurer& fonts, const QRect& part);

// The whole drawing as an image of the model's size.
QImage RenderGraph(const CGraphModel& model, const AppSettings::Graph& colours, const GraphTextMeasurer& fonts);

}  // namespace kronlet
