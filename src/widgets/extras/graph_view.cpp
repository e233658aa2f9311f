/*
 * Shows a graph model in a scroll area whose scroll bar values are the drawing pixel at the view's
 * top-left corner. Every zoom or fit changes the model's size and then goes through Relayout,
 * which lays the model out again, sets the scroll ranges and repaints. paintEvent shifts by the
 * scroll position and paints only the exposed part. A left-button drag pans, the arrow keys scroll
 * in steps, a double-click emits FitRequested, and hovering shows a tool tip from the model. The
 * tool tip palette is global, so it is put back whenever the tip hides.
 */
#include "widgets/extras/graph_view.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace kronlet {

CChildGraphView::CChildGraphView(const AppSettings& settings, LapPrecision mode, QWidget* parent)
    : QAbstractScrollArea(parent), settings_(settings), model_(mode), tipPalette_(QToolTip::palette()) {
  // The name palette is a copy of the normal one with only its base colour changed.
  nameTipPalette_ = tipPalette_;
  nameTipPalette_.setColor(QPalette::ToolTipBase, QColor(215, 255, 215));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setCursor(Qt::OpenHandCursor);
  // The view paints every pixel itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // The model gets a size before any rows arrive, so the scroll ranges are right from the start.
  model_.Layout(fonts_);
  UpdateScrollBars();
}

void CChildGraphView::Rebuild(const LapRows& rows) {
  model_.Rebuild(rows, fonts_);
  Fit();
}

QSize CChildGraphView::BarExtents() const {
  return {verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height()};
}

QSize CChildGraphView::FullArea() const {
  const QSize bars = BarExtents();
  // Example: a viewport of 500x300 with a visible vertical bar 17 wide gives 517x300.
  return viewport()->size() + QSize(verticalScrollBar()->isVisibleTo(this) ? bars.width() : 0,
                                    horizontalScrollBar()->isVisibleTo(this) ? bars.height() : 0);
}

void CChildGraphView::Fit() {
  const QSize full = FullArea();
  // The drawing takes the whole area, so after a fit UpdateScrollBars finds no bar needed.
  model_.Fit(full.width(), full.height());
  Relayout();
}

void CChildGraphView::GrowVertically() {
  model_.GrowVertically();
  Relayout();
}

void CChildGraphView::ShrinkVertically() {
  model_.ShrinkVertically();
  Relayout();
}

void CChildGraphView::GrowHorizontally() {
  model_.GrowHorizontally();
  Relayout();
}

void CChildGraphView::ShrinkHorizontally() {
  model_.ShrinkHorizontally();
  Relayout();
}

void CChildGraphView::Relayout() {
  model_.Layout(fonts_);
  UpdateScrollBars();
  viewport()->update();
}

QPoint CChildGraphView::ScrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CChildGraphView::UpdateScrollBars() {
  // Which bars the drawing needs is decided on the whole area, as if no bar were showing: a drawing
  // fitted to the area needs none, and one bar may make the other necessary.
  const QSize full = FullArea();
  const QSize bars = BarExtents();
  bool needH = model_.Width() > full.width();
  // Example with full 500x300, bars 17 and drawing 490x310: needH is false, needV is true, and
  // then needH becomes true because 490 > 483, leaving a client of 483x283.
  const bool needV = model_.Height() > full.height() - (needH ? bars.height() : 0);
  if (needV && !needH) needH = model_.Width() > full.width() - bars.width();
  const QSize client(full.width() - (needV ? bars.width() : 0), full.height() - (needH ? bars.height() : 0));
  const auto set = [](QScrollBar* bar, std::int32_t drawing, int client) {
    bar->setRange(0, GraphScrollLimit(drawing, client));
    // The page is the visible size and a single step is 1% of the drawing, both at least 1.
    bar->setPageStep(std::max(1, client));
    bar->setSingleStep(std::max(1, drawing / 100));
  };
  set(horizontalScrollBar(), model_.Width(), client.width());
  set(verticalScrollBar(), model_.Height(), client.height());
}

void CChildGraphView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QPoint scroll = ScrollPosition();
  // The event rectangle is in viewport coordinates; adding the scroll position gives drawing
  // coordinates.
  const QRect part = event->rect().translated(scroll);
  // Beyond a drawing smaller than the view, the view shows the window colour too.
  painter.fillRect(event->rect(), palette().window());
  painter.translate(-scroll);
  PaintGraph(painter, model_, settings_.graph, fonts_, part);
}

void CChildGraphView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Painting reads the scroll position, so the whole viewport is repainted instead of shifting
// pixels by the delta.
void CChildGraphView::scrollContentsBy(int /*dx*/, int /*dy*/) { viewport()->update(); }

void CChildGraphView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = nullptr;
  int direction = 0;
  std::int32_t drawing = 0;
  int client = 0;
  switch (event->key()) {
    // Left and Up set -1 and fall through. Right and Down leave 0, which becomes 1 below. Other
    // keys go to the base class.
    case Qt::Key_Left: direction = -1; [[fallthrough]];
    case Qt::Key_Right:
      bar = horizontalScrollBar();
      drawing = model_.Width();
      client = viewport()->width();
      break;
    case Qt::Key_Up: direction = -1; [[fallthrough]];
    case Qt::Key_Down:
      bar = verticalScrollBar();
      drawing = model_.Height();
      client = viewport()->height();
      break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  if (direction == 0) direction = 1;
  bar->setValue(GraphArrowScroll(bar->value(), direction, drawing, client));
  event->accept();
}

void CChildGraphView::mousePressEvent(QMouseEvent* event) {
  HideTip();
  // Any press hides the tip, but only the left button starts a drag.
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  lastDragPos_ = event->position().toPoint();
  viewport()->setCursor(Qt::ClosedHandCursor);
}

void CChildGraphView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (!dragging_) {
    UpdateTip(pos, event->globalPosition().toPoint());
    return;
  }
  // The drag moves by the distance since the last event, and updating lastDragPos_ keeps the next
  // step incremental.
  const QPoint moved = pos - lastDragPos_;
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  horizontal->setValue(GraphDragScroll(horizontal->value(), moved.x(), model_.Width(), viewport()->width()));
  vertical->setValue(GraphDragScroll(vertical->value(), moved.y(), model_.Height(), viewport()->height()));
  lastDragPos_ = pos;
}

void CChildGraphView::mouseReleaseEvent(QMouseEvent* event) {
  // A release of another button, or one without a drag, changes nothing.
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  viewport()->setCursor(Qt::OpenHandCursor);
}

void CChildGraphView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT FitRequested();
}

void CChildGraphView::UpdateTip(const QPoint& viewPos, const QPoint& globalPos) {
  // Converts to drawing coordinates, the ones the model's TipAt uses.
  const QPoint at = viewPos + ScrollPosition();
  const GraphTip tip = model_.TipAt(at.x(), at.y());
  if (tip.kind == GraphTip::Kind::None || tip.text.empty()) {
    HideTip();
    return;
  }
  // The palette is global, so it is chosen before each show.
  QToolTip::setPalette(tip.nameColours ? nameTipPalette_ : tipPalette_);
  QToolTip::showText(globalPos, QString::fromStdString(tip.text), viewport());
}

void CChildGraphView::HideTip() {
  QToolTip::hideText();
  // The tip's colours are shared by every tool tip of the program: a name's green goes with it.
  QToolTip::setPalette(tipPalette_);
}

bool CChildGraphView::viewportEvent(QEvent* event) {
  // The tip hides when the pointer leaves, and the event still reaches the base class.
  if (event->type() == QEvent::Leave) HideTip();
  return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace kronlet
