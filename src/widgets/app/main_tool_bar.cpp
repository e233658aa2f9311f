#include "widgets/app/main_tool_bar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "core/app/menus.h"
#include "core/app/settings_store.h"
#include "core/app/toolbar_buttons.h"
#include "widgets/app/clock_static.h"
#include "widgets/app/command_actions.h"
#include "widgets/app/customize_toolbar_dlg.h"
#include "widgets/app/menu_builder.h"

namespace kronlet {

MainToolBar::MainToolBar(QMainWindow& frame, CommandActions& actions, const SettingsStore& store)
    : frame_(frame),
      actions_(actions),
      store_(store),
      bar_(frame.addToolBar(QStringLiteral("ツールバー"))),
      menu_(BuildPopupMenu(kMenuToolbar, actions, &frame)) {
  bar_->setObjectName(QStringLiteral("mainToolBar"));
  // The toolbar's own menu replaces the main window's list of its bars, which would otherwise
  // open on the bar and on the menu bar; a right click on a button or on the clock reaches the bar.
  frame.setContextMenuPolicy(Qt::NoContextMenu);
  bar_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(bar_, &QWidget::customContextMenuRequested, bar_,
                   [this](const QPoint& pos) { menu_->popup(bar_->mapToGlobal(pos)); });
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

void MainToolBar::Customize() {
  CCustomizeToolbarDlg dialog(buttons_, &frame_);
  if (dialog.exec() == QDialog::Accepted) Rebuild(dialog.Buttons());
}

void MainToolBar::Reset() { Rebuild(DefaultToolbarButtons()); }

bool MainToolBar::Store() const { return store_.WriteToolbarButtons(buttons_); }

}  // namespace kronlet
