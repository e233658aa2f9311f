/*
 * Turns menu trees from FindMenu into Qt menus whose items are proxy actions of their own, each
 * mirroring and triggering a shared command action. AddItems walks a tree recursively into
 * CommandMenu objects. MenuBars builds each bar's top-level menus on their first Show, caches them
 * and swaps them onto the QMenuBar. The window menu rebuilds its trailing window list from the
 * SetWindowList callbacks each time it opens. BuildPopupMenu builds a context menu the same way,
 * and FindCommandItem finds an item again by the command number kept in its data().
 */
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

// The entries of the window list carry this property, so they can be told from the menu's own items.
constexpr char kWindowListProperty[] = "kronletWindowList";

// Each submenu is parented to the menu above it, so a whole tree goes with its top menu, and it is
// filled before it is added. Command items go through AddCommand, which drops commands that have
// no action.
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

// The style is set now and again on each MenuStyleChanged, so every menu built from the same
// actions switches between flat and classic together.
CommandMenu::CommandMenu(const QString& title, CommandActions& actions, QWidget* parent)
    : QMenu(title, parent), actions_(&actions) {
  ApplyStyle(actions.FlatMenus());
  connect(&actions, &CommandActions::MenuStyleChanged, this, &CommandMenu::ApplyStyle);
  connect(this, &QMenu::aboutToShow, &actions, [this] {
    if (actions_) Q_EMIT actions_->MenuAboutToShow(this);
  });
}

// The item is a separate action owned by this menu, so its text can carry a tab-separated key name
// without binding a key. Its data() holds the command number for FindCommandItem. Nothing is added
// when actions_ is gone or has no action for the command.
void CommandMenu::AddCommand(CommandId command, const QString& ownText) {
  QAction* target = actions_ ? actions_->Action(command) : nullptr;
  if (!target) return;
  auto* item = new QAction(this);
  item->setData(CommandNumber(command));
  // Copies the command action's look and state onto the item. It runs now, on every change of the
  // action and on every change of key names. Example: text "Start" with key name "F5" becomes
  // "Start\tF5", and a non-empty ownText is shown as it is, with no key name.
  const auto follow = [this, item, target, command, ownText] {
    QString text = ownText;
    if (text.isEmpty()) {
      text = target->text();
      if (const QString name = actions_ ? actions_->ShortcutText(command) : QString(); !name.isEmpty()) {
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
  // Choosing the item triggers the command action. Any change in the action's state comes back to
  // the item through follow.
  connect(item, &QAction::triggered, target, [target] { target->trigger(); });
  addAction(item);
}

// An empty style sheet returns the menu to the platform style.
void CommandMenu::ApplyStyle(bool flat) { setStyleSheet(flat ? QString::fromLatin1(kFlatMenuStyle) : QString()); }

MenuBars::MenuBars(QMenuBar* bar, CommandActions& actions, QWidget* owner)
    : QObject(owner), bar_(bar), actions_(actions), owner_(owner) {
  // Drawn by us, not by a desktop-wide menu service, so the names and the style show.
  bar_->setNativeMenuBar(false);
}

// Later calls return the cached list, so a bar's menus are built once. Only the Submenu entries at
// the top level become menus, and an unknown id caches an empty list. The window menu is
// recognised by its title being kWindowMenuTitle.
const QList<QMenu*>& MenuBars::MenusOf(int menuId) {
  const auto found = menus_.find(menuId);
  if (found != menus_.end()) return found->second;
  QList<QMenu*>& menus = menus_[menuId];
  if (const std::vector<MenuItem>* tree = FindMenu(menuId)) {
    for (const MenuItem& popup : *tree) {
      if (popup.kind != MenuItem::Kind::Submenu) continue;
      auto* menu = new CommandMenu(ToQString(popup.text), actions_, owner_);
      AddItems(menu, popup.children, actions_);
      if (popup.text == kWindowMenuTitle) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowList(menu); });
      }
      menus.append(menu);
    }
  }
  return menus;
}

// shown_ starts at 0, so a first call with 0 does nothing.
void MenuBars::Show(int menuId) {
  if (menuId == shown_) return;
  const QList<QMenu*>& menus = MenusOf(menuId);
  // Removing a menu's action from the bar leaves the menu itself alive.
  for (QAction* action : bar_->actions()) bar_->removeAction(action);
  for (QMenu* menu : menus) bar_->addMenu(menu);
  shown_ = menuId;
}

void MenuBars::SetWindowList(std::function<std::vector<WindowListEntry>()> windows,
                             std::function<void(int)> activate) {
  windows_ = std::move(windows);
  activate_ = std::move(activate);
}

// Runs on aboutToShow, so the list shows the windows as they are when the menu opens. The old
// entries are found by their marker property and deleted later, not at once.
void MenuBars::FillWindowList(QMenu* menu) {
  // The entries of the last opening go; they are not on the call stack while the menu opens.
  for (QAction* action : menu->actions()) {
    if (action->property(kWindowListProperty).toBool()) {
      menu->removeAction(action);
      action->deleteLater();
    }
  }
  if (!windows_) return;
  const std::vector<WindowListEntry> windows = windows_();
  if (windows.empty()) return;
  const auto add = [&](QAction* action) {
    action->setProperty(kWindowListProperty, true);
    menu->addAction(action);
  };
  // The separator carries the marker too, so it goes with the entries. When there are no windows,
  // no separator is added.
  auto* separator = new QAction(menu);
  separator->setSeparator(true);
  add(separator);
  // Entries are numbered from 1, and only the first nine get a mnemonic: the tenth reads "10
  // title". Doubling '&' makes a title such as "A&B" show as written instead of gaining a
  // mnemonic.
  for (std::size_t i = 0; i < windows.size(); ++i) {
    QString title = windows[i].title;
    title.replace(u'&', QStringLiteral("&&"));
    const QString label =
        i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title) : QStringLiteral("%1 %2").arg(i + 1).arg(title);
    auto* entry = new QAction(label, menu);
    entry->setCheckable(true);
    entry->setChecked(windows[i].active);
    // The index is its position in the list from windows_, captured when the menu is filled.
    connect(entry, &QAction::triggered, this, [this, index = static_cast<int>(i)] {
      if (activate_) activate_(index);
    });
    add(entry);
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

// Depth-first search; the first match wins. Items that open submenus and separators are never
// compared themselves.
QAction* FindCommandItem(const QMenu* menu, CommandId command) {
  for (QAction* item : menu->actions()) {
    if (const QMenu* submenu = item->menu()) {
      if (QAction* found = FindCommandItem(submenu, command)) return found;
    } else if (!item->isSeparator() && item->data().toInt() == CommandNumber(command)) {
      return item;
    }
  }
  return nullptr;
}

// When no item matches, the null result clears any default item.
void SetDefaultCommand(QMenu* menu, CommandId command) { menu->setDefaultAction(FindCommandItem(menu, command)); }

}  // namespace kronlet
