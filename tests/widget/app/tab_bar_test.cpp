// The window-tab bar of the main window with real measurement and graph windows: tabs following
// the windows, clicks and drags on the tab control, the tab menu's commands and the sort dialog.
#include "widgets/app/tab_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <map>

#include "core/app/commands.h"
#include "support/main_frame_fixture.h"
#include "support/next_dialog.h"
#include "widgets/app/option_pages.h"
#include "widgets/common/images.h"

namespace kronlet {
namespace {

// Fixture for the tab bar tests: the helpers reach the frame's bar and its tab control, open
// numbered measurement windows, read the tab order, and feed right clicks and left-button drags to
// the control, while nextDialog_ answers the next modal dialog a command opens.
class TabBarTest : public test_support::MainFrameFixture {
 protected:
  CTabBar& Bar() { return *Frame().TabBar(); }
  CTabCtrlEx& Tabs() { return *Bar().TabCtrl(); }
  // A shown main window with `count` measurement windows, "ラップタイム1" .. "ラップタイムn".
  void OpenWindows(int count) {
    ShownFrame(900, 600);
    for (int i = 0; i < count; ++i) Frame().OnCommand(CommandId::New);
    // Lets queued events run so the tabs have caught up with the new windows before a test reads
    // them.
    QApplication::processEvents();
  }
  // The titles of the windows in tab order.
  std::vector<QString> Order() {
    std::vector<QString> titles;
    // Reads the bar's own window list, which is the tab order; the drag test shows it can differ
    // from the area's creation order.
    for (QMdiSubWindow* window : Bar().Windows()) titles.push_back(window->windowTitle());
    return titles;
  }
  // Builds expected titles from numbers, e.g. {2, 1, 3} gives ラップタイム2, ラップタイム1, ラップタイム3.
  static std::vector<QString> Titles(std::initializer_list<int> numbers) {
    std::vector<QString> titles;
    for (int n : numbers) titles.push_back(QStringLiteral("ラップタイム%1").arg(n));
    return titles;
  }
  // Indexes by tab position; at() throws for a position past the last tab instead of reading past
  // the list.
  QMdiSubWindow* WindowAt(int tab) { return Bar().Windows().at(static_cast<std::size_t>(tab)); }
  QPoint TabCentre(int tab) { return Tabs().tabRect(tab).center(); }
  // A right click on the tab (or, for -1, beside the tabs), with the menu's rules brought up to date.
  void RightClick(int tab) {
    const QPoint local = tab >= 0 ? TabCentre(tab) : QPoint(Tabs().width() - 2, Tabs().height() / 2);
    // OpenTabMenu takes global coordinates, so the local point is mapped first; the menu is hidden
    // after events run, and the commands keep acting on the window it was opened for.
    Bar().OpenTabMenu(Tabs().mapToGlobal(local));
    QApplication::processEvents();
    Bar().TabMenu()->hide();
  }
  // Asks the frame for the enabled state of every tab menu command, in a map that compares
  // directly with the one rules builds.
  std::map<CommandId, bool> MenuStates() {
    std::map<CommandId, bool> states;
    for (CommandId id : kMenuCommands) states[id] = Frame().IsCommandEnabled(id);
    return states;
  }
  // Mouse input to the tab control as the window system delivers it during a press of the left button.
  void Mouse(QEvent::Type type, QPoint at) {
    // A release reports no button held; a press or a move reports the left button held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // Only a press and a release name the button that changed; a move names none.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(Tabs().mapToGlobal(at)), button, held, Qt::NoModifier);
    // sendEvent delivers at once, so a check right after Move sees the drag state that move
    // produced.
    QApplication::sendEvent(&Tabs(), &event);
  }
  void Press(QPoint at) { Mouse(QEvent::MouseButtonPress, at); }
  void Move(QPoint at) { Mouse(QEvent::MouseMove, at); }
  void Release(QPoint at) { Mouse(QEvent::MouseButtonRelease, at); }
  // A drag of `tab` with the left button to `to`, pressing Escape before the release when asked.
  void Drag(int tab, QPoint to, bool escape = false) {
    Press(TabCentre(tab));
    // Moves 5 pixels from the press point before going to the target, so the drag leaves the
    // pressed tab before jumping to its drop point.
    Move(TabCentre(tab) + QPoint(5, 0));
    Move(to);
    // Escape goes to the widget with the keyboard, not to the tabs.
    if (escape) QTest::keyClick(Frame().CurrentChild()->focusWidget(), Qt::Key_Escape);
    Release(to);
    QApplication::processEvents();
  }
  // The point between two neighbouring tabs.
  QPoint Between(int left, int right) {
    // The midpoint of the gap at mid height, e.g. a left tab ending at x 99 and a right one
    // starting at 100 give x 99.
    return QPoint((Tabs().tabRect(left).right() + Tabs().tabRect(right).left()) / 2, Tabs().height() / 2);
  }

