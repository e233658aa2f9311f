#pragma once
// Rules of a measurement window that need no windowing library: which commands are enabled in
// which state, the shared Start/Suspend key, and the titles the window accepts.

#include <cstdint>
#include <optional>
#include <string>

#include "core/app/commands.h"
#include "core/measure/engine.h"

namespace kronlet {

// What the enable rules of a measurement window look at.
struct MeasurementWindowState {
  RunStateKind run = RunStateKind::Idle;
  int rowCount = 0;
  int selectedCount = 0;
  bool hasFocusedSelectedRow = false;
  bool focusedRowIsRunning = false;  // the focused selected row carries the measuring mark
  bool anyRowChecked = false;
  bool editingName = false;  // a lap name is being edited in place
};

// Enabled state of a command the measurement window rules on; nothing for other commands.
std::optional<bool> MeasurementCommandEnabled(CommandId command, const MeasurementWindowState& state);

enum class KeyAction { None, Start, Suspend };

// The decision behind the Start and Suspend shortcut keys, which may be one key: the pressed
// combination (settings encoding: key code and modifier bits) starts or resumes a window that is
// idle or suspended, and suspends a running one.
KeyAction DecideStartSuspendKey(std::int32_t pressed, std::int32_t startKey,
                                std::int32_t suspendKey, RunStateKind state);

// The title a window takes: control characters (a tab would split the saved layout's title list,
// a line break the settings file) become spaces.
std::string SanitizeWindowTitle(const std::string& title);

// "ラップタイム1", "ラップタイム2", ... from the count of measurement windows created so far.
std::string DefaultWindowTitle(int counter);

}  // namespace kronlet
