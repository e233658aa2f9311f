/*
 * Reads the UTF-16LE version document by converting it to UTF-8 and finding its tags with plain
 * text searches, each bounded by the end tag of the entry it belongs to. ParseVersionDocument
 * takes the single MostRecent entry first. It then walks the Recent entries in text order, storing
 * each under its HistoryKey and sorting the keys so that Entry can browse from newest to oldest.
 * The other functions format versions for display and find web addresses in note text.
 */
#include "core/extras/version_document.h"

#include <algorithm>
#include <cstdio>

#include "core/app/ini_file.h"
#include "core/app/text_encoding.h"

namespace kronlet {
namespace {

// Every find result below is compared with this before any offset arithmetic is done on it.
constexpr std::size_t npos = std::string_view::npos;

// A decimal number as the C library's atoi reads it: leading blanks, then a signed number as an
// integer setting is read; nothing readable gives 0, values beyond 32 bits stop at the nearest limit.
std::int32_t DecimalValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  return ParseProfileInt(text.substr(i));
}

// The value of name='...' found from `from` on; both the name and the closing quote lie before `limit`.
std::optional<std::int32_t> Attribute(std::string_view text, std::string_view name, std::size_t from,
                                      std::size_t limit) {
  // The name includes the opening quote, as in "Major='", so the value starts right after it. The
  // search covers the whole entry up to limit, not just the start tag.
  const std::size_t at = text.find(name, from);
  if (at == npos || at >= limit) return std::nullopt;
  const std::size_t begin = at + name.size();
  // The first quote after the value ends it: for Major='12' the value text is "12".
  const std::size_t end = text.find('\'', begin);
  if (end == npos || end >= limit) return std::nullopt;
  return DecimalValue(text.substr(begin, end - begin));
}

// The text between open and close, the open tag found from `from` on and both before `limit`.
std::optional<std::string> Element(std::string_view text, std::string_view open, std::string_view close,
                                   std::size_t from, std::size_t limit) {
  // The search is bounded by limit, so an element that belongs to the next entry is never taken.
  const std::size_t at = text.find(open, from);
  if (at == npos || at >= limit) return std::nullopt;
  const std::size_t begin = at + open.size();
  const std::size_t end = text.find(close, begin);
  if (end == npos || end >= limit) return std::nullopt;
  return std::string(text.substr(begin, end - begin));
}

// One entry whose start tag begins at `tag`, whose start tag ends at `tagEnd` (the ">") and whose end
// tag begins at `limit`.
std::optional<VersionEntry> ParseEntry(std::string_view text, std::size_t tag, std::size_t tagEnd, std::size_t limit) {
  VersionEntry entry;
  // Attributes are searched from the start tag, but elements only after its ">".
  const auto major = Attribute(text, "Major='", tag, limit);
  const auto minor = Attribute(text, "Minor='", tag, limit);
  const auto revision = Attribute(text, "Revision='", tag, limit);
  // Any missing attribute or element rejects the whole entry. The caller decides whether that
  // fails the document or only ends the history.
  if (!major || !minor || !revision) return std::nullopt;
  entry.version = {*major, *minor, *revision};
  auto date = Element(text, "<Date>", "</Date>", tagEnd, limit);
  auto size = Element(text, "<Size>", "</Size>", tagEnd, limit);
  if (!date || !size) return std::nullopt;
  entry.date = std::move(*date);
  entry.size = std::move(*size);
  constexpr std::string_view kOpen = "<Data>";
  constexpr std::string_view kClose = "</Data>";
  // Collects every Data element of the entry. An open tag whose close is missing before limit
  // fails the whole entry, while the absence of another open tag simply ends the list.
  for (std::size_t from = tagEnd;;) {
    const std::size_t at = text.find(kOpen, from);
    if (at == npos || at >= limit) break;
    const std::size_t begin = at + kOpen.size();
    const std::size_t end = text.find(kClose, begin);
    if (end == npos || end >= limit) return std::nullopt;
    entry.notes.emplace_back(text.substr(begin, end - begin));
    // Resumes after the close tag so the same element is not found again.
    from = end + kClose.size();
  }
  return entry;
}

bool IsAddressCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Controls, the space and every byte from 0x7F up end an address, so a non-ASCII UTF-8 character
  // stops it at its first byte.
  if (u <= 0x20 || u >= 0x7F) return false;
  return c != '<' && c != '>' && c != '"' && c != '\'' && c != '`';
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  // The prefix must be given in lower case, because only the text side is folded, and only for A
  // to Z. Callers pass an at that is below text.size().
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

const VersionEntry* VersionDocument::Entry(std::size_t n) const {
  // Position 0 always exists. Positions 1 to historyKeys.size() map to keys[n-1]: with keys
  // {"002001000","002000003"}, Entry(2) is 2.0.3.
  if (n == 0) return &newest;
  if (n > historyKeys.size()) return nullptr;
  // A repeated key appears twice in historyKeys, but both positions find the same map entry, the
  // one read last.
  const auto found = history.find(historyKeys[n - 1]);
  return found == history.end() ? nullptr : &found->second;
}

std::optional<VersionDocument> ParseVersionDocument(std::string_view utf16le) {
  // Masking with ~1 drops a trailing odd byte, so a 9-byte input converts 8 bytes, which is four
  // UTF-16 units.
  const std::string text = Utf16LeToUtf8(utf16le.substr(0, utf16le.size() & ~std::size_t{1}));
  if (text.empty()) return std::nullopt;

  VersionDocument document;
  const std::size_t tag = text.find("<MostRecent");
  if (tag == npos) return std::nullopt;
  const std::size_t tagEnd = text.find('>', tag);
  if (tagEnd == npos) return std::nullopt;
  const std::size_t end = text.find("</MostRecent>", tagEnd);
  if (end == npos) return std::nullopt;
  // The MostRecent end tag bounds the newest entry, so its Data elements cannot run into the
  // Recent entries.
  auto newest = ParseEntry(text, tag, tagEnd, end);
  if (!newest) return std::nullopt;
  document.newest = std::move(*newest);

  constexpr std::string_view kRecentClose = "</Recent>";
  // The search starts at the beginning of the text. "<Recent" matches neither "<MostRecent" nor
  // "</Recent>", so only past entries are found, wherever they stand.
  for (std::size_t from = 0;;) {
    const std::size_t recent = text.find("<Recent", from);
    if (recent == npos) break;
    const std::size_t recentTagEnd = text.find('>', recent);
    if (recentTagEnd == npos) break;
    const std::size_t recentEnd = text.find(kRecentClose, recentTagEnd);
    if (recentEnd == npos) break;
    auto entry = ParseEntry(text, recent, recentTagEnd, recentEnd);
    // A malformed past entry ends the walk. What was read before it is kept and the document still
    // succeeds.
    if (!entry) break;
    std::string key = HistoryKey(entry->version);
    // When keys are equal, the later entry replaces the earlier one, yet its key is still pushed a
    // second time below.
    document.history.insert_or_assign(key, std::move(*entry));
    document.historyKeys.push_back(std::move(key));
    from = recentEnd + kRecentClose.size();
  }
  // Newest first; equal keys keep their document order.
  std::stable_sort(document.historyKeys.begin(), document.historyKeys.end(), std::greater<>());
  return document;
}

std::string HistoryKey(const VersionNumber& version) {
  char buffer[48];
  // Parts from 0 to 999 give exactly nine digits: 1.2.3 becomes "001002003".
  std::snprintf(buffer, sizeof buffer, "%03d%03d%03d", version.major, version.minor, version.revision);
  return buffer;
}

VersionNumber ParseVersionText(std::string_view text) {
  std::int32_t parts[3] = {0, 0, 0};
  for (std::int32_t& part : parts) {
    const std::size_t dot = text.find('.');
    part = DecimalValue(text.substr(0, dot));
    if (dot == npos) break;
    text.remove_prefix(dot + 1);
  }
  return {parts[0], parts[1], parts[2]};
}

std::string FormatVersion(const VersionNumber& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.revision);
}

