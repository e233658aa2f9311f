#pragma once
// A small US keyboard mapping in the layout the X server hands out (two keysyms per key code), for
// driving the hotkey rules with key codes as raw events carry them.

#include <cstdint>
#include <vector>

#include "core/app/hotkeys.h"

namespace kronlet::test_support {

// Key codes of the fake keyboard (those of a common PC keyboard under X).
enum FakeKey : int {
  kKeyEscape = 9,
  kKey1 = 10,
  kKeyControlL = 37,
  kKeyA = 38,
  kKeyS = 39,
  kKeyShiftL = 50,
  kKeyShiftR = 62,
  kKeyAltL = 64,
  kKeyF9 = 75,
  kKeyF10 = 76,
  kKeyKp1 = 87,
  kKeyControlR = 105,
  kKeyAltR = 108,
  kKeySuperL = 133,
  kKeyMenu = 135,
  kKeyUnmapped = 200,
};

inline constexpr int kFakeMinKeyCode = 8;
inline constexpr int kFakeMaxKeyCode = 255;

// Keysyms per key code: first level, second level.
inline std::vector<std::uint32_t> FakeUsKeysyms() {
  std::vector<std::uint32_t> keysyms(static_cast<std::size_t>(kFakeMaxKeyCode - kFakeMinKeyCode + 1) * 2, 0);
  auto set = [&](int keyCode, std::uint32_t first, std::uint32_t second) {
    const auto i = static_cast<std::size_t>(keyCode - kFakeMinKeyCode) * 2;
    keysyms[i] = first;
    keysyms[i + 1] = second;
  };
  set(kKeyEscape, 0xff1b, 0);
  set(kKey1, '1', '!');
  set(kKeyControlL, 0xffe3, 0);
  set(kKeyA, 'a', 'A');
  set(kKeyS, 's', 'S');
  set(kKeyShiftL, 0xffe1, 0);
  set(kKeyShiftR, 0xffe2, 0);
  set(kKeyAltL, 0xffe9, 0xffe7);  // Alt_L, Meta_L
  set(kKeyF9, 0xffc6, 0xffc6);
  set(kKeyF10, 0xffc7, 0xffc7);
  set(kKeyKp1, 0xff9c, 0xffb1);  // KP_End, KP_1
  set(kKeyControlR, 0xffe4, 0);
  set(kKeyAltR, 0xffea, 0xffe8);  // Alt_R, Meta_R
  set(kKeySuperL, 0xffeb, 0);
  set(kKeyMenu, 0xff67, 0);
  return keysyms;
}

inline KeyCodeMap FakeUsKeyCodeMap() {
  const std::vector<std::uint32_t> keysyms = FakeUsKeysyms();
  return KeyCodeMap::FromKeysyms(kFakeMinKeyCode, 2, keysyms);
}

}  // namespace kronlet::test_support
