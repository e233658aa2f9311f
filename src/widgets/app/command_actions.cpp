/*
 * Makes one QAction per command, keyed by CommandId, and turns each action's triggered signal into
 * Triggered(id). The menu label keeps only the part before the tab. Shortcut names are held apart
 * in shortcutTexts_, so they can change without rebuilding the actions. ApplyShortcutNames
 * refreshes those names and the tooltips and signals the change. SetFlatMenus only records the
 * menu style and signals it.
 */
#include "widgets/app/command_actions.h"

#include <QAction>
#include <algorithm>
#include <array>

#include "core/app/commands.h"
#include "core/app/keys.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"

namespace kronlet {
namespace {

// Commands whose items show a check mark while their option is on.
constexpr std::array kCheckableCommands{CommandId::AlwaysOnTop, CommandId::ToolBar, CommandId::TabBar, CommandId::StatusBar};

// A menu text is "label<TAB>accelerator name"; either part may be empty.
std::pair<QString, QString> SplitMenuText(const QString& text) {
  // Only the first tab splits: "Copy\tCtrl+C" gives ("Copy", "Ctrl+C"), and text without a tab is
  // all label with an empty name.
  const qsizetype tab = text.indexOf(u'\t');
  if (tab < 0) return {text, {}};
  return {text.left(tab), text.mid(tab + 1)};
}

}  // namespace

CommandActions::CommandActions(const KeyAssignments& shortcuts, QObject* parent) : QObject(parent) {
  for (const CommandInfo& info : AllCommands()) {
    auto* action = new QAction(this);
    // The command number in the action's data lets the command be found from the action.
    action->setData(CommandNumber(info.id));
    action->setText(SplitMenuText(ToQString(info.menuText)).first);
    action->setStatusTip(ToQString(info.prompt()));
    action->setIcon(CommandIcon(info.id));
    action->setCheckable(std::find(kCheckableCommands.begin(), kCheckableCommands.end(), info.id) !=
                         kCheckableCommands.end());
    // The id is captured by value, so each action reports its own command.
    connect(action, &QAction::triggered, this, [this, id = info.id] { Q_EMIT Triggered(id); });
    actions_.emplace(info.id, action);
  }
  // Names and tooltips are set before any caller can read them.
  ApplyShortcutNames(shortcuts);
}

QAction* CommandActions::Action(CommandId command) const {
  const auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

QString CommandActions::ShortcutText(CommandId command) const {
  const auto it = shortcutTexts_.find(command);
  return it == shortcutTexts_.end() ? QString() : it->second;
}

void CommandActions::ApplyShortcutNames(const KeyAssignments& shortcuts) {
  for (const auto& [command, action] : actions_) {
    const QString name = SplitMenuText(ToQString(MenuTextWithShortcut(command, shortcuts))).second;
    // An empty name removes the entry, so ShortcutText returns an empty string for a command
    // without a shortcut.
    if (name.isEmpty()) {
      shortcutTexts_.erase(command);
    } else {
      shortcutTexts_[command] = name;
    }
    action->setToolTip(ToQString(ToolTipWithShortcut(command, shortcuts)));
  }
  Q_EMIT ShortcutNamesChanged();
}

void CommandActions::SetFlatMenus(bool flat) {
  // Setting the same style again emits nothing.
  if (flat == flatMenus_) return;
  flatMenus_ = flat;
  Q_EMIT MenuStyleChanged(flat);
}

}  // namespace kronlet
