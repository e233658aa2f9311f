#pragma once
// The version document the version check fetches: which version is the newest, its update notes and
// those of past versions. The document is UTF-16LE text with this structure (whitespace between the
// parts is free):
//
//   <MostRecent Major='2' Minor='1' Revision='0'><Date>..</Date><Size>..</Size><Data>..</Data>...</MostRecent>
//   <Recent Major='2' Minor='0' Revision='3'><Date>..</Date><Size>..</Size><Data>..</Data>...</Recent>
//   ...
//
// Also the comparison with the running program's version and the texts the update notes are shown with.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kronlet {

struct VersionNumber {
  std::int32_t major = 0;
  std::int32_t minor = 0;
  std::int32_t revision = 0;

  // Part by part, as numbers: 2.10.0 is above 2.9.15.
  auto operator<=>(const VersionNumber&) const = default;
};

// One version with its notes; texts are UTF-8.
struct VersionEntry {
  VersionNumber version;
  std::string date;
  std::string size;
  std::vector<std::string> notes;  // the note lines, in document order

  bool operator==(const VersionEntry&) const = default;
};

struct VersionDocument {
  VersionEntry newest;
  // Past versions by key (HistoryKey); a later entry with an equal key replaces the earlier one.
  std::map<std::string, VersionEntry> history;
  // The key of every past entry read, newest first by text order (a repeated key appears again).
  std::vector<std::string> historyKeys;

  // Entry n of the browsing order: 0 the newest version, n >= 1 the n-th past key; nullptr when absent.
  const VersionEntry* Entry(std::size_t n) const;
};

// Reads the document from its UTF-16LE bytes (a trailing odd byte is ignored). Fails (nullopt) when
// the text is empty or its newest-version part is missing or incomplete. A malformed past entry ends
// the list of past versions there; what came before it is kept.
std::optional<VersionDocument> ParseVersionDocument(std::string_view utf16le);

// "%03d%03d%03d" of the three parts: past versions sort by this text.
std::string HistoryKey(const VersionNumber& version);

// A version text such as "2.0.0": its first three parts separated by ".", each read as a decimal
// number; a missing or unreadable part is 0.
VersionNumber ParseVersionText(std::string_view text);

// "2.0.0".
std::string FormatVersion(const VersionNumber& version);

// The lines the update notes of an entry are shown with: version, date and size (the first three),
// then one line per note.
std::vector<std::string> VersionNoteLines(const VersionEntry& entry);
inline constexpr std::size_t kVersionHeaderLines = 3;

// "最新" for entry 0, "%d個前" for entry n (n versions back).
std::string VersionAgeText(std::size_t n);

// A web address found in a text: bytes [begin, end) of the text.
struct WebAddressSpan {
  std::size_t begin = 0;
  std::size_t end = 0;

  bool operator==(const WebAddressSpan&) const = default;
};

// The http and https addresses in a UTF-8 text, in order. An address begins with "http://" or
// "https://" (in any letter case) and runs up to white space, a non-ASCII character or one of
// < > " ' `; trailing sentence punctuation (. , ; : ! ?) and an unmatched closing parenthesis are not
// part of it. A scheme with nothing after it is no address.
std::vector<WebAddressSpan> FindWebAddresses(std::string_view text);

}  // namespace kronlet
