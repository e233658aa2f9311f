#pragma once
// Which picture of the image strips each command shows in menus, toolbars and pop-ups.

#include "core/app/commands.h"

namespace kronlet {

// The command strip: 16x16 images shared by the menu bars, the main toolbar and its
// customisation list.
inline constexpr int kCommandImageCount = 45;

// Index into the command strip; -1 for a command without an image.
int CommandImageIndex(CommandId command);

// The pop-up strip of the tray and window-tab menus: 16x16 images, indices up to
// kPopupImageCount - 1 (not every index holds a picture).
inline constexpr int kPopupImageCount = 23;

// Index into the pop-up strip for the tray and tab commands; -1 otherwise.
int PopupImageIndex(CommandId command);

}  // namespace kronlet
