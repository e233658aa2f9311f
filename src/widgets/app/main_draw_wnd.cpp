#include "widgets/app/main_draw_wnd.h"

#include <QPainter>
#include <QResizeEvent>

#include "widgets/app/program_version.h"

namespace kronlet {

CMainDrawWnd::CMainDrawWnd(QWidget* parent)
    : QMdiArea(parent), caption_(QStringLiteral("Kronlet Ver %1").arg(ProgramVersion())) {}

void CMainDrawWnd::paintEvent(QPaintEvent* event) {
  QMdiArea::paintEvent(event);
  QPainter painter(viewport());
  // Black inside a 3-pixel margin, then white with the margin one pixel smaller: the white copy
  // lies one pixel right of and below the black one and is drawn over it.
  const QRect area = viewport()->rect();
  const int flags = Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine;
  painter.setPen(Qt::black);
  painter.drawText(area.adjusted(3, 3, -3, -3), flags, caption_);
  painter.setPen(Qt::white);
  painter.drawText(area.adjusted(2, 2, -2, -2), flags, caption_);
}

void CMainDrawWnd::resizeEvent(QResizeEvent* event) {
  QMdiArea::resizeEvent(event);
  // The caption follows the corner, so the whole area is drawn again.
  viewport()->update();
}

}  // namespace kronlet
