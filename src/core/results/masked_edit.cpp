/*
 * Parses mask patterns, converts UTF-8, and keeps the edit state of a masked edit. positions_
 * holds one entry per character, literal or input, with 0 marking an empty input. The selection
 * indexes into it and always passes through SetSelection, which orders and clamps it. A field is a
 * run of adjacent input positions; most edits end by selecting one, so the caret skips literals.
 * The Shift and Ctrl flags are set by KeyDown, KeyUp or SetHeldKeys and read only by KeyDown.
 */
#include "core/results/masked_edit.h"

#include <algorithm>
#include <cstdint>

namespace kronlet {

bool CmEditChar::Allows(char32_t c) const {
  // 0 marks an empty position, so it can never be a value.
  if (c == 0) return false;
  return std::any_of(allowed.begin(), allowed.end(),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// Example: "[0-1][0-9]:[0-9]" gives an input accepting 0 and 1, an input accepting 0 to 9, a
// literal ':' and another digit input.
std::vector<CmEditChar> ParseMaskPattern(std::u32string_view pattern) {
  std::vector<CmEditChar> positions;
  const std::size_t n = pattern.size();
  auto literal = [&](char32_t c) {
    CmEditChar position;
    position.ch = c;
    positions.push_back(position);
  };
  std::size_t i = 0;
  while (i < n) {
    const char32_t c = pattern[i];
    if (c == U'\\' && i + 1 < n && pattern[i + 1] == U'[') {
      literal(U'[');
      i += 2;
      continue;
    }
    if (c != U'[') {
      literal(c);
      ++i;
      continue;
    }
    // The closing bracket: the first "]" that is not written "\]".
    std::size_t close = i + 1;
    while (close < n && pattern[close] != U']') {
      // An escaped "\]" is stepped over as a pair so it does not close the brackets.
      close += (pattern[close] == U'\\' && close + 1 < n && pattern[close + 1] == U']') ? 2 : 1;
    }
    // With no closing bracket only the "[" becomes a literal, and scanning resumes right after it.
    if (close >= n) {
      literal(U'[');
      ++i;
      continue;
    }
    CmEditChar position;
    position.input = true;
    std::size_t k = i + 1;
    auto next = [&]() -> char32_t {
      if (pattern[k] == U'\\' && k + 1 < close && pattern[k + 1] == U']') {
        k += 2;
        return U']';
      }
      return pattern[k++];
    };
    while (k < close) {
      const char32_t first = next();
      char32_t last = first;
      // A "-" makes a range only when a character follows it before the closing bracket, so "[a-]"
      // holds "a" and "-" singly. A reversed range is dropped, and "[]" gives an input that
      // accepts nothing.
      if (k + 1 < close && pattern[k] == U'-') {
        ++k;
        last = next();
      }
      if (first <= last) position.allowed.push_back({first, last});
    }
    positions.push_back(std::move(position));
    i = close + 1;
  }
  return positions;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // Lead bytes C0, C1 and F5 to FF get no length and so count as invalid.
    if (b < 0x80) {
      length = 1;
      c = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      c = b & 0x1Fu;
      minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      c = b & 0x0Fu;
      minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      c = b & 0x07u;
      minimum = 0x10000;
    }
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + k]);
      valid = (cont & 0xC0) == 0x80;
      c = (c << 6) | (cont & 0x3Fu);
    }
    // Overlong three- and four-byte forms fall below minimum, an F4 lead can exceed 0x10FFFF, and
    // surrogates are refused.
    valid = valid && c >= minimum && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    out.push_back(valid ? c : U'\uFFFD');
    // An invalid sequence consumes one byte, so the next bytes are tried as starts: a truncated E3
    // 81 at the end gives two U+FFFD.
    i += valid ? length : 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

void MaskedEdit::SetMask(std::string_view pattern) {
  positions_ = ParseMaskPattern(DecodeUtf8(pattern));
  // The old selection is clamped to the new length, so later indexing of positions_ stays in
  // range.
  SetSelection(selStart_, selEnd_);
}

void MaskedEdit::SetPlaceholder(char32_t c) {
  if (c != 0) placeholder_ = c;
}

void MaskedEdit::SetRawText(std::string_view chars) {
  for (CmEditChar& position : positions_) {
    if (position.input) position.ch = 0;
  }
  // Selecting the whole text makes PutChars fill from position 0 onward, skipping literals: with
  // mask "[0-9][0-9]:[0-9][0-9]", "1234" shows as 12:34.
  SetSelection(0, Length());
  PutChars(chars);
}

void MaskedEdit::PutChars(std::string_view chars) { PutChars(DecodeUtf8(chars)); }

void MaskedEdit::PutChars(std::u32string_view chars) {
  const int a = selStart_;
  if (a >= Length()) return;
  const int b = selEnd_ > a ? selEnd_ : Length();
  std::size_t j = 0;
  // An empty selection reaches to the end. A refused character is skipped, and positions after the
  // characters run out keep their values: over "[0-9][0-9]", "a5" puts 5 in the first and leaves
  // the second unchanged.
  for (int i = a; i < b && j < chars.size(); ++i) {
    CmEditChar& position = positions_[static_cast<std::size_t>(i)];
    if (!position.input) continue;
    while (j < chars.size() && !position.Allows(chars[j])) ++j;
    if (j < chars.size()) position.ch = Convert(chars[j++]);
  }
  SelectField(a);
}

std::string MaskedEdit::GetMaskedText() const {
  std::u32string text;
  text.reserve(positions_.size());
  for (const CmEditChar& position : positions_) {
    if (!position.input) {
      // Without full text, literals and empty positions are left out, so a display of "12:_4"
      // yields "124".
      if (fullText_) text.push_back(position.ch);
    } else if (position.ch != 0) {
      text.push_back(position.ch);
    } else if (fullText_) {
      text.push_back(placeholder_);
    }
  }
  return EncodeUtf8(text);
}

void MaskedEdit::SelectField(int k) {
  const int n = Length();
  // A k at or past the end starts over at 0. With no input after k the first field is taken, and
  // with no input at all only the caret moves.
  if (k < 0 || k >= n) k = 0;
  int start = NextInput(k);
  if (start < 0) start = NextInput(0);
  if (start < 0) {
    SetCaret(k);
    return;
  }
  int end = start;
  while (IsInput(end)) ++end;
  SetSelection(start, end);
}

std::u32string MaskedEdit::DisplayChars() const {
  std::u32string text;
  text.reserve(positions_.size());
  for (const CmEditChar& position : positions_) {
    if (!position.input) {
      text.push_back(position.ch);
    } else if (position.ch == 0) {
      text.push_back(placeholder_);
    } else {
      text.push_back(displayChar_ != 0 ? displayChar_ : position.ch);
    }
  }
  return text;
}

std::string MaskedEdit::DisplayText() const { return EncodeUtf8(DisplayChars()); }

void MaskedEdit::SetSelection(int start, int end) {
  const int n = Length();
  start = std::clamp(start, 0, n);
  end = std::clamp(end, 0, n);
  selStart_ = std::min(start, end);
  selEnd_ = std::max(start, end);
}

MaskedEdit::KeyResult MaskedEdit::KeyDown(Key key) {
  switch (key) {
    case Key::Shift:
      shiftHeld_ = true;
      return KeyResult::Default;
    case Key::Control:
      ctrlHeld_ = true;
      return KeyResult::Default;
    case Key::Backspace:
      if (selStart_ != selEnd_) {
        EmptySelection();
      } else {
        // With an empty selection, the nearest input before the caret is emptied and the caret
        // moves onto it, skipping literals. Before the first input nothing changes.
        int i = selStart_ - 1;
        while (i >= 0 && !IsInput(i)) --i;
        if (i >= 0) {
          positions_[static_cast<std::size_t>(i)].ch = 0;
          SetCaret(i);
        }
      }
      return KeyResult::Handled;
    case Key::Delete:
      if (selStart_ != selEnd_) {
        EmptySelection();
      } else if (IsInput(selStart_)) {
        positions_[static_cast<std::size_t>(selStart_)].ch = 0;
      }
      return KeyResult::Handled;
    case Key::Home:
      if (shiftHeld_) return KeyResult::Default;
      SelectField(0);
      return KeyResult::Handled;
    case Key::End: {
      if (shiftHeld_) return KeyResult::Default;
      const std::vector<Field> fields = Fields();
      SelectFieldIndex(fields, static_cast<int>(fields.size()) - 1);
      return KeyResult::Handled;
    }
    case Key::PageUp:
      PreviousField();
      return KeyResult::Handled;
    case Key::PageDown:
      NextField();
      return KeyResult::Handled;
    case Key::Left:
    case Key::Up:
      if (ctrlHeld_) {
        PreviousField();
      } else if (shiftHeld_) {
        return KeyResult::Default;
      } else {
        MoveCaretLeft();
      }
      return KeyResult::Handled;
    case Key::Right:
    case Key::Down:
      if (ctrlHeld_) {
        NextField();
      } else if (shiftHeld_) {
        return KeyResult::Default;
      } else {
        MoveCaretRight();
      }
      return KeyResult::Handled;
    case Key::Enter:
    case Key::Other:
      return KeyResult::Default;
  }
  return KeyResult::Default;
}

MaskedEdit::KeyResult MaskedEdit::KeyUp(Key key) {
  switch (key) {
    case Key::Shift:
      shiftHeld_ = false;
      return KeyResult::Default;
    case Key::Control:
      ctrlHeld_ = false;
      return KeyResult::Default;
    // Enter acts on release. With fields [0,4), [5,7) and [8,10), a caret at 6 moves to [8,10). At
    // 8 there is no next field, so the first is selected and FocusNext returned.
    case Key::Enter: {
      const std::vector<Field> fields = Fields();
      const int next = FieldIndexAt(fields, selStart_) + 1;
      if (next < static_cast<int>(fields.size())) {
        SelectFieldIndex(fields, next);
        return KeyResult::Handled;
      }
      SelectField(0);
      return KeyResult::FocusNext;
    }
    default:
      return KeyResult::Default;
  }
}

void MaskedEdit::SetHeldKeys(bool shift, bool ctrl) {
  shiftHeld_ = shift;
  ctrlHeld_ = ctrl;
}

void MaskedEdit::Char(char32_t c) {
  if (c == U'\b' || selStart_ >= Length()) return;
  const int position = NextInput(selStart_);
  if (position < 0) return;
  // The start moves onto the first input at or after it. If the old end lay before that, the
  // selection is empty and PutChars may look up to the end of the text.
  SetSelection(position, std::max(position, selEnd_));
  const bool allowed = positions_[static_cast<std::size_t>(position)].Allows(c);
  PutChars(std::u32string_view(&c, 1));
  // An accepted character moves the selection on from the next position, into the next field when
  // a literal follows. A refused one keeps PutChars' selection at the same position.
  if (allowed) SelectField(position + 1);
}

void MaskedEdit::AfterLeftButtonDown() {
  // A selection is left alone. A caret on a literal moves onto the next input; a caret with no
  // input after it stays.
  if (selStart_ != selEnd_) return;
  const int position = NextInput(selStart_);
  if (position >= 0) SetCaret(position);
}

void MaskedEdit::AfterLeftDrag() {
  for (int i = selStart_; i < selEnd_; ++i) {
    // One literal anywhere in the selection turns it into the field selection from its start.
    if (!IsInput(i)) {
      SelectField(selStart_);
      return;
    }
  }
}

void MaskedEdit::LeftDoubleClick() {
  const std::vector<Field> fields = Fields();
  const int index = FieldIndexAt(fields, selStart_);
  // The whole field is selected. Past the last field, SelectField wraps round to the first one.
  if (index < static_cast<int>(fields.size())) {
    SelectFieldIndex(fields, index);
  } else {
    SelectField(selStart_);
  }
}

std::vector<MaskedEdit::Field> MaskedEdit::Fields() const {
  std::vector<Field> fields;
  const int n = Length();
  // Fields are the maximal runs of adjacent inputs: "[0-9][0-9]:[0-9]" gives [0,2) and [3,4).
  for (int i = 0; i < n;) {
    if (!IsInput(i)) {
      ++i;
      continue;
    }
    const int start = i;
    while (IsInput(i)) ++i;
    fields.push_back({start, i});
  }
  return fields;
}

int MaskedEdit::FieldIndexAt(const std::vector<Field>& fields, int k) {
  int index = 0;
  while (index < static_cast<int>(fields.size()) && fields[static_cast<std::size_t>(index)].end <= k) ++index;
  return index;
}

void MaskedEdit::SelectFieldIndex(const std::vector<Field>& fields, int index) {
  if (index < 0 || index >= static_cast<int>(fields.size())) return;
  const Field& field = fields[static_cast<std::size_t>(index)];
  SetSelection(field.start, field.end);
}

int MaskedEdit::NextInput(int k) const {
  for (int i = std::max(k, 0); i < Length(); ++i) {
    if (IsInput(i)) return i;
  }
  return -1;
}

char32_t MaskedEdit::Convert(char32_t c) const {
  if (upperCase_) return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
  if (lowerCase_) return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
  return c;
}

void MaskedEdit::EmptySelection() {
  for (int i = selStart_; i < selEnd_; ++i) {
    if (IsInput(i)) positions_[static_cast<std::size_t>(i)].ch = 0;
  }
  SetCaret(selStart_);
}

void MaskedEdit::MoveCaretLeft() {
  int i = selStart_ - 1;
  while (i >= 0 && !IsInput(i)) --i;
  SetCaret(i >= 0 ? i : selStart_);
}

void MaskedEdit::MoveCaretRight() {
  int i = selStart_ + 1;
  while (i < Length() && !IsInput(i)) ++i;
  SetCaret(i);
}

// The previous field is the last one that ends at or before the caret, the next field the first
// one that starts after it; at either end the first or the last field stays selected.
void MaskedEdit::PreviousField() {
  const std::vector<Field> fields = Fields();
  int index = static_cast<int>(fields.size()) - 1;
  while (index > 0 && fields[static_cast<std::size_t>(index)].end > selStart_) --index;
  SelectFieldIndex(fields, index);
}

void MaskedEdit::NextField() {
  const std::vector<Field> fields = Fields();
  int index = 0;
  const int last = static_cast<int>(fields.size()) - 1;
  while (index < last && fields[static_cast<std::size_t>(index)].start <= selStart_) ++index;
  SelectFieldIndex(fields, index);
}

}  // namespace kronlet
