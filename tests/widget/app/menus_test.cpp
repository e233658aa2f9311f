/*
 * Checks how command actions and the menus built on them fit together. CommandActions holds one
 * QAction per command, with text, tips and icon from the command table; key names appear in the
 * texts without binding any key. MenuBars swaps whole sets of top menus on one QMenuBar, and
 * BuildPopupMenu makes popups whose items are separate actions forwarding to the command actions.
 * Each item stores its command number in data(), which the helpers read to compare menus by
 * command. Changes made through the actions, such as new key names, checks, enabled state and
 * style, reach menus already built.
 */
#include "core/app/menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <memory>

#include "core/app/commands.h"
#include "core/app/keys.h"
#include "widgets/app/command_actions.h"
#include "widgets/app/menu_builder.h"

namespace kronlet {
namespace {

// A value-initialised CommandId marks separators in the lists Items returns.
constexpr CommandId kSeparator{};

// The items of a menu as commands, kSeparator for a separator.
std::vector<CommandId> Items(const QMenu* menu) {
  std::vector<CommandId> items;
  for (const QAction* item : menu->actions()) {
    // The command is read back from the number stored in the item's data.
    items.push_back(item->isSeparator() ? kSeparator : static_cast<CommandId>(item->data().toInt()));
  }
  return items;
}

// Separators are skipped, so a text list can be shorter than the item list of the same menu.
QStringList Texts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* item : menu->actions()) {
    if (!item->isSeparator()) texts << item->text();
  }
  return texts;
}

// Compares the full title, accelerator mark included, and returns nullptr when no top menu
// matches.
QMenu* TopMenu(const QMenuBar& bar, const QString& title) {
  for (QAction* item : bar.actions()) {
    if (item->text() == title) return item->menu();
  }
  return nullptr;
}

class MenusTest : public ::testing::Test {
 protected:
  AppSettings settings_;
  // The actions are built from the settings' key assignments, so their texts and tool tips carry
  // those keys' names.
  CommandActions actions_{settings_.shortcutKey};
};

TEST_F(MenusTest, ActionsCarryTheTextsOfTheCommandTable) {
  const QAction* newWindow = actions_.Action(CommandId::New);
  ASSERT_NE(newWindow, nullptr);
  // The text holds the name and its accelerator mark; ShortcutText returns the key name
  // separately.
  EXPECT_EQ(newWindow->text(), QStringLiteral("新規計測(&N)"));  // the accelerator part is kept apart
  EXPECT_EQ(actions_.ShortcutText(CommandId::New), QStringLiteral("Ctrl+N"));
  EXPECT_EQ(newWindow->statusTip(), QStringLiteral("新規に計測を行う"));
  // The tool tip is the name without the accelerator mark, followed by the key name in
  // parentheses.
  EXPECT_EQ(newWindow->toolTip(), QStringLiteral("新規計測 (Ctrl+N)"));
  EXPECT_TRUE(newWindow->shortcut().isEmpty());  // showing a key binds none
  EXPECT_FALSE(newWindow->icon().isNull());

  EXPECT_EQ(actions_.Action(CommandId::Start)->text(), QStringLiteral("スタート"));
  EXPECT_EQ(actions_.Action(CommandId::Start)->toolTip(), QStringLiteral("スタート (F5)"));
  EXPECT_EQ(actions_.Action(CommandId::AllStop)->toolTip(), QStringLiteral("一斉ストップ (Alt+F8)"));
  EXPECT_EQ(actions_.Action(CommandId::FromTray)->statusTip(), QStringLiteral("タスクトレイから出す"));
  EXPECT_TRUE(actions_.Action(CommandId::AlwaysOnTop)->isCheckable());
  EXPECT_FALSE(actions_.Action(CommandId::Start)->isCheckable());
  EXPECT_TRUE(actions_.Action(CommandId::TabSort)->icon().isNull());
  // A number that belongs to no command gives nullptr rather than an action.
  EXPECT_EQ(actions_.Action(static_cast<CommandId>(12345)), nullptr);
}

