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
constexpr std::array kCheckableCommands{kCmdAlwaysOnTop, kCmdToolBar, kCmdTabBar, kCmdStatusBar};

// A menu text is "label<TAB>accelerator name"; either part may be empty.
std::pair<QString, QString> SplitMenuText(const QString& text) {
  const qsizetype tab = text.indexOf(u'\t');
  if (tab < 0) return {text, {}};
  return {text.left(tab), text.mid(tab + 1)};
}

}  // namespace

CommandActions::CommandActions(const KeyAssignments& shortcuts, QObject* parent) : QObject(parent) {
  for (const CommandInfo& info : AllCommands()) {
    auto* action = new QAction(this);
    action->setData(info.id);
    action->setText(SplitMenuText(ToQString(info.menuText)).first);
    action->setStatusTip(ToQString(info.prompt()));
    action->setIcon(CommandIcon(info.id));
    action->setCheckable(std::find(kCheckableCommands.begin(), kCheckableCommands.end(), info.id) !=
                         kCheckableCommands.end());
    connect(action, &QAction::triggered, this, [this, id = info.id] { Q_EMIT Triggered(id); });
    actions_.insert(info.id, action);
  }
  ApplyShortcutNames(shortcuts);
}

QAction* CommandActions::Action(int command) const { return actions_.value(command, nullptr); }

QString CommandActions::ShortcutText(int command) const { return shortcutTexts_.value(command); }

void CommandActions::ApplyShortcutNames(const KeyAssignments& shortcuts) {
  for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
    const QString name = SplitMenuText(ToQString(MenuTextWithShortcut(it.key(), shortcuts))).second;
    if (name.isEmpty()) {
      shortcutTexts_.remove(it.key());
    } else {
      shortcutTexts_.insert(it.key(), name);
    }
    it.value()->setToolTip(ToQString(ToolTipWithShortcut(it.key(), shortcuts)));
  }
  Q_EMIT ShortcutNamesChanged();
}

void CommandActions::SetFlatMenus(bool flat) {
  if (flat == flatMenus_) return;
  flatMenus_ = flat;
  Q_EMIT MenuStyleChanged(flat);
}

}  // namespace kronlet
