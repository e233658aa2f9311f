#include "widgets/app/main_tool_bar.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

#include "core/app/settings_store.h"
#include "core/app/toolbar_buttons.h"
#include "widgets/app/clock_static.h"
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
      // The current-time display; the bar owns it and deletes it with its slot.
      clock_ = new CStaticEx(bar_);
      if (!clockText_.isEmpty()) clock_->SetText(clockText_);
      bar_->addWidget(clock_);
    } else if (const CommandInfo* info = FindCommandNumber(button.command)) {
      bar_->addAction(actions_.Action(info->id));
    }
  }
}

CStaticEx* MainToolBar::Clock() const { return clock_; }

void MainToolBar::SetClockText(const QString& text) {
  clockText_ = text;
  if (clock_ != nullptr) clock_->SetText(text);
}

bool MainToolBar::Store() const { return store_.WriteToolbarButtons(buttons_); }

}  // namespace kronlet
