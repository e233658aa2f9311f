/*
 * Converts between virtual-key codes, keysyms and key names through one table, and builds the key
 * text shown in menus and tool tips. Lookups scan the tables in order and the first match wins, so
 * a keysym listed in kKeys is never looked up among the aliases. A command's stored shortcut is
 * found by its position in kMeasurementCommands. Tool tip text is cut by UTF-16 length, not by
 * bytes.
 */
#include "core/app/keys.h"

#include <array>
#include <cstdio>

#include "core/app/commands.h"

namespace kronlet {
namespace {

// Each row holds a virtual-key code, its primary keysym and the name shown for it. A code missing
// here gets a "Key 0x.." name and keysym 0. A keysym listed twice maps back to its first row.
constexpr auto kKeys = std::to_array<VirtualKey>({
    {0x08, 0xff08, "Backspace"},
    {0x09, 0xff09, "Tab"},
    {0x0C, 0xff0b, "Clear"},
    {0x0D, 0xff0d, "Enter"},
    {0x10, 0xffe1, "Shift"},
    {0x11, 0xffe3, "Ctrl"},
    {0x12, 0xffe9, "Alt"},
    {0x13, 0xff13, "Pause"},
    {0x14, 0xffe5, "CapsLock"},
    {0x1B, 0xff1b, "Esc"},
    {0x20, 0x0020, "Space"},
    {0x21, 0xff55, "PgUp"},
    {0x22, 0xff56, "PgDown"},
    {0x23, 0xff57, "End"},
    {0x24, 0xff50, "Home"},
    {0x25, 0xff51, "Left"},
    {0x26, 0xff52, "Up"},
    {0x27, 0xff53, "Right"},
    {0x28, 0xff54, "Down"},
    {0x2C, 0xff61, "Print"},
    {0x2D, 0xff63, "Ins"},
    {0x2E, 0xffff, "Del"},
    {0x30, 0x0030, "0"},
    {0x31, 0x0031, "1"},
    {0x32, 0x0032, "2"},
    {0x33, 0x0033, "3"},
    {0x34, 0x0034, "4"},
    {0x35, 0x0035, "5"},
    {0x36, 0x0036, "6"},
    {0x37, 0x0037, "7"},
    {0x38, 0x0038, "8"},
    {0x39, 0x0039, "9"},
    {0x41, 0x0061, "A"},
    {0x42, 0x0062, "B"},
    {0x43, 0x0063, "C"},
    {0x44, 0x0064, "D"},
    {0x45, 0x0065, "E"},
    {0x46, 0x0066, "F"},
    {0x47, 0x0067, "G"},
    {0x48, 0x0068, "H"},
    {0x49, 0x0069, "I"},
    {0x4A, 0x006a, "J"},
    {0x4B, 0x006b, "K"},
    {0x4C, 0x006c, "L"},
    {0x4D, 0x006d, "M"},
    {0x4E, 0x006e, "N"},
    {0x4F, 0x006f, "O"},
    {0x50, 0x0070, "P"},
    {0x51, 0x0071, "Q"},
    {0x52, 0x0072, "R"},
    {0x53, 0x0073, "S"},
    {0x54, 0x0074, "T"},
    {0x55, 0x0075, "U"},
    {0x56, 0x0076, "V"},
    {0x57, 0x0077, "W"},
    {0x58, 0x0078, "X"},
    {0x59, 0x0079, "Y"},
    {0x5A, 0x007a, "Z"},
    {0x5B, 0xffeb, "Left Win"},
    {0x5C, 0xffec, "Right Win"},
    {0x5D, 0xff67, "Menu"},
    {0x60, 0xffb0, "Num 0"},
    {0x61, 0xffb1, "Num 1"},
    {0x62, 0xffb2, "Num 2"},
    {0x63, 0xffb3, "Num 3"},
    {0x64, 0xffb4, "Num 4"},
    {0x65, 0xffb5, "Num 5"},
    {0x66, 0xffb6, "Num 6"},
    {0x67, 0xffb7, "Num 7"},
    {0x68, 0xffb8, "Num 8"},
    {0x69, 0xffb9, "Num 9"},
    {0x6A, 0xffaa, "Num *"},
    {0x6B, 0xffab, "Num +"},
    {0x6D, 0xffad, "Num -"},
    {0x6E, 0xffae, "Num ."},
    {0x6F, 0xffaf, "Num /"},
    {0x70, 0xffbe, "F1"},
    {0x71, 0xffbf, "F2"},
    {0x72, 0xffc0, "F3"},
    {0x73, 0xffc1, "F4"},
    {0x74, 0xffc2, "F5"},
    {0x75, 0xffc3, "F6"},
    {0x76, 0xffc4, "F7"},
    {0x77, 0xffc5, "F8"},
    {0x78, 0xffc6, "F9"},
    {0x79, 0xffc7, "F10"},
    {0x7A, 0xffc8, "F11"},
    {0x7B, 0xffc9, "F12"},
    {0x7C, 0xffca, "F13"},
    {0x7D, 0xffcb, "F14"},
    {0x7E, 0xffcc, "F15"},
    {0x7F, 0xffcd, "F16"},
    {0x80, 0xffce, "F17"},
    {0x81, 0xffcf, "F18"},
    {0x82, 0xffd0, "F19"},
    {0x83, 0xffd1, "F20"},
    {0x84, 0xffd2, "F21"},
    {0x85, 0xffd3, "F22"},
    {0x86, 0xffd4, "F23"},
    {0x87, 0xffd5, "F24"},
    {0x90, 0xff7f, "NumLock"},
    {0x91, 0xff14, "ScrollLock"},
    {0xBA, 0x003b, ";"},
    {0xBB, 0x003d, "="},
    {0xBC, 0x002c, ","},
    {0xBD, 0x002d, "-"},
    {0xBE, 0x002e, "."},
    {0xBF, 0x002f, "/"},
    {0xC0, 0x0060, "`"},
    {0xDB, 0x005b, "["},
    {0xDC, 0x005c, "\\"},
    {0xDD, 0x005d, "]"},
    {0xDE, 0x0027, "'"},
});

// An extra keysym that leads to an existing virtual key. It is used only from keysym to key, so
// KeysymOfVirtualKey always gives the kKeys keysym.
struct KeysymAlias {
  std::uint32_t keysym;
  int vk;
};

// Keysyms that are not the primary keysym of their key.
constexpr auto kAliases = std::to_array<KeysymAlias>({
    {0xffe2, kVkShift},  // Shift_R
    {0xffe4, kVkControl},  // Control_R
    {0xffea, kVkAlt},  // Alt_R
    {0xffe7, kVkAlt},  // Meta_L
    {0xffe8, kVkAlt},  // Meta_R
    {0xfe20, kVkTab},  // ISO_Left_Tab (Shift+Tab)
    {0xff8d, kVkReturn},  // KP_Enter
    {0xff9d, 0x0C},  // KP_Begin
    {0xff95, 0x24},  // KP_Home
    {0xff96, 0x25},  // KP_Left
    {0xff97, 0x26},  // KP_Up
    {0xff98, 0x27},  // KP_Right
    {0xff99, 0x28},  // KP_Down
    {0xff9a, 0x21},  // KP_Prior
    {0xff9b, 0x22},  // KP_Next
    {0xff9c, 0x23},  // KP_End
    {0xff9e, kVkInsert},  // KP_Insert
    {0xff9f, kVkDelete},  // KP_Delete
    {0x0029, '0'},  // )
    {0x0021, '1'},  // !
    {0x0040, '2'},  // @
    {0x0023, '3'},  // #
    {0x0024, '4'},  // $
    {0x0025, '5'},  // %
    {0x005e, '6'},  // ^
    {0x0026, '7'},  // &
    {0x002a, '8'},  // *
    {0x0028, '9'},  // (
    {0x003a, 0xBA},  // :
    {0x002b, 0xBB},  // +
    {0x003c, 0xBC},  // <
    {0x005f, 0xBD},  // _
    {0x003e, 0xBE},  // >
    {0x003f, 0xBF},  // ?
    {0x007e, 0xC0},  // ~
    {0x007b, 0xDB},  // {
    {0x007c, 0xDC},  // |
    {0x007d, 0xDD},  // }
    {0x0022, 0xDE},  // "
});

// Linear search; nullptr for a code the table lacks, which each caller turns into its own
// fallback.
const VirtualKey* FindKey(int vk) {
  for (const VirtualKey& k : kKeys) {
    if (k.vk == vk) return &k;
  }
  return nullptr;
}

// The stored assignment of each measurement command, in kMeasurementCommands order.
constexpr std::array<std::int32_t KeyAssignments::*, 8> kAssignmentOfCommand{
    &KeyAssignments::start,    &KeyAssignments::lap,        &KeyAssignments::suspend,
    &KeyAssignments::stop,     &KeyAssignments::allStart,   &KeyAssignments::allLap,
    &KeyAssignments::allSuspend, &KeyAssignments::allStop};

// The stored shortcut of a measurement command; nullptr for any other command.
const std::int32_t* ShortcutOfCommand(CommandId command, const KeyAssignments& shortcuts) {
  // kMeasurementCommands and kAssignmentOfCommand are matched by index, so reordering either one
  // changes which stored field a command reads.
  for (std::size_t i = 0; i < kMeasurementCommands.size(); ++i) {
    if (kMeasurementCommands[i] == command) return &(shortcuts.*kAssignmentOfCommand[i]);
  }
  return nullptr;
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const VirtualKey> VirtualKeys() { return kKeys; }

std::string KeyName(int vk) {
  // 0 means no key, so an empty assignment shows no text.
  if (vk == 0) return {};
  if (const VirtualKey* key = FindKey(vk)) return std::string(key->name);
  char text[16];
  // Only the low 16 bits are printed, so a value carrying modifier bits still prints as four hex
  // digits at most and fits the buffer. For example, 0xE5 gives "Key 0xE5".
  std::snprintf(text, sizeof text, "Key 0x%02X", static_cast<unsigned>(vk) & 0xFFFFu);
  return text;
}

std::string KeyText(std::int32_t assignment) {
  // Without a key code the text is empty even if modifier bits are set, so modifiers alone never
  // show. The order is Ctrl, Shift, Alt, Win: kKeyCtrl | kKeyShift | 0x74 gives "Ctrl+Shift+F5".
  const int vk = assignment & kKeyCodeMask;
  if (vk == 0) return {};
  std::string text;
  if (assignment & kKeyCtrl) text += "Ctrl+";
  if (assignment & kKeyShift) text += "Shift+";
  if (assignment & kKeyAlt) text += "Alt+";
  if (assignment & kKeyWin) text += "Win+";
  return text + KeyName(vk);
}

// Gives 0 for any code not in kKeys.
std::uint32_t KeysymOfVirtualKey(int vk) {
  const VirtualKey* key = FindKey(vk);
  return key ? key->keysym : 0;
}

// Searches kKeys first, then the aliases, then upper-case letters; 0 when nothing matches. For
// example, keysym 0x41 is not in kKeys, which lists lower-case 0x61 for A, so the range check
// returns 0x41, the same key as lower-case a.
int VirtualKeyOfKeysym(std::uint32_t keysym) {
  for (const VirtualKey& k : kKeys) {
    if (k.keysym == keysym) return k.vk;
  }
  for (const KeysymAlias& a : kAliases) {
    if (a.keysym == keysym) return a.vk;
  }
  // Upper-case letters (Shift or Caps Lock held) are the letter's own virtual-key code.
  if (keysym >= 'A' && keysym <= 'Z') return static_cast<int>(keysym);
  return 0;
}

// Only the generic Shift, Ctrl and Alt codes and the two Win codes match, and kVkApps counts as
// Win too. Any other code gives 0.
std::int32_t ModifierOfVirtualKey(int vk) {
  switch (vk) {
    case kVkShift: return kKeyShift;
    case kVkControl: return kKeyCtrl;
    case kVkAlt: return kKeyAlt;
    case kVkLeftWin:
    case kVkRightWin:
    case kVkApps: return kKeyWin;
    default: return 0;
  }
}

// An unknown command gives empty text, and a command without a stored shortcut gives its plain
// menu text. The key text is appended with no separator, and an empty assignment appends nothing.
std::string MenuTextWithShortcut(CommandId command, const KeyAssignments& shortcuts) {
  const CommandInfo* info = FindCommand(command);
  if (!info) return {};
  std::string text(info->menuText);
  if (const std::int32_t* key = ShortcutOfCommand(command, shortcuts)) return text + KeyText(*key);
  return text;
}

// Counts UTF-16 units from each lead byte and stops before the first character that would pass the
// limit, so a surrogate pair is never split. For example, with limit 3, "ab" followed by a 4-byte
// character gives units 1 and 2, then 2 + 2 > 3 stops the count, and "ab" is returned.
std::string CutToUtf16Length(std::string_view text, std::size_t limit) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A lead byte below 0x80 starts a 1-byte character, below 0xE0 a 2-byte one, below 0xF0 a
    // 3-byte one, and anything else a 4-byte one.
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::size_t width = bytes == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
    if (units + width > limit) break;
    units += width;
    i += bytes;
  }
  return std::string(text.substr(0, i));
}

// An empty tool tip stays empty and gets no key. Otherwise the key is appended in parentheses ("T"
// with Ctrl+F5 gives "T (Ctrl+F5)"). The cut comes after that, so an overlong tip loses its key
// text first.
std::string ToolTipWithShortcut(CommandId command, const KeyAssignments& shortcuts) {
  const CommandInfo* info = FindCommand(command);
  if (!info) return {};
  std::string tip(info->toolTip());
  if (tip.empty()) return tip;
  if (const std::int32_t* key = ShortcutOfCommand(command, shortcuts)) {
    const std::string name = KeyText(*key);
    if (!name.empty()) tip += " (" + name + ")";
  }
  return CutToUtf16Length(tip, kMaxToolTipLength);
}

}  // namespace kronlet