  // The tab menu's nine commands that MenuStates reads and rules sets; the maps make their order
  // irrelevant.
  static constexpr CommandId kMenuCommands[] = {
      CommandId::TabStart,       CommandId::TabLap,         CommandId::TabSuspend,     CommandId::TabStop,
      CommandId::TabChangeTitle, CommandId::TabClose,       CommandId::TabCloseOthers, CommandId::TabCloseAll,
      CommandId::TabSort};
  test_support::NextDialog nextDialog_;
};

TEST_F(TabBarTest, TabsFollowTheWindowsTitlesAndStates) {
  OpenWindows(3);
  EXPECT_EQ(Order(), Titles({1, 2, 3}));
  EXPECT_EQ(Tabs().currentIndex(), 2) << "the active window's tab is selected";
  // A window added to the area has its tab before it is ever activated.
  auto* hidden = new QMdiSubWindow;
  hidden->setWindowTitle(QStringLiteral("never active"));
  Frame().findChild<QMdiArea*>()->addSubWindow(hidden);
  EXPECT_EQ(Tabs().count(), 4);
  EXPECT_EQ(Tabs().currentIndex(), 2);
  // Deleting the window outright, not closing it, is enough for its tab to go.
  delete hidden;
  EXPECT_EQ(Tabs().count(), 3) << "a window that goes takes its tab along";

  // Titles: "&" shows as itself.
  auto* third = qobject_cast<CChildFrame2*>(WindowAt(2));
  ASSERT_NE(third, nullptr);
  third->SetTitle(QStringLiteral("A&B"));
  // The tab control reads a single "&" as a mnemonic marker, so the tab text doubles it to show
  // the title unchanged.
  EXPECT_EQ(Tabs().tabText(2), QStringLiteral("A&&B"));
  EXPECT_EQ(Tabs().count(), 3);

  // State icons: stopped, measuring, suspended, and the graph's own.
  const auto icon = [&](int tab) { return Tabs().tabIcon(tab).cacheKey(); };
  EXPECT_EQ(icon(2), WindowStateIcon(WindowIcon::Stopped).cacheKey());
  third->OnCommand(CommandId::Start);
  AwaitRunRows(third);
  test_support::ProcessUntil([&] { return icon(2) == WindowStateIcon(WindowIcon::Running).cacheKey(); });
  third->OnCommand(CommandId::Suspend);
  test_support::ProcessUntil([&] { return icon(2) == WindowStateIcon(WindowIcon::Suspended).cacheKey(); });
  // The graph command works on the active window, so the suspended window is made active first;
  // its graph gets the title "A&Bグラフ", its tab goes last and becomes current.
  Frame().findChild<QMdiArea*>()->setActiveSubWindow(third);
  Frame().OnCommand(CommandId::Graph);
  ASSERT_EQ(Tabs().count(), 4);
  EXPECT_EQ(icon(3), WindowStateIcon(WindowIcon::Graph).cacheKey());
  EXPECT_EQ(Tabs().currentIndex(), 3);
  third->OnCommand(CommandId::Stop);
  test_support::ProcessUntil([&] { return icon(2) == WindowStateIcon(WindowIcon::Stopped).cacheKey(); });

  // Closing the middle window removes its tab; the others keep their order.
  WindowAt(1)->close();
  QApplication::processEvents();
  EXPECT_EQ(Order(), (std::vector<QString>{QStringLiteral("ラップタイム1"), QStringLiteral("A&B"),
                                           QStringLiteral("A&Bグラフ")}));
}

TEST_F(TabBarTest, ClicksActivateRestoreAndMaximise) {
  OpenWindows(3);
  QMdiSubWindow* first = WindowAt(0);
  first->showMinimized();
  QTest::mouseClick(&Tabs(), Qt::LeftButton, Qt::NoModifier, TabCentre(0));
  QApplication::processEvents();
  EXPECT_EQ(Frame().CurrentChild(), first);
  EXPECT_FALSE(first->isMinimized()) << "a minimised window is restored";
  EXPECT_EQ(Tabs().currentIndex(), 0);
  EXPECT_EQ(Order(), Titles({1, 2, 3})) << "a click moves nothing";

  // The main window losing activation keeps the selection.
  Q_EMIT Frame().findChild<QMdiArea*>()->subWindowActivated(nullptr);
  EXPECT_EQ(Tabs().currentIndex(), 0);

  QTest::mouseDClick(&Tabs(), Qt::LeftButton, Qt::NoModifier, TabCentre(1));
  EXPECT_TRUE(WindowAt(1)->isMaximized());
  QTest::mouseDClick(&Tabs(), Qt::LeftButton, Qt::NoModifier, TabCentre(1));
  EXPECT_FALSE(WindowAt(1)->isMaximized());
  // Beside the tabs nothing happens.
  QTest::mouseDClick(&Tabs(), Qt::LeftButton, Qt::NoModifier, QPoint(Tabs().width() - 2, 5));
  EXPECT_EQ(Frame().CurrentChild(), WindowAt(1));
  EXPECT_FALSE(WindowAt(1)->isMaximized());
}

TEST_F(TabBarTest, DraggingMovesOnlyTheTab) {
  OpenWindows(3);
  // Kept to show that reordering by drag leaves the area's own window list as it was.
  const QList<QMdiSubWindow*> creation = Frame().findChild<QMdiArea*>()->subWindowList();

  // Over a drop position the position is marked; over the tab's own zones it is not.
  Press(TabCentre(0));
  Move(Between(1, 2));
  EXPECT_TRUE(Tabs().Dragging());
  // Dragging tab 0 to the gap between tabs 1 and 2 marks drop position 2, the place before tab 2.
  EXPECT_EQ(Tabs().DropPosition(), 2);
  EXPECT_EQ(Tabs().cursor().shape(), Qt::DragMoveCursor);
  Move(Between(0, 1));
  EXPECT_EQ(Tabs().DropPosition(), -1) << "the position right after the dragged tab changes nothing";
  EXPECT_EQ(Tabs().cursor().shape(), Qt::ForbiddenCursor);
  Move(QPoint(Tabs().width() / 2, Tabs().height() + 20));
  EXPECT_EQ(Tabs().DropPosition(), -1) << "outside the control";
  Release(QPoint(Tabs().width() / 2, Tabs().height() + 20));
  EXPECT_FALSE(Tabs().Dragging());
  EXPECT_EQ(Order(), Titles({1, 2, 3}));

  // Escape during the drag cancels it.
  Drag(0, Between(1, 2), true);
  EXPECT_EQ(Order(), Titles({1, 2, 3}));
  // Dropping on the tab's own place or the next changes nothing.
  Drag(1, TabCentre(1) + QPoint(-2, 0));
  Drag(1, Between(1, 2));
  EXPECT_EQ(Order(), Titles({1, 2, 3}));

  struct Case {
    int tab;
    std::function<QPoint()> to;
    std::vector<QString> order;
  };
  // Each case starts from the order the previous one left: 1,2,3 with tab 0 dropped between 1 and
  // 2 gives 2,1,3; tab 2 dropped at the left edge gives 3,2,1; tab 0 dropped just past the last
  // tab's right edge gives 2,1,3.
  const Case cases[] = {
      {0, [&] { return Between(1, 2); }, Titles({2, 1, 3})},
      {2, [&] { return QPoint(1, Tabs().height() / 2); }, Titles({3, 2, 1})},
      {0, [&] { return QPoint(Tabs().tabRect(2).right() + 3, Tabs().height() / 2); }, Titles({2, 1, 3})},
  };
  for (const Case& c : cases) {
    Drag(c.tab, c.to());
    EXPECT_EQ(Order(), c.order);
  }
  EXPECT_EQ(Frame().findChild<QMdiArea*>()->subWindowList(), creation) << "the windows stay";
  // After the moves the selected tab still belongs to the active window.
  EXPECT_EQ(Bar().Windows().at(static_cast<std::size_t>(Tabs().currentIndex())), Frame().CurrentChild());
}

TEST_F(TabBarTest, ReorderPutsTheNamedWindowsFirst) {
  OpenWindows(4);
  const std::vector<QMdiSubWindow*> before = Bar().Windows();
  // Named windows come first in the given order, the null entry and the repeated window are
  // skipped, and the unnamed ones (1 and 3) follow in their old order: 4,2,1,3.
  Bar().Reorder({before[3], nullptr, before[1], before[3]});
  EXPECT_EQ(Order(), Titles({4, 2, 1, 3}));
  EXPECT_EQ(Bar().Windows().at(static_cast<std::size_t>(Tabs().currentIndex())), Frame().CurrentChild());
}

TEST_F(TabBarTest, MenuRulesFollowTheWindowUnderTheTab) {
  OpenWindows(2);
  Frame().findChild<QMdiArea*>()->setActiveSubWindow(WindowAt(0));
  // Makes a graph of ラップタイム1, so tab 2 is the graph and the active window, while tab 1 is the
  // stopped ラップタイム2.
  Frame().OnCommand(CommandId::Graph);
  QApplication::processEvents();
  ASSERT_EQ(Tabs().count(), 3);
  auto* running = qobject_cast<CChildFrame2*>(WindowAt(1));

  using C = CommandId;
  // Expected states: true for the listed commands, false for every other tab menu command.
  const auto rules = [](std::initializer_list<C> on) {
    std::map<CommandId, bool> states;
    for (CommandId id : kMenuCommands) states[id] = std::find(on.begin(), on.end(), id) != on.end();
    return states;
  };
  // A graph window has no run, so only the closing and sorting commands apply to it.
  const auto all = {C::TabClose, C::TabCloseOthers, C::TabCloseAll, C::TabSort};

  RightClick(1);
  EXPECT_EQ(MenuStates(), rules({C::TabStart, C::TabChangeTitle, C::TabClose, C::TabCloseOthers, C::TabCloseAll,
                                 C::TabSort}))
      << "a stopped window";
  // The commands act on the window under the tab, not on the active one (the graph).
  Frame().OnCommand(C::TabStart);
  AwaitRunRows(running);
  EXPECT_EQ(running->State(), RunStateKind::Running);
  EXPECT_NE(Frame().CurrentChild(), running);
  // No new right click is needed: the menu still refers to tab 1, and its rules follow that
  // window's new state.
  EXPECT_EQ(MenuStates(), rules({C::TabLap, C::TabSuspend, C::TabStop, C::TabChangeTitle, C::TabClose,
                                 C::TabCloseOthers, C::TabCloseAll, C::TabSort}));
  Frame().OnCommand(C::TabSuspend);
  test_support::ProcessUntil([&] { return running->State() == RunStateKind::Suspended; });
  EXPECT_EQ(MenuStates(), rules({C::TabStart, C::TabLap, C::TabStop, C::TabChangeTitle, C::TabClose,
                                 C::TabCloseOthers, C::TabCloseAll, C::TabSort}));
  Frame().OnCommand(C::TabStop);
  // Stop is checked at once, without waiting for events, unlike start and suspend.
  EXPECT_EQ(running->State(), RunStateKind::Idle);

  RightClick(2);
  EXPECT_EQ(MenuStates(), rules(all)) << "a graph window";
  RightClick(-1);
  EXPECT_EQ(MenuStates(), rules({C::TabCloseAll, C::TabSort})) << "no tab under the pointer";
  // The tab menu's rename-all command is enabled exactly when the frame's own one is.
  EXPECT_EQ(Frame().IsCommandEnabled(C::TabChangeAllTitles), Frame().IsCommandEnabled(C::ChangeAllTitles));

  // The window under the tab closes while its menu is up: its commands do nothing.
  RightClick(1);
  QMdiSubWindow* graph = WindowAt(2);
  running->close();
  QApplication::processEvents();
  EXPECT_EQ(MenuStates(), rules({C::TabCloseAll, C::TabSort}));
  // With the menu's window gone, these two commands leave the remaining two tabs (ラップタイム1 and the
  // graph) untouched.
  Frame().OnCommand(C::TabClose);
  Frame().OnCommand(C::TabCloseOthers);
  EXPECT_EQ(Tabs().count(), 2);

  // これ以外をすべて閉じる keeps the window under the tab.
  RightClick(1);
  // After ラップタイム2 closed, the graph moved to tab 1, so this menu belongs to it.
  ASSERT_EQ(Bar().ContextWindow(), graph);
  Frame().OnCommand(C::TabCloseOthers);
  QApplication::processEvents();
  EXPECT_EQ(Bar().Windows(), std::vector<QMdiSubWindow*>{graph});
  RightClick(0);
  // With a single tab, closing the others and sorting have nothing to act on.
  EXPECT_EQ(MenuStates(), rules({C::TabClose, C::TabCloseAll})) << "one tab: nothing to sort or keep";
  Frame().OnCommand(C::TabClose);
  QApplication::processEvents();
  EXPECT_EQ(Tabs().count(), 0);
  EXPECT_EQ(MenuStates(), rules({}));
}

TEST_F(TabBarTest, CloseOthersLetsAMeasuringWindowAskItsOwnQuestion) {
  // With the end confirmation on, closing a measuring window asks first; cancelButton refuses.
  settings_.window.endConfirm = 1;
  OpenWindows(3);
  CChildFrame2* measuring = Child(1);  // ラップタイム2
  measuring->OnCommand(CommandId::Start);
  AwaitRunRows(measuring);
  RightClick(0);
  // ラップタイム3 closes without a question, and ラップタイム2 asks its own, which is refused.
  nextDialog_.AnswerWith("cancelButton");
  Frame().OnCommand(CommandId::TabCloseOthers);
  EXPECT_TRUE(nextDialog_.Opened());
  QApplication::processEvents();
  EXPECT_EQ(Order(), Titles({1, 2})) << "the measuring window stays when the user refuses";
  // Ends the run so it does not outlive the test.
  measuring->OnCommand(CommandId::Stop);
}

TEST_F(TabBarTest, SortDialogRewritesTheOrder) {
  OpenWindows(3);
  // ラップタイム2 is made active so the test can check that the selection follows it through the
  // reorder.
  Frame().findChild<QMdiArea*>()->setActiveSubWindow(WindowAt(1));
  auto* suspended = qobject_cast<CChildFrame2*>(WindowAt(2));
  suspended->OnCommand(CommandId::Start);
  AwaitRunRows(suspended);
  suspended->OnCommand(CommandId::Suspend);
  test_support::ProcessUntil([&] { return suspended->State() == RunStateKind::Suspended; });

  const auto list = [](QWidget* dialog) { return dialog->findChild<QListWidget*>(QStringLiteral("tabList")); };
  const auto texts = [&](QWidget* dialog) {
    std::vector<QString> shown;
    for (int i = 0; i < list(dialog)->count(); ++i) shown.push_back(list(dialog)->item(i)->text());
    return shown;
  };
  // 上へ and 下へ move the selected item and keep it selected; at the ends they do nothing.
  nextDialog_.Answer([&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("タブの並べ替え"));
    EXPECT_EQ(dialog->minimumSize(), QSize(352, 296));
    EXPECT_EQ(texts(dialog), Titles({1, 2, 3}));
    test_support::NextDialog::Click(dialog, "downButton");  // nothing selected
    list(dialog)->setCurrentRow(0);
    // Trace: row 0 is ラップタイム1; up at the top does nothing, two downs give 2,1,3 then 2,3,1, and
    // the third down at the bottom does nothing.
    test_support::NextDialog::Click(dialog, "upButton");
    test_support::NextDialog::Click(dialog, "downButton");
    test_support::NextDialog::Click(dialog, "downButton");
    test_support::NextDialog::Click(dialog, "downButton");
    EXPECT_EQ(texts(dialog), Titles({2, 3, 1}));
    EXPECT_EQ(list(dialog)->currentRow(), 2);
    test_support::NextDialog::Click(dialog, "upButton");
    EXPECT_EQ(texts(dialog), Titles({2, 1, 3}));
    // The new size is given so the next opening can show it is remembered.
    dialog->resize(500, 400);
    test_support::NextDialog::Click(dialog, "okButton");
  });
  Frame().OnCommand(CommandId::TabSort);
  ASSERT_TRUE(nextDialog_.Opened());
  EXPECT_EQ(Order(), Titles({2, 1, 3}));
  // ラップタイム2 moved from tab 1 to tab 0, and the selection moved with it.
  EXPECT_EQ(Tabs().currentIndex(), 0) << "the tab selected before (ラップタイム2) stays selected";
  // The suspended window's icon travels with its tab to the last place.
  EXPECT_EQ(Tabs().tabIcon(2).cacheKey(), WindowStateIcon(WindowIcon::Suspended).cacheKey());

