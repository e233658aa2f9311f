/*
 * Saves and restores the main window's show state and normal rectangle through the encoded
 * placement in the settings. The rectangle is kept with exclusive right and bottom edges: a window
 * at left 10 and 300 pixels wide has QRect right() 309 and is stored with right 310, and Apply
 * rebuilds the width as 310 - 10 = 300.
 */
#include "widgets/app/placement_keeper.h"

#include <QMainWindow>

#include "core/app/layout_records.h"

namespace kronlet {

void PlacementKeeper::Store(const QMainWindow& window) {
  WindowPlacement placement;
  placement.showCmd = window.isMaximized()   ? kShowMaximized
                      : window.isMinimized() ? kShowMinimized
                                             : kShowNormal;
  // A maximized or minimized window's own geometry is not its normal one, so normalGeometry is
  // used for those two states.
  const QRect normal = (window.isMaximized() || window.isMinimized()) ? window.normalGeometry() : window.geometry();
  placement.minPosition = {-1, -1};
  placement.maxPosition = {-1, -1};
  placement.normalPosition = {normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
  settings_.window.placement = EncodeWindowPlacement(placement);
  settings_.window.hasPlacement = true;
}

std::optional<std::uint32_t> PlacementKeeper::Apply(QMainWindow& window) const {
  if (!settings_.window.hasPlacement) return std::nullopt;
  const std::optional<WindowPlacement> placement = DecodeWindowPlacement(settings_.window.placement);
  if (!placement) return std::nullopt;
  const Rect32& r = placement->normalPosition;
  // An empty or inverted stored rectangle leaves the geometry alone, but its show state is still
  // returned.
  if (r.right > r.left && r.bottom > r.top) window.setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  return placement->showCmd;
}

}  // namespace kronlet
