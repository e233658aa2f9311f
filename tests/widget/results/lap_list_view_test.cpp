/*
 * Tests the lap list view CChildView2 inside a shown top-level window: column widths and order
 * taken from and stored in AppSettings, deletion and the selection it leaves, adding and renaming
 * rows in the name editor, which keys reach window actions, row signals, command enable rules and
 * the colours of painted rows. Show() builds a new window and view from the fixture's settings, so
 * a changed setting applies at the next Show(). Select sets whole-row selection and Focus the
 * current index, and several view methods need both on the same row.
 */
#include "widgets/results/lap_list_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/app/commands.h"

namespace kronlet {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// A fixed clock for the view: 1704153600 seconds after the Unix epoch, in FileTime's
// 100-nanosecond ticks. The view's times then do not depend on when the test runs.
constexpr FileTime kNineOClock = kFileTimeUnixEpoch + 1704153600ULL * 10000000ULL;

class LapListViewTest : public testing::Test {
 protected:
  // The view goes first, while the window it was given at construction still exists.
  void TearDown() override {
    view.reset();
    window.reset();
  }

  // The view inside a shown and active top-level window, so that focus and editors behave as
  // on screen.
  CChildView2& Show(int rows = 0) {
    // The old view is dropped before its window is replaced, as in TearDown. Rows are named ラップ1,
    // ラップ2 and so on, and each is checked.
    view.reset();
    window = std::make_unique<QWidget>();
    view = std::make_unique<CChildView2>(settings, window.get(), [] { return kNineOClock; });
    view->setGeometry(0, 0, 760, 320);
    window->resize(760, 320);
    for (int r = 0; r < rows; ++r) AddNamed("ラップ" + std::to_string(r + 1));
    window->show();
    QApplication::setActiveWindow(window.get());
    // A failed wait for activation is reported, but the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    view->setFocus();
    return *view;
  }

  void AddNamed(const std::string& name) { view->Record().AddLapRow(name, CLapData(), true); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const LapRow& row : view->Record().Rows()) names.push_back(row.texts[kColumnName]);
    return names;
  }

