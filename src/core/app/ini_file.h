#pragma once
// The INI settings file: sections in square brackets, then "key=value" lines.
//
// Reading is forgiving: section and key names match without regard to ASCII letter case, names and
// values are trimmed of spaces and tabs, one pair of matching quotes around a value is removed,
// CR LF, LF and CR all end a line, and lines that are neither a section header nor a key belong to
// nothing and are dropped (as are comment lines starting with ';', keys before the first section and
// lines longer than kMaxLineBytes). A repeated section continues the first one; a repeated key keeps
// its first value. A file that starts with the UTF-16LE byte order mark is UTF-16LE. Any other file is
// read line by line: a line that is valid UTF-8 is UTF-8, any other line code page 932 (the encoding of
// files written on Windows), so one stray byte cannot garble the other lines.
//
// Writing produces UTF-8 with LF line ends, sections and keys in the order they were first seen or set.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kronlet {

class IniFile {
 public:
  // Longest string a read returns, in characters (code points).
  static constexpr std::size_t kMaxStringChars = 4095;
  // Longest binary value a read returns: the bytes of a kMaxStringChars-character text.
  static constexpr std::size_t kMaxBinaryBytes = kMaxStringChars / 2;
  // Files larger than this are not settings files and are not read.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  // Longer lines are dropped on reading.
  static constexpr std::size_t kMaxLineBytes = 1u << 20;

  // Replaces the contents with the file's. A missing file, a directory, a device or pipe, an unreadable
  // or oversized file leaves the contents empty and returns false.
  bool Load(const std::filesystem::path& path);
  // Replaces the contents with those of the file bytes given.
  void Parse(std::string_view bytes);

  // The file text of the contents.
  std::string ToText() const;
  // Writes the text to a temporary file in the target's folder and renames it over the target, so the
  // old file stays whole when anything fails. Keeps the old file's permission bits. A symbolic link
  // is followed and its target replaced. Returns false on any failure.
  [[nodiscard]] bool Save(const std::filesystem::path& path) const;

  bool Contains(std::string_view section, std::string_view key) const;
  // The leading decimal number of the value (see ParseProfileInt), or defaultValue when the key is missing.
  std::int32_t GetInt(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
  // The value cut to kMaxStringChars characters, or defaultValue when the key is missing.
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // The bytes of a binary value read as a string (so at most kMaxBinaryBytes), or nothing when the key
  // is missing or its text is not binary text (see DecodeBinaryText).
  std::optional<std::vector<std::uint8_t>> GetBinary(std::string_view section, std::string_view key) const;

  void SetInt(std::string_view section, std::string_view key, std::int32_t value);
  // Stores the value; ill-formed UTF-8 becomes U+FFFD, and CR, LF and NUL become spaces since a value
  // is one line. Leading or trailing blanks and outer quotes are kept by quoting the value on writing.
  void SetString(std::string_view section, std::string_view key, std::string_view value);
  void SetBinary(std::string_view section, std::string_view key, std::span<const std::uint8_t> bytes);
  void Remove(std::string_view section, std::string_view key);

 private:
  // Hash and equality of names without regard to ASCII letter case; they also take string views.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, NameEqual>;

  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    NameIndex index;  // key -> entry
  };

  const std::string* Find(std::string_view section, std::string_view key) const;
  Section& SectionNamed(std::string_view name);
  static void AddEntry(Section& section, std::string_view key, std::string value);

  std::vector<Section> sections_;
  NameIndex sectionIndex_;  // name -> section
};

// The signed 32-bit number at the start of an integer value: an optional sign and decimal digits, the
// rest ignored; 0 when there is no digit. A number beyond the 32-bit range saturates to the nearest end.
std::int32_t ParseProfileInt(std::string_view text);
// True when the whole text is such a number: an optional sign and at least one decimal digit.
bool IsProfileInt(std::string_view text);

// Binary text: two capital letters per byte, 'A' + low four bits, then 'A' + high four bits.
std::string EncodeBinaryText(std::span<const std::uint8_t> bytes);
// The bytes of binary text. A trailing unpaired letter is ignored (a text cut by the read limit ends
// that way); any character outside 'A'..'P' makes the whole text invalid, so a damaged value is never
// taken for data.
std::optional<std::vector<std::uint8_t>> DecodeBinaryText(std::string_view text);

}  // namespace kronlet