TEST_F(MenusTest, MeasurementMenuShowsTheShortcutSettings) {
  QWidget owner;
  QMenuBar bar;
  MenuBars bars(&bar, actions_, &owner);
  bars.Show(kMenuMeasurement);
  QStringList titles;
  for (const QAction* item : bar.actions()) titles << item->text();
  EXPECT_EQ(titles, QStringList({"ファイル(&F)", "編集(&E)", "表示(&V)", "計測(&L)", "ツール(&T)",
                                 "ウィンドウ(&W)", "ヘルプ(&H)"}));

  const QMenu* measure = TopMenu(bar, QStringLiteral("計測(&L)"));
  ASSERT_NE(measure, nullptr);
  EXPECT_EQ(Items(measure), (std::vector<CommandId>{CommandId::Start, CommandId::Lap, CommandId::Suspend, CommandId::Stop, kSeparator, CommandId::AllStart,
                                              CommandId::AllLap, CommandId::AllSuspend, CommandId::AllStop, kSeparator, CommandId::Clear,
                                              CommandId::ClearAll, kSeparator, CommandId::AutoStart, CommandId::CountdownStart}));
  // An item's text is the command text, a tab and the key name; items without a key have no tab.
  EXPECT_EQ(Texts(measure),
            QStringList({"スタート\tF5", "ラップ\tF6", "一時停止\tF7", "ストップ\tF8", "一斉スタート\tAlt+F5",
                         "一斉ラップ\tAlt+F6", "一斉一時停止\tAlt+F7", "一斉ストップ\tAlt+F8", "クリア",
                         "すべてクリア", "自動スタート...", "カウントダウンスタート..."}));

  // New settings rename the items and the tool tips of the menus already built.
  KeyAssignments keys = settings_.shortcutKey;
  // Clearing a key removes the tab from the item text and the parentheses from the tool tip.
  keys.start = 0;
  // The modifier flags are OR'ed with the character code to form one key value.
  keys.lap = kKeyCtrl | kKeyShift | 'L';
  actions_.ApplyShortcutNames(keys);
  EXPECT_EQ(FindCommandItem(measure, CommandId::Start)->text(), QStringLiteral("スタート"));
  EXPECT_EQ(FindCommandItem(measure, CommandId::Lap)->text(), QStringLiteral("ラップ\tCtrl+Shift+L"));
  EXPECT_EQ(actions_.Action(CommandId::Start)->toolTip(), QStringLiteral("スタート"));
  EXPECT_EQ(actions_.Action(CommandId::Lap)->toolTip(), QStringLiteral("ラップ (Ctrl+Shift+L)"));
  // The menu item's own tool tip is updated as well as the action's.
  EXPECT_EQ(FindCommandItem(measure, CommandId::Lap)->toolTip(), QStringLiteral("ラップ (Ctrl+Shift+L)"));
}

TEST_F(MenusTest, FileMenuHoldsTheTitledSubmenus) {
  QWidget owner;
  QMenuBar bar;
  MenuBars bars(&bar, actions_, &owner);
  bars.Show(kMenuMeasurement);
  const QMenu* file = TopMenu(bar, QStringLiteral("ファイル(&F)"));
  ASSERT_NE(file, nullptr);
  const QList<QAction*> items = file->actions();
  // The submenus sit at positions 1 and 3 of the file menu.
  ASSERT_GE(items.size(), 4);
  ASSERT_NE(items[1]->menu(), nullptr);
  EXPECT_EQ(items[1]->menu()->title(), QStringLiteral("タイトル変更"));
  EXPECT_EQ(Texts(items[1]->menu()), QStringList({"タイトル変更...", "タイトル一括変更..."}));
  ASSERT_NE(items[3]->menu(), nullptr);
  EXPECT_EQ(items[3]->menu()->title(), QStringLiteral("ＣＳＶ"));
  EXPECT_EQ(Items(items[3]->menu()), (std::vector<CommandId>{CommandId::OpenCsv, CommandId::SaveCsv}));
  // FindCommandItem also searches submenus, since SaveCsv is inside the CSV submenu.
  EXPECT_EQ(FindCommandItem(file, CommandId::SaveCsv)->text(), QStringLiteral("保存(&S)...\tCtrl+S"));
}

// Switching the bar swaps menus built once: the menus of the bar shown before stay alive, since
// the command that switched the bar may have come from one of their items.
TEST_F(MenusTest, SwitchingABarKeepsTheMenusItShowedBefore) {
  QWidget owner;
  QMenuBar bar;
  MenuBars bars(&bar, actions_, &owner);
  bars.Show(kMenuMeasurement);
  // A QPointer becomes null if its menu is deleted, which the check after the switch detects.
  QList<QPointer<QMenu>> measurementMenus;
  for (const QAction* item : bar.actions()) measurementMenus << item->menu();
  bars.Show(kMenuNoChild);
  QStringList titles;
  for (const QAction* item : bar.actions()) titles << item->text();
  EXPECT_EQ(titles, QStringList({"ファイル(&F)", "表示(&V)", "ツール(&T)", "ウィンドウ(&W)", "ヘルプ(&H)"}));
  for (const QPointer<QMenu>& menu : measurementMenus) EXPECT_FALSE(menu.isNull());
  bars.Show(kMenuMeasurement);
  QList<QPointer<QMenu>> shownAgain;
  for (const QAction* item : bar.actions()) shownAgain << item->menu();
  // Each bar's menus are built once and reused on every Show.
  EXPECT_EQ(shownAgain, measurementMenus) << "the same menus come back";
  bars.Show(kMenuNoChild);
  EXPECT_EQ(Items(TopMenu(bar, QStringLiteral("ファイル(&F)"))),
            (std::vector<CommandId>{CommandId::New, kSeparator, CommandId::OpenCsv, kSeparator, CommandId::Close, CommandId::Exit}));
}

