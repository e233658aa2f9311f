#include "platform/hook/hook_rules.h"

#include <algorithm>

namespace kronlet::hook {

namespace {

bool Contains(const std::vector<WindowId>& windows, WindowId window) {
  return window != 0 && std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

Rules::Rules(Display& display, Targets targets) : display_(display), targets_(std::move(targets)) {}

std::vector<WindowId> Rules::AllTargets() const {
  std::vector<WindowId> all;
  for (const WindowId w : {targets_.start, targets_.stop}) {
    if (w != 0) all.push_back(w);
  }
  all.insert(all.end(), targets_.laps.begin(), targets_.laps.end());
  all.insert(all.end(), targets_.suspends.begin(), targets_.suspends.end());
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  all.erase(std::remove(all.begin(), all.end(), WindowId{0}), all.end());
  return all;
}

bool Rules::IsTarget(WindowId window) const {
  return window != 0 && (window == targets_.start || window == targets_.stop || Contains(targets_.laps, window) ||
                         Contains(targets_.suspends, window));
}

void Rules::Begin() {
  for (const WindowId window : AllTargets()) {
    if (!display_.WatchDestroy(window)) OnDestroyed(window);
  }
}

std::optional<WindowId> Rules::TargetOnPath(const std::vector<WindowId>& path) const {
  for (const WindowId window : path) {
    if (IsTarget(window)) return window;
  }
  return std::nullopt;
}

void Rules::OnButtonPress(int button) {
  // The three buttons click; the wheel only scrolls. Every press counts, however soon after the
  // last one: the second press of a double click on the stop target is a press too.
  if (button < 1 || button > 3) return;
  if (const std::optional<WindowId> target = TargetOnPath(display_.PointerPath())) {
    display_.Post({Report::Click, *target});
  }
}

void Rules::OnDestroyed(WindowId window) {
  if (!IsTarget(window) || Contains(destroyed_, window)) return;
  destroyed_.push_back(window);
  // One report per destroyed window; the stop wins over the others, which the dialog keeps apart
  // from it anyway.
  if (window == targets_.stop) {
    if (targets_.stopAlsoOnDestroy) display_.Post({Report::Stop, window});
  } else if (Contains(targets_.laps, window)) {
    if (targets_.lapAlsoOnDestroy) display_.Post({Report::Lap, window});
  } else if (Contains(targets_.suspends, window)) {
    if (targets_.suspendAlsoOnDestroy) display_.Post({Report::Suspend, window});
  }
}

}  // namespace kronlet::hook
