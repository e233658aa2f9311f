#pragma once
// The key-capture field of the key pages (shortcut keys and hotkeys) without a windowing library:
// how presses and releases build the shown combination, and the rules that keep two fields from
// holding the same combination.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/app/app_settings.h"

namespace kronlet {

// Left and right modifier keys; the capture field counts them like the generic ones.
inline constexpr int kVkLeftShift = 0xA0;
inline constexpr int kVkRightShift = 0xA1;
inline constexpr int kVkLeftControl = 0xA2;
inline constexpr int kVkRightControl = 0xA3;
inline constexpr int kVkLeftAlt = 0xA4;
inline constexpr int kVkRightAlt = 0xA5;

// The state of one key-capture field (the widget CHotKeyExCtrl draws it). Combinations are in the stored encoding
// (virtual key in bits 0..15, kKeyAlt / kKeyCtrl / kKeyShift / kKeyWin).
//
// A combination is finished when every key of it has been released; modifiers pressed and released
// alone leave nothing. The next press after a finished combination starts a new one.
class KeyCaptureState {
 public:
  explicit KeyCaptureState(bool winAllowed) : winAllowed_(winAllowed) {}

  bool WinAllowed() const { return winAllowed_; }

  // Shows a stored assignment; the next press starts a new combination.
  void SetKey(std::int32_t assignment);
  // Empties the field (the クリア button).
  void Clear() { SetKey(0); }

  // The shown combination: key and modifiers as one assignment, 0 when empty.
  std::int32_t Assignment() const { return shownKey_ | shownModifiers_; }
  int ShownKey() const { return shownKey_; }
  std::int32_t ShownModifiers() const { return shownModifiers_; }

  // A key went down or up while the field has the focus. Returns true when this finished a
  // combination that shows something: the page then applies its conflict rules.
  bool KeyDown(int vk) { return OnKey(vk, true); }
  bool KeyUp(int vk) { return OnKey(vk, false); }

  // Gaining or losing the focus forgets the keys held: their releases go elsewhere, and a stale
  // modifier would otherwise merge into the next combination. A combination cut short keeps its
  // key (then returns true, so the page applies its rules to it) and drops lone modifiers.
  bool FocusChanged();

  // The text the field shows: "Ctrl + ", "Shift + ", "Alt + ", "Win + " as shown, then the key's
  // name ("Ctrl + Shift + F5"). Modifiers held before a key show alone ("Ctrl + ").
  std::string Text() const;

 private:
  bool OnKey(int vk, bool down);

  bool winAllowed_;
  int shownKey_ = 0;
  std::int32_t shownModifiers_ = 0;
  int heldKey_ = 0;
  std::int32_t heldModifiers_ = 0;
  bool fresh_ = true;
};

enum class KeyGroup { Shortcut, Hotkey };

// The eight key fields of one group, in the stored order START .. ALLSTOP.
using KeyFields = std::array<std::int32_t, 8>;

inline constexpr std::size_t kKeyFieldStart = 0;
inline constexpr std::size_t kKeyFieldSuspend = 2;

// The keys of the window commands, which the main window handles besides the accelerator table.
inline constexpr std::int32_t kCloseWindowKey = kKeyCtrl | 0x73;  // Ctrl+F4
inline constexpr std::int32_t kExitProgramKey = kKeyAlt | 0x73;   // Alt+F4

// Keys the shortcut fields may not take: the fixed accelerator entries (Insert, Ctrl+C, ...) and
// the window keys Ctrl+F4 (close the window) and Alt+F4 (end the program).
std::span<const std::int32_t> FixedShortcutKeys();

// Whether a shortcut combination collides with a fixed key. Only the key and Shift, Ctrl and Alt
// count: Win cannot be part of a shortcut.
bool IsFixedShortcutKey(std::int32_t assignment);

// The field `index` of `fields` finished the combination `entered`. Applies the rules of its
// group and returns the indexes of the fields that changed (the entered one included when the
// rules emptied it):
// - a shortcut that collides with a fixed key empties the field itself;
// - any other field of the same group holding the same combination is emptied, except that
//   START and SUSPEND may share one (the key then starts and suspends in turn).
// The two groups are independent: one combination may be a shortcut and a hotkey.
std::vector<std::size_t> ApplyKeyEntry(KeyGroup group, KeyFields& fields, std::size_t index, std::int32_t entered);

}  // namespace kronlet
