/*
 * Decodes UTF-8 one character at a time and classifies characters as wide or not. CountCharacters
 * and DisplayWidth both walk the text with NextCodePoint, so each malformed byte counts as one
 * character of its own.
 */
#include "core/results/unicode_text.h"

namespace kronlet {

char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  // Length 0 marks a continuation byte or a byte that cannot begin a sequence; like ASCII, it
  // takes the one-byte path.
  const int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (length <= 1 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return b0;
  }
  // This keeps the lead byte's payload bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
  char32_t cp = b0 & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

bool IsWideCharacter(char32_t cp) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kWide[] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
      {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
      {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
      {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
  };
  // The ranges must stay ascending, since the scan stops at the first range that begins above cp.
  for (const Range& r : kWide) {
    if (cp < r.first) return false;
    if (cp <= r.last) return true;
  }
  return false;
}

std::size_t CountCharacters(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++count) NextCodePoint(utf8, i);
  return count;
}

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < utf8.size();) width += IsWideCharacter(NextCodePoint(utf8, i)) ? 2 : 1;
  return width;
}

}  // namespace kronlet
