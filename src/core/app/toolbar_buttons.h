#pragma once
// The buttons the main toolbar can hold: each command's image in the command image strip and its
// label, the default toolbar, and the toolbar as stored in the settings file.

#include <span>
#include <string_view>
#include <vector>

#include "core/app/layout_records.h"

namespace kronlet {

// The clock placeholder: a 70-pixel separator carrying this command number.
inline constexpr int kToolbarClockCommand = 133;
inline constexpr int kToolbarClockWidth = 70;
// Style bits of a stored button.
inline constexpr std::uint8_t kToolbarStyleButton = 0x00;
inline constexpr std::uint8_t kToolbarStyleSeparator = 0x01;

struct ToolbarButtonInfo {
  int command;
  int label;  // index into ToolbarLabel
  int image;  // index into the command image strip; the placeholder's width for the clock
};

// The 45 buttons the toolbar offers, in the order the customisation offers them.
std::span<const ToolbarButtonInfo> AvailableToolbarButtons();
const ToolbarButtonInfo* FindToolbarButton(int command);
std::string_view ToolbarLabel(int label);

// The button of `command` as the toolbar holds it: a plain separator for command 0, else the
// command's image, label and style from the table. The command must be 0 or an available button.
ToolbarButtonRecord ToolbarButtonOf(int command);

// The default toolbar: the clock placeholder, then commands and plain separators (command 0).
std::vector<ToolbarButtonRecord> DefaultToolbarButtons();

// The stored toolbar when the file holds one, else the default. Unknown commands are dropped; the
// clock placeholder is always present.
std::vector<ToolbarButtonRecord> ToolbarFromStore(const std::vector<ToolbarButtonRecord>& stored);

}  // namespace kronlet
