#pragma once
// One QAction per command number, owned by the main window: menu text, status-bar prompt, tool
// tip and image from the command table. The actions only carry what is shown; keys are bound
// elsewhere, so the name shown at the right of a menu item is kept apart from QAction::shortcut.

#include <QMenu>  // complete, so that MenuAboutToShow's argument is a known meta type
#include <QObject>
#include <QString>
#include <map>

#include "core/app/app_settings.h"
#include "core/app/commands.h"

class QAction;

namespace kronlet {

class CommandActions : public QObject {
  Q_OBJECT

 public:
  // `shortcuts` are the SHORTCUTKEY settings whose names the measurement items show.
  explicit CommandActions(const KeyAssignments& shortcuts, QObject* parent = nullptr);

  // The action of a command number; nullptr for a number the command table does not know.
  QAction* Action(CommandId command) const;

  // The accelerator name shown at the right of the command's menu item ("Ctrl+N", or for the
  // eight measurement commands the name of their assigned shortcut); empty when there is none.
  QString ShortcutText(CommandId command) const;

  // Renames the shortcuts of the eight measurement commands, in their menu items and tool tips.
  void ApplyShortcutNames(const KeyAssignments& shortcuts);

  // WINDOW/MENUSTYLE: on draws the menus flat, off in the classic style. Menus built from these
  // actions follow a change at once.
  bool FlatMenus() const { return flatMenus_; }
  void SetFlatMenus(bool flat);

 Q_SIGNALS:
  // Any command's action was triggered, from a menu, a toolbar or a pop-up item.
  void Triggered(CommandId command);
  // A menu built from these actions is about to open: the moment to update enable and check
  // states.
  void MenuAboutToShow(QMenu* menu);
  void ShortcutNamesChanged();
  void MenuStyleChanged(bool flat);

 private:
  std::map<CommandId, QAction*> actions_;
  std::map<CommandId, QString> shortcutTexts_;
  bool flatMenus_ = false;
};

}  // namespace kronlet