  // The current index is left alone, so a row can be selected without being focused.
  void Select(const std::vector<int>& rows) {
    QItemSelectionModel* selection = view->List().selectionModel();
    selection->clearSelection();
    for (const int r : rows) {
      selection->select(view->List().model()->index(r, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }

  void Focus(int row) {
    view->List().selectionModel()->setCurrentIndex(view->List().model()->index(row, 0),
                                                    QItemSelectionModel::NoUpdate);
  }

  // Enter in the editor; the list takes the text on its next turn of the event loop.
  void Commit() {
    QTest::keyClick(Editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(view->List().NameEditor()); }

  QHeaderView* Header() const { return view->List().horizontalHeader(); }

  // The point on the right-hand divider of a column, in header viewport coordinates.
  QPoint Divider(int column) const {
    return {Header()->sectionViewportPosition(column) + Header()->sectionSize(column) - 1,
            Header()->height() / 2};
  }

  // The view reads widths and order from here and writes widths back, so the tests check stored
  // values on this object.
  AppSettings settings;
  std::unique_ptr<QWidget> window;
  std::unique_ptr<CChildView2> view;
};

// Each entry of column is the display position of the logical column at that index. A repeated
// position or one outside 0 to 5 makes the view fall back to the logical order, while widths still
// apply.
TEST_F(LapListViewTest, ColumnsTakeWidthsAndDisplayOrderFromTheSettings) {
  settings.columnWidth2 = {200, 70, 71, 110, 111, 112};
  const struct {
    std::array<std::int32_t, 6> column;
    std::array<int, 6> shownAt;  // display position of each logical column
  } cases[] = {
      {{5, 0, 1, 2, 3, 4}, {5, 0, 1, 2, 3, 4}},
      {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
      {{3, 4, 5, 0, 1, 2}, {3, 4, 5, 0, 1, 2}},
      // Damaged entries show the logical order.
      {{0, 0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}},
      {{6, 1, 2, 3, 4, 0}, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    settings.column = c.column;
    Show();
    for (int column = 0; column < kLapColumnCount; ++column) {
      SCOPED_TRACE(column);
      EXPECT_EQ(Header()->sectionSize(column), settings.columnWidth2[static_cast<std::size_t>(column)]);
      EXPECT_EQ(Header()->visualIndex(column), c.shownAt[static_cast<std::size_t>(column)]);
    }
  }

  // A column the user moves stays there, unsaved, until the order is applied again.
  settings.column = {1, 0, 2, 3, 4, 5};
  Show();
  // The user's move changes only the header. SetColumnOrder then reapplies the saved order, which
  // puts logical 0 at position 1.
  Header()->moveSection(Header()->visualIndex(5), 0);
  EXPECT_EQ(Header()->visualIndex(5), 0);
  EXPECT_EQ(settings.column, (std::array<std::int32_t, 6>{1, 0, 2, 3, 4, 5}));
  view->SetColumnOrder();
  EXPECT_EQ(Header()->visualIndex(5), 5);
  EXPECT_EQ(Header()->visualIndex(0), 1);
}

// The split column is stored as 102 before the drag, so moving its divider by 120 - 102 pixels
// makes it 120 wide. The stored value changes only on mouse release.
TEST_F(LapListViewTest, DividerDragStoresTheWidthWhenItEnds) {
  Show(3);
  QWidget* header = Header()->viewport();
  const QPoint from = Divider(kColumnSplit);
  const QPoint to = from + QPoint(120 - 102, 0);

  QTest::mousePress(header, Qt::LeftButton, {}, from);
  QTest::mouseMove(header, from + QPoint(8, 0));
  QTest::mouseMove(header, to);
  EXPECT_EQ(Header()->sectionSize(kColumnSplit), 120);
  EXPECT_EQ(settings.columnWidth2[kColumnSplit], 102) << "stored before the drag ended";
  QTest::mouseRelease(header, Qt::LeftButton, {}, to);
  EXPECT_EQ(settings.columnWidth2[kColumnSplit], 120);

  // Widths changed other than by the user's drag are not stored.
  Header()->resizeSection(kColumnLap, 150);
  EXPECT_EQ(settings.columnWidth2[kColumnLap], 102);

  // A new list opens with the stored width.
  Show();
  EXPECT_EQ(Header()->sectionSize(kColumnSplit), 120);
}

// Double-clicking the name column's right divider fits it to its contents, and the stored width
// must equal the fitted one.
TEST_F(LapListViewTest, DividerDoubleClickStoresTheFittedWidth) {
  Show(3);
  QTest::mouseDClick(Header()->viewport(), Qt::LeftButton, {}, Divider(kColumnName));
  EXPECT_NE(Header()->sectionSize(kColumnName), 250) << "the column was not fitted";
  EXPECT_EQ(settings.columnWidth2[kColumnName], Header()->sectionSize(kColumnName));
}

// The row left selected and focused is the one just above the topmost deleted row, or row 0 when
// row 0 was deleted, or none when nothing remains. For {4, 1} the topmost is 1, so row 0 is
// chosen. With no selection, a delete removes nothing.
TEST_F(LapListViewTest, DeletingSelectsTheRowAboveTheTopmostDeleted) {
  const struct {
    int rows;
    std::vector<int> selected;
    int focused;        // the row left selected and focused, -1 for none
    int remaining;
    std::string first;  // name of the first remaining row
  } cases[] = {
      {5, {2, 3}, 1, 3, "ラップ1"},
      {5, {0}, 0, 4, "ラップ2"},
      {5, {0, 1, 2, 3, 4}, -1, 0, ""},
      {5, {4, 1}, 0, 3, "ラップ1"},
      // Scattered rows: every odd row of 100, removed in a single pass.
      {100, [] { std::vector<int> odd; for (int r = 1; r < 100; r += 2) odd.push_back(r); return odd; }(),
       0, 50, "ラップ1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected.size());
    Show(c.rows);
    Select(c.selected);
    QSignalSpy selectionChanged(view.get(), &CLapBaseView::selectionChanged);
    view->DeleteSelected();

    EXPECT_EQ(view->Record().RowCount(), c.remaining);
    if (c.remaining > 0) {
      EXPECT_EQ(Names().front(), c.first);
    }
    EXPECT_EQ(view->FocusedSelectedRow(), c.focused);
    if (c.focused >= 0) {
      EXPECT_THAT(view->SelectedRows(), ElementsAre(c.focused));
    } else {
      EXPECT_THAT(view->SelectedRows(), IsEmpty());
    }
    EXPECT_GE(selectionChanged.count(), 1);
  }
  Show(3);
  Select({});
  view->DeleteSelected();
  EXPECT_EQ(view->Record().RowCount(), 3);
}

// ラップ1 and ラップ3 are taken, so the new row gets ラップ2. It goes to the end, not after the selected
// row 0.
TEST_F(LapListViewTest, AddedRowTakesTheFirstFreeNameAndIsEdited) {
  Show();
  AddNamed("ラップ1");
  AddNamed("ラップ3");
  Select({0});
  view->AddRow();

  EXPECT_THAT(Names(), ElementsAre("ラップ1", "ラップ3", "ラップ2"));
  ASSERT_TRUE(view->IsEditingName());
  EXPECT_EQ(Editor()->text(), QStringLiteral("ラップ2"));
  EXPECT_THAT(view->SelectedRows(), ElementsAre(2));
  EXPECT_EQ(view->FocusedSelectedRow(), 2);
  EXPECT_TRUE(view->Record().Row(2).checked);

  // Adding while a name is edited stores the typed name first and edits the new row.
  QTest::keyClicks(Editor(), "Start");
  view->AddRow();
  EXPECT_THAT(Names(), ElementsAre("ラップ1", "ラップ3", "Start", "ラップ2"));
  ASSERT_TRUE(view->IsEditingName());
  EXPECT_THAT(view->SelectedRows(), ElementsAre(3));
  Commit();
  EXPECT_FALSE(view->IsEditingName());
  EXPECT_EQ(Names().back(), "ラップ2");
}

TEST_F(LapListViewTest, NameEditingAcceptsAnyTextAndEscapeKeepsTheName) {
  Show(3);
  view->RenameFocused();
  EXPECT_FALSE(view->IsEditingName()) << "no focused selected row";

  Select({1});
  Focus(1);
  view->RenameFocused();
  ASSERT_TRUE(view->IsEditingName());
  QTest::keyClicks(Editor(), "abc");
  QTest::keyClick(Editor(), Qt::Key_Escape);
  EXPECT_FALSE(view->IsEditingName());
  EXPECT_EQ(Names()[1], "ラップ2");

  // Delete while editing deletes in the editor (the whole name is selected), not rows.
  view->RenameFocused();
  ASSERT_TRUE(view->IsEditingName());
  view->DeleteSelected();
  EXPECT_EQ(view->Record().RowCount(), 3);
  ASSERT_TRUE(view->IsEditingName());
  EXPECT_EQ(Editor()->text(), QString());
  Commit();
  // The empty text is stored as the name.
  EXPECT_FALSE(view->IsEditingName());
  EXPECT_THAT(Names(), ElementsAre("ラップ1", "", "ラップ3"));

  // The row changing under the editor (as a lap or a recalculation does) keeps the typed text.
  Select({2});
  Focus(2);
  view->RenameFocused();
  ASSERT_TRUE(view->IsEditingName());
  QTest::keyClicks(Editor(), "Final");
  view->Record().SetText(2, kColumnSplit, "0:00:01.000");
  EXPECT_EQ(Editor()->text(), QStringLiteral("Final"));
  Commit();
  EXPECT_EQ(Names()[2], "Final");
}

// One QAction per key is added to the top-level window. The lambdas capture elements of keys by
// reference, which stays valid because the vector is not resized afterwards.
TEST_F(LapListViewTest, ApplicationKeysReachTheWindowUnlessTheEditorNeedsThem) {
  Show(3);
  struct Key {
    QKeySequence sequence;
    int triggered = 0;
  };
  std::vector<Key> keys{{QKeySequence(Qt::Key_Insert)},
                        {QKeySequence(Qt::Key_Delete)},
                        {QKeySequence(Qt::Key_F2)},
                        {QKeySequence(Qt::CTRL | Qt::Key_A)}};
  for (Key& key : keys) {
    auto* action = new QAction(window.get());
    action->setShortcut(key.sequence);
    QObject::connect(action, &QAction::triggered, [&key] { ++key.triggered; });
    window->addAction(action);
  }
  Select({1});
  Focus(1);
  for (Key& key : keys) {
    SCOPED_TRACE(key.sequence.toString().toStdString());
    QTest::keySequence(&view->List(), key.sequence);
    EXPECT_EQ(key.triggered, 1);
  }
  EXPECT_THAT(view->SelectedRows(), ElementsAre(1)) << "Ctrl+A was handled by the list itself";

  // In the open editor, Delete clears the selected name and does not trigger the window's Delete
  // action again.
  view->RenameFocused();
  ASSERT_TRUE(view->IsEditingName());
  QTest::keyClick(Editor(), Qt::Key_Delete);
  EXPECT_EQ(keys[1].triggered, 1);
  EXPECT_EQ(Editor()->text(), QString());
}

// The current index is on the lap column, so the toggle does not depend on the name cell.
// ClearAndSelect with Rows also selects the row.
TEST_F(LapListViewTest, SpaceSwitchesTheCheckBoxOfTheFocusedRow) {
  Show(3);
  view->List().selectionModel()->setCurrentIndex(view->List().model()->index(1, kColumnLap),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
  QTest::keyClick(&view->List(), Qt::Key_Space);
  EXPECT_FALSE(view->Record().Row(1).checked);
  QTest::keyClick(&view->List(), Qt::Key_Space);
  EXPECT_TRUE(view->Record().Row(1).checked);
}

TEST_F(LapListViewTest, DoubleClickOnARowOnlyAndContextMenuAnywhere) {
  Show(3);
  QSignalSpy doubleClicked(view.get(), &CLapBaseView::rowDoubleClicked);
  QSignalSpy contextMenu(view.get(), &CLapBaseView::contextMenuRequested);
  QWidget* viewport = view->List().viewport();

  QTest::mouseDClick(viewport, Qt::LeftButton, {},
                     view->List().visualRect(view->List().model()->index(1, kColumnSplit)).center());
  ASSERT_EQ(doubleClicked.count(), 1);
  EXPECT_EQ(doubleClicked[0][0].toInt(), 1);

  const QRect last = view->List().visualRect(view->List().model()->index(2, 0));
  const QPoint below(last.center().x(), last.bottom() + 30);
  // The point 30 pixels below the last row must still be inside the viewport, or the empty-area
  // checks would test nothing.
  ASSERT_LT(below.y(), viewport->height());
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, below);
  EXPECT_EQ(doubleClicked.count(), 1);

  QContextMenuEvent event(QContextMenuEvent::Mouse, below, viewport->mapToGlobal(below));
  QApplication::sendEvent(viewport, &event);
  ASSERT_EQ(contextMenu.count(), 1);
  EXPECT_EQ(contextMenu[0][0].toPoint(), viewport->mapToGlobal(below));
}

TEST_F(LapListViewTest, CommandsAndTheirEnableRules) {
  Show();
  // The chain holds only the view's commands, so commands of the measurement window are not found
  // or run. With no rows, only AddLap is enabled.
  const CommandRouter list([&] { return CommandChain{&view->Commands(), nullptr, nullptr, nullptr}; });
  for (const CommandId command : {CommandId::SelectAll, CommandId::ToggleSelection, CommandId::DeleteLap}) {
    EXPECT_FALSE(list.IsEnabled(command)) << command;
  }
  EXPECT_TRUE(list.IsEnabled(CommandId::AddLap));
  EXPECT_EQ(list.Find(CommandId::Print), nullptr) << "a command of the measurement window";

  for (int r = 0; r < 5; ++r) AddNamed("x");
  for (const CommandId command : {CommandId::SelectAll, CommandId::ToggleSelection}) {
    EXPECT_TRUE(list.IsEnabled(command)) << command;
  }

  Select({1, 3});
  // ToggleSelection inverts the selection: rows 1 and 3 of 5 become 0, 2 and 4.
  EXPECT_TRUE(list.Execute(CommandId::ToggleSelection));
  EXPECT_THAT(view->SelectedRows(), ElementsAre(0, 2, 4));
  EXPECT_TRUE(list.Execute(CommandId::SelectAll));
  EXPECT_THAT(view->SelectedRows(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_TRUE(list.Execute(CommandId::DeleteLap));
  EXPECT_EQ(view->Record().RowCount(), 0);
  EXPECT_TRUE(list.Execute(CommandId::AddLap));
  EXPECT_TRUE(view->IsEditingName());
  EXPECT_FALSE(list.Execute(CommandId::Start)) << "a command of the measurement window";
  // While the window measures, rows are not deleted.
  view->SetRunStateSource([] { return RunStateKind::Running; });
  // AddLap left the name editor open, so it is committed before row 0 is selected.
  view->List().CommitNameEditor();
  Select({0});
  EXPECT_FALSE(list.IsEnabled(CommandId::DeleteLap));
}

// The base rule picks the row; the measurement window's view opens the correction for it.
TEST_F(LapListViewTest, CorrectLapNeedsAFocusedSelectedRowThatIsNotRunning) {
  // The qualified call skips virtual dispatch, so the base rule is tested. It gives -1 unless one
  // row is both focused and selected and not marked running.
  Show(3);
  view->Record().SetRunning(2, true);
  EXPECT_EQ(view->CLapBaseView::CorrectLap(), -1);
  Focus(1);
  EXPECT_EQ(view->CLapBaseView::CorrectLap(), -1) << "focused but not selected";
  Select({1});
  EXPECT_EQ(view->CLapBaseView::CorrectLap(), 1);
  Select({2});
  Focus(2);
  EXPECT_EQ(view->CLapBaseView::CorrectLap(), -1);
}

// Pixels of the shown list: even rows light cyan, the running row in the text colour, selected
// rows in the highlight colours with focus and in the button face without.
TEST_F(LapListViewTest, RowColours) {
  Show(6);
  CLapRecord& record = view->Record();
  // Each row gets a start text, so running rows have text whose red can be counted.
  for (int r = 0; r < 6; ++r) record.SetText(r, kColumnStart, "09:00:0" + std::to_string(r));
  record.SetRunning(2, true);
  record.SetRunning(5, true);  // a second mark only to see a selected running row
  Select({3, 5});
  CListCtrlLap& list = view->List();
  const QPalette palette = list.palette();
  const QColor red(255, 0, 0);

  // The sample is taken 4 pixels inside the empty average cell, so it reads the row background.
  const auto background = [&](const QImage& image, int row) {
    const QRect cell = list.visualRect(list.model()->index(row, kColumnAverage));
    return image.pixelColor(cell.left() + 4, cell.center().y());
  };
  const auto redPixels = [&](const QImage& image, int row) {
    const QRect cell = list.visualRect(list.model()->index(row, kColumnStart));
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // A pixel counts only when it is strongly red; more than 10 in a cell means the text is
        // drawn red.
        count += c.red() > 200 && c.green() < 90 && c.blue() < 90;
      }
    }
    return count;
  };

  // When KRONLET_GRAB_DIR is set, images are saved there, and the default font is restored before
  // any pixel is checked.
  if (const char* dir = std::getenv("KRONLET_GRAB_DIR")) {
    // The shared list font the main window builds from the default settings.
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(14);
    view->SetListFont(font);
    list.setFocus();
    view->grab().save(QString::fromUtf8(dir) + QStringLiteral("/lap_list_font.png"));
    view->SetListFont(QFont());
  }
  list.setFocus();
  const QImage focused = list.viewport()->grab().toImage();
  if (const char* dir = std::getenv("KRONLET_GRAB_DIR")) {
    view->grab().save(QString::fromUtf8(dir) + QStringLiteral("/lap_list.png"));
  }
  EXPECT_EQ(background(focused, 0), QColor(221, 255, 255));
  EXPECT_EQ(background(focused, 1), palette.color(QPalette::Active, QPalette::Base));
  EXPECT_EQ(background(focused, 2), QColor(221, 255, 255));
  EXPECT_EQ(background(focused, 3), palette.color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(background(focused, 4), QColor(221, 255, 255));
  EXPECT_EQ(background(focused, 5), palette.color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(redPixels(focused, 0), 0);
  EXPECT_GT(redPixels(focused, 2), 10);
  EXPECT_GT(redPixels(focused, 5), 10) << "a selected running row keeps its text colour";

  // Without focus, the selected row 3 takes the Button colour, while row 4 keeps cyan and row 5
  // keeps red text.
  list.clearFocus();
  ASSERT_FALSE(list.hasFocus());
  const QImage unfocused = list.viewport()->grab().toImage();
  EXPECT_EQ(background(unfocused, 3), palette.color(QPalette::Active, QPalette::Button));
  EXPECT_EQ(background(unfocused, 4), QColor(221, 255, 255));
  EXPECT_GT(redPixels(unfocused, 5), 10);
}

}  // namespace
}  // namespace kronlet
