/*
 * Reads and writes INI-style settings files. Load reads a bounded regular file, DecodeFileText
 * turns UTF-16LE, UTF-8 or code page 932 bytes into UTF-8, and Parse builds the sections and their
 * key-value entries in file order, with case-insensitive hash indexes over section names and keys.
 * The getters and setters work on that in-memory model, and Save writes ToText through
 * WriteFileAtomically. Each section's index maps a key to its position in the entries vector, so
 * any change of positions has to rebuild it.
 */
#include "core/app/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "core/app/atomic_file.h"
#include "core/app/text_encoding.h"

namespace kronlet {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs count as blanks; line ends are split off before trimming.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsQuoted(std::string_view text) {
  // Both ends must be the same quote character, so a lone quote or a value like "x' is left as it
  // is.
  return text.size() >= 2 && text.front() == text.back() && (text.front() == '"' || text.front() == '\'');
}

std::string_view Unquote(std::string_view text) {
  return IsQuoted(text) ? text.substr(1, text.size() - 2) : text;
}

// A value whose outer blanks or quotes would be lost on reading is written inside double quotes.
bool NeedsQuotes(std::string_view value) {
  // For example, " a" is written as a quoted " a", and reading trims the outer blanks and then
  // strips the quotes, getting " a" back.
  return !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string OneLine(std::string_view value) {
  std::string line = SanitizeUtf8(value);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
  return line;
}

bool IsAscii(std::string_view text) {
  // The cast matters because char may be signed, which would make every byte above 0x7F compare as
  // negative.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A file carried over from Windows is in code page 932, one written here in UTF-8, and a file edited
// by hand may mix both. The encoding is decided line by line, so one stray byte spoils only its own
// line. Lines that are not UTF-8 are converted in runs (ASCII lines read the same either way and join
// the run), so a whole code page 932 file takes one conversion. Line ends are the same bytes in both
// encodings and never occur inside a code page 932 character.
std::string DecodeLines(std::string_view bytes) {
  std::string text;
  // Half again the input size is reserved as room for conversion growth; this is a hint, and the
  // string still grows past it if needed.
  text.reserve(bytes.size() + bytes.size() / 2);
  std::size_t runStart = std::string_view::npos;  // start of the pending code page 932 run
  std::size_t pos = 0;
  const auto flushRun = [&](std::size_t end) {
    if (runStart == std::string_view::npos) return;
    text += Cp932ToUtf8(bytes.substr(runStart, end - runStart));
    runStart = std::string_view::npos;
  };
  while (pos < bytes.size()) {
    // A line ends at either CR or LF, so a CRLF pair yields the line and then an empty line that
    // ends at the LF; each line is copied with its end byte.
    const std::size_t lineEnd = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    const std::size_t next = std::min(lineEnd + 1, bytes.size());
    const std::string_view line = bytes.substr(pos, lineEnd - pos);
    if (IsAscii(line)) {
      // An ASCII line is copied directly only when no run is pending; otherwise it stays inside
      // the run and is converted with it.
      if (runStart == std::string_view::npos) text.append(bytes.substr(pos, next - pos));
    } else if (IsValidUtf8(line)) {
      flushRun(pos);
      text.append(bytes.substr(pos, next - pos));
    } else if (runStart == std::string_view::npos) {
      runStart = pos;
    }
    pos = next;
  }
  // Converts a run that reaches the end of the file.
  flushRun(bytes.size());
  return text;
}

std::string DecodeFileText(std::string_view bytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
  std::string text;
  if (bytes.starts_with(kUtf16LeBom)) {
    text = Utf16LeToUtf8(bytes.substr(kUtf16LeBom.size()));
  } else {
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    // A file that is UTF-8 throughout (the usual case) needs no look at its lines.
    text = IsValidUtf8(bytes) ? std::string(bytes) : DecodeLines(bytes);
  }
  // Stray NULs, whatever the source encoding, become spaces before parsing.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

bool ReadRegularFile(int fd, std::string& bytes) {
  struct stat info {};
  // Pipes, devices, directories and files over kMaxFileBytes are refused before any memory is
  // allocated.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > IniFile::kMaxFileBytes) {
    return false;
  }
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) {
      if (size > IniFile::kMaxFileBytes) return false;  // grew while being read
      // The read goes past st_size in 4096-byte steps, because the file may have grown. The buffer
      // is capped at kMaxFileBytes + 1, so a file grown past the limit fills it and is refused on
      // the next pass.
      bytes.resize(std::min(IniFile::kMaxFileBytes + 1, size + 4096));
    }
    const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (got < 0) {
      // A read interrupted by a signal is retried instead of failing the load.
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  bytes.resize(size);
  return true;
}

}  // namespace

std::size_t IniFile::NameHash::operator()(std::string_view name) const noexcept {
  std::size_t hash = 14695981039346656037ull;  // FNV-1a
  // Lowercasing ASCII before hashing matches NameEqual, so "Main" and "MAIN" land together;
  // non-ASCII bytes must match exactly.
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
  return hash;
}

bool IniFile::NameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool IniFile::Load(const std::filesystem::path& path) {
  // The model is cleared first, so a failed open or read leaves it empty, and Parse runs only on a
  // successful read.
  sections_.clear();
  sectionIndex_.clear();
  // Non-blocking, so that a pipe in place of the file cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string bytes;
  const bool read = ReadRegularFile(fd, bytes);
  ::close(fd);
  if (read) Parse(bytes);
  return read;
}

void IniFile::Parse(std::string_view bytes) {
  sections_.clear();
  sectionIndex_.clear();
  const std::string text = DecodeFileText(bytes);
  Section* current = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    // The length is checked before trimming, so padding counts toward kMaxLineBytes.
    const bool tooLong = line.size() > kMaxLineBytes;
    line = Trim(line);
    // A ';' marks a comment only as the first non-blank character; later in a line it is part of
    // the value.
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // Keys after an unusable header belong to no section rather than to the previous one.
      current = nullptr;
      if (tooLong) continue;
      line.remove_prefix(1);
      // A header without ']' takes the rest of the line as its name, so "[ Main ]" and "[Main"
      // both name Main. A repeated header reopens the same section, and AddEntry drops any keys it
      // repeats.
      current = &SectionNamed(Trim(line.substr(0, line.find(']'))));
      continue;
    }
    const std::size_t equals = line.find('=');
    // Lines without '=' and lines before any usable header are ignored.
    if (tooLong || current == nullptr || equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    // The value is trimmed and then loses one layer of matching quotes.
    if (!key.empty()) AddEntry(*current, key, std::string(Unquote(Trim(line.substr(equals + 1)))));
  }
}

std::string IniFile::ToText() const {
  std::string text;
  for (const Section& section : sections_) {
    // Sections without entries are left out, for example after Remove deleted their last key.
    if (section.entries.empty()) continue;
    if (!text.empty()) text += '\n';
    text += '[';
    text += section.name;
    text += "]\n";
    for (const Entry& entry : section.entries) {
      text += entry.key;
      text += '=';
      if (NeedsQuotes(entry.value)) {
        text += '"';
        text += entry.value;
        text += '"';
      } else {
        text += entry.value;
      }
      text += '\n';
    }
  }
  return text;
}

bool IniFile::Save(const std::filesystem::path& path) const { return WriteFileAtomically(path, ToText()); }

bool IniFile::Contains(std::string_view section, std::string_view key) const {
  return Find(section, key) != nullptr;
}

std::int32_t IniFile::GetInt(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const {
  const std::string* value = Find(section, key);
  // A missing key gives the default, while a present but non-numeric value such as "abc" gives 0.
  return value ? ParseProfileInt(*value) : defaultValue;
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
  const std::string* value = Find(section, key);
  if (value == nullptr) return std::string(defaultValue);
  // The value is cut to the byte length Utf8PrefixBytes gives for kMaxStringChars.
  return value->substr(0, Utf8PrefixBytes(*value, kMaxStringChars));
}

std::optional<std::vector<std::uint8_t>> IniFile::GetBinary(std::string_view section,
                                                            std::string_view key) const {
  // Without this check, a missing key would read as the default empty text and decode to an empty
  // vector, which would look like a stored empty value.
  if (!Contains(section, key)) return std::nullopt;
  return DecodeBinaryText(GetString(section, key, {}));
}

void IniFile::SetInt(std::string_view section, std::string_view key, std::int32_t value) {
  SetString(section, key, std::to_string(value));
}

void IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  Section& target = SectionNamed(section);
  const auto found = target.index.find(key);
  if (found != target.index.end()) {
    // An existing key keeps its position in the file, while a new one is added at the end of its
    // section.
    target.entries[found->second].value = OneLine(value);
  } else {
    AddEntry(target, key, OneLine(value));
  }
}

void IniFile::SetBinary(std::string_view section, std::string_view key, std::span<const std::uint8_t> bytes) {
  SetString(section, key, EncodeBinaryText(bytes));
}

void IniFile::Remove(std::string_view section, std::string_view key) {
  const auto sectionFound = sectionIndex_.find(section);
  if (sectionFound == sectionIndex_.end()) return;
  Section& target = sections_[sectionFound->second];
  const auto found = target.index.find(key);
  if (found == target.index.end()) return;
  target.entries.erase(target.entries.begin() + static_cast<std::ptrdiff_t>(found->second));
  // Erasing shifts every later entry down one place, so the whole index is rebuilt.
  target.index.clear();
  for (std::size_t i = 0; i < target.entries.size(); ++i) target.index.emplace(target.entries[i].key, i);
}

const std::string* IniFile::Find(std::string_view section, std::string_view key) const {
  const auto sectionFound = sectionIndex_.find(section);
  if (sectionFound == sectionIndex_.end()) return nullptr;
  const Section& target = sections_[sectionFound->second];
  const auto found = target.index.find(key);
  return found == target.index.end() ? nullptr : &target.entries[found->second].value;
}

IniFile::Section& IniFile::SectionNamed(std::string_view name) {
  if (const auto found = sectionIndex_.find(name); found != sectionIndex_.end())
    return sections_[found->second];
  // A section's index value is its position in sections_. Sections are only removed by clearing
  // everything, so those positions stay valid.
  sectionIndex_.emplace(std::string(name), sections_.size());
  return sections_.emplace_back(Section{std::string(name), {}, {}});
}

void IniFile::AddEntry(Section& section, std::string_view key, std::string value) {
  // The first value read or set for a key wins, and a duplicate is dropped.
  if (section.index.contains(key)) return;
  section.index.emplace(std::string(key), section.entries.size());
  section.entries.push_back(Entry{std::string(key), std::move(value)});
}

std::int32_t ParseProfileInt(std::string_view text) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The magnitude is capped at 2^31 on every digit, so it cannot overflow, and parsing stops at
    // the first non-digit. Examples: "123abc" gives 123, "99999999999" gives 2147483647,
    // "-99999999999" gives -2147483648, and "" or "-" gives 0.
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit);
  }
  if (negative) return static_cast<std::int32_t>(-magnitude);
  return static_cast<std::int32_t>(std::min(magnitude, kLimit - 1));
}

bool IsProfileInt(std::string_view text) {
  // At least one digit is needed after the optional sign, and nothing else may follow.
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string EncodeBinaryText(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // Low nibble first, each as 'A' plus its value; the byte 0x3C becomes "MD".
    text += static_cast<char>('A' + (byte & 0x0F));
    text += static_cast<char>('A' + (byte >> 4));
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> DecodeBinaryText(std::string_view text) {
  const auto nibble = [](char c) { return c >= 'A' && c <= 'P' ? c - 'A' : -1; };
  // Any character outside A to P rejects the whole text, while empty text gives an empty vector.
  if (std::any_of(text.begin(), text.end(), [&](char c) { return nibble(c) < 0; })) return std::nullopt;
  // With an odd length, the last character is ignored.
  std::vector<std::uint8_t> bytes(text.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(nibble(text[2 * i]) | nibble(text[2 * i + 1]) << 4);
  }
  return bytes;
}

}  // namespace kronlet
