#pragma once
// Geometry of the digital time displays: the digit strip (twelve 14 x 22 glyphs side by side in
// the order "0123456789:.") and where a display puts each character of its text.

#include <cstdint>
#include <string_view>

#include "core/measure/time_values.h"

namespace kronlet {

inline constexpr int kDigitGlyphWidth = 14;
inline constexpr int kDigitGlyphHeight = 22;
inline constexpr int kDigitGlyphCount = 12;
inline constexpr int kDigitStripWidth = kDigitGlyphWidth * kDigitGlyphCount;  // 168
inline constexpr int kDigitStripHeight = kDigitGlyphHeight;

// Every display text of a precision ends at this x: the shorter texts start further right.
inline constexpr int kDigitTextEndX = 199;

// The x offset of a character's glyph in the strip; -1 for a character the strip does not hold.
constexpr int DigitGlyphOffset(char c) {
  if (c >= '0' && c <= '9') return (c - '0') * kDigitGlyphWidth;
  if (c == ':') return 10 * kDigitGlyphWidth;
  if (c == '.') return 11 * kDigitGlyphWidth;
  return -1;
}

// The x of the first glyph: 3, 17, 31 and 59 for the precisions 0 to 3, 3 for any other value.
constexpr int DigitTextStartX(LapPrecision precision) {
  switch (precision) {
    case 1:
      return 17;
    case 2:
      return 31;
    case 3:
      return 59;
    default:
      return 3;
  }
}

// The x of character i of a text that starts at x0.
constexpr int DigitGlyphX(int x0, int i) { return x0 + kDigitGlyphWidth * i; }

// The top of the glyphs in a display of the given height (centred, rounded down).
constexpr int DigitGlyphTop(int displayHeight) { return (displayHeight - kDigitGlyphHeight) / 2; }

constexpr bool IsDigitStripSize(int width, int height) {
  return width == kDigitStripWidth && height == kDigitStripHeight;
}

}  // namespace kronlet
