/*
 * Tests the path from raw key codes to posted commands. KeyCodeMap turns key codes into virtual
 * keys and modifier bits from a keysym list. KeyboardTracker keeps which codes are held and turns
 * each fresh press into a PressedKey. HotkeyTable matches a PressedKey against KeyAssignments, and
 * HotkeyMatcher takes a map, a seed and a table and reports each match through a callback, with a
 * tick and a wall stamp.
 */
#include "core/app/hotkeys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/app/commands.h"
#include "core/app/keys.h"
#include "fake_keyboard.h"

namespace kronlet {
namespace {

using namespace kronlet::test_support;

constexpr int kVkF9 = 0x78;
constexpr int kVkF10 = 0x79;

// Matching needs the held modifiers to equal the stored ones exactly. Ctrl alone and
// Ctrl+Alt+Shift with 'S' both fail where Ctrl+Alt succeeds.
TEST(HotkeyTable, PostsTheCommandOfTheFirstEntryWithExactlyTheHeldModifiers) {
  KeyAssignments keys;
  keys.start = kKeyCtrl | kKeyAlt | 'S';
  keys.lap = kVkF9;
  keys.suspend = kKeyShift | kVkF9;
  keys.stop = kKeyWin | kVkF9;
  keys.allStart = kVkF10;
  keys.allStop = kVkF10;                 // a duplicate the page would refuse: the first in stored order wins
  keys.allLap = kKeyCtrl;                // modifiers without a key never match
  keys.allSuspend = 0x7FF00000 | kVkF8;  // stray high bits never match
  const HotkeyTable table(keys);

  struct Case {
    PressedKey press;
    std::optional<CommandId> command;
  };
  const Case cases[] = {
      {{'S', 0, kKeyCtrl | kKeyAlt}, CommandId::Start},
      {{'S', 0, kKeyCtrl}, std::nullopt},
      {{'S', 0, kKeyCtrl | kKeyAlt | kKeyShift}, std::nullopt},
      {{kVkF9, 0, 0}, CommandId::Lap},
      {{kVkF9, 0, kKeyShift}, CommandId::Suspend},
      {{kVkF9, 0, kKeyWin}, CommandId::Stop},
      {{kVkF10, 0, 0}, CommandId::AllStart},
      {{0, 0, kKeyCtrl}, std::nullopt},
      {{kVkF8, 0, 0}, std::nullopt},
      // A keypad key also matches the key of its second level.
      {{0x23, kVkF9, 0}, CommandId::Lap},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.Match(c.press), c.command) << c.press.vk << " " << c.press.modifiers;
  }
  EXPECT_EQ(table.Entries().size(), 7u);
}

TEST(HotkeyTable, StartAndSuspendOnOneKeyPostTheToggle) {
  KeyAssignments keys;
  keys.start = keys.suspend = kVkF9;
  // When start and suspend share a key, the table posts StartOrSuspend instead of either one, and
  // HotkeyCommand gives the same result for index 0.
  EXPECT_EQ(HotkeyTable(keys).Match({kVkF9, 0, 0}), CommandId::StartOrSuspend);
  EXPECT_EQ(HotkeyCommand(0, keys), CommandId::StartOrSuspend);
  keys.suspend = kVkF10;
  EXPECT_EQ(HotkeyTable(keys).Match({kVkF9, 0, 0}), CommandId::Start);
  EXPECT_EQ(HotkeyTable(keys).Match({kVkF10, 0, 0}), CommandId::Suspend);

  // Default assignments hold no key, so the table is built with no entries.
  EXPECT_TRUE(HotkeyTable(KeyAssignments{}).Empty());
  // Both 0 is "one key" too, but no key: nothing to match.
  EXPECT_FALSE(HotkeyTable(KeyAssignments{}).Match({0, 0, 0}).has_value());
}

TEST(KeyCodeMap, NamesKeysByTheirFirstLevelAndKeypadKeysByBothLevels) {
  const KeyCodeMap map = FakeUsKeyCodeMap();
  EXPECT_EQ(map.VirtualKey(kKeyA), 'A');
  // AlternateVirtualKey is 0 when the second level names the same key as the first, as for
  // letters, digits and Alt's second keysym. Among these cases, only the keypad key reports two
  // keys.
  EXPECT_EQ(map.AlternateVirtualKey(kKeyA), 0);  // 'A' on the second level is the same key
  EXPECT_EQ(map.VirtualKey(kKey1), '1');
  EXPECT_EQ(map.AlternateVirtualKey(kKey1), 0);
  EXPECT_EQ(map.VirtualKey(kKeyKp1), 0x23);           // End
  EXPECT_EQ(map.AlternateVirtualKey(kKeyKp1), 0x61);  // Num 1
  EXPECT_EQ(map.Modifier(kKeyAltL), kKeyAlt);
  EXPECT_EQ(map.AlternateVirtualKey(kKeyAltL), 0);  // Meta_L stays the Alt key
  EXPECT_EQ(map.Modifier(kKeyControlR), kKeyCtrl);
  EXPECT_EQ(map.Modifier(kKeyMenu), kKeyWin);
  EXPECT_EQ(map.VirtualKey(kKeyUnmapped), 0);
  // Codes below the map's minimum, or at kKeyCodeCount and beyond, map to 0 instead of being
  // looked up.
  EXPECT_EQ(map.VirtualKey(-1), 0);
  EXPECT_EQ(map.VirtualKey(kKeyCodeCount), 0);

  // A short or odd mapping never reads past its end.
  const std::vector<std::uint32_t> three{0xffc6, 0xffc6, 0xffc7};
  // Three keysyms at two per code cover code 250 fully but only half of code 251. That half pair
  // is not used, so 251 maps to 0.
  const KeyCodeMap partial = KeyCodeMap::FromKeysyms(250, 2, three);
  EXPECT_EQ(partial.VirtualKey(250), kVkF9);
  EXPECT_EQ(partial.VirtualKey(251), 0);
  // With zero keysyms per code, even the first code of the map gives 0.
  EXPECT_EQ(KeyCodeMap::FromKeysyms(8, 0, three).VirtualKey(8), 0);
}

// Raw events in order: a positive key code is a press, a negative one the release of that code.
struct TrackerCase {
  const char* what;
  // Key codes already held when tracking starts, handed to Seed as a bitmap.
  std::vector<int> seeded;
  std::vector<int> events;
  // The press reported by the last event.
  std::optional<PressedKey> last;
};

TEST(KeyboardTracker, ModifiersComeFromTheRawEventsAndTheSeed) {
  const TrackerCase cases[] = {
      {"plain key", {}, {kKeyF9}, PressedKey{kVkF9, 0, 0}},
      {"left ctrl", {}, {kKeyControlL, kKeyF9}, PressedKey{kVkF9, 0, kKeyCtrl}},
      {"right ctrl counts the same", {}, {kKeyControlR, kKeyF9}, PressedKey{kVkF9, 0, kKeyCtrl}},
      {"released modifier", {}, {kKeyControlL, -kKeyControlL, kKeyF9}, PressedKey{kVkF9, 0, 0}},
      {"one side released, other held",
       {},
       {kKeyShiftL, kKeyShiftR, -kKeyShiftL, kKeyF9},
       PressedKey{kVkF9, 0, kKeyShift}},
      {"all four",
       {},
       {kKeyControlL, kKeyAltR, kKeyShiftR, kKeySuperL, kKeyS},
       PressedKey{'S', 0, kKeyCtrl | kKeyAlt | kKeyShift | kKeyWin}},
      {"menu key is Win", {}, {kKeyMenu, kKeyA}, PressedKey{'A', 0, kKeyWin}},
      {"held before listening", {kKeyControlR}, {kKeyF9}, PressedKey{kVkF9, 0, kKeyCtrl}},
      {"seeded then released", {kKeyControlR}, {-kKeyControlR, kKeyF9}, PressedKey{kVkF9, 0, 0}},
      {"a modifier press is no key press", {}, {kKeyControlL}, std::nullopt},
      {"a repeat is no new press", {}, {kKeyF9, kKeyF9}, std::nullopt},
      {"pressed again after release", {}, {kKeyF9, -kKeyF9, kKeyF9}, PressedKey{kVkF9, 0, 0}},
      {"a key seeded as held repeats", {kKeyF9}, {kKeyF9}, std::nullopt},
      {"unmapped key", {}, {kKeyUnmapped}, std::nullopt},
      {"keypad", {}, {kKeyKp1}, PressedKey{0x23, 0x61, 0}},
      {"out of range", {}, {300}, std::nullopt},
  };
  for (const TrackerCase& c : cases) {
    KeyboardTracker tracker;
    tracker.SetMap(FakeUsKeyCodeMap());
    std::array<std::uint8_t, 32> bits{};
    // Seed takes a 256-bit bitmap with one bit per key code: code k sets bit k % 8 of byte k / 8,
    // so kKeyControlR (105) sets bit 1 of byte 13.
    for (const int k : c.seeded) bits[static_cast<std::size_t>(k / 8)] |= static_cast<std::uint8_t>(1u << (k % 8));
    tracker.Seed(bits);
    std::optional<PressedKey> last;
    for (const int e : c.events) {
      if (e > 0) {
        last = tracker.Press(e);
      } else {
        tracker.Release(-e);
        // A release reports nothing, so last is cleared, and a case ending in a release expects no
        // press.
        last.reset();
      }
    }
    ASSERT_EQ(last.has_value(), c.last.has_value()) << c.what;
    if (last) {
      EXPECT_EQ(last->vk, c.last->vk) << c.what;
      EXPECT_EQ(last->alternateVk, c.last->alternateVk) << c.what;
      EXPECT_EQ(last->modifiers, c.last->modifiers) << c.what;
    }
  }
}

TEST(KeyboardTracker, HeldKeysTakeTheirMeaningFromANewMapping) {
  KeyboardTracker tracker;
  tracker.SetMap(FakeUsKeyCodeMap());
  // The unmapped code is still recorded as held even though it yields no press, so a later mapping
  // can give it a meaning.
  ASSERT_TRUE(tracker.Press(kKeyUnmapped) == std::nullopt);  // held, means nothing yet
  EXPECT_EQ(tracker.Modifiers(), 0);

  // The unmapped key becomes a Control key and F9 becomes F10.
  std::vector<std::uint32_t> keysyms = FakeUsKeysyms();
  keysyms[static_cast<std::size_t>(kKeyUnmapped - kFakeMinKeyCode) * 2] = 0xffe3;
  keysyms[static_cast<std::size_t>(kKeyF9 - kFakeMinKeyCode) * 2] = 0xffc7;
  tracker.SetMap(KeyCodeMap::FromKeysyms(kFakeMinKeyCode, 2, keysyms));
  // Modifiers are recomputed from the held codes under the new map, so the held code now counts as
  // Ctrl without being pressed again.
  EXPECT_EQ(tracker.Modifiers(), kKeyCtrl);
  const std::optional<PressedKey> press = tracker.Press(kKeyF9);
  ASSERT_TRUE(press);
  EXPECT_EQ(press->vk, kVkF10);
  EXPECT_EQ(press->modifiers, kKeyCtrl);
}

TEST(HotkeyMatcher, HandsOnMatchesAloneWithTheTickOfThePress) {
  // The tick source starts close to the 32-bit limit, so later ticks can cross the wrap.
  ManualTickSource ticks(4294967000u);
  std::vector<HotkeyPress> seen;
  FileTime wall = kFileTimeUnixEpoch;
  HotkeyMatcher matcher(
      ticks, [&](const HotkeyPress& p) { seen.push_back(p); }, [&] { return wall; });
  matcher.SetMap(FakeUsKeyCodeMap());
  matcher.Seed(std::array<std::uint8_t, 32>{});

  // No table yet: nothing matches.
  matcher.KeyPressed(kKeyF9);
  matcher.KeyReleased(kKeyF9);
  EXPECT_TRUE(seen.empty());

  KeyAssignments keys;
  keys.lap = kVkF9;
  keys.allStop = kKeyCtrl | kKeyAlt | 'S';
  matcher.SetTable(std::make_shared<HotkeyTable>(keys));

  ticks.Set(4294967290u);
  matcher.KeyPressed(kKeyF9);
  matcher.KeyReleased(kKeyF9);
  ticks.Advance(20);  // across the wrap
  // The wall clock moves by 10,000 units for each of the 20 ticks, and each match records whatever
  // the wall callback returns at that moment.
  wall += 20 * 10'000;
  matcher.KeyPressed(kKeyControlL);
  matcher.KeyPressed(kKeyAltL);
  matcher.KeyPressed(kKeyA);  // no hotkey
  matcher.KeyReleased(kKeyA);
  matcher.KeyPressed(kKeyS);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].command, CommandId::Lap);
  EXPECT_EQ(seen[0].at.tick, 4294967290u);
  EXPECT_EQ(seen[0].at.stamp, kFileTimeUnixEpoch);
  EXPECT_EQ(seen[1].command, CommandId::AllStop);
  // 4294967290 + 20 is 4294967310, which wraps modulo 2^32 to 14, the tick recorded for the
  // Ctrl+Alt+S press.
  EXPECT_EQ(seen[1].at.tick, 14u);
  EXPECT_EQ(seen[1].at.stamp, kFileTimeUnixEpoch + 20 * 10'000);

  // After the table is cleared, pressing S again while Ctrl and Alt are still held would otherwise
  // match AllStop, but nothing is reported.
  matcher.SetTable(nullptr);
  matcher.KeyReleased(kKeyS);
  matcher.KeyPressed(kKeyS);
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace kronlet
