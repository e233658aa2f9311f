/*
 * Turns raw key-code events from the listening thread into hotkey commands. KeyCodeMap translates
 * key codes into virtual keys, KeyboardTracker keeps the held set and drops repeats and modifier
 * presses, and HotkeyMatcher feeds each remaining press to the current HotkeyTable and stamps a
 * match with the tick and wall-clock time. The table pointer is shared between threads under a
 * mutex, while the map and the tracker are touched only by the listening thread. Seed has to come
 * before the first events, or keys held when listening began count as released and their modifiers
 * are missed.
 */
#include "core/app/hotkeys.h"

#include "core/app/commands.h"
#include "core/app/keys.h"

namespace kronlet {

namespace {

// The stored assignments in index order START .. ALLSTOP.
std::array<std::int32_t, 8> InOrder(const KeyAssignments& k) {
  // The order must match kMeasurementCommands, so that one index names the same command in both.
  return {k.start, k.lap, k.suspend, k.stop, k.allStart, k.allLap, k.allSuspend, k.allStop};
}

}  // namespace

CommandId HotkeyCommand(std::size_t index, const KeyAssignments& hotKeys) {
  // When START and SUSPEND share a key, the constructor adds two entries with that key. Match
  // returns the first one, index 0, which posts StartOrSuspend, so the SUSPEND entry never fires.
  if (index == 0 && hotKeys.start == hotKeys.suspend) return CommandId::StartOrSuspend;
  // at() throws std::out_of_range for an index of 8 or more.
  return kMeasurementCommands.at(index);
}

HotkeyTable::HotkeyTable(const KeyAssignments& hotKeys) {
  const auto keys = InOrder(hotKeys);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Skipped slots leave no entry, so a table built from eight unassigned keys reports Empty.
    if ((keys[i] & kKeyCodeMask) == 0) continue;  // no key: never matches
    entries_.push_back({keys[i], HotkeyCommand(i, hotKeys)});
  }
}

std::optional<CommandId> HotkeyTable::Match(const PressedKey& press) const {
  for (const Entry& e : entries_) {
    const int vk = e.assignment & kKeyCodeMask;
    // The alternate key lets a keypad key match an assignment made on its other level; a press
    // with no alternate key compares only the first one.
    const bool key = vk == press.vk || (press.alternateVk != 0 && vk == press.alternateVk);
    // Every bit above the key code must equal the held modifiers, so a stored value with stray
    // high bits never matches.
    if (key && (e.assignment & ~kKeyCodeMask) == press.modifiers) return e.command;
  }
  return std::nullopt;
}

KeyCodeMap KeyCodeMap::FromKeysyms(int minKeyCode, int keysymsPerKeyCode, std::span<const std::uint32_t> keysyms) {
  KeyCodeMap map;
  // Bad dimensions give a map in which every key code has virtual key 0, and Press ignores such
  // keys.
  if (keysymsPerKeyCode < 1 || minKeyCode < 0) return map;
  const auto per = static_cast<std::size_t>(keysymsPerKeyCode);
  // Only whole groups of per keysyms are used, and a trailing partial group is dropped. Example:
  // min 8, per 2 and 5 keysyms fill key codes 8 and 9 only.
  for (std::size_t i = 0; (i + 1) * per <= keysyms.size(); ++i) {
    const std::size_t keyCode = static_cast<std::size_t>(minKeyCode) + i;
    // Key codes from 256 on cannot be held in the tracker's bitset, so they end the scan.
    if (keyCode >= kKeyCodeCount) break;
    const int first = VirtualKeyOfKeysym(keysyms[i * per]);
    const int second = per > 1 ? VirtualKeyOfKeysym(keysyms[i * per + 1]) : 0;
    map.vk_[keyCode] = static_cast<std::uint16_t>(first);
    // A modifier key's second level (Meta beside Alt) is still that modifier, not another key.
    if (second != first && ModifierOfVirtualKey(first) == 0)
      map.alternateVk_[keyCode] = static_cast<std::uint16_t>(second);
  }
  return map;
}

std::int32_t KeyCodeMap::Modifier(int keyCode) const { return ModifierOfVirtualKey(VirtualKey(keyCode)); }

void KeyboardTracker::Seed(std::span<const std::uint8_t, 32> heldBits) {
  held_.reset();
  for (int keyCode = 0; keyCode < kKeyCodeCount; ++keyCode) {
    // Bit k%8 of byte k/8; for example, key code 37 is bit 5 of byte 4.
    if (heldBits[static_cast<std::size_t>(keyCode / 8)] & (1u << (keyCode % 8)))
      held_.set(static_cast<std::size_t>(keyCode));
  }
}

std::optional<PressedKey> KeyboardTracker::Press(int keyCode) {
  if (keyCode < 0 || keyCode >= kKeyCodeCount) return std::nullopt;
  const auto bit = static_cast<std::size_t>(keyCode);
  const bool repeat = held_.test(bit);
  // The bit is set for repeats and modifier keys too, so Release and Modifiers see every held key.
  held_.set(bit);
  if (repeat || map_.Modifier(keyCode) != 0) return std::nullopt;
  PressedKey press{map_.VirtualKey(keyCode), map_.AlternateVirtualKey(keyCode), Modifiers()};
  // A key whose keysyms map to no virtual key on either level cannot match any assignment.
  if (press.vk == 0 && press.alternateVk == 0) return std::nullopt;
  return press;
}

void KeyboardTracker::Release(int keyCode) {
  if (keyCode >= 0 && keyCode < kKeyCodeCount) held_.reset(static_cast<std::size_t>(keyCode));
}

std::int32_t KeyboardTracker::Modifiers() const {
  std::int32_t modifiers = 0;
  if (held_.none()) return modifiers;
  // Left and right keys of one modifier OR into the same bit, which is why releasing one side
  // keeps the modifier while the other is held.
  for (int keyCode = 0; keyCode < kKeyCodeCount; ++keyCode) {
    if (held_.test(static_cast<std::size_t>(keyCode))) modifiers |= map_.Modifier(keyCode);
  }
  return modifiers;
}

HotkeyMatcher::HotkeyMatcher(const TickSource& ticks, Callback onMatch, std::function<FileTime()> clock)
    : ticks_(ticks), onMatch_(std::move(onMatch)), clock_(std::move(clock)) {}

void HotkeyMatcher::SetTable(std::shared_ptr<const HotkeyTable> table) {
  // Declared before the lock, so the old table is freed after unlocking.
  std::shared_ptr<const HotkeyTable> old;
  std::lock_guard lock(tableMutex_);
  old.swap(table_);
  table_ = std::move(table);
}

void HotkeyMatcher::KeyPressed(int keyCode) {
  // The instant of the press is read before anything else, so a lap by hotkey records it.
  const std::uint32_t tick = ticks_.Now();
  const std::optional<PressedKey> press = keyboard_.Press(keyCode);
  if (!press) return;
  std::shared_ptr<const HotkeyTable> table;
  {
    std::lock_guard lock(tableMutex_);
    // The local copy keeps the table alive through Match even if SetTable replaces it meanwhile.
    table = table_;
  }
  if (!table) return;
  // The wall clock is read only on a match, while the tick was taken before the keyboard update.
  if (const std::optional<CommandId> command = table->Match(*press)) onMatch_({*command, {tick, clock_()}});
}

}  // namespace kronlet
