#pragma once
// The scrolling view of a graph window. The drawing has its own size (zoomed in steps, or fitted
// to the view); the view paints only the part in view, straight from the layout, so neither its
// memory nor a repaint grows with the zoom.

#include <QAbstractScrollArea>
#include <QPalette>
#include <QPoint>

#include "core/app/app_settings.h"
#include "core/extras/graph.h"
#include "widgets/extras/graph_paint.h"

namespace kronlet {

class CChildGraphView final : public QAbstractScrollArea {
  Q_OBJECT

 public:
  CChildGraphView(const AppSettings& settings, LapPrecision mode, QWidget* parent = nullptr);

  const CGraphModel& Model() const { return model_; }

  // New points from the rows, then a fit.
  void Rebuild(const LapRows& rows);
  // The drawing takes the view's size (scroll bars that are showing count as part of it).
  void Fit();
  void GrowVertically();
  void ShrinkVertically();
  void GrowHorizontally();
  void ShrinkHorizontally();
  // The layout again at the current size, with the colours of the settings now.
  void Relayout();

  // The drawing's pixel at the view's top-left corner.
  QPoint ScrollPosition() const;

 Q_SIGNALS:
  // A double-click asks the frame to fit.
  void FitRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void UpdateScrollBars();
  // The view's area with the scroll bars that are showing, and the room a bar takes.
  QSize FullArea() const;
  QSize BarExtents() const;
  void UpdateTip(const QPoint& viewPos, const QPoint& globalPos);
  void HideTip();

  const AppSettings& settings_;
  GraphTextMeasurer fonts_;
  CGraphModel model_;
  QPalette tipPalette_;      // the tool tip's own colours, read at creation
  QPalette nameTipPalette_;  // light green, for names
  bool dragging_ = false;
  QPoint lastDragPos_;
};

}  // namespace kronlet