  // キャンセル changes nothing; the dialog opens at its last size. A window that closes while the
  // dialog is open leaves its list and is skipped.
  nextDialog_.Answer([&](QWidget* dialog) {
    // A dialog closed with キャンセル still keeps the size it had.
    EXPECT_EQ(dialog->size(), QSize(500, 400));
    list(dialog)->setCurrentRow(2);
    test_support::NextDialog::Click(dialog, "upButton");
    test_support::NextDialog::Click(dialog, "cancelButton");
  });
  Frame().OnCommand(CommandId::TabSort);
  ASSERT_TRUE(nextDialog_.Opened());
  EXPECT_EQ(Order(), Titles({2, 1, 3}));

  nextDialog_.Answer([&](QWidget* dialog) {
    list(dialog)->setCurrentRow(2);
    // The cancelled dialog left 2,1,3, so moving row 2 up gives 2,3,1.
    test_support::NextDialog::Click(dialog, "upButton");  // 2, 3, 1
    WindowAt(1)->close();                                  // ラップタイム1
    QApplication::processEvents();
    // Deferred deletions are run so the closed window is destroyed and the dialog drops it from
    // its list.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(texts(dialog), Titles({2, 3}));
    list(dialog)->setCurrentRow(0);
    test_support::NextDialog::Click(dialog, "downButton");
    test_support::NextDialog::Click(dialog, "okButton");
  });
  Frame().OnCommand(CommandId::TabSort);
  ASSERT_TRUE(nextDialog_.Opened());
  // The remaining 2,3 became 3,2 by the down click, and the closed window is skipped.
  EXPECT_EQ(Order(), Titles({3, 2}));
  // Ends the suspended run so it does not outlive the test.
  suspended->OnCommand(CommandId::Stop);
}

TEST_F(TabBarTest, PlaceAndLookFollowTheOptionsAtOnce) {
  OpenWindows(2);
  // The bar's place is its index in its parent's box layout: first is above the child area, last
  // is below it.
  auto* column = qobject_cast<QBoxLayout*>(Bar().parentWidget()->layout());
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->indexOf(&Bar()), column->count() - 1) << "below the child area by default";
  EXPECT_FALSE(Bar().Flat());
  // The default look's style sheet, kept to show that the flat look changes it and turning flat
  // off brings it back.
  const QString buttonLook = Tabs().styleSheet();

