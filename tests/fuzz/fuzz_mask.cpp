// Mask patterns and the editing of a masked text: any pattern must parse, and any sequence of
// keys, characters, clicks and selections must keep the text's shape. The input is a pattern up
// to the first line break, then a stream of operations.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/results/masked_edit.h"

namespace {

using kronlet::CmEditChar;
using kronlet::MaskedEdit;

// Reads the operation stream. Past the end, Byte returns 0 and Bytes returns a shorter or empty
// view, so an operation cut off by the end still runs, with zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string_view Bytes(std::size_t count) {
    count = std::min(count, size_ - at_);
    const std::string_view text(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return text;
  }
  // A Unicode scalar value, most often a small one.
  char32_t Char() {
    const std::uint8_t b = Byte();
    // A byte below 0xC0 is the character itself. A higher byte takes two more bytes and keeps its
    // own low six bits, reduced modulo 0x110000: C1 00 41 gives 0x10041.
    if (b < 0xC0) return b;
    const char32_t high = Byte();
    const char32_t c = ((b & 0x3Fu) << 16 | high << 8 | Byte()) % 0x110000;
    // Surrogates are not scalar values, so they become '?'.
    return c >= 0xD800 && c <= 0xDFFF ? U'?' : c;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Positions as the mask made them, to see that editing never moves or changes a literal.
struct Shape {
  // One flag per position, true for an input position; literals holds each literal's character and
  // 0 at input positions.
  std::vector<bool> input;
  std::u32string literals;
};

Shape ShapeOf(const MaskedEdit& edit) {
  Shape shape;
  for (const CmEditChar& p : edit.Positions()) {
    shape.input.push_back(p.input);
    shape.literals.push_back(p.input ? 0 : p.ch);
  }
  return shape;
}

// Checks, after each operation, that the selection lies in 0..Length and the display has Length
// characters that match its UTF-8 text. It also checks that the shape is unchanged and that each
// filled input position holds an allowed character, unless case conversion may have changed it.
void CheckEdit(const MaskedEdit& edit, const Shape& shape, bool converted) {
  const int n = edit.Length();
  Check(edit.SelectionStart() >= 0 && edit.SelectionStart() <= edit.SelectionEnd() && edit.SelectionEnd() <= n);
  Check(static_cast<int>(edit.DisplayChars().size()) == n);
  Check(kronlet::DecodeUtf8(edit.DisplayText()) == edit.DisplayChars());
  Check(ShapeOf(edit).input == shape.input && ShapeOf(edit).literals == shape.literals);
  for (const CmEditChar& p : edit.Positions()) {
    if (p.input) Check(p.ch == 0 || converted || p.Allows(p.ch));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  // find gives npos when there is no line break, and min then makes the whole input the pattern.
  const std::size_t lineEnd = std::min(all.find('\n'), all.size());
  const std::string_view pattern = all.substr(0, lineEnd);

  for (const CmEditChar& p : kronlet::ParseMaskPattern(kronlet::DecodeUtf8(pattern))) {
    // A literal position carries no allowed ranges, and every range is ordered.
    Check(p.input || p.allowed.empty());
    for (const CmEditChar::Range& r : p.allowed) Check(r.first <= r.last);
  }

  MaskedEdit edit;
  edit.SetMask(pattern);
  Shape shape = ShapeOf(edit);
  bool converted = false;  // a case flag was on while characters went in
  bool lower = false;
  bool upper = false;
  // The operations start after the line break. Without one, the reader is empty and only the
  // pattern is checked.
  Reader in(data + std::min(lineEnd + 1, size), size - std::min(lineEnd + 1, size));
  while (!in.Done()) {
    const std::uint8_t op = in.Byte();
    // Sixteen operations. Their arguments are bounded: texts up to 31 bytes, 14 keys, and
    // positions from -8 to 247, so positions out of range are also tried.
    switch (op % 16) {
      case 0: edit.SetRawText(in.Bytes(in.Byte() % 32)); break;
      case 1: edit.PutChars(in.Bytes(in.Byte() % 32)); break;
      case 2: edit.Char(in.Char()); break;
      case 3: edit.KeyDown(static_cast<MaskedEdit::Key>(in.Byte() % 14)); break;
      case 4: edit.KeyUp(static_cast<MaskedEdit::Key>(in.Byte() % 14)); break;
      case 5: {
        const int a = static_cast<int>(in.Byte()) - 8;
        const int b = static_cast<int>(in.Byte()) - 8;
        edit.SetSelection(a, b);
        break;
      }
      case 6: edit.SelectField(static_cast<int>(in.Byte()) - 8); break;
      case 7: edit.AfterLeftButtonDown(); break;
      case 8: edit.AfterLeftDrag(); break;
      case 9: edit.LeftDoubleClick(); break;
      case 10: edit.FocusIn(); break;
      case 11: {
        const std::uint8_t held = in.Byte();
        edit.SetHeldKeys(held & 1, held & 2);
        break;
      }
      case 12:
        edit.SetMask(in.Bytes(in.Byte() % 64));
        // A new mask gives the shape to compare against, and converted restarts from the case
        // flags still on.
        shape = ShapeOf(edit);
        converted = lower || upper;
        break;
      case 13: {
        const std::uint8_t flags = in.Byte();
        lower = flags & 1;
        upper = flags & 2;
        edit.SetLowerCase(lower);
        edit.SetUpperCase(upper);
        edit.SetFullText(flags & 4);
        // Once a case flag has been on, converted stays true, since characters changed by it may
        // not pass Allows.
        converted = converted || lower || upper;
        break;
      }
      case 14: edit.SetPlaceholder(in.Char()); break;
      default: edit.SetDisplayChar(in.Char()); break;
    }
    CheckEdit(edit, shape, converted);
    // The masked text may hold fewer characters than there are positions, never more.
    const std::u32string masked = kronlet::DecodeUtf8(edit.GetMaskedText());
    Check(masked.size() <= static_cast<std::size_t>(edit.Length()));
  }
  return 0;
}