TEST_F(MenusTest, PopupItemsShowTheirOwnTextsAndTriggerTheirCommands) {
  QWidget owner;
  // The caller owns the returned popup.
  std::unique_ptr<QMenu> tray(BuildPopupMenu(kMenuTray, actions_, &owner));
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(Texts(tray.get()), QStringList({"スタート", "ラップ", "一時停止", "ストップ", "一斉スタート", "一斉ラップ",
                                            "一斉一時停止", "一斉ストップ", "トレイから出す", "Kronletの終了"}));

  QSignalSpy triggered(&actions_, &CommandActions::Triggered);
  QAction* allStart = FindCommandItem(tray.get(), CommandId::AllStart);
  ASSERT_NE(allStart, nullptr);
  // The popup item is a separate action from the command action, yet triggering it emits Triggered
  // with its command.
  EXPECT_NE(allStart, actions_.Action(CommandId::AllStart));
  EXPECT_FALSE(allStart->icon().isNull());
  allStart->trigger();
  FindCommandItem(tray.get(), CommandId::TrayStart)->trigger();
  ASSERT_EQ(triggered.count(), 2);
  EXPECT_EQ(triggered[0][0].value<CommandId>(), CommandId::AllStart);
  EXPECT_EQ(triggered[1][0].value<CommandId>(), CommandId::TrayStart);

  // The item follows the state its command is given.
  actions_.Action(CommandId::AllStart)->setEnabled(false);
  EXPECT_FALSE(allStart->isEnabled());
  allStart->trigger();
  EXPECT_EQ(triggered.count(), 2);
  actions_.Action(CommandId::AllStart)->setEnabled(true);
  EXPECT_TRUE(allStart->isEnabled());

  // An unknown menu id gives nullptr.
  EXPECT_EQ(BuildPopupMenu(12345, actions_, &owner), nullptr);
}

TEST_F(MenusTest, CheckMarksFollowTheCommand) {
  QWidget owner;
  QMenuBar bar;
  MenuBars bars(&bar, actions_, &owner);
  bars.Show(kMenuNoChild);
  QAction* onTop = FindCommandItem(TopMenu(bar, QStringLiteral("表示(&V)")), CommandId::AlwaysOnTop);
  ASSERT_NE(onTop, nullptr);
  EXPECT_TRUE(onTop->isCheckable());
  // Checking the command action checks the menu item too.
  actions_.Action(CommandId::AlwaysOnTop)->setChecked(true);
  EXPECT_TRUE(onTop->isChecked());
  onTop->trigger();  // the user's click toggles the command itself
  EXPECT_FALSE(actions_.Action(CommandId::AlwaysOnTop)->isChecked());
  EXPECT_FALSE(onTop->isChecked());
}

TEST_F(MenusTest, LapListMenuShowsItsDefaultItem) {
  QWidget owner;
  std::unique_ptr<QMenu> menu(BuildPopupMenu(kMenuLapList, actions_, &owner));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Items(menu.get()), (std::vector<CommandId>{CommandId::StartFromHere, kSeparator, CommandId::AddLap, CommandId::DeleteLap, kSeparator,
                                                 CommandId::RenameLap, CommandId::EditLapTime, CommandId::EditClockTime, kSeparator,
                                                 CommandId::Copy, CommandId::Paste, kSeparator, CommandId::SelectAll}));
  // Own texts carry no accelerator names, though the commands have them.
  EXPECT_EQ(FindCommandItem(menu.get(), CommandId::SelectAll)->text(), QStringLiteral("すべてを選択"));

  // SetDefaultCommand finds the item whose data equals CommandNumber of the given command.
  SetDefaultCommand(menu.get(), CommandId::EditLapTime);
  ASSERT_NE(menu->defaultAction(), nullptr);
  EXPECT_EQ(menu->defaultAction()->data().toInt(), CommandNumber(CommandId::EditLapTime));
  SetDefaultCommand(menu.get(), CommandId::StartFromHere);
  EXPECT_EQ(menu->defaultAction()->text(), QStringLiteral("ここからスタート(&S)"));
  // A value-initialised id clears the default item.
  SetDefaultCommand(menu.get(), CommandId{});
  EXPECT_EQ(menu->defaultAction(), nullptr);
}

TEST_F(MenusTest, MenuStyleAndOpeningReachBuiltMenus) {
  QWidget owner;
  std::unique_ptr<QMenu> menu(BuildPopupMenu(kMenuTab, actions_, &owner));
  EXPECT_TRUE(menu->styleSheet().isEmpty());  // classic: the platform style
  // SetFlatMenus gives existing menus and menus built later the same style sheet; turning it off
  // clears the sheet again.
  actions_.SetFlatMenus(true);
  EXPECT_FALSE(menu->styleSheet().isEmpty());
  std::unique_ptr<QMenu> later(BuildPopupMenu(kMenuToolbar, actions_, &owner));
  EXPECT_EQ(later->styleSheet(), menu->styleSheet());
  actions_.SetFlatMenus(false);
  EXPECT_TRUE(menu->styleSheet().isEmpty());

  // Opening a built menu emits MenuAboutToShow once, with that menu as argument.
  QSignalSpy opening(&actions_, &CommandActions::MenuAboutToShow);
  menu->popup(QPoint(10, 10));
  ASSERT_EQ(opening.count(), 1);
  EXPECT_EQ(opening[0][0].value<QMenu*>(), menu.get());
  menu->hide();
}

}  // namespace
}  // namespace kronlet