std::vector<std::string> VersionNoteLines(const VersionEntry& entry) {
  std::vector<std::string> lines;
  lines.reserve(kVersionHeaderLines + entry.notes.size());
  // These three header lines are the count kept in kVersionHeaderLines; the notes follow
  // unchanged.
  lines.push_back("【バージョン】" + FormatVersion(entry.version));
  lines.push_back("【更  新  日】" + entry.date);
  // An empty size shows "不明" rather than an empty field.
  lines.push_back("【サ  イ  ズ】" + (entry.size.empty() ? std::string("不明") : entry.size));
  lines.insert(lines.end(), entry.notes.begin(), entry.notes.end());
  return lines;
}

// For example, entry 3 gives "3個前".
std::string VersionAgeText(std::size_t n) { return n == 0 ? std::string("最新") : std::to_string(n) + "個前"; }

std::vector<WebAddressSpan> FindWebAddresses(std::string_view text) {
  std::vector<WebAddressSpan> found;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t scheme = 0;
    // A scheme is tried at each byte; on a miss the scan moves on by one byte.
    if (StartsWithNoCase(text, i, "https://")) {
      scheme = 8;
    } else if (StartsWithNoCase(text, i, "http://")) {
      scheme = 7;
    } else {
      ++i;
      continue;
    }
    std::size_t end = i + scheme;
    while (end < text.size() && IsAddressCharacter(text[end])) ++end;
    // Punctuation that ends a sentence, and a ")" that closes a parenthesis around the address.
    while (end > i + scheme) {
      const char last = text[end - 1];
      const std::string_view address = text.substr(i, end - i);
      const bool unmatched = last == ')' && std::count(address.begin(), address.end(), '(') <
                                                std::count(address.begin(), address.end(), ')');
      if (std::string_view(".,;:!?").find(last) == npos && !unmatched) break;
      --end;
    }
    // An address trimmed back to just its scheme is dropped.
    if (end > i + scheme) found.push_back({i, end});
    i = std::max(end, i + scheme);
  }
  return found;
}

}  // namespace kronlet
