#include "core/app/key_capture.h"

#include <algorithm>

#include "core/app/app_settings.h"
#include "core/app/commands.h"
#include "core/app/keys.h"

namespace kronlet {

namespace {

// The accelerator targets the shortcut settings rewrite; every other entry is fixed.
constexpr std::array<CommandId, 8> kConfigurableCommands{
    CommandId::StartKey, CommandId::Lap,    CommandId::SuspendKey, CommandId::Stop,
    CommandId::AllStart, CommandId::AllLap, CommandId::AllSuspend, CommandId::AllStop};

constexpr std::array<std::int32_t, 2> kWindowKeys{kCloseWindowKey, kExitProgramKey};

std::vector<std::int32_t> BuildFixedKeys() {
  std::vector<std::int32_t> keys;
  for (const Accelerator& a : DefaultAccelerators()) {
    if (std::find(kConfigurableCommands.begin(), kConfigurableCommands.end(), a.command) ==
        kConfigurableCommands.end()) {
      keys.push_back(a.key);
    }
  }
  keys.insert(keys.end(), kWindowKeys.begin(), kWindowKeys.end());
  return keys;
}

// A shortcut acts without Win (an accelerator cannot hold it), so Win does not tell two apart.
std::int32_t Comparable(KeyGroup group, std::int32_t assignment) {
  return group == KeyGroup::Shortcut ? assignment & ~kKeyWin : assignment;
}

bool MayShare(std::size_t a, std::size_t b) {
  return (a == kKeyFieldStart && b == kKeyFieldSuspend) || (a == kKeyFieldSuspend && b == kKeyFieldStart);
}

}  // namespace

void KeyCaptureState::SetKey(std::int32_t assignment) {
  shownKey_ = assignment & kKeyCodeMask;
  shownModifiers_ = assignment & kKeyModifierMask;
  if (!winAllowed_) shownModifiers_ &= ~kKeyWin;
  fresh_ = true;
}

bool KeyCaptureState::OnKey(int vk, bool down) {
  std::int32_t modifier = 0;
  switch (vk) {
    case kVkShift:
    case kVkLeftShift:
    case kVkRightShift: modifier = kKeyShift; break;
    case kVkControl:
    case kVkLeftControl:
    case kVkRightControl: modifier = kKeyCtrl; break;
    case kVkAlt:
    case kVkLeftAlt:
    case kVkRightAlt: modifier = kKeyAlt; break;
    case kVkLeftWin:
    case kVkRightWin:
    case kVkApps:
      // A key the field refuses changes nothing, not even a finished combination it shows.
      if (!winAllowed_) return false;
      modifier = kKeyWin;
      break;
    default: break;
  }
  // The release of a key the field never saw go down (the Tab that brought the focus here) is no
  // part of a combination and must not clear what the field shows.
  if (!down && (modifier != 0 ? (heldModifiers_ & modifier) == 0 : vk == 0 || vk != heldKey_)) return false;
  if (modifier != 0) {
    heldModifiers_ = down ? heldModifiers_ | modifier : heldModifiers_ & ~modifier;
  } else if (vk != 0) {
    heldKey_ = down ? vk : 0;
  }

  if (fresh_) {
    shownKey_ = 0;
    shownModifiers_ = 0;
    fresh_ = false;
  }
  if (heldKey_ != 0) {
    // The combination is what was held at the last press: modifiers let go before the key (as
    // fingers often do) stay part of it.
    if (down) {
      shownKey_ = heldKey_;
      shownModifiers_ = heldModifiers_;
    }
  } else if (shownKey_ == 0) {
    shownModifiers_ = heldModifiers_;
  }
  if (heldKey_ == 0 && heldModifiers_ == 0) {
    fresh_ = true;
    return shownKey_ != 0 || shownModifiers_ != 0;
  }
  return false;
}

bool KeyCaptureState::FocusChanged() {
  const bool inProgress = !fresh_;
  heldKey_ = 0;
  heldModifiers_ = 0;
  fresh_ = true;
  if (!inProgress) return false;
  // A combination cut short by the focus change ends here: a key already shown stands (and must
  // pass the page's rules), modifiers alone are dropped.
  if (shownKey_ == 0) {
    shownModifiers_ = 0;
    return false;
  }
  return true;
}

std::string KeyCaptureState::Text() const {
  std::string text;
  if (shownModifiers_ & kKeyCtrl) text += KeyName(kVkControl) + " + ";
  if (shownModifiers_ & kKeyShift) text += KeyName(kVkShift) + " + ";
  if (shownModifiers_ & kKeyAlt) text += KeyName(kVkAlt) + " + ";
  if (shownModifiers_ & kKeyWin) text += "Win + ";
  return text + KeyName(shownKey_);
}

std::span<const std::int32_t> FixedShortcutKeys() {
  static const std::vector<std::int32_t> keys = BuildFixedKeys();
  return keys;
}

bool IsFixedShortcutKey(std::int32_t assignment) {
  const std::int32_t key = assignment & ~kKeyWin;
  if ((key & kKeyCodeMask) == 0) return false;
  const auto fixed = FixedShortcutKeys();
  return std::find(fixed.begin(), fixed.end(), key) != fixed.end();
}

std::vector<std::size_t> ApplyKeyEntry(KeyGroup group, KeyFields& fields, std::size_t index, std::int32_t entered) {
  std::vector<std::size_t> emptied;
  if (index >= fields.size()) return emptied;
  fields[index] = entered;
  if ((entered & kKeyCodeMask) == 0) return emptied;  // an empty field collides with nothing
  if (group == KeyGroup::Shortcut && IsFixedShortcutKey(entered)) {
    fields[index] = 0;
    emptied.push_back(index);
    return emptied;
  }
  const std::int32_t key = Comparable(group, entered);
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (j == index || MayShare(index, j) || fields[j] == 0) continue;
    if (Comparable(group, fields[j]) == key) {
      fields[j] = 0;
      emptied.push_back(j);
    }
  }
  return emptied;
}

}  // namespace kronlet
