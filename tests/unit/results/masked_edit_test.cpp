/*
 * Tests the masked text edit: how mask patterns parse into input positions and literals, UTF-8
 * decoding and encoding, and how MaskedEdit shows, types, handles keys, mouse and focus. Most edit
 * tests build the lap-time edit through LapEdit, which takes its mask and starting digits from
 * lap_correction. Each table case then starts from a fresh edit, sets a selection, makes one call
 * and checks DisplayText and the selection. Selections are half-open character index ranges
 * [start, end), compared through Sel.
 */
#include "core/results/masked_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/results/lap_correction.h"

namespace kronlet {
namespace {

using Key = MaskedEdit::Key;
using KeyResult = MaskedEdit::KeyResult;

// Writes parsed positions back as a pattern in a form that cannot be mistaken: literals as
// themselves, input positions as "{...}" listing single characters and ranges "a-b".
std::string Describe(const std::vector<CmEditChar>& positions) {
  // The text is built from 32-bit characters and encoded only at the end, so expected strings with
  // non-ASCII literals such as "時{０-９}分" compare as UTF-8.
  std::u32string text;
  for (const CmEditChar& p : positions) {
    // A literal is written as its own character, so "\[x" parses back to "[x" without brackets
    // that could be read as an input position.
    if (!p.input) {
      text.push_back(p.ch);
      continue;
    }
    text.push_back(U'{');
    for (const CmEditChar::Range& r : p.allowed) {
      text.push_back(r.first);
      // A one-character range has first equal to last and is written once. For example,
      // "[a-z0-9_]" yields the ranges a-z, 0-9 and _, written as "{a-z0-9_}".
      if (r.last != r.first) {
        text.push_back(U'-');
        text.push_back(r.last);
      }
    }
    text.push_back(U'}');
  }
  return EncodeUtf8(text);
}

TEST(MaskPatternTest, ParsesInputPositionsLiteralsAndEscapes) {
  const struct {
    const char* pattern;
    const char* parsed;
  } cases[] = {
      {"", ""},
      {"[0-9]:[0-5]", "{0-9}:{0-5}"},
      {"[a-z0-9_]", "{a-z0-9_}"},
      {"[abc]x", "{abc}x"},
      {"[-a][a-]", "{-a}{a-}"},        // a "-" without a character on both sides is itself
      {"[z-a]", "{}"},                 // a reversed range holds nothing
      {"[]", "{}"},                    // an input position that accepts nothing
      {"[\\]]", "{]}"},                // "\]" inside the brackets
      {"[A-\\]]", "{A-]}"},            // ... also as the end of a range
      {"[\\x]", "{\\x}"},              // another "\" inside is itself
      {"\\[x", "[x"},                  // "\[" outside is a literal "["
      {"\\a\\", "\\a\\"},              // other "\" outside are literals
      {"]", "]"},
      {"[ab", "[ab"},                  // no closing bracket: literals
      {"[a\\]", "[a\\]"},              // the only "]" is escaped: still no closing bracket
      {"時[０-９]分", "時{０-９}分"},  // any character, not only ASCII
  };
  for (const auto& c : cases) {
    // The pattern is decoded first because ParseMaskPattern works on characters. Multi-byte
    // patterns therefore count one position per character, not per byte.
    EXPECT_EQ(Describe(ParseMaskPattern(DecodeUtf8(c.pattern))), c.parsed) << c.pattern;
  }
}

TEST(MaskPatternTest, RangesAllowTheirCharactersOnly) {
  const std::vector<CmEditChar> positions = ParseMaskPattern(U"[0-1x]");
  ASSERT_EQ(positions.size(), 1u);
  const CmEditChar& p = positions[0];
  EXPECT_TRUE(p.input);
  EXPECT_TRUE(p.Allows(U'0'));
  EXPECT_TRUE(p.Allows(U'1'));
  EXPECT_TRUE(p.Allows(U'x'));
  EXPECT_FALSE(p.Allows(U'2'));
  EXPECT_FALSE(p.Allows(U'/'));
  // The length 5 is passed explicitly because the embedded \0 would otherwise end the literal.
  // Even though the range starts at 0, character 0 is not allowed.
  EXPECT_FALSE(ParseMaskPattern(std::u32string(U"[\0-z]", 5))[0].Allows(0)) << "0 marks an empty position";
}

TEST(Utf8Test, DecodesWellFormedTextAndReplacesBadBytes) {
  EXPECT_EQ(DecodeUtf8("a時\xF0\x9F\x98\x80"), U"a時\U0001F600");
  const struct {
    std::string bytes;
    std::u32string chars;
  } bad[] = {
      {"\x80", U"\uFFFD"},                        // a lone continuation byte
      {"\xC3", U"\uFFFD"},                        // a cut sequence
      {"\xC0\xAF", U"\uFFFD\uFFFD"},              // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},    // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  // In these cases each byte of a bad sequence becomes its own U+FFFD, which is why the three-byte
  // surrogate yields three replacements.
  for (const auto& c : bad) EXPECT_EQ(DecodeUtf8(c.bytes), c.chars);
  EXPECT_EQ(EncodeUtf8(U"a時\U0001F600"), "a時\xF0\x9F\x98\x80");
}

// The lap-time edit as the lap correction dialog sets it up.
MaskedEdit LapEdit(LapPrecision precision, const std::string& lapText) {
  // Full text and the mask are set before the raw text, because SetRawText fills the mask's input
  // positions and a later SetMask leaves them all empty again.
  MaskedEdit edit;
  edit.SetFullText(true);
  edit.SetMask(LapEditMask(precision));
  // With placeholder '0', empty positions show as 0, so a lap text that never reaches a position
  // still reads as a time.
  edit.SetPlaceholder(U'0');
  edit.SetRawText(LapEditDigits(lapText, precision));
  return edit;
}

struct Sel {
  int start;
  int end;
  // The defaulted == and the operator<< below let EXPECT_EQ compare selections and print them as
  // "[start,end)" on failure.
  bool operator==(const Sel&) const = default;
};
Sel SelectionOf(const MaskedEdit& edit) { return {edit.SelectionStart(), edit.SelectionEnd()}; }
std::ostream& operator<<(std::ostream& os, const Sel& s) { return os << "[" << s.start << "," << s.end << ")"; }

TEST(MaskedEditTest, ShowsPlaceholdersDisplayCharactersAndReturnsTheText) {
  MaskedEdit edit;
  edit.SetMask("[0-9][0-9]-[a-z]");
  // Without a placeholder set, empty input positions show as '_' and the literal '-' shows as
  // itself.
  EXPECT_EQ(edit.DisplayText(), "__-_");
  // Characters are matched to positions in order: '1' fills position 0, and position 1 refuses
  // 'x', which is then dropped. No characters remain for the rest.
  edit.SetRawText("1x");  // 'x' is not a digit: skipped, nothing left for the others
  EXPECT_EQ(edit.DisplayText(), "1_-_");
  EXPECT_EQ(edit.GetMaskedText(), "1") << "only the typed characters";
  edit.SetFullText(true);
  EXPECT_EQ(edit.GetMaskedText(), "1_-_");
  edit.SetRawText("12q");
  // The display character masks every filled input position but not literals. GetMaskedText still
  // returns the real values.
  edit.SetDisplayChar(U'*');
  EXPECT_EQ(edit.DisplayText(), "**-*");
  EXPECT_EQ(edit.GetMaskedText(), "12-q") << "the values, not what is shown";
  edit.SetPlaceholder(0);
  // End selects the last field [3,4) and Delete empties it. Because 0 was set as placeholder, the
  // emptied position shows '_', not a zero character.
  edit.KeyDown(Key::End);
  edit.KeyDown(Key::Delete);
  EXPECT_EQ(edit.DisplayText(), "**-_") << "0 is no placeholder";
}

TEST(MaskedEditTest, CaseFlagsConvertTypedCharacters) {
  MaskedEdit edit;
  edit.SetMask("[a-zA-Z][a-zA-Z]");
  edit.SetUpperCase(true);
  edit.SetRawText("aB");
  EXPECT_EQ(edit.DisplayText(), "AB");
  edit.SetUpperCase(false);
  edit.SetLowerCase(true);
  edit.SetRawText("aB");
  EXPECT_EQ(edit.DisplayText(), "ab");
}

TEST(MaskedEditTest, SetRawTextFillsFromTheStartAndSelectsTheFirstField) {
  // LapEditDigits turns "0:01:05.123" into the eleven digits "00000105123", which fill the four
  // hour, two minute, two second and three fraction positions.
  MaskedEdit edit = LapEdit(0, "0:01:05.123");
  EXPECT_EQ(edit.DisplayText(), "0000:01:05.123");
  EXPECT_EQ(SelectionOf(edit), (Sel{0, 4}));
  edit.SetRawText("12");
  EXPECT_EQ(edit.DisplayText(), "1200:00:00.000") << "positions not reached stay empty";
  // Position 0 accepts only 0 or 1, so it skips all eleven 9s in turn. Nothing is left, and every
  // position stays empty and shows the placeholder 0.
  edit.SetRawText("99999999999");
  EXPECT_EQ(edit.DisplayText(), "0000:00:00.000") << "the first hour position skips every 9: none is left";
  EXPECT_EQ(LapEdit(3, "").DisplayText(), "0000:00:00");
}

TEST(MaskedEditTest, PutCharsFillsTheSelectionOrToTheEnd) {
  const struct {
    Sel selection;
    const char* chars;
    const char* shown;
    Sel after;
  } cases[] = {
      {{5, 7}, "9999", "0000:99:05.123", {5, 7}},           // only the selected positions
      {{5, 5}, "9999", "0000:99:99.123", {5, 7}},           // an empty selection runs to the end
      {{4, 4}, "12", "0000:12:05.123", {5, 7}},             // from a literal on to the next input
      {{0, 14}, "0001:02:03.456", "0001:02:03.456", {0, 4}},  // separators in the text are skipped
      {{14, 14}, "1", "0000:01:05.123", {14, 14}},          // at the end nothing happens
      {{0, 4}, "2x1", "1000:01:05.123", {0, 4}},            // characters a position refuses are skipped
  };
  // Each case starts from a fresh lap edit so that one case's changes do not leak into the next.
  for (const auto& c : cases) {
    MaskedEdit edit = LapEdit(0, "0:01:05.123");
    edit.SetSelection(c.selection.start, c.selection.end);
    edit.PutChars(c.chars);
    EXPECT_EQ(edit.DisplayText(), c.shown) << c.chars;
    EXPECT_EQ(SelectionOf(edit), c.after) << c.chars;
  }
}

TEST(MaskedEditTest, SelectFieldFindsTheFieldAtOrAfterAPosition) {
  MaskedEdit edit = LapEdit(0, "");
  const struct {
    int k;
    Sel field;
  } cases[] = {{0, {0, 4}}, {2, {2, 4}}, {4, {5, 7}}, {10, {11, 14}}, {14, {0, 4}}, {-3, {0, 4}}, {99, {0, 4}}};
  for (const auto& c : cases) {
    edit.SelectField(c.k);
    EXPECT_EQ(SelectionOf(edit), c.field) << c.k;
  }
  MaskedEdit trailing;
  trailing.SetMask("[0-9]h");
  trailing.SelectField(1);
  EXPECT_EQ(SelectionOf(trailing), (Sel{0, 1})) << "past the last field the search starts over";
  MaskedEdit literals;
  literals.SetMask("abc");
  literals.SelectField(2);
  // A mask of only literals has no field, so the selection collapses to a caret at k.
  EXPECT_EQ(SelectionOf(literals), (Sel{2, 2})) << "no field: only the caret";
}

TEST(MaskedEditTest, TypingMovesThroughTheFields) {
  MaskedEdit edit = LapEdit(0, "0:01:05.123");
  // Starting from the selected hour field [0,4), four digits fill it, and the selection then moves
  // to the next field.
  for (char32_t c : U"0001") edit.Char(c);
  EXPECT_EQ(edit.DisplayText(), "0001:01:05.123");
  EXPECT_EQ(SelectionOf(edit), (Sel{5, 7})) << "on to the minutes";
  edit.Char(U'a');
  EXPECT_EQ(edit.DisplayText(), "0001:01:05.123") << "a letter changes nothing";
  EXPECT_EQ(SelectionOf(edit), (Sel{5, 7}));
  for (char32_t c : U"0203456") edit.Char(c);
  EXPECT_EQ(edit.DisplayText(), "0001:02:03.456");
  EXPECT_EQ(SelectionOf(edit), (Sel{0, 4})) << "after the last digit the first field again";
  edit.Char(U'2');
  // The mask allows only [0-1] at the first hour position, so '2' is refused and both text and
  // selection stay unchanged.
  EXPECT_EQ(edit.DisplayText(), "0001:02:03.456") << "the first hour digit is 0 or 1";
  EXPECT_EQ(SelectionOf(edit), (Sel{0, 4}));
}

TEST(MaskedEditTest, TypedCharacterGoesToTheNextInputPosition) {
  const struct {
    Sel selection;
    char32_t c;
    const char* shown;
    Sel after;
  } cases[] = {
      {{4, 4}, U'7', "0000:71:05.123", {6, 7}},    // caret on a literal
      {{4, 5}, U'7', "0000:71:05.123", {6, 7}},    // selection of the literal only
      {{3, 3}, U'7', "0007:01:05.123", {5, 7}},    // last hour digit: on to the minutes
      {{13, 13}, U'9', "0000:01:05.129", {0, 4}},  // last position: back to the first field
      {{14, 14}, U'9', "0000:01:05.123", {14, 14}},  // at the end: ignored
      {{4, 4}, U'x', "0000:01:05.123", {5, 7}},    // refused: the field at that position is selected
  };
  for (const auto& c : cases) {
    // For example, a caret at 4 sits on ':'. The '7' goes to position 5, and the selection becomes
    // the rest of the minutes field, [6,7).
    MaskedEdit edit = LapEdit(0, "0:01:05.123");
    edit.SetSelection(c.selection.start, c.selection.end);
    edit.Char(c.c);
    EXPECT_EQ(edit.DisplayText(), c.shown) << c.selection;
    EXPECT_EQ(SelectionOf(edit), c.after) << c.selection;
  }
}

TEST(MaskedEditTest, KeysEditAndMove) {
  // The lap-time edit "1234:56:12.345" has the fields [0,4) [5,7) [8,10) [11,14).
  enum Held { None, Shift, Ctrl };
  const struct {
    Sel selection;
    Held held;
    Key key;
    KeyResult result;
    const char* shown;
    Sel after;
  } cases[] = {
      {{5, 5}, None, Key::Backspace, KeyResult::Handled, "1230:56:12.345", {3, 3}},  // over the literal
      {{5, 7}, None, Key::Backspace, KeyResult::Handled, "1234:00:12.345", {5, 5}},
      {{0, 0}, None, Key::Backspace, KeyResult::Handled, "1234:56:12.345", {0, 0}},
      {{4, 4}, None, Key::Delete, KeyResult::Handled, "1234:56:12.345", {4, 4}},  // a literal stays
      {{5, 5}, None, Key::Delete, KeyResult::Handled, "1234:06:12.345", {5, 5}},
      {{2, 6}, None, Key::Delete, KeyResult::Handled, "1200:06:12.345", {2, 2}},
      {{8, 8}, None, Key::Home, KeyResult::Handled, "1234:56:12.345", {0, 4}},
      {{8, 8}, Shift, Key::Home, KeyResult::Default, "1234:56:12.345", {8, 8}},
      {{0, 0}, None, Key::End, KeyResult::Handled, "1234:56:12.345", {11, 14}},
      {{0, 0}, Shift, Key::End, KeyResult::Default, "1234:56:12.345", {0, 0}},
      {{0, 4}, None, Key::PageDown, KeyResult::Handled, "1234:56:12.345", {5, 7}},
      {{11, 14}, None, Key::PageDown, KeyResult::Handled, "1234:56:12.345", {11, 14}},  // stays on the last
      {{5, 7}, None, Key::PageUp, KeyResult::Handled, "1234:56:12.345", {0, 4}},
      {{6, 6}, None, Key::PageUp, KeyResult::Handled, "1234:56:12.345", {0, 4}},
      {{0, 4}, None, Key::PageUp, KeyResult::Handled, "1234:56:12.345", {0, 4}},  // stays on the first
      {{5, 5}, None, Key::Left, KeyResult::Handled, "1234:56:12.345", {3, 3}},
      {{5, 7}, None, Key::Up, KeyResult::Handled, "1234:56:12.345", {3, 3}},
      {{0, 4}, None, Key::Left, KeyResult::Handled, "1234:56:12.345", {0, 0}},
      {{8, 10}, Ctrl, Key::Left, KeyResult::Handled, "1234:56:12.345", {5, 7}},
      {{5, 5}, Shift, Key::Left, KeyResult::Default, "1234:56:12.345", {5, 5}},
      {{3, 3}, None, Key::Right, KeyResult::Handled, "1234:56:12.345", {5, 5}},
      {{0, 4}, None, Key::Down, KeyResult::Handled, "1234:56:12.345", {1, 1}},
      {{13, 13}, None, Key::Right, KeyResult::Handled, "1234:56:12.345", {14, 14}},
      {{5, 7}, Ctrl, Key::Right, KeyResult::Handled, "1234:56:12.345", {8, 10}},
      {{5, 5}, Ctrl, Key::Down, KeyResult::Handled, "1234:56:12.345", {8, 10}},
      {{5, 5}, Shift, Key::Right, KeyResult::Default, "1234:56:12.345", {5, 5}},
      {{5, 5}, None, Key::Enter, KeyResult::Default, "1234:56:12.345", {5, 5}},  // pressed: the dialog's
      {{5, 5}, None, Key::Other, KeyResult::Default, "1234:56:12.345", {5, 5}},
  };
  for (const auto& c : cases) {
    // In "1234:56:12.345", Backspace from a caret at 5 steps back over ':' and empties position 3,
    // giving "1230". Delete over [2,6) empties input positions 2, 3 and 5 and keeps the ':'
    // literal.
    MaskedEdit edit = LapEdit(0, "1234:56:12.345");
    // Both held flags are set on every case, so a Shift or Ctrl case cannot carry over into the
    // next. The Shift cases expect Default, and the selection is left to the control.
    edit.SetHeldKeys(c.held == Shift, c.held == Ctrl);
    edit.SetSelection(c.selection.start, c.selection.end);
    // Keys print as their enum value, since Key has no stream output.
    const std::string label = std::to_string(static_cast<int>(c.key)) + " at " +
                              std::to_string(c.selection.start) + "-" + std::to_string(c.selection.end);
    EXPECT_EQ(edit.KeyDown(c.key), c.result) << label;
    EXPECT_EQ(edit.DisplayText(), c.shown) << label;
    EXPECT_EQ(SelectionOf(edit), c.after) << label;
  }
}

TEST(MaskedEditTest, ShiftAndCtrlAreTrackedFromTheirKeys) {
  MaskedEdit edit = LapEdit(0, "");
  edit.SetSelection(8, 8);
  // Shift pressed through KeyDown makes Home return Default. After KeyUp, Home is handled and
  // selects the first field [0,4).
  edit.KeyDown(Key::Shift);
  EXPECT_EQ(edit.KeyDown(Key::Home), KeyResult::Default);
  edit.KeyUp(Key::Shift);
  EXPECT_EQ(edit.KeyDown(Key::Home), KeyResult::Handled);
  edit.KeyDown(Key::Control);
  // Ctrl+Right from [0,4) selects the next whole field [5,7). Once Ctrl is released, Right from
  // [5,7) moves the caret to 6.
  edit.KeyDown(Key::Right);
  EXPECT_EQ(SelectionOf(edit), (Sel{5, 7}));
  edit.KeyUp(Key::Control);
  edit.KeyDown(Key::Right);
  EXPECT_EQ(SelectionOf(edit), (Sel{6, 6}));
}

TEST(MaskedEditTest, EnterReleasedSelectsTheNextFieldAndLeavesAfterTheLast) {
  const struct {
    Sel selection;
    KeyResult result;
    Sel after;
  } cases[] = {
      {{0, 4}, KeyResult::Handled, {5, 7}},
      {{2, 2}, KeyResult::Handled, {5, 7}},
      {{4, 4}, KeyResult::Handled, {8, 10}},  // on a literal the field at the caret is the next one
      {{8, 10}, KeyResult::Handled, {11, 14}},
      {{12, 12}, KeyResult::FocusNext, {0, 4}},
      {{14, 14}, KeyResult::FocusNext, {0, 4}},
  };
  for (const auto& c : cases) {
    MaskedEdit edit = LapEdit(0, "");
    edit.SetSelection(c.selection.start, c.selection.end);
    // Enter is acted on at release. Inside the last field [11,14), or at its end, it returns
    // FocusNext and the selection is put back on the first field, ready for the next visit.
    EXPECT_EQ(edit.KeyUp(Key::Enter), c.result) << c.selection;
    EXPECT_EQ(SelectionOf(edit), c.after) << c.selection;
  }
}

TEST(MaskedEditTest, MouseKeepsTheCaretOnInputPositionsAndSelectionsInOneField) {
  MaskedEdit edit = LapEdit(0, "");
  edit.SetSelection(4, 4);
  // A caret on the ':' at 4 after a click is moved to the next input position, 5.
  edit.AfterLeftButtonDown();
  EXPECT_EQ(SelectionOf(edit), (Sel{5, 5}));
  edit.SetSelection(14, 14);
  edit.AfterLeftButtonDown();
  EXPECT_EQ(SelectionOf(edit), (Sel{14, 14})) << "no input position after the end";
  edit.SetSelection(2, 6);
  edit.AfterLeftButtonDown();
  EXPECT_EQ(SelectionOf(edit), (Sel{2, 6})) << "a selection stays";

  // A dragged selection [2,6) crosses ':' and is cut back to the end of the field where it starts,
  // [2,4).
  edit.AfterLeftDrag();
  EXPECT_EQ(SelectionOf(edit), (Sel{2, 4})) << "reaching over ':' gives the field at its start";
  edit.SetSelection(1, 3);
  edit.AfterLeftDrag();
  EXPECT_EQ(SelectionOf(edit), (Sel{1, 3})) << "within a field it stays";

  edit.SetSelection(9, 9);
  // A double click on position 9 selects its field [8,10). On the '.' at 7, the field after it is
  // selected.
  edit.LeftDoubleClick();
  EXPECT_EQ(SelectionOf(edit), (Sel{8, 10})) << "the whole field";
  edit.SetSelection(7, 7);
  edit.LeftDoubleClick();
  EXPECT_EQ(SelectionOf(edit), (Sel{8, 10}));

  // Taking focus selects the first field, whatever the selection was before.
  edit.FocusIn();
  EXPECT_EQ(SelectionOf(edit), (Sel{0, 4}));
}

TEST(MaskedEditTest, ANewMaskKeepsTheSelectionWithinItsLength) {
  MaskedEdit edit = LapEdit(0, "");
  edit.SetSelection(8, 14);
  // The new mask is four characters long, so the old selection [8,14) is clamped to a caret at 4.
  edit.SetMask("[0-9][0-9]:[0-9]");
  EXPECT_EQ(edit.DisplayText(), "00:0") << "all empty, shown by the placeholder";
  EXPECT_EQ(SelectionOf(edit), (Sel{4, 4}));
}

TEST(MaskedEditTest, WorksOnCharactersNotBytes) {
  MaskedEdit edit;
  edit.SetMask("[ぁ-ん]時[0-9]");
  // 'x' is refused by the hiragana range and skipped, 'あ' fills position 0, the literal 時 is
  // passed over and '5' fills position 2.
  edit.SetRawText("xあ5");
  EXPECT_EQ(edit.DisplayText(), "あ時5");
  // Length counts characters: 3, although the UTF-8 text takes more bytes.
  EXPECT_EQ(edit.Length(), 3);
  EXPECT_EQ(SelectionOf(edit), (Sel{0, 1}));
  edit.SetSelection(2, 2);
  // From a caret at 2, Backspace steps back over the literal 時 and empties position 0, leaving the
  // caret at 0.
  edit.KeyDown(Key::Backspace);
  EXPECT_EQ(edit.DisplayText(), "_時5") << "back over the literal to あ";
  EXPECT_EQ(SelectionOf(edit), (Sel{0, 0}));
}

}  // namespace
}  // namespace kronlet
