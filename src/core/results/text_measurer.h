#pragma once
// Measuring text for the page and graph layouts. The layouts are computed without any drawing
// library; the program measures with the fonts it draws with (QFontMetrics), tests with fixed widths.

#include <cstddef>
#include <string_view>
#include <vector>

namespace kronlet {

// The fonts the layouts measure and draw with. Every one is "ＭＳ ゴシック" (drawn with an installed
// Japanese monospace font where that one is missing).
enum class LayoutFont {
  PrintBody,   // 11 pt: date, headings, rows, page numbers
  PrintTitle,  // 14 pt
  GraphLabel,  // 8 pt: the axis labels
  GraphName,   // 10 pt, written top to bottom: the lap names under the points
};

inline constexpr const char* kLayoutFontFamily = "ＭＳ ゴシック";

// The size of a font in points.
constexpr int LayoutFontPoints(LayoutFont font) {
  switch (font) {
    case LayoutFont::PrintBody: return 11;
    case LayoutFont::PrintTitle: return 14;
    case LayoutFont::GraphLabel: return 8;
    case LayoutFont::GraphName: return 10;
  }
  return 0;
}

// A size in points as a height in units of 0.1 mm, rounded (11 pt is 39, 14 pt is 49): print fonts
// are set in the page's own units, so that a painter scaled to 0.1 mm does not scale them again.
constexpr int PointsToTenthsOfMm(int points) { return (points * 2540 + 360) / 720; }

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Advance width of the text on one line, in the layout's units (0.1 mm on paper, pixels on screen).
  virtual int Width(LayoutFont font, std::string_view utf8) const = 0;
  // Height of one line of the font.
  virtual int LineHeight(LayoutFont font) const = 0;
};

// Breaks UTF-8 text into lines no wider than `width`, the way a word-wrapping text box does: at
// spaces and around wide (CJK) characters, which are never split; a word wider than a line is broken
// between characters, so that every line holds at least one character and nothing runs past the
// edge unless a single character is wider than the line. A line feed always ends a line. Spaces at a
// break are dropped. An empty text is one empty line. At most `maxLines` lines are returned.
std::vector<std::string_view> WrapText(const TextMeasurer& measurer, LayoutFont font, std::string_view text, int width,
                                       std::size_t maxLines = static_cast<std::size_t>(-1));

}  // namespace kronlet
