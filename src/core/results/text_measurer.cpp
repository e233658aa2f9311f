#include "core/results/text_measurer.h"

#include "core/results/unicode_text.h"

namespace kronlet {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The largest of the ascending ends whose (trimmed) prefix fits; 0 when none does.
template <typename Fits>
std::size_t LargestFitting(const std::vector<std::size_t>& ends, Fits fits) {
  std::size_t lo = 0, hi = ends.size();  // ends[0, lo) fit, ends[hi, size) do not
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (fits(ends[mid])) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo == 0 ? 0 : ends[lo - 1];
}

void WrapParagraph(const TextMeasurer& measurer, LayoutFont font, std::string_view paragraph, int width,
                   std::size_t maxLines, std::vector<std::string_view>& lines) {
  if (paragraph.empty()) {
    lines.emplace_back();
    return;
  }
  while (!paragraph.empty() && lines.size() < maxLines) {
    // Only a prefix can go on this line: look no further than a prefix of whole characters that is
    // already too wide, so that a long text costs in proportion to its lines.
    std::size_t scanned = 0;
    for (std::size_t characters = 64;; characters *= 2) {
      scanned = 0;
      for (std::size_t k = 0; k < characters && scanned < paragraph.size(); ++k) NextCodePoint(paragraph, scanned);
      if (measurer.Width(font, paragraph.substr(0, scanned)) > width) break;
      if (scanned == paragraph.size()) {
        lines.push_back(paragraph);
        return;
      }
    }
    const std::string_view scan = paragraph.substr(0, scanned);
    // Where a line may end: after spaces, and before or after a wide character; and, for a word
    // wider than the line, after any character.
    std::vector<std::size_t> breaks, characters;
    bool previousWide = false;
    for (std::size_t i = 0; i < scan.size();) {
      const std::size_t begin = i;
      const bool wide = IsWideCharacter(NextCodePoint(scan, i));
      if (begin > 0 && (wide || previousWide) && (breaks.empty() || breaks.back() != begin)) breaks.push_back(begin);
      if (IsSpace(scan[begin]) && (i == scan.size() || !IsSpace(scan[i]))) breaks.push_back(i);
      characters.push_back(i);
      previousWide = wide;
    }
    if (scan.size() < paragraph.size() && (breaks.empty() || breaks.back() != scan.size())) {
      std::size_t next = scan.size();
      if (previousWide || IsWideCharacter(NextCodePoint(paragraph, next))) breaks.push_back(scan.size());
    }
    std::size_t end = LargestFitting(breaks, [&](std::size_t b) {
      const std::string_view line = TrimEnd(paragraph.substr(0, b));
      return !line.empty() && measurer.Width(font, line) <= width;
    });
    if (end == 0) {
      end = LargestFitting(characters,
                           [&](std::size_t b) { return measurer.Width(font, paragraph.substr(0, b)) <= width; });
      if (end == 0) end = characters.front();
    }
    lines.push_back(TrimEnd(paragraph.substr(0, end)));
    paragraph.remove_prefix(end);
    while (!paragraph.empty() && IsSpace(paragraph.front())) paragraph.remove_prefix(1);
  }
}

}  // namespace

std::vector<std::string_view> WrapText(const TextMeasurer& measurer, LayoutFont font, std::string_view text, int width,
                                       std::size_t maxLines) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (lines.size() < maxLines) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(pos, end - pos);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(measurer, font, paragraph, width, maxLines, lines);
    // A final line feed opens no further line.
    if (end + 1 >= text.size()) break;
    pos = end + 1;
  }
  return lines;
}

}  // namespace kronlet
