/*
 * Tests the key helpers: display text of assignments, which are modifier bits plus a virtual key,
 * and the table between virtual keys and keysyms. It also tests which keys count as modifiers,
 * menu and tool tip texts built from the shortcut settings, and cutting text to a UTF-16 length.
 */
#include "core/app/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/app/commands.h"

namespace kronlet {
namespace {

// Modifiers are printed in the fixed order Ctrl, Shift, Alt, Win and are joined to the key name
// with '+'. A virtual key with no name prints as "Key 0x" and its hex code. Modifiers without a
// key give empty text.
TEST(Keys, DisplayTextOfAssignments) {
  struct Case {
    std::int32_t assignment;
    const char* text;
  };
  const Case cases[] = {
      {0, ""},
      {116, "F5"},
      {65652, "Alt+F5"},
      {kKeyCtrl | kKeyShift | 'A', "Ctrl+Shift+A"},
      {kKeyShift | kKeyCtrl | kVkTab, "Ctrl+Shift+Tab"},
      {kKeyWin | kKeyAlt | kKeyShift | kKeyCtrl | kVkDelete, "Ctrl+Shift+Alt+Win+Del"},
      {kKeyCtrl | 0x6B, "Ctrl+Num +"},
      {kKeyCtrl | 0xBA, "Ctrl+;"},
      {kKeyCtrl, ""},  // modifiers without a key never trigger
      {0xE9, "Key 0xE9"},
      {kKeyAlt | 0xE9, "Alt+Key 0xE9"},
      {0x87, "F24"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyText(c.assignment), c.text) << c.assignment;
  EXPECT_EQ(KeyName(0), "");
}

// The table must be strictly ascending by vk, with unique keysyms and names, and each entry must
// map both ways. A vk that is not in the table, or 0, gives keysym 0.
TEST(Keys, TableRoundTripsBetweenVirtualKeysAndKeysyms) {
  std::set<std::uint32_t> keysyms;
  std::set<std::string_view> names;
  int previous = 0;
  for (const VirtualKey& k : VirtualKeys()) {
    EXPECT_GT(k.vk, previous) << "table out of order at " << k.vk;
    previous = k.vk;
    EXPECT_TRUE(keysyms.insert(k.keysym).second) << k.vk;
    EXPECT_TRUE(names.insert(k.name).second) << k.name;
    EXPECT_EQ(KeysymOfVirtualKey(k.vk), k.keysym);
    EXPECT_EQ(VirtualKeyOfKeysym(k.keysym), k.vk) << k.name;
  }
  EXPECT_EQ(KeysymOfVirtualKey(0xE9), 0u);
  EXPECT_EQ(KeysymOfVirtualKey(0), 0u);
}

// Other keysyms of the same key map to the table's vk: both letter cases, right-hand modifiers,
// keypad forms, shifted digits and the bar on the backslash key. An unknown keysym or 0 gives 0.
TEST(Keys, OtherKeysymsOfAKeyMapToItsVirtualKey) {
  struct Case {
    std::uint32_t keysym;
    int vk;
  };
  const Case cases[] = {
      {0x61, 'A'},        {0x41, 'A'},         // a, A
      {0xffe2, kVkShift}, {0xffea, kVkAlt},   // Shift_R, Alt_R
      {0xfe20, kVkTab},                        // ISO_Left_Tab: Shift+Tab
      {0xff8d, kVkReturn},                     // KP_Enter
      {0xff9e, kVkInsert},                     // KP_Insert: keypad 0 without Num Lock
      {0xffb0, kVkNumpad0},                    // KP_0
      {0x21, '1'},        {0x29, '0'},         // exclam, parenright
      {0x7c, 0xDC},                            // bar on the backslash key
      {0x12345, 0},       {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyOfKeysym(c.keysym), c.vk) << std::hex << c.keysym;
}

// Both the Win key and the Apps key give the Win bit, and ordinary keys give 0.
TEST(Keys, ModifierKeys) {
  EXPECT_EQ(ModifierOfVirtualKey(kVkShift), kKeyShift);
  EXPECT_EQ(ModifierOfVirtualKey(kVkControl), kKeyCtrl);
  EXPECT_EQ(ModifierOfVirtualKey(kVkAlt), kKeyAlt);
  EXPECT_EQ(ModifierOfVirtualKey(kVkLeftWin), kKeyWin);
  EXPECT_EQ(ModifierOfVirtualKey(kVkApps), kKeyWin);
  EXPECT_EQ(ModifierOfVirtualKey(kVkF5), 0);
  EXPECT_EQ(ModifierOfVirtualKey('A'), 0);
}

// Menu text is the command name, a tab and the assigned key, with the key read from its own field:
// Start from the first, Suspend from the third, AllStop from the eighth. An empty assignment keeps
// the tab with nothing after it.
TEST(Keys, MeasurementMenuTextsFollowTheShortcutSettings) {
  KeyAssignments keys{116, 117, 118, 119, 65652, 65653, 65654, 65655};
  EXPECT_EQ(MenuTextWithShortcut(CommandId::Start, keys), "スタート\tF5");
  EXPECT_EQ(MenuTextWithShortcut(CommandId::Suspend, keys), "一時停止\tF7");
  EXPECT_EQ(MenuTextWithShortcut(CommandId::AllStop, keys), "一斉ストップ\tAlt+F8");

  keys.start = 0;
  keys.allLap = kKeyCtrl | kKeyShift | 'L';
  EXPECT_EQ(MenuTextWithShortcut(CommandId::Start, keys), "スタート\t");
  EXPECT_EQ(MenuTextWithShortcut(CommandId::AllLap, keys), "一斉ラップ\tCtrl+Shift+L");
  EXPECT_EQ(MenuTextWithShortcut(CommandId::Lap, keys), "ラップ\tF6");

  // Other commands keep their fixed texts; unknown numbers have none.
  EXPECT_EQ(MenuTextWithShortcut(CommandId::Copy, keys), "コピー\tCtrl+C");
  EXPECT_EQ(MenuTextWithShortcut(static_cast<CommandId>(12345), keys), "");
}

// The key is added in parentheses after a space only when it names a key. A modifier-only
// assignment counts as no key, so only the name is left.
TEST(Keys, ToolTipsNameTheAssignedShortcut) {
  KeyAssignments keys{116, 117, 118, 119, 65652, 65653, 65654, 65655};
  EXPECT_EQ(ToolTipWithShortcut(CommandId::Start, keys), "スタート (F5)");
  EXPECT_EQ(ToolTipWithShortcut(CommandId::AllStop, keys), "一斉ストップ (Alt+F8)");
  keys.lap = 0;
  keys.suspend = kKeyCtrl;  // modifiers alone name no key
  EXPECT_EQ(ToolTipWithShortcut(CommandId::Lap, keys), "ラップ");
  EXPECT_EQ(ToolTipWithShortcut(CommandId::Suspend, keys), "一時停止");
  // Only the eight measurement commands get a key appended; the tab start keeps its fixed text.
  EXPECT_EQ(ToolTipWithShortcut(CommandId::Copy, keys), "コピー(Ctrl+C)");
  EXPECT_EQ(ToolTipWithShortcut(CommandId::TabStart, keys), "スタート (F5)");
  // A prompt without a second line has no tool tip, an unknown number neither.
  EXPECT_EQ(ToolTipWithShortcut(CommandId::FromTray, keys), "");
  EXPECT_EQ(ToolTipWithShortcut(static_cast<CommandId>(12345), keys), "");
}

// The limit counts UTF-16 code units. A kana is one unit though three bytes, and an emoji is two
// units, so a limit that would split the emoji drops it whole.
TEST(Keys, TextsAreCutByUtf16LengthWithoutBreakingCharacters) {
  struct Case {
    const char* text;
    std::size_t limit;
    const char* cut;
  };
  const Case cases[] = {
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {"スタート", 2, "スタ"},        // three bytes, one unit each
      {"a\U0001F600b", 2, "a"},      // a surrogate pair is never split
      {"a\U0001F600b", 3, "a\U0001F600"},
      {"", 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CutToUtf16Length(c.text, c.limit), c.cut) << c.text;

  const std::string long_name(100, 'x');
  // kMaxToolTipLength leaves 79 units, so 100 ASCII characters are cut to 79 bytes.
  EXPECT_EQ(CutToUtf16Length(long_name, kMaxToolTipLength).size(), 79u);
}

}  // namespace
}  // namespace kronlet
