/*
 * Tests KeyCaptureState and the KeyFields rules. KeyCaptureState turns key downs, key ups and
 * focus changes into one assignment, a key with modifier bits. The KeyFields rules run when a
 * captured key is entered into one of eight fields. Capture cases are replayed step by step, and
 * each records which steps reported a finished combination and which assignment is left at the
 * end. Entry cases give the fields before, the index and the key entered, and expect the fields
 * after together with the indexes that were emptied.
 */
#include "core/app/key_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/keys.h"

namespace kronlet {
namespace {

constexpr int kVkF9 = 0x78;

// One step of a capture: a key down (+vk), a key up (-vk), or a focus change (0).
struct CaptureCase {
  // winAllowed chooses a hotkey-style field that takes Win over a shortcut field that ignores it.
  // finishedAt holds indexes into steps.
  const char* what;
  bool winAllowed;
  std::int32_t initial;  // SetKey before the steps
  std::vector<int> steps;
  std::vector<std::size_t> finishedAt;  // the steps that finished a combination
  std::int32_t shown;
};

// From these cases: a combination finishes at the release that leaves nothing held, but only if a
// key other than a modifier was pressed. Modifiers alone finish nothing and clear any old key.
// When the Win key is not allowed, it is ignored entirely, while the Apps key counts as Win. A
// focus change forgets held keys and finishes a combination that is already shown. A stray release
// of a key that is not held is ignored.
TEST(KeyCaptureState, BuildsCombinationsFromPressesAndReleases) {
  const CaptureCase cases[] = {
      {"ctrl+c", false, 0, {kVkControl, 'C', -'C', -kVkControl}, {3}, kKeyCtrl | 'C'},
      {"key released before its modifier", false, 0, {kVkShift, kVkF5, -kVkF5}, {}, kKeyShift | kVkF5},
      {"modifiers released before the key",
       false,
       0,
       {kVkControl, kVkAlt, 'S', -kVkControl, -kVkAlt, -'S'},
       {5},
       kKeyCtrl | kKeyAlt | 'S'},
      {"modifiers alone leave nothing", false, 0, {kVkControl, kVkShift, -kVkShift, -kVkControl}, {}, 0},
      {"a new press replaces a shown key", false, kVkF5, {kVkF6, -kVkF6}, {1}, kVkF6},
      {"a modifier alone still clears the old key", false, kVkF5, {kVkControl, -kVkControl}, {}, 0},
      {"the last key held wins", false, 0, {'A', 'B', -'A', -'B'}, {3}, 'B'},
      {"left and right modifiers",
       false,
       0,
       {kVkLeftControl, kVkRightAlt, kVkF9, -kVkF9, -kVkRightAlt, -kVkLeftControl},
       {5},
       kKeyCtrl | kKeyAlt | kVkF9},
      {"win refused in a shortcut field", false, kVkF5, {kVkLeftWin, -kVkLeftWin}, {}, kVkF5},
      {"win refused mid-combination",
       false,
       0,
       {kVkControl, kVkLeftWin, 'A', -'A', -kVkLeftWin, -kVkControl},
       {5},
       kKeyCtrl | 'A'},
      {"win in a hotkey field", true, 0, {kVkLeftWin, kVkF5, -kVkF5, -kVkLeftWin}, {3}, kKeyWin | kVkF5},
      {"menu key is win", true, 0, {kVkApps, 'S', -'S', -kVkApps}, {3}, kKeyWin | 'S'},
      {"two combinations in a row", false, 0, {kVkF5, -kVkF5, kVkAlt, kVkF6, -kVkF6, -kVkAlt}, {1, 5}, kKeyAlt | kVkF6},
      // Focus changes forget held keys: a modifier held while the focus left does not merge into
      // the next combination, and a release that comes back does no harm.
      {"stale modifier after focus", false, 0, {kVkControl, 0, kVkF5, -kVkF5}, {3}, kVkF5},
      {"release after focus", false, 0, {kVkF5, 0, -kVkF5, kVkF6, -kVkF6}, {1, 4}, kVkF6},
      {"modifiers alone dropped at focus", false, 0, {kVkControl, 0}, {}, 0},
      {"a key shown when the focus leaves stands", false, 0, {kVkControl, 'A', 0}, {2}, kKeyCtrl | 'A'},
      {"focus with nothing in progress", false, kVkF5, {0}, {}, kVkF5},
      {"the release of the key that brought the focus", false, kVkF5, {-kVkTab}, {}, kVkF5},
      {"a release of a key not held", false, 0, {kVkControl, -'A', 'A', -'A', -kVkControl}, {4}, kKeyCtrl | 'A'},
  };
  for (const CaptureCase& c : cases) {
    KeyCaptureState field(c.winAllowed);
    field.SetKey(c.initial);
    std::vector<std::size_t> finished;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const int s = c.steps[i];
      // 0 is a focus change, a positive step a key down and a negative step the release of -s.
      // Each call returns whether it finished a combination.
      const bool done = s == 0 ? field.FocusChanged() : s > 0 ? field.KeyDown(s) : field.KeyUp(-s);
      if (done) finished.push_back(i);
    }
    EXPECT_EQ(finished, c.finishedAt) << c.what;
    EXPECT_EQ(field.Assignment(), c.shown) << c.what;
  }
}

// Text lists modifiers in the fixed order Ctrl, Shift, Alt, Win, joined by " + ". While only
// modifiers are held, the text ends with a trailing " + ".
TEST(KeyCaptureState, ShowsTheCombinationAsText) {
  KeyCaptureState field(true);
  EXPECT_EQ(field.Text(), "");
  field.KeyDown(kVkControl);
  EXPECT_EQ(field.Text(), "Ctrl + ");
  field.KeyDown(kVkShift);
  field.KeyDown(kVkAlt);
  field.KeyDown(kVkLeftWin);
  field.KeyDown(kVkF5);
  EXPECT_EQ(field.Text(), "Ctrl + Shift + Alt + Win + F5");

  // A shortcut field never shows Win, even from a stored value.
  KeyCaptureState shortcut(false);
  // In a shortcut field the stored Win bit is dropped, so only Ctrl+F9 remains. Clear then empties
  // both the assignment and the text.
  shortcut.SetKey(kKeyWin | kKeyCtrl | kVkF9);
  EXPECT_EQ(shortcut.Assignment(), kKeyCtrl | kVkF9);
  shortcut.Clear();
  EXPECT_EQ(shortcut.Assignment(), 0);
  EXPECT_EQ(shortcut.Text(), "");
}

// The exact set of modifiers matters: Ctrl+C is fixed but Ctrl+Shift+C is not, and F4 is fixed
// only with Ctrl or Alt. The Win bit is ignored, and a lone modifier is never fixed.
TEST(KeyFields, FixedKeysAreTheFixedAcceleratorsAndTheWindowKeys) {
  struct Case {
    std::int32_t key;
    bool fixed;
  };
  const Case cases[] = {
      {kKeyCtrl | 'C', true},
      {kKeyShift | kVkInsert, true},
      {kKeyCtrl | kVkInsert, true},
      {kVkInsert, true},
      {kVkDelete, true},
      {kVkF2, true},
      {kKeyCtrl | kKeyShift | kVkTab, true},
      {kKeyCtrl | 0x73, true},           // Ctrl+F4
      {kKeyAlt | 0x73, true},            // Alt+F4
      {kKeyWin | kKeyCtrl | 'C', true},  // Win does not exist for a shortcut
      {0x73, false},
      {kKeyShift | kKeyAlt | 0x73, false},
      {kKeyCtrl | kKeyShift | 'C', false},
      {kVkF5, false},  // the configurable ones are not fixed
      {kKeyAlt | kVkF8, false},
      {kKeyCtrl, false},
      {0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFixedShortcutKey(c.key), c.fixed) << std::hex << c.key;
}

// before is the state of the eight fields, and emptied lists the indexes the rules cleared, in
// ascending order.
struct EntryCase {
  const char* what;
  KeyGroup group;
  KeyFields before;
  std::size_t index;
  std::int32_t entered;
  KeyFields after;
  std::vector<std::size_t> emptied;
};

// In the Shortcut group a fixed key empties the field it was typed into, and that index is
// reported. A key already in another field empties the other field, except that indexes 0 and 2
// may share a key. A third field that takes their shared key empties both. Win is ignored when
// shortcuts are compared. The Hotkey group accepts fixed keys, tells Win apart and has no sharing
// exception. An entry of 0 clashes with nothing.
TEST(KeyFields, EnteringAKeyAppliesTheRulesOfItsGroup) {
  const KeyFields defaults{kVkF5,           kVkF6,           kVkF7,           kVkF8,
                           kKeyAlt | kVkF5, kKeyAlt | kVkF6, kKeyAlt | kVkF7, kKeyAlt | kVkF8};
  const EntryCase cases[] = {
      {"a fixed key empties the field",
       KeyGroup::Shortcut,
       defaults,
       0,
       kKeyCtrl | 'C',
       {0, kVkF6, kVkF7, kVkF8, kKeyAlt | kVkF5, kKeyAlt | kVkF6, kKeyAlt | kVkF7, kKeyAlt | kVkF8},
       {0}},
      {"shift+insert",
       KeyGroup::Shortcut,
       defaults,
       3,
       kKeyShift | kVkInsert,
       {kVkF5, kVkF6, kVkF7, 0, kKeyAlt | kVkF5, kKeyAlt | kVkF6, kKeyAlt | kVkF7, kKeyAlt | kVkF8},
       {3}},
      {"alt+f4 is taken by the program's end",
       KeyGroup::Shortcut,
       defaults,
       7,
       kKeyAlt | 0x73,
       {kVkF5, kVkF6, kVkF7, kVkF8, kKeyAlt | kVkF5, kKeyAlt | kVkF6, kKeyAlt | kVkF7, 0},
       {7}},
      {"the same key leaves the older field",
       KeyGroup::Shortcut,
       defaults,
       5,
       kVkF6,
       {kVkF5, 0, kVkF7, kVkF8, kKeyAlt | kVkF5, kVkF6, kKeyAlt | kVkF7, kKeyAlt | kVkF8},
       {1}},
      {"start and suspend may share",
       KeyGroup::Shortcut,
       defaults,
       2,
       kVkF5,
       {kVkF5, kVkF6, kVkF5, kVkF8, kKeyAlt | kVkF5, kKeyAlt | kVkF6, kKeyAlt | kVkF7, kKeyAlt | kVkF8},
       {}},
      {"a shared key leaves both when a third field takes it",
       KeyGroup::Shortcut,
       {kVkF9, kVkF6, kVkF9, kVkF8, 0, 0, 0, 0},
       1,
       kVkF9,
       {0, kVkF9, 0, kVkF8, 0, 0, 0, 0},
       {0, 2}},
      {"win does not tell shortcuts apart",
       KeyGroup::Shortcut,
       {kKeyWin | kVkF9, 0, 0, 0, 0, 0, 0, 0},
       3,
       kVkF9,
       {0, 0, 0, kVkF9, 0, 0, 0, 0},
       {0}},
      {"hotkeys take fixed keys",
       KeyGroup::Hotkey,
       KeyFields{},
       0,
       kKeyCtrl | 'C',
       {kKeyCtrl | 'C', 0, 0, 0, 0, 0, 0, 0},
       {}},
      {"hotkeys tell win apart",
       KeyGroup::Hotkey,
       {kKeyWin | kVkF9, 0, 0, 0, 0, 0, 0, 0},
       3,
       kVkF9,
       {kKeyWin | kVkF9, 0, 0, kVkF9, 0, 0, 0, 0},
       {}},
      {"hotkey duplicates",
       KeyGroup::Hotkey,
       {kKeyCtrl | kKeyAlt | 'S', 0, kKeyCtrl | kKeyAlt | 'S', 0, 0, 0, 0, 0},
       6,
       kKeyCtrl | kKeyAlt | 'S',
       {0, 0, 0, 0, 0, 0, kKeyCtrl | kKeyAlt | 'S', 0},
       {0, 2}},
      {"an empty entry collides with nothing",
       KeyGroup::Shortcut,
       {0, 0, 0, 0, 0, 0, 0, 0},
       4,
       0,
       {0, 0, 0, 0, 0, 0, 0, 0},
       {}},
  };
  for (const EntryCase& c : cases) {
    KeyFields fields = c.before;
    fields[c.index] = c.entered;  // the field shows what was typed before the rules run
    // ApplyKeyEntry changes fields in place. The indexes it returns can include the entered index
    // itself when a fixed key is refused.
    const std::vector<std::size_t> emptied = ApplyKeyEntry(c.group, fields, c.index, c.entered);
    EXPECT_EQ(fields, c.after) << c.what;
    EXPECT_EQ(emptied, c.emptied) << c.what;
  }
}

}  // namespace
}  // namespace kronlet
