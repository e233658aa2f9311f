#pragma once
// Global hotkeys: the table a key press is matched against, and the keyboard state kept from raw
// key events (which key codes are held, and which virtual key each key code stands for).
//
// The listener sees every key the user types, passwords included. Nothing here stores or reports
// a key beyond the held-key state a match needs; only matches leave through the callback.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/commands.h"
#include "core/measure/engine.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"

namespace kronlet {

// One key press as the hotkey rules see it: the virtual key of the key code, a second virtual key
// when the key's shifted level names another key (the keypad's digits beside Home, End, ...), and
// the modifiers held at the press (kKeyAlt, kKeyCtrl, kKeyShift, kKeyWin).
struct PressedKey {
  int vk = 0;
  int alternateVk = 0;
  std::int32_t modifiers = 0;
};

// The eight HOTKEY assignments as the listener matches them. Immutable once built, so the listener
// thread reads a snapshot while the user-interface thread builds the next one.
class HotkeyTable {
 public:
  struct Entry {
    std::int32_t assignment;
    CommandId command;  // the command the hotkey posts
  };

  explicit HotkeyTable(const KeyAssignments& hotKeys);

  // No key assigned at all: no listener needs to run.
  bool Empty() const { return entries_.empty(); }
  std::span<const Entry> Entries() const { return entries_; }

  // The command of the first entry, in stored order, whose key is the pressed key and whose
  // modifiers are exactly those held.
  std::optional<CommandId> Match(const PressedKey& press) const;

 private:
  std::vector<Entry> entries_;
};

// The command a hotkey of the given stored index (0 START .. 7 ALLSTOP) posts: START posts the
// start-or-suspend toggle when START and SUSPEND are one key.
CommandId HotkeyCommand(std::size_t index, const KeyAssignments& hotKeys);

inline constexpr int kKeyCodeCount = 256;

// Which virtual key each key code stands for, from the keysyms the keyboard mapping gives it.
class KeyCodeMap {
 public:
  KeyCodeMap() = default;

  // `keysyms` holds `keysymsPerKeyCode` keysyms for each key code from `minKeyCode` on, in the
  // layout of the X keyboard mapping: first level, second level, then the further groups. The
  // first level names the key (the unshifted symbol of the first group, as the key's label does).
  static KeyCodeMap FromKeysyms(int minKeyCode, int keysymsPerKeyCode, std::span<const std::uint32_t> keysyms);

  int VirtualKey(int keyCode) const { return InRange(keyCode) ? vk_[Index(keyCode)] : 0; }
  int AlternateVirtualKey(int keyCode) const { return InRange(keyCode) ? alternateVk_[Index(keyCode)] : 0; }
  std::int32_t Modifier(int keyCode) const;

 private:
  static bool InRange(int keyCode) { return keyCode >= 0 && keyCode < kKeyCodeCount; }
  static std::size_t Index(int keyCode) { return static_cast<std::size_t>(keyCode); }

  std::array<std::uint16_t, kKeyCodeCount> vk_{};
  std::array<std::uint16_t, kKeyCodeCount> alternateVk_{};
};

// The held keys, tracked from raw press and release events. Modifier state comes from these
// events alone: asking the server later would give the state at the time of asking. Left and right
// modifier keys count the same, and releasing one side keeps the modifier while the other is held.
class KeyboardTracker {
 public:
  // A new mapping: keys held stay held and take their meaning from it.
  void SetMap(const KeyCodeMap& map) { map_ = map; }
  const KeyCodeMap& Map() const { return map_; }

  // The keys held when listening began: 32 bytes, bit k set while key code k is down.
  void Seed(std::span<const std::uint8_t, 32> heldBits);

  // A press of a key code. Nothing for a modifier key (it only changes the state), for a key with
  // no virtual key, and for a key already held (a repeat); else the key with the modifiers held.
  std::optional<PressedKey> Press(int keyCode);
  void Release(int keyCode);

  std::int32_t Modifiers() const;

 private:
  KeyCodeMap map_;
  std::bitset<kKeyCodeCount> held_;
};

// A hotkey that matched: its command and the instant of the press (tick and wall clock), read on
// the listening thread as the press arrived, so a lap or stop by hotkey records that instant.
struct HotkeyPress {
  CommandId command = CommandId::Start;
  SharedInstant at;
};

// The matching half of the hotkey listener, fed with raw key events on the listening thread.
// The table is swapped atomically from any thread; the callback runs on the listening thread and
// must only hand the press on (post it), never block.
class HotkeyMatcher {
 public:
  using Callback = std::function<void(const HotkeyPress&)>;

  HotkeyMatcher(const TickSource& ticks, Callback onMatch, std::function<FileTime()> clock = SystemTimeAsFileTime);

  // Any thread. A null or empty table matches nothing.
  void SetTable(std::shared_ptr<const HotkeyTable> table);

  // The listening thread.
  void SetMap(const KeyCodeMap& map) { keyboard_.SetMap(map); }
  void Seed(std::span<const std::uint8_t, 32> heldBits) { keyboard_.Seed(heldBits); }
  void KeyPressed(int keyCode);
  void KeyReleased(int keyCode) { keyboard_.Release(keyCode); }

 private:
  const TickSource& ticks_;
  Callback onMatch_;
  std::function<FileTime()> clock_;
  KeyboardTracker keyboard_;
  // Swapped whole under the lock, which is held only to copy or replace the pointer: the listening
  // thread never waits for more than that.
  mutable std::mutex tableMutex_;
  std::shared_ptr<const HotkeyTable> table_;
};

}  // namespace kronlet
