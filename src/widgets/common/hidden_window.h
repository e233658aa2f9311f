#pragma once
// Hiding a top-level window for a while (into the tray, behind the mini display) and showing it
// again where it was. A window manager places a window that is mapped again like a new one unless
// the window names its place, so the place is remembered at hiding and given back before showing.

#include <QPoint>

class QWidget;

namespace kronlet {

class HiddenWindow {
 public:
  void Hide(QWidget& window);
  // Shows the window at its place and state from before hiding, in front and active.
  void ShowAgain(QWidget& window) const;

 private:
  QPoint place_;
  bool placed_ = false;
};

}  // namespace kronlet
