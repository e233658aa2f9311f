#pragma once
// The rules of mouse measurement, without a windowing library: which measurement windows the mode
// lists and in which order, and what each mouse button, wheel step and key does while the mode is
// on. The program feeds it the presses read from its pointer and keyboard grab and carries out the
// decisions (a command to a window, a new selection, the end of the mode).
//
// Windows are held by id only: a listed window that closes during the mode is dropped from the list
// the next time the rules look at it, and a digit never reaches it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/commands.h"
#include "core/measure/engine.h"
#include "core/measure/window_id.h"

namespace kronlet {

inline constexpr int kMouseMeasureMaxWindows = 9;

// A measurement window as the mode lists it.
struct MouseWindow {
  WindowId id = 0;
  std::string title;
};

// What the rules ask the program about its windows.
class IMouseWindows {
 public:
  virtual ~IMouseWindows() = default;
  // The window's run state; nothing when the window no longer exists (or for 0, no window).
  virtual std::optional<RunStateKind> State(WindowId id) const = 0;
};

// X pointer button numbers: 1 left, 2 middle, 3 right, 4 and 5 the wheel away from and toward the
// user, 6 and 7 the horizontal wheel.
inline constexpr int kPointerLeft = 1;
inline constexpr int kPointerMiddle = 2;
inline constexpr int kPointerRight = 3;
inline constexpr int kPointerWheelAway = 4;
inline constexpr int kPointerWheelToward = 5;

struct PointerPress {
  int button = 0;
  std::uint32_t timeMs = 0;  // the server's time of the press
  int x = 0, y = 0;          // screen position
};

// What the program must do after an input.
struct MouseDecision {
  std::optional<CommandId> command;  // to send to `target`: Start, Stop or Lap
  WindowId target = 0;
  bool activate = false;      // activate `target` and select its row on the panel
  bool listChanged = false;   // listed windows closed: refill the panel from Windows()
  bool endMode = false;
  bool handled = true;        // false: a key the main window handles as usual
};

struct MouseMeasureOptions {
  bool ignoreRightDouble = false;  // MOUSE/RDOUBLE non-zero: the second press of a double click takes no lap
  std::uint32_t doubleClickMs = 500;
  int doubleClickDistance = 2;  // pixels either way from the first press
};

class MouseMeasureRules {
 public:
  MouseMeasureRules(const IMouseWindows& windows, MouseMeasureOptions options)
      : windows_(windows), options_(options) {}

  // The windows to list, from the measurement windows in stacking order with the active one
  // first: the first nine, sorted by title (the order of the panel and of the digit keys). The
  // first window of `stacked` becomes the active one. Returns false when there is none.
  bool Begin(const std::vector<MouseWindow>& stacked);

  // The program activated another window (or none, 0) by other means.
  void SetActive(WindowId id) { active_ = id; }
  WindowId Active() const { return active_; }

  // Listed windows in panel order; entry n-1 answers digit n.
  const std::vector<MouseWindow>& Windows() const { return list_; }
  // Row of the active window in Windows(), nothing when it is not listed.
  std::optional<int> SelectedRow() const;

  MouseDecision OnPointerPress(const PointerPress& press);
  // `assignment`: virtual key with the settings' modifier bits (kKeyCtrl, kKeyShift, ...).
  MouseDecision OnKey(std::int32_t assignment);
  // The grab was taken away (another program grabbed, our window lost the focus).
  MouseDecision OnGrabLost() const;

 private:
  // Drops listed windows that no longer exist; true when any was dropped.
  bool Prune();
  MouseDecision Select(int row, bool listChanged);
  MouseDecision Step(int delta, bool listChanged);
  bool IsRightDouble(const PointerPress& press);

  const IMouseWindows& windows_;
  MouseMeasureOptions options_;
  std::vector<MouseWindow> list_;
  WindowId active_ = 0;
  std::optional<PointerPress> lastRight_;  // a right press that a second one may make a double click
};

// The grab that makes the whole mouse and keyboard the mode's input. Take and Release are called on
// the user-interface thread.
class IInputGrab {
 public:
  virtual ~IInputGrab() = default;
  // Takes the pointer and the keyboard; false with the reason when another program holds them or
  // the server has no room for it.
  virtual bool Take(std::string& whyNot) = 0;
  virtual void Release() = 0;
};

// The mode's life: on only while the grab is held. A grab that cannot be taken keeps the mode off
// and says why; a grab lost during the mode ends it (it is not taken again, so another program
// that needs the input gets it).
class MouseMeasureMode {
 public:
  MouseMeasureMode(const IMouseWindows& windows, IInputGrab& grab) : windows_(windows), grab_(grab) {}
  ~MouseMeasureMode() { End(); }
  MouseMeasureMode(const MouseMeasureMode&) = delete;
  MouseMeasureMode& operator=(const MouseMeasureMode&) = delete;

  // False with the reason when there is no window to list or the grab cannot be taken.
  bool Start(const std::vector<MouseWindow>& stacked, MouseMeasureOptions options, std::string& whyNot);
  bool Active() const { return rules_.has_value(); }
  // Only while Active.
  MouseMeasureRules& Rules() { return *rules_; }

  // Every input goes through here: the mode ends (and the grab is released) when a decision says so.
  MouseDecision Handle(const PointerPress& press);
  MouseDecision HandleKey(std::int32_t assignment);
  MouseDecision HandleGrabLost();
  void End();

 private:
  MouseDecision Finish(MouseDecision decision);

  const IMouseWindows& windows_;
  IInputGrab& grab_;
  std::optional<MouseMeasureRules> rules_;
};

// The full-screen lap display: the two lap rows it shows of the chosen window. While the window
// measures, with `current` the row the running lap fills: the two rows before it (row 0 and none at
// the first lap); otherwise the last two rows. -1 stands for no row.
std::pair<int, int> LapDisplayRows(int rowCount, bool measuring, int current);

// The largest font size, in steps of 10 from 10, at which `measure(size)` (the width and height of
// the sample text) is smaller than the area both ways. Nothing when the area is empty or even the
// smallest size does not fit: then nothing is drawn there.
std::optional<int> FitFontSize(int areaWidth, int areaHeight, const std::function<std::pair<int, int>(int size)>& measure);

}  // namespace kronlet
