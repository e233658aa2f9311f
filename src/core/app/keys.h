#pragma once
// Key assignments are stored as Windows virtual-key codes so that settings files stay
// interchangeable; this table ties each code to its X11 keysym and to the name shown to the user.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/app/app_settings.h"
#include "core/app/commands.h"

namespace kronlet {

inline constexpr int kVkBack = 0x08;
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkShift = 0x10;
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkAlt = 0x12;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkInsert = 0x2D;
inline constexpr int kVkDelete = 0x2E;
inline constexpr int kVkLeftWin = 0x5B;
inline constexpr int kVkRightWin = 0x5C;
inline constexpr int kVkApps = 0x5D;
inline constexpr int kVkNumpad0 = 0x60;
inline constexpr int kVkF1 = 0x70;
inline constexpr int kVkF2 = 0x71;
inline constexpr int kVkF5 = 0x74;
inline constexpr int kVkF6 = 0x75;
inline constexpr int kVkF7 = 0x76;
inline constexpr int kVkF8 = 0x77;
// Letters and digits are their upper-case ASCII codes: 'A' = 0x41, '0' = 0x30.

// Bits 0..15 of an assignment hold the virtual key, bits 16..19 the modifiers.
inline constexpr std::int32_t kKeyCodeMask = 0xFFFF;
inline constexpr std::int32_t kKeyModifierMask = kKeyAlt | kKeyCtrl | kKeyShift | kKeyWin;

struct VirtualKey {
  int vk;
  std::uint32_t keysym;  // the unshifted keysym of a US layout
  std::string_view name;
};

// Every key an assignment can name, in virtual-key order.
std::span<const VirtualKey> VirtualKeys();

// The name of a virtual key ("F5", "Ins", "Num 0", "A"); unknown codes read "Key 0xE9";
// empty for 0.
std::string KeyName(int vk);

// The display text of an assignment: "Ctrl+", "Shift+", "Alt+", "Win+" as held, then the key
// name ("Alt+F5", "Ctrl+Shift+A"). Empty when no key is assigned, modifiers or not, since such an
// assignment never triggers.
std::string KeyText(std::int32_t assignment);

// 0 when the virtual key has no keysym.
std::uint32_t KeysymOfVirtualKey(int vk);
// Also accepts the other keysyms a key produces: the right-hand modifier keys, upper-case
// letters, the shifted symbols of a US layout and the keypad without Num Lock. 0 when unknown.
int VirtualKeyOfKeysym(std::uint32_t keysym);

// The modifier bit a modifier key sets (kKeyShift, kKeyCtrl, kKeyAlt, or kKeyWin for both
// Windows keys and the menu key); 0 for any other key.
std::int32_t ModifierOfVirtualKey(int vk);

// The menu text of a command with the name of its shortcut: for the eight measurement commands
// their label, a tab and the text of the matching assignment (nothing after the tab when no key
// is assigned); any other command keeps its menu text.
std::string MenuTextWithShortcut(CommandId command, const KeyAssignments& shortcuts);

// The leading whole characters of UTF-8 `text` that fit into `limit` UTF-16 code units (the
// unit in which the platform limits texts such as tool tips).
std::string CutToUtf16Length(std::string_view text, std::size_t limit);

// The longest tool tip, in UTF-16 code units.
inline constexpr std::size_t kMaxToolTipLength = 79;

// The tool tip of a command: the second line of its entry, for the eight measurement commands
// followed by " (key text)" when a shortcut is assigned, cut to kMaxToolTipLength UTF-16 code
// units without splitting a character. Empty when the command has no tool tip.
std::string ToolTipWithShortcut(CommandId command, const KeyAssignments& shortcuts);

}  // namespace kronlet
