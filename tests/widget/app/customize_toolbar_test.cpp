// The main toolbar's customisation dialog, its reset and its pop-up menu, driven through the
// dialog's own lists and buttons and the main window's commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include "core/app/commands.h"
#include "core/app/toolbar_buttons.h"
#include "support/main_frame_fixture.h"
#include "support/next_dialog.h"
#include "widgets/app/customize_toolbar_dlg.h"

namespace kronlet {
namespace {

using test_support::ProcessUntil;

// kClock takes the clock's command from kToolbarClockCommand; the other constants are command
// values that the tests look for on the bar and in the dialog's lists, compared as plain ints.
constexpr int kClock = kToolbarClockCommand;
constexpr int kNew = 57600;
constexpr int kStart = 32771;
constexpr int kRefreshAllGraphs = 32963;
constexpr int kToggleSelection = 32884;

// Flattens a record list to its commands in order, so whole layouts compare with one EXPECT_EQ and
// expected layouts can be built with vector erase, insert, swap and rotate.
std::vector<int> CommandsOf(const std::vector<ToolbarButtonRecord>& buttons) {
  std::vector<int> commands;
  for (const ToolbarButtonRecord& button : buttons) commands.push_back(button.command);
  return commands;
}

// The untouched toolbar's layout, from which the tests below derive their expected vectors.
std::vector<int> DefaultCommands() { return CommandsOf(DefaultToolbarButtons()); }

// What the bar shows: 0 for a separator, the clock's command for the clock, else the command.
std::vector<int> CommandsOf(const QToolBar* bar) {
  std::vector<int> commands;
  for (const QAction* action : bar->actions()) {
    if (action->isSeparator()) {
      commands.push_back(0);
    } else if (qobject_cast<const QWidgetAction*>(action) != nullptr) {
      // Any QWidgetAction counts as the clock, whatever its data holds, so a layout read from the
      // bar matches one read from the records.
      commands.push_back(kClock);
    } else {
      // Ordinary buttons carry their command in the action's data; an empty QVariant reads as 0
      // through toInt, the same value a separator gets.
      commands.push_back(action->data().toInt());
    }
  }
  return commands;
}

// Rows keep their command under Qt::UserRole in the same encoding as the records: 0 for a
// separator row and kClock for the clock.
std::vector<int> ListCommands(const QListWidget* list) {
  std::vector<int> commands;
  for (int i = 0; i < list->count(); ++i) commands.push_back(list->item(i)->data(Qt::UserRole).toInt());
  return commands;
}

bool Contains(const std::vector<int>& commands, int command) {
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// Each test gets its own dialog built from the default buttons, so no edit carries over between
// tests; findChild returns null when no child has the given object name.
class CustomizeDialogTest : public ::testing::Test {
 protected:
  CustomizeDialogTest() : dialog_(DefaultToolbarButtons()) {}

  QListWidget* Available() { return dialog_.findChild<QListWidget*>(QStringLiteral("availableList")); }
  QListWidget* Current() { return dialog_.findChild<QListWidget*>(QStringLiteral("currentList")); }
  QPushButton* Button(const char* name) { return dialog_.findChild<QPushButton*>(QString::fromLatin1(name)); }
  // A fatal ASSERT inside this void helper only leaves the helper, so a command that is not
  // offered records a failure while the calling test carries on.
  void SelectOffered(int command) {
    const std::vector<int> offered = ListCommands(Available());
    const auto it = std::find(offered.begin(), offered.end(), command);
    ASSERT_NE(it, offered.end()) << command;
    Available()->setCurrentRow(static_cast<int>(it - offered.begin()));
  }

  CCustomizeToolbarDlg dialog_;
};

TEST_F(CustomizeDialogTest, OffersTheSeparatorAndTheButtonsTheToolbarLacks) {
  const std::vector<int> offered = ListCommands(Available());
  // 45 available buttons, 18 of them on the default toolbar (the clock among them), plus the separator.
  EXPECT_EQ(offered.size(), 1u + 45u - 18u);
  // The separator is always the first offered row; the check after adding it twice below relies on
  // this.
  EXPECT_EQ(offered.front(), 0);
  // The clock and 新規計測 are on the default bar, so neither is offered; スタート is not on it and is
  // offered.
  EXPECT_FALSE(Contains(offered, kClock));
  EXPECT_FALSE(Contains(offered, kNew));
  EXPECT_TRUE(Contains(offered, kStart));
  EXPECT_EQ(ListCommands(Current()), DefaultCommands());
  // Row 2 is 新規計測 with an icon and row 1 is a separator shown by its label; the next test relies
  // on these positions.
  EXPECT_EQ(Current()->item(2)->text(), "新規計測");
  EXPECT_FALSE(Current()->item(2)->icon().isNull());
  EXPECT_EQ(Current()->item(1)->text(), "区切り");
}

TEST_F(CustomizeDialogTest, TheClockCannotBeRemovedButMoves) {
  // Row 0 of the default bar holds the clock, so the remove and up buttons must be disabled.
  Current()->setCurrentRow(0);
  EXPECT_FALSE(Button("removeButton")->isEnabled());
  Q_EMIT Current()->itemDoubleClicked(Current()->item(0));  // a double click removes other buttons
  // The layout is unchanged, so a double click does not take the clock off either.
  EXPECT_EQ(CommandsOf(dialog_.Buttons()), DefaultCommands());
  EXPECT_FALSE(Button("upButton")->isEnabled());

  // Moving down swaps the clock with row 1, a separator, and it lands at index 1.
  Button("downButton")->click();
  EXPECT_EQ(CommandsOf(dialog_.Buttons())[1], kClock);
  EXPECT_EQ(Current()->currentRow(), 1) << "the selection follows the moved button";
  // A moved clock is still on the bar, so it must not appear among the offered buttons.
  EXPECT_FALSE(Contains(ListCommands(Available()), kClock));
}

TEST_F(CustomizeDialogTest, AddRemoveMoveAndReset) {
  // Remove 新規計測: it is offered again.
  Current()->setCurrentRow(2);
  // The list loses row 2, and the expected vector mirrors that with an erase at the same index.
  Button("removeButton")->click();
  std::vector<int> expected = DefaultCommands();
  expected.erase(expected.begin() + 2);
  EXPECT_EQ(CommandsOf(dialog_.Buttons()), expected);
  EXPECT_TRUE(Contains(ListCommands(Available()), kNew));

  // Add スタート before the selected button; it is no longer offered.
  Current()->setCurrentRow(1);
  // The row 1 selection on the toolbar list is kept while a row in the other list is chosen.
  SelectOffered(kStart);
  Button("addButton")->click();
  expected.insert(expected.begin() + 1, kStart);
  EXPECT_EQ(CommandsOf(dialog_.Buttons()), expected);
  // The selection moves onto the inserted button, which now holds row 1.
  EXPECT_EQ(Current()->currentRow(), 1);
  EXPECT_FALSE(Contains(ListCommands(Available()), kStart));

  // A separator can be added any number of times.
  SelectOffered(0);
  // The current row stays on the newly inserted button, so the second separator goes in before the
  // first; both are 0, so the expected vector gets {0, 0} at index 1.
  Button("addButton")->click();
  Button("addButton")->click();
  expected.insert(expected.begin() + 1, {0, 0});
  EXPECT_EQ(CommandsOf(dialog_.Buttons()), expected);
  // Adding a separator never takes it off the offered list.
  EXPECT_EQ(ListCommands(Available()).front(), 0);

  // The last button cannot go further down; it moves up.
  const int last = static_cast<int>(expected.size()) - 1;
  // last is taken from the expected vector, which by now has as many entries as the list has rows.
  Current()->setCurrentRow(last);
  EXPECT_FALSE(Button("downButton")->isEnabled());
  // Up swaps the last row with the one above it, mirrored on expected by std::swap.
  Button("upButton")->click();
  std::swap(expected[static_cast<std::size_t>(last)], expected[static_cast<std::size_t>(last - 1)]);
  EXPECT_EQ(CommandsOf(dialog_.Buttons()), expected);

  // Without a selection on the toolbar, a button goes to its end.
  Current()->setCurrentRow(-1);
  SelectOffered(kToggleSelection);
  // With row -1 no row is current, so the button is appended rather than inserted.
  Button("addButton")->click();
  EXPECT_EQ(CommandsOf(dialog_.Buttons()).back(), kToggleSelection);

  // Reset restores the full default records, not just their commands, and rebuilds both lists:
  // スタート is offered again and 新規計測 no longer is.
  Button("resetButton")->click();
  EXPECT_EQ(dialog_.Buttons(), DefaultToolbarButtons());
  EXPECT_EQ(ListCommands(Current()), DefaultCommands());
  EXPECT_TRUE(Contains(ListCommands(Available()), kStart));
  EXPECT_FALSE(Contains(ListCommands(Available()), kNew));
}

// Bar() finds the main window's toolbar by object name; nextDialog_ runs a given function on the
// next dialog that opens and reports whether one did.
class ToolbarCommandsTest : public test_support::MainFrameFixture {
 protected:
  QToolBar* Bar() { return Frame().findChild<QToolBar*>(QStringLiteral("mainToolBar")); }
  test_support::NextDialog nextDialog_;
};

TEST_F(ToolbarCommandsTest, CustomizedButtonsComeBackAfterARestartAndKeepTheirCommands) {
  ASSERT_EQ(CommandsOf(Bar()), DefaultCommands());
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::CustomizeToolbar));
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::ResetToolbar));

  // 新規計測 to the front, 全グラフを最新の情報に更新 off the bar.
  nextDialog_.Answer([](QWidget* dialog) {
    auto* current = dialog->findChild<QListWidget*>(QStringLiteral("currentList"));
    // Two up moves take row 2 to row 0 and reorder only rows 0 to 2, so row 4 still holds
    // 全グラフを最新の情報に更新 when it is removed.
    current->setCurrentRow(2);
    for (int i = 0; i < 2; ++i) dialog->findChild<QPushButton*>(QStringLiteral("upButton"))->click();
    current->setCurrentRow(4);
    dialog->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
    test_support::NextDialog::Click(dialog, "okButton");
  });
  // The answer is set before the command that opens the dialog; Opened then confirms that a dialog
  // was actually shown.
  Frame().OnCommand(CommandId::CustomizeToolbar);
  ASSERT_TRUE(nextDialog_.Opened());
  std::vector<int> expected = DefaultCommands();
  ASSERT_EQ(expected[4], kRefreshAllGraphs);
  expected.erase(expected.begin() + 4);
  // Erasing index 4 and rotating the first three entries around index 2 turns [clock, separator,
  // 新規計測] into [新規計測, clock, separator], the result of the two up moves.
  std::rotate(expected.begin(), expected.begin() + 2, expected.begin() + 3);
  EXPECT_EQ(CommandsOf(Bar()), expected);

  // Cancel leaves the bar as it is.
  nextDialog_.Answer([](QWidget* dialog) {
    // The dialog's reset followed by cancel must leave the customised bar untouched.
    dialog->findChild<QPushButton*>(QStringLiteral("resetButton"))->click();
    test_support::NextDialog::Click(dialog, "cancelButton");
  });
  Frame().OnCommand(CommandId::CustomizeToolbar);
  ASSERT_TRUE(nextDialog_.Opened());
  EXPECT_EQ(CommandsOf(Bar()), expected);

  // Frame and application are both destroyed, so the next Bar() call goes through Frame() again,
  // and the check expects a new window that reads the stored buttons.
  ASSERT_TRUE(Frame().close());
  frame_.reset();
  application_.reset();
  ASSERT_EQ(CommandsOf(Bar()), expected) << "a new main window reads the stored buttons";
  // Index 0 is now 新規計測; triggering it must open one measurement window, which shows that the
  // action kept its command through the reload.
  Bar()->actions()[0]->trigger();
  EXPECT_EQ(Frame().MeasurementWindowsInVisitOrder().size(), 1u) << "the moved button opens a window";

  // ResetToolbar restores the defaults directly, without a dialog.
  Frame().OnCommand(CommandId::ResetToolbar);
  EXPECT_EQ(CommandsOf(Bar()), DefaultCommands());
}

