#include "widgets/common/hidden_window.h"

#include <QWidget>
#include <QWindow>

namespace kronlet {

void HiddenWindow::Hide(QWidget& window) {
  // A maximised, full-screen or minimised window takes its place from its state, not from a point.
  placed_ = window.isVisible() && (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen |
                                                           Qt::WindowMinimized)) == 0;
  place_ = window.geometry().topLeft();
  window.hide();
}

void HiddenWindow::ShowAgain(QWidget& window) const {
  // Set on the native window, the place goes out with the window's hints when it is mapped again.
  if (placed_ && window.windowHandle() != nullptr) window.windowHandle()->setPosition(place_);
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace kronlet
