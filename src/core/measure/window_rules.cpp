/*
 * Pure decisions with no stored state: MeasurementCommandEnabled maps the run state and list facts
 * to a command's enabled state, DecideStartSuspendKey compares a pressed combination with the two
 * shortcuts, and the title helpers build or clean titles.
 */
#include "core/measure/window_rules.h"

#include "core/app/commands.h"
#include "core/app/texts.h"

namespace kronlet {

namespace {
constexpr std::int32_t kKeyCodeMask = 0xFFFF;
constexpr std::int32_t kModifierMask = kKeyAlt | kKeyCtrl | kKeyShift;
}  // namespace

std::optional<bool> MeasurementCommandEnabled(CommandId command, const MeasurementWindowState& s) {
  const bool idle = s.run == RunStateKind::Idle;
  const bool running = s.run == RunStateKind::Running;
  const bool suspended = s.run == RunStateKind::Suspended;
  // Correcting a time needs a focused selected row, and outside Idle that row must not be the one
  // still being measured.
  const bool correctable = s.hasFocusedSelectedRow && (idle || !s.focusedRowIsRunning);
  switch (command) {
    case CommandId::Start: return idle || suspended;
    case CommandId::Lap: return running || suspended;
    case CommandId::Suspend: return running;
    case CommandId::Stop: return running || suspended;
    case CommandId::StartFromHere: return idle && s.selectedCount > 0;
    case CommandId::Clear: return idle;
    case CommandId::Recalculate: return s.rowCount > 0;
    case CommandId::ChangeTitle: return true;
    case CommandId::DeleteLap: return (idle && s.selectedCount > 0) || s.editingName;
    case CommandId::RenameLap: return s.selectedCount > 0 && s.hasFocusedSelectedRow;
    case CommandId::EditLapTime:
    case CommandId::EditClockTime: return correctable;
    case CommandId::Print: return !running && !suspended && s.anyRowChecked;
    default: return std::nullopt;
  }
}

KeyAction DecideStartSuspendKey(std::int32_t pressed, std::int32_t startKey,
                                std::int32_t suspendKey, RunStateKind state) {
  const std::int32_t pressedKey = pressed & kKeyCodeMask;
  // Bits outside the key code and Alt/Ctrl/Shift are dropped, but every modifier bit counts:
  // Ctrl+Shift+F5 does not match a Ctrl+F5 shortcut.
  const std::int32_t modifiers = pressed & kModifierMask;
  const std::int32_t startCode = startKey & kKeyCodeMask;
  const std::int32_t suspendCode = suspendKey & kKeyCodeMask;
  // A key code counts as held when it is the pressed key.
  std::int32_t key = (startCode != 0 && startCode == pressedKey) ? startCode : 0;
  // Start is tested first; with one shared key a window that is not running starts here, and a
  // running one falls through to Suspend. Example: both Ctrl+F5, Suspended gives Start, Running
  // gives Suspend.
  if (startKey != 0 && (key | modifiers) == startKey && state != RunStateKind::Running) {
    return KeyAction::Start;
  }
  if (suspendCode != 0 && suspendCode == pressedKey) key = suspendCode;
  if (suspendKey != 0 && (key | modifiers) == suspendKey && state == RunStateKind::Running) {
    return KeyAction::Suspend;
  }
  return KeyAction::None;
}

std::string SanitizeWindowTitle(const std::string& title) {
  std::string clean;
  clean.reserve(title.size());
  for (std::size_t i = 0; i < title.size(); ++i) {
    const auto byte = static_cast<unsigned char>(title[i]);
    const auto next = i + 1 < title.size() ? static_cast<unsigned char>(title[i + 1]) : 0;
    if (byte < 0x20 || byte == 0x7F) {
      clean += ' ';
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {  // C1 controls U+0080..U+009F
      clean += ' ';
      ++i;
    } else {
      clean += title[i];
    }
  }
  return clean;
}

std::string DefaultWindowTitle(int counter) {
  return std::string(LoadText(kTextLapTime)) + std::to_string(counter);
}

}  // namespace kronlet
