#pragma once
// Menu bars and pop-up menus built from the menu trees, with the command actions as their items.

#include <QMenu>
#include <QPointer>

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
  void AddCommand(int command, const QString& ownText = {});

 private:
  void ApplyStyle(bool flat);

  QPointer<CommandActions> actions_;
};

// Replaces the menus of `bar` by the pop-ups of menu `menuId` (kMenuNoChild, kMenuMeasurement,
// kMenuGraph).
void BuildMenuBar(QMenuBar* bar, int menuId, CommandActions& actions);

// The pop-up menu `menuId` (kMenuLapList, kMenuToolbar, kMenuTab, kMenuTray), owned by `parent`;
// nullptr for an unknown number. Items with a text of their own trigger their command's action.
QMenu* BuildPopupMenu(int menuId, CommandActions& actions, QWidget* parent);

// The item of `menu` or of its submenus that triggers `command`; nullptr when there is none.
// The item's data() is the command number.
QAction* FindCommandItem(const QMenu* menu, int command);

// Shows the item of `command` as the menu's default item (bold); no item for 0 or an absent
// command.
void SetDefaultCommand(QMenu* menu, int command);

}  // namespace kronlet
