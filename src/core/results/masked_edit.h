#pragma once
// The editing rules of a masked single-line edit: a pattern of fixed literal characters and input
// positions, each accepting its own set of characters. The text always keeps the mask's length;
// typing fills input positions and steps over the literals, deleting empties positions. The rules
// work on characters (code points); texts come and go as UTF-8. A widget feeds its key, character
// and mouse events in and shows DisplayText() with the selection.

#include <string>
#include <string_view>
#include <vector>

namespace kronlet {

// One position of a mask.
struct CmEditChar {
  // An inclusive range of characters.
  struct Range {
    char32_t first;
    char32_t last;
  };
  std::vector<Range> allowed;  // the characters an input position accepts; empty for a literal
  char32_t ch = 0;             // a literal's character, or an input position's value (0 while empty)
  bool input = false;

  bool Allows(char32_t c) const;
};

// The positions of a pattern. "[...]" is one input position listing its characters: single
// characters and ranges "a-z" (from the first to the second; a reversed range holds nothing);
// "\]" inside the brackets stands for "]". Every other character is a literal showing itself;
// "\[" is a literal "[" and a "\" not followed by "[" is a literal "\". A "[" without a closing
// "]" is a literal.
std::vector<CmEditChar> ParseMaskPattern(std::u32string_view pattern);

// UTF-8 to characters; a byte that does not begin a well-formed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view chars);

class MaskedEdit {
 public:
  // The keys with a behaviour of their own; all other keys are Other.
  enum class Key {
    Other, Shift, Control, Backspace, Delete, Home, End, PageUp, PageDown, Left, Up, Right, Down, Enter
  };
  enum class KeyResult {
    Default,    // not handled here: the platform's own handling applies
    Handled,    // handled here: show the text and the selection again
    FocusNext,  // Enter in the last field: the first field is selected again, and the focus
                // should move on to the next control when there is one
  };

  // Replaces the mask by the pattern's positions, all input positions empty.
  void SetMask(std::string_view pattern);
  // The character shown in an empty input position (default "_"); 0 is refused.
  void SetPlaceholder(char32_t c);
  // When not 0, every filled input position shows this character instead of its value.
  void SetDisplayChar(char32_t c) { displayChar_ = c; }
  // Convert typed characters (ASCII letters) to lower or upper case; upper case wins over lower.
  void SetLowerCase(bool on) { lowerCase_ = on; }
  void SetUpperCase(bool on) { upperCase_ = on; }
  // GetMaskedText returns the whole text (literals, values, placeholders) instead of the values only.
  void SetFullText(bool on) { fullText_ = on; }

  // Empties every input position, selects the whole text and puts the characters in.
  void SetRawText(std::string_view chars);
  // Fills the input positions of the selection (to the end of the text when it is empty) from
  // `chars`, each position taking the next character it accepts; then selects the field at the
  // selection start. Nothing happens when the selection starts at the end of the text.
  void PutChars(std::string_view chars);
  void PutChars(std::u32string_view chars);
  std::string GetMaskedText() const;
  // Selects the first field at or after position k (k at the end of the text counts as 0; past
  // the last field the search starts over at 0), from there to the end of that field.
  void SelectField(int k);

  // What the edit shows: each position's literal, value (or display character) or placeholder.
  std::string DisplayText() const;
  std::u32string DisplayChars() const;
  int Length() const { return static_cast<int>(positions_.size()); }
  const std::vector<CmEditChar>& Positions() const { return positions_; }

  // The selection [start, end) in characters; when empty, the caret is at its start.
  int SelectionStart() const { return selStart_; }
  int SelectionEnd() const { return selEnd_; }
  // Takes the widget's selection; the ends are put in order and kept within the text.
  void SetSelection(int start, int end);

  // Keyboard. Shift and Ctrl presses and releases keep the held flags; SetHeldKeys sets them
  // directly (a widget knows the real modifier state of every event).
  KeyResult KeyDown(Key key);
  KeyResult KeyUp(Key key);
  void SetHeldKeys(bool shift, bool ctrl);
  // A typed character (backspace excluded: that is Key::Backspace).
  void Char(char32_t c);
  // The edit got the keyboard focus: the first field is selected.
  void FocusIn() { SelectField(0); }

  // Mouse, each after the platform placed the caret or the selection.
  void AfterLeftButtonDown();  // a caret moves on onto an input position
  void AfterLeftDrag();        // a selection reaching over a literal becomes the field at its start
  void LeftDoubleClick();      // selects the whole field under the caret (or the next one)

 private:
  struct Field {
    int start;
    int end;
  };
  std::vector<Field> Fields() const;
  // The index of the field that holds position k or comes after it; Fields().size() past the last.
  static int FieldIndexAt(const std::vector<Field>& fields, int k);
  void SelectFieldIndex(const std::vector<Field>& fields, int index);
  int NextInput(int k) const;  // the first input position at or after k, or -1
  bool IsInput(int k) const { return k >= 0 && k < Length() && positions_[static_cast<std::size_t>(k)].input; }
  char32_t Convert(char32_t c) const;
  void SetCaret(int k) { SetSelection(k, k); }
  void EmptySelection();
  void MoveCaretLeft();
  void MoveCaretRight();
  void PreviousField();
  void NextField();

  std::vector<CmEditChar> positions_;
  char32_t placeholder_ = U'_';
  char32_t displayChar_ = 0;
  bool lowerCase_ = false;
  bool upperCase_ = false;
  bool fullText_ = false;
  bool shiftHeld_ = false;
  bool ctrlHeld_ = false;
  int selStart_ = 0;
  int selEnd_ = 0;
};

}  // namespace kronlet
