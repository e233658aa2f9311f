#include "widgets/app/main_draw_wnd.h"

#include <QMdiSubWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "widgets/app/program_version.h"

namespace kronlet {

CMainDrawWnd::CMainDrawWnd(QWidget* parent)
    : QMdiArea(parent), caption_(QStringLiteral("Kronlet Ver %1").arg(ProgramVersion())) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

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

void CMainDrawWnd::TileSideBySide(bool horizontal) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : subWindowList(QMdiArea::StackingOrder)) {
    if (!window->isMinimized()) windows.append(window);
  }
  if (windows.isEmpty()) return;
  const QRect area = viewport()->rect();
  const int count = static_cast<int>(windows.size());
  // Windows never become smaller than their minimum: when they do not fit, they go on beyond the
  // visible area, which then scrolls and leaves room for its scroll bar.
  const int length = horizontal ? area.width() : area.height();
  std::vector<int> sizes;
  int total = 0;
  for (QMdiSubWindow* window : windows) {
    sizes.push_back(std::max(length / count, horizontal ? window->minimumWidth() : window->minimumHeight()));
    total += sizes.back();
  }
  int breadth = horizontal ? area.height() : area.width();
  if (total > length) {
    breadth -= horizontal ? horizontalScrollBar()->sizeHint().height() : verticalScrollBar()->sizeHint().width();
  }
  int position = 0;
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* window = windows[i];
    window->showNormal();
    if (horizontal) {
      window->setGeometry(position, 0, sizes[i], std::max(breadth, window->minimumHeight()));
    } else {
      window->setGeometry(0, position, std::max(breadth, window->minimumWidth()), sizes[i]);
    }
    position += sizes[i];
  }
}

void CMainDrawWnd::ArrangeIcons() {
  const QRect area = viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* window : subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    if (x > 0 && x + size.width() > area.width()) x = 0;
    window->move(x, area.height() - size.height());
    x += size.width();
  }
}

void CMainDrawWnd::resizeEvent(QResizeEvent* event) {
  QMdiArea::resizeEvent(event);
  // The caption follows the corner, so the whole area is drawn again.
  viewport()->update();
}

}  // namespace kronlet
