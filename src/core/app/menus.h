#pragma once
// The menu bars and pop-up menus as plain trees of command numbers; the user-interface layer
// builds its menus from them.

#include <string>
#include <string_view>
#include <vector>

#include "core/app/commands.h"

namespace kronlet {

inline constexpr int kMenuNoChild = 128;      // menu bar while no child window is open
inline constexpr int kMenuMeasurement = 129;  // menu bar while a measurement window is active
inline constexpr int kMenuGraph = 152;        // menu bar while a graph window is active
inline constexpr int kMenuLapList = 151;      // context menu of the lap list
inline constexpr int kMenuToolbar = 178;      // context menu of the toolbar
inline constexpr int kMenuTab = 202;          // context menu of the window tabs
inline constexpr int kMenuTray = 206;         // context menu of the tray icon

// The title of the menu bars' window menu, which also lists the open windows.
inline constexpr std::string_view kWindowMenuTitle = "ウィンドウ(&W)";

struct MenuItem {
  enum class Kind { Command, Separator, Submenu };

  Kind kind = Kind::Command;
  CommandId command{};              // Command items only
  std::string text;                 // submenu title, or a command item's own text (else empty)
  std::vector<MenuItem> children;  // Submenu items only
};

// The top-level items of a menu: the pop-ups of a menu bar in order, or for a context menu its
// single titled pop-up. nullptr for an unknown number.
const std::vector<MenuItem>* FindMenu(int id);

// The shown text of an item: its own text when it has one, else its command's menu text.
std::string_view MenuItemText(const MenuItem& item);

}  // namespace kronlet
