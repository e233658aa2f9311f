#pragma once
// What the companion library reports to the measurement window, decided without X: which presses
// count as a click on a target, and which destroyed targets give a report of their own. The X side
// (hook_x11.cpp) feeds it the windows under the pointer and the destroyed windows and posts what it
// returns; the tests feed it a fake display.

#include <cstdint>
#include <optional>
#include <vector>

namespace kronlet::hook {

using WindowId = unsigned long;  // an X window id; 0 is none

// The report numbers the measurement window understands.
enum class Report : int {
  Click = 1044,    // a target was clicked; the report carries the target
  Stop = 1045,     // the stop target was destroyed and stops the measurement
  Lap = 1046,      // a lap target was destroyed and takes a lap
  Suspend = 1047,  // a suspend target was destroyed and suspends the measurement
};

struct Targets {
  WindowId start = 0;
  WindowId stop = 0;
  std::vector<WindowId> laps;
  std::vector<WindowId> suspends;
  bool lapAlsoOnDestroy = false;
  bool suspendAlsoOnDestroy = false;
  bool stopAlsoOnDestroy = false;
};

struct Posted {
  Report report;
  WindowId window;  // the clicked or destroyed target
  bool operator==(const Posted&) const = default;
};

// The display as the rules need it.
class Display {
 public:
  virtual ~Display() = default;
  // The windows under the pointer, from the deepest one up to the child of the root (empty when
  // the pointer is over the root alone).
  virtual std::vector<WindowId> PointerPath() = 0;
  // Asks to be told when `window` is destroyed; false when it is gone already.
  virtual bool WatchDestroy(WindowId window) = 0;
  // Posts a report to the measurement window; never waits for it to be handled.
  virtual void Post(const Posted& posted) = 0;
};

class Rules {
 public:
  Rules(Display& display, Targets targets);

  // Every target is watched for its destruction. A target gone before the watching began gives
  // the report its check asks for at once.
  void Begin();
  // A button pressed anywhere (X button number: 1 left, 2 middle, 3 right, 4 and up the wheel).
  void OnButtonPress(int button);
  // A window was destroyed.
  void OnDestroyed(WindowId window);

  // The target a press on the window path hits: the deepest window of the path that is a target,
  // so that a click on a control inside a target window counts for that window.
  std::optional<WindowId> TargetOnPath(const std::vector<WindowId>& path) const;
  std::vector<WindowId> AllTargets() const;

 private:
  bool IsTarget(WindowId window) const;

  Display& display_;
  Targets targets_;
  std::vector<WindowId> destroyed_;  // reported once each
};

}  // namespace kronlet::hook
