#pragma once
// Byte-level text helpers for files written by or for other programs: UTF-8 validation, the
// conversion of code page 932 (Shift_JIS as Windows writes it) and UTF-16LE to UTF-8, and of UTF-8
// to code page 932.

#include <cstddef>
#include <string>
#include <string_view>

namespace kronlet {

// True when the whole text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Copies the text, turning each byte that does not begin a well-formed UTF-8 sequence into U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// Converts code page 932 bytes to UTF-8. A byte that does not begin a valid character becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);

// Converts UTF-16LE bytes (without byte order mark) to UTF-8; unpaired surrogates and a trailing
// odd byte become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);

// Converts UTF-8 text to code page 932 piece by piece, with one converter for all pieces.
class Cp932Encoder {
 public:
  Cp932Encoder();
  ~Cp932Encoder();
  Cp932Encoder(const Cp932Encoder&) = delete;
  Cp932Encoder& operator=(const Cp932Encoder&) = delete;

  // Appends the converted text to out. Each character the code page cannot hold, and each byte that
  // does not begin a well-formed UTF-8 sequence, is written as `replacement`. Returns how many
  // characters were replaced.
  std::size_t Append(std::string_view utf8, std::string& out, std::string_view replacement);

 private:
  void* converter_;  // an iconv descriptor, or (void*)-1 when CP932 is unavailable
};

// Length in bytes of the first maxChars code points of well-formed UTF-8 text (the whole text when shorter).
std::size_t Utf8PrefixBytes(std::string_view text, std::size_t maxChars);

}  // namespace kronlet