TEST_F(ToolbarCommandsTest, RightClickOpensTheToolbarMenu) {
  // A shown frame gives the bar a real size and global position, which the event points need.
  ShownFrame(900, 600);
  const QPoint at(Bar()->width() - 5, 5);
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, Bar()->mapToGlobal(at));
  QApplication::sendEvent(Bar(), &click);
  QMenu* menu = nullptr;
  // The menu may open only through the event loop, so events are pumped until a QMenu becomes the
  // active popup.
  ProcessUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
  ASSERT_NE(menu, nullptr);
  QStringList items;
  for (const QAction* action : menu->actions()) items << action->text();
  // The menu holds exactly these two commands, in this order, and reset is enabled.
  EXPECT_EQ(items, (QStringList{"カスタマイズ(&T)...", "ツールバーを初期化(&U)"}));
  EXPECT_TRUE(menu->actions()[1]->isEnabled());
  menu->close();
  // The popup must be gone before the menu bar check, or that check would see it.
  ProcessUntil([] { return QApplication::activePopupWidget() == nullptr; });

  // The menu bar offers no list of the window's bars.
  QMenuBar* bar = Frame().menuBar();
  // A right click on the menu bar must open no popup; one processEvents pass gives any queued
  // popup the chance to appear first.
  QContextMenuEvent onMenuBar(QContextMenuEvent::Mouse, QPoint(bar->width() - 5, 5),
                              bar->mapToGlobal(QPoint(bar->width() - 5, 5)));
  QApplication::sendEvent(bar, &onMenuBar);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
}  // namespace kronlet