  // Answers the options dialog by finding the general page's two tab check boxes by their texts
  // and pressing OK.
  const auto setOptions = [&](bool top, bool flat) {
    nextDialog_.Answer([top, flat](QWidget* dialog) {
      auto* page = dialog->findChild<CProGeneral*>();
      ASSERT_NE(page, nullptr);
      for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
        if (box->text() == QStringLiteral("ウィンドウタブを上部に表示する")) box->setChecked(top);
        if (box->text() == QStringLiteral("ウィンドウタブをフラットにする")) box->setChecked(flat);
      }
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("OK")) return button->click();
      }
      ADD_FAILURE() << "no OK";
    });
    Frame().OnCommand(CommandId::Options);
    ASSERT_TRUE(nextDialog_.Opened());
  };
  setOptions(true, true);
  EXPECT_EQ(column->indexOf(&Bar()), 0) << "above the child area";
  EXPECT_TRUE(Bar().Flat());
  EXPECT_NE(Tabs().styleSheet(), buttonLook);
  EXPECT_EQ(Order(), Titles({1, 2}));
  // Events are processed so the layout has placed the bar before the geometries are compared.
  QApplication::processEvents();
  EXPECT_LT(Bar().geometry().bottom(), Frame().findChild<QMdiArea*>()->geometry().top());

  setOptions(false, false);
  EXPECT_EQ(column->indexOf(&Bar()), column->count() - 1);
  EXPECT_FALSE(Bar().Flat());
  EXPECT_EQ(Tabs().styleSheet(), buttonLook);
  EXPECT_EQ(Order(), Titles({1, 2}));
}

TEST_F(TabBarTest, TabBarCommandShowsHidesAndIsKept) {
  OpenWindows(1);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::TabBar));
  EXPECT_TRUE(Frame().Router().IsChecked(CommandId::TabBar));
  EXPECT_TRUE(Bar().isVisible());
  Frame().OnCommand(CommandId::TabBar);
  EXPECT_FALSE(Bar().isVisible());
  EXPECT_FALSE(Frame().Router().IsChecked(CommandId::TabBar));
  // The command writes straight into the settings the frame was built with.
  EXPECT_EQ(settings_.tabbarVisible, 0);

  // The next start shows the bar as it was left.
  ASSERT_TRUE(store_.Save(settings_));
  AppSettings loaded = store_.Load();
  EXPECT_EQ(loaded.tabbarVisible, 0);
  CMainFrame next(loaded, store_);
  next.show();
  EXPECT_FALSE(next.TabBar()->isVisible());
  next.OnCommand(CommandId::TabBar);
  EXPECT_TRUE(next.TabBar()->isVisible());
  // The second frame writes to the settings it was given, here the loaded copy.
  EXPECT_EQ(loaded.tabbarVisible, 1);
}

}  // namespace
}  // namespace kronlet
