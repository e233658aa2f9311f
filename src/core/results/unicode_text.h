#pragma once
// Characters of UTF-8 text as the layouts count them.

#include <cstddef>
#include <string_view>

namespace kronlet {

// Decodes the character at text[i] and moves i past it; a byte that does not begin a well-formed
// sequence is a character of its own (its byte value). i must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& i);

// East Asian wide and full-width characters (Hangul, CJK, kana, full-width forms, emoji): the ones a
// line is broken around and that take two character widths. Half-width kana are not wide.
bool IsWideCharacter(char32_t cp);

// Characters in the text.
std::size_t CountCharacters(std::string_view utf8);

// Character widths of a text as a spreadsheet program counts them for column widths: wide characters
// count two, every other character one.
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace kronlet
