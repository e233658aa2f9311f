#include "widgets/app/menu_builder.h"

#include <QAction>
#include <QMenuBar>

#include "core/app/menus.h"
#include "widgets/app/command_actions.h"
#include "widgets/common/qt_text.h"

namespace kronlet {
namespace {

// The flat look: a plain panel with a thin border, a solid highlight and thin separators. The
// classic look is the platform style untouched.
constexpr auto kFlatMenuStyle =
    "QMenu { background-color: palette(base); border: 1px solid palette(mid); padding: 2px; }"
    "QMenu::item { padding: 3px 16px 3px 6px; border: 1px solid transparent; }"
    "QMenu::item:selected { background-color: palette(highlight); color: palette(highlighted-text); }"
    "QMenu::item:disabled { color: palette(mid); }"
    "QMenu::icon { padding-left: 4px; }"
    "QMenu::separator { height: 1px; background: palette(mid); margin: 3px 4px; }";

void AddItems(CommandMenu* menu, const std::vector<MenuItem>& items, CommandActions& actions) {
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItem::Kind::Separator:
        menu->addSeparator();
        break;
      case MenuItem::Kind::Submenu: {
        auto* submenu = new CommandMenu(ToQString(item.text), actions, menu);
        AddItems(submenu, item.children, actions);
        menu->addMenu(submenu);
        break;
      }
      case MenuItem::Kind::Command:
        menu->AddCommand(item.command, ToQString(item.text));
        break;
    }
  }
}

}  // namespace

CommandMenu::CommandMenu(const QString& title, CommandActions& actions, QWidget* parent)
    : QMenu(title, parent), actions_(&actions) {
  ApplyStyle(actions.FlatMenus());
  connect(&actions, &CommandActions::MenuStyleChanged, this, &CommandMenu::ApplyStyle);
  connect(this, &QMenu::aboutToShow, &actions, [this] {
    if (actions_) Q_EMIT actions_->MenuAboutToShow(this);
  });
}

void CommandMenu::AddCommand(int command, const QString& ownText) {
  QAction* target = actions_ ? actions_->Action(command) : nullptr;
  if (!target) return;
  auto* item = new QAction(this);
  item->setData(command);
  const auto follow = [this, item, target, ownText] {
    QString text = ownText;
    if (text.isEmpty()) {
      text = target->text();
      if (const QString name = actions_ ? actions_->ShortcutText(target->data().toInt()) : QString();
          !name.isEmpty()) {
        text += u'\t' + name;
      }
    }
    item->setText(text);
    item->setIcon(target->icon());
    item->setStatusTip(target->statusTip());
    item->setToolTip(target->toolTip());
    item->setEnabled(target->isEnabled());
    item->setVisible(target->isVisible());
    item->setCheckable(target->isCheckable());
    item->setChecked(target->isChecked());
  };
  follow();
  connect(target, &QAction::changed, item, follow);
  connect(actions_, &CommandActions::ShortcutNamesChanged, item, follow);
  connect(item, &QAction::triggered, target, [target] { target->trigger(); });
  addAction(item);
}

void CommandMenu::ApplyStyle(bool flat) { setStyleSheet(flat ? QString::fromLatin1(kFlatMenuStyle) : QString()); }

void BuildMenuBar(QMenuBar* bar, int menuId, CommandActions& actions) {
  // Drawn by us, not by a desktop-wide menu service, so the names and the style show.
  bar->setNativeMenuBar(false);
  const QList<QMenu*> old = bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
  bar->clear();
  qDeleteAll(old);
  const std::vector<MenuItem>* tree = FindMenu(menuId);
  if (!tree) return;
  for (const MenuItem& popup : *tree) {
    if (popup.kind != MenuItem::Kind::Submenu) continue;
    auto* menu = new CommandMenu(ToQString(popup.text), actions, bar);
    AddItems(menu, popup.children, actions);
    bar->addMenu(menu);
  }
}

QMenu* BuildPopupMenu(int menuId, CommandActions& actions, QWidget* parent) {
  const std::vector<MenuItem>* tree = FindMenu(menuId);
  if (!tree) return nullptr;
  // A pop-up menu is one titled submenu; its title is not shown.
  const bool single = tree->size() == 1 && tree->front().kind == MenuItem::Kind::Submenu;
  auto* menu = new CommandMenu(single ? ToQString(tree->front().text) : QString(), actions, parent);
  AddItems(menu, single ? tree->front().children : *tree, actions);
  return menu;
}

QAction* FindCommandItem(const QMenu* menu, int command) {
  for (QAction* item : menu->actions()) {
    if (const QMenu* submenu = item->menu()) {
      if (QAction* found = FindCommandItem(submenu, command)) return found;
    } else if (!item->isSeparator() && item->data().toInt() == command) {
      return item;
    }
  }
  return nullptr;
}

void SetDefaultCommand(QMenu* menu, int command) {
  menu->setDefaultAction(command == 0 ? nullptr : FindCommandItem(menu, command));
}

}  // namespace kronlet
