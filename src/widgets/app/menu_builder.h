#pragma once
// Menu bars and pop-up menus built from the menu trees, with the command actions as their items.

#include <QMenu>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "core/app/commands.h"

class QMenuBar;

namespace kronlet {

class CommandActions;

// A menu of command items. Each item is an action of the menu's own that shows the command's
// text with its accelerator name after a tab (shown by the menu at the right; no key is bound)
// or the item's own text, mirrors the command action's state and triggers it. The menu follows
// the flat/classic menu style and reports when it opens.
class CommandMenu : public QMenu {
  Q_OBJECT

 public:
  CommandMenu(const QString& title, CommandActions& actions, QWidget* parent);

  // Appends the item of `command`; `ownText` replaces the command's text and name when given.
  void AddCommand(CommandId command, const QString& ownText = {});

 private:
  void ApplyStyle(bool flat);

  QPointer<CommandActions> actions_;
};

// One open child window as the window menu lists it.
struct WindowListEntry {
  QString title;
  bool active = false;
};

// The menu bars of the main window (kMenuNoChild, kMenuMeasurement, kMenuGraph). Each is built
// once, the first time it is shown, and the bar switches between them by swapping their menus:
// a menu is never deleted while the program runs, since the command that switches the bar may
// have come from one of its items, still inside its key or mouse handler.
class MenuBars : public QObject {
  Q_OBJECT

 public:
  // The menus belong to `owner`, which outlives the bar's use of them.
  MenuBars(QMenuBar* bar, CommandActions& actions, QWidget* owner);

  void Show(int menuId);
  int Shown() const { return shown_; }

  // The window menus end with the list of open windows, the active one checked; choosing one
  // calls `activate` with its index in the list.
  void SetWindowList(std::function<std::vector<WindowListEntry>()> windows, std::function<void(int)> activate);

 private:
  const QList<QMenu*>& MenusOf(int menuId);
  void FillWindowList(QMenu* menu);

  QMenuBar* bar_;
  CommandActions& actions_;
  QWidget* owner_;
  std::map<int, QList<QMenu*>> menus_;
  int shown_ = 0;
  std::function<std::vector<WindowListEntry>()> windows_;
  std::function<void(int)> activate_;
};

// The pop-up menu `menuId` (kMenuLapList, kMenuToolbar, kMenuTab, kMenuTray), owned by `parent`;
// nullptr for an unknown number. Items with a text of their own trigger their command's action.
QMenu* BuildPopupMenu(int menuId, CommandActions& actions, QWidget* parent);

// The item of `menu` or of its submenus that triggers `command`; nullptr when there is none.
// The item's data() is the command number.
QAction* FindCommandItem(const QMenu* menu, CommandId command);

// Shows the item of `command` as the menu's default item (bold); no item for an absent command.
void SetDefaultCommand(QMenu* menu, CommandId command);

}  // namespace kronlet
