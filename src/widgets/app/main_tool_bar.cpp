#include "widgets/app/main_tool_bar.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

#include "core/app/settings_store.h"
#include "core/app/toolbar_buttons.h"
#include "widgets/app/command_actions.h"

namespace kronlet {

MainToolBar::MainToolBar(QMainWindow& frame, CommandActions& actions, const SettingsStore& store)
    : actions_(actions), store_(store), bar_(frame.addToolBar(QStringLiteral("toolbar"))) {
  bar_->setObjectName(QStringLiteral("mainToolBar"));
  bar_->setMovable(false);
  bar_->setIconSize(QSize(16, 16));
  bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  Rebuild(store_.ReadToolbarButtons());
}

void MainToolBar::Rebuild(const std::vector<ToolbarButtonRecord>& buttons) {
  buttons_ = ToolbarFromStore(buttons);
  // Separators and the clock's slot belong to the bar; the command actions do not.
  for (QAction* action : bar_->actions()) {
    bar_->removeAction(action);
    if (action->parent() == bar_) action->deleteLater();
  }
  for (const ToolbarButtonRecord& button : buttons_) {
    if (button.command == 0) {
      bar_->addSeparator();
    } else if (button.command == kToolbarClockCommand) {
      // The place of the current-time display.
      auto* placeholder = new QWidget(bar_);
      placeholder->setFixedWidth(kToolbarClockWidth);
      bar_->addWidget(placeholder);
    } else if (const CommandInfo* info = FindCommandNumber(button.command)) {
      bar_->addAction(actions_.Action(info->id));
    }
  }
}

bool MainToolBar::Store() const { return store_.WriteToolbarButtons(buttons_); }

}  // namespace kronlet
