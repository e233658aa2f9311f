/*
 * Validates and repairs UTF-8 and converts between UTF-8 and the code pages of other programs'
 * files. SequenceLength is the single UTF-8 judge: validation, repair and the encoder's skipping
 * after a failed character all step by the length it returns. Conversion to UTF-8 runs through
 * iconv in 4096-byte chunks; when iconv rejects input, it writes U+FFFD, skips a fixed unit and
 * resets the converter state before going on.
 */
#include "core/app/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace kronlet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at the start of text, 0 when there is none.
std::size_t SequenceLength(std::string_view text) {
  // Callers pass non-empty text, because the lead byte is read before any size check.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  // Each branch sets the length and the allowed range of the second byte; C0, C1, F5..FF and bare
  // continuation bytes fall to the final else. For example E0 80 80 would be an overlong form, so
  // E0 demands A0..BF next, and F4 demands 80..8F so that nothing past U+10FFFF passes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead == 0xE0) {
    length = 3;
    low = 0xA0;
  } else if (lead == 0xED) {
    length = 3;
    high = 0x9F;  // excludes the surrogates
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    length = 3;
  } else if (lead == 0xF0) {
    length = 4;
    low = 0x90;
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    length = 4;
  } else if (lead == 0xF4) {
    length = 4;
    high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// Converts with iconv; each invalid or incomplete input unit becomes U+FFFD and conversion goes on.
std::string ConvertToUtf8(std::string_view bytes, const char* encoding, std::size_t unit) {
  iconv_t cd = iconv_open("UTF-8", encoding);
  // Without a converter for the encoding, the bytes are taken as UTF-8 and only repaired.
  if (cd == reinterpret_cast<iconv_t>(-1)) return SanitizeUtf8(bytes);
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  char* in = const_cast<char*>(bytes.data());  // iconv never writes through its input pointer
  std::size_t inLeft = bytes.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    // E2BIG only means the chunk buffer filled, so the loop appends it and calls again; any other
    // failure is an invalid or incomplete unit.
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    out += kReplacement;
    // The min keeps an incomplete tail from underflowing inLeft: a single trailing byte of
    // UTF-16LE input skips 1, not 2.
    const std::size_t skip = std::min(unit, inLeft);
    in += skip;
    inLeft -= skip;
    // Resets the shift state so that the next unit converts as if at the start.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    // Each failing byte is replaced alone, so E0 80 yields two U+FFFD: E0 fails on its second
    // byte, then 80 fails as a lead.
    if (length == 0) {
      out += kReplacement;
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

std::string Cp932ToUtf8(std::string_view bytes) { return ConvertToUtf8(bytes, "CP932", 1); }

std::string Utf16LeToUtf8(std::string_view bytes) { return ConvertToUtf8(bytes, "UTF-16LE", 2); }

Cp932Encoder::Cp932Encoder() : converter_(iconv_open("CP932", "UTF-8")) {}

Cp932Encoder::~Cp932Encoder() {
  if (converter_ != reinterpret_cast<void*>(-1)) iconv_close(static_cast<iconv_t>(converter_));
}

std::size_t Cp932Encoder::Append(std::string_view utf8, std::string& out,
                                 std::string_view replacement) {
  // ASCII is the same in both encodings; most lap texts are nothing else.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out += utf8;
    return 0;
  }
  const auto cd = static_cast<iconv_t>(converter_);
  std::size_t replaced = 0;
  char* in = const_cast<char*>(utf8.data());  // iconv never writes through its input pointer
  std::size_t inLeft = utf8.size();
  char buffer[4096];
  // When CP932 is unavailable, ASCII bytes are still copied one by one and every other character
  // is replaced.
  const bool open = cd != reinterpret_cast<iconv_t>(-1);
  while (inLeft > 0) {
    if (open) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, sizeof buffer - outLeft);
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    } else if (static_cast<unsigned char>(*in) < 0x80) {
      out.push_back(*in++);
      --inLeft;
      continue;
    }
    // The character at `in` cannot be converted (or is malformed): replace it and go on after it.
    out += replacement;
    ++replaced;
    // A malformed byte is skipped alone (the max with 1); a well-formed character the code page
    // lacks is skipped whole, so it costs one replacement.
    const std::size_t skip = std::max<std::size_t>(1, SequenceLength(std::string_view(in, inLeft)));
    in += skip;
    inLeft -= skip;
    if (open) iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return replaced;
}

std::size_t Utf8PrefixBytes(std::string_view text, std::size_t maxChars) {
  std::size_t pos = 0;
  for (std::size_t chars = 0; chars < maxChars && pos < text.size(); ++chars) {
    // A code point is counted at each non-continuation byte, then its continuation bytes are
    // passed; for "aé" (61 C3 A9), maxChars 1 gives 1, 2 gives 3 and 0 gives 0.
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return pos;
}

}  // namespace kronlet
