// Changing the titles of all measurement windows at once: edits by keyboard, sorting by header
// clicks, what OK renames, and windows that close while the dialog is open.
#include "widgets/app/title_all_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "core/app/commands.h"
#include "support/main_frame_fixture.h"
#include "support/next_dialog.h"

namespace kronlet {
namespace {

QStringList Column(const QTableView* list, int column) {
  QStringList texts;
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    texts << list->model()->index(row, column).data().toString();
  }
  return texts;
}

int RowOf(const QTableView* list, const QString& currentTitle) {
  return static_cast<int>(Column(list, 1).indexOf(currentTitle));
}

// Selects the row, starts its edit with F2 from `column`, types `text` over the title and ends
// the edit with `end`.
void EditRow(QTableView* list, int row, const QString& text, Qt::Key end, int column = 0) {
  ASSERT_GE(row, 0);
  list->selectRow(row);
  list->setCurrentIndex(list->model()->index(row, column));
  QTest::keyClick(list, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, 0)));
  ASSERT_NE(editor, nullptr) << "F2 edits the new title";
  editor->clear();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, end);
  QApplication::processEvents();
  EXPECT_EQ(list->indexWidget(list->model()->index(row, 0)), nullptr) << "the key ended the edit";
}

void ClickHeader(QTableView* list, int column) {
  QHeaderView* header = list->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + 20, header->height() / 2));
}

class TitleAllDlgTest : public test_support::MainFrameFixture {
 protected:
  // Three measurement windows with these titles, the last one active.
  void OpenWindows(const QStringList& titles) {
    for (const QString& title : titles) Frame().NewMeasurementWindow()->SetTitle(title);
  }
  CChildFrame2* Window(const QString& title) {
    for (CChildFrame2* window : Frame().MeasurementFramesInVisitOrder()) {
      if (window->Title() == title) return window;
    }
    return nullptr;
  }
  // Opens the dialog by its command and runs `act` on its list while it is open.
  void WithDialog(const std::function<void(CTitleAllDlg*, QTableView*)>& act) {
    next_.Answer([act](QWidget* widget) {
      auto* dialog = qobject_cast<CTitleAllDlg*>(widget);
      ASSERT_NE(dialog, nullptr);
      act(dialog, dialog->List());
    });
    Frame().OnCommand(CommandId::ChangeAllTitles);
    ASSERT_TRUE(next_.Opened());
  }

  test_support::NextDialog next_;
};

TEST_F(TitleAllDlgTest, OkRenamesExactlyTheWindowsWhoseTitleChanged) {
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::ChangeAllTitles)) << "no measurement window";
  OpenWindows({"run A", "run B", "run C"});
  ASSERT_TRUE(Frame().IsCommandEnabled(CommandId::ChangeAllTitles));
  QSignalSpy renamedA(Window("run A"), &CMdiChild::TitleChanged);
  QSignalSpy renamedB(Window("run B"), &CMdiChild::TitleChanged);
  QSignalSpy renamedC(Window("run C"), &CMdiChild::TitleChanged);
  CChildFrame2* a = Window("run A");
  CChildFrame2* c = Window("run C");

  WithDialog([](CTitleAllDlg* dialog, QTableView* list) {
    EXPECT_EQ(Column(list, 0), (QStringList{"run A", "run B", "run C"}));
    EXPECT_EQ(Column(list, 1), Column(list, 0));
    EditRow(list, RowOf(list, "run A"), "Erster Lauf", Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Enter ends the edit, not the dialog";
    // Edited, then edited back to its old text: not renamed.
    EditRow(list, RowOf(list, "run B"), "zweiter", Qt::Key_Return, 1);
    EditRow(list, RowOf(list, "run B"), "run B", Qt::Key_Enter);
    // Escape drops what was typed and leaves the dialog open; then an empty title is kept.
    EditRow(list, RowOf(list, "run C"), "dropped", Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(list->model()->index(RowOf(list, "run C"), 0).data().toString(), "run C");
    EditRow(list, RowOf(list, "run C"), "", Qt::Key_Return);
    EXPECT_EQ(Column(list, 0), (QStringList{"", "Erster Lauf", "run B"})) << "sorted again after each edit";
    EXPECT_EQ(Column(list, 1), (QStringList{"run C", "run A", "run B"}));
    test_support::NextDialog::Click(dialog, "okButton");
  });

  EXPECT_EQ(a->Title(), "Erster Lauf");
  EXPECT_EQ(a->windowTitle(), "Erster Lauf");
  EXPECT_EQ(c->Title(), "");
  EXPECT_EQ(renamedA.count(), 1);
  EXPECT_EQ(renamedB.count(), 0);
  EXPECT_EQ(renamedC.count(), 1);
  EXPECT_EQ(Frame().windowTitle(), "Kronlet - ") << "the main caption follows the active window";
}

TEST_F(TitleAllDlgTest, CancelRenamesNothing) {
  OpenWindows({"one"});
  WithDialog([](CTitleAllDlg* dialog, QTableView* list) {
    EditRow(list, 0, "two", Qt::Key_Return);
    test_support::NextDialog::Click(dialog, "cancelButton");
  });
  EXPECT_EQ(Window("one")->Title(), "one");
}

TEST_F(TitleAllDlgTest, HeaderClicksSortByEitherColumnAndDirection) {
  // Current titles b, a, c and two equal ones; new titles set so that the two columns sort apart.
  OpenWindows({"b", "a", "c", "same", "same"});
  struct Step {
    int click;  // -1: none
    QStringList newTitles;
    int section;
    Qt::SortOrder order;
  };
  const Step steps[] = {
      {-1, {"1", "2", "3", "x", "y"}, 0, Qt::AscendingOrder},
      {1, {"3", "2", "1", "x", "y"}, 1, Qt::AscendingOrder},  // equal current titles: by new title
      {1, {"y", "x", "1", "2", "3"}, 1, Qt::DescendingOrder},
      {0, {"1", "2", "3", "x", "y"}, 0, Qt::AscendingOrder},
      {0, {"y", "x", "3", "2", "1"}, 0, Qt::DescendingOrder},
      {1, {"3", "2", "1", "x", "y"}, 1, Qt::AscendingOrder},
  };
  WithDialog([&steps](CTitleAllDlg* dialog, QTableView* list) {
    const std::pair<const char*, const char*> edits[] = {{"c", "1"}, {"b", "2"}, {"a", "3"}};
    for (const auto& [current, next] : edits) EditRow(list, RowOf(list, current), next, Qt::Key_Return);
    // The two windows titled "same": the first row found becomes y, the other x.
    EditRow(list, RowOf(list, "same"), "y", Qt::Key_Return);
    EditRow(list, static_cast<int>(Column(list, 0).indexOf("same")), "x", Qt::Key_Return);
    for (const Step& step : steps) {
      if (step.click >= 0) ClickHeader(list, step.click);
      EXPECT_EQ(Column(list, 0), step.newTitles) << "after a click on column " << step.click;
      EXPECT_EQ(list->horizontalHeader()->sortIndicatorSection(), step.section);
      EXPECT_EQ(list->horizontalHeader()->sortIndicatorOrder(), step.order);
    }
    test_support::NextDialog::Click(dialog, "cancelButton");
  });
}

TEST_F(TitleAllDlgTest, AWindowClosedWhileTheDialogIsOpenIsLeftOut) {
  OpenWindows({"keep 1", "goes", "keep 2"});
  QPointer<CChildFrame2> goes = Window("goes");
  WithDialog([goes](CTitleAllDlg* dialog, QTableView* list) {
    for (const QString& title : Column(list, 1)) EditRow(list, RowOf(list, title), title + " new", Qt::Key_Return);
    // The window closes itself, as a hotkey or a scheduled action may make it do.
    goes->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(goes.isNull()) << "the closed window is gone before OK";
    test_support::NextDialog::Click(dialog, "okButton");
  });
  QStringList titles;
  for (CChildFrame2* window : Frame().MeasurementFramesInVisitOrder()) titles << window->Title();
  titles.sort();
  EXPECT_EQ(titles, (QStringList{"keep 1 new", "keep 2 new"}));
}

TEST_F(TitleAllDlgTest, KeepsItsMinimumAndItsLastSizeForTheRun) {
  OpenWindows({"w"});
  WithDialog([](CTitleAllDlg* dialog, QTableView*) {
    EXPECT_EQ(dialog->minimumSize(), QSize(554, 309));
    dialog->resize(300, 200);
    EXPECT_EQ(dialog->size(), QSize(554, 309));
    dialog->resize(720, 430);
    test_support::NextDialog::Click(dialog, "cancelButton");
  });
  WithDialog([](CTitleAllDlg* dialog, QTableView* list) {
    EXPECT_EQ(dialog->size(), QSize(720, 430)) << "opens at its last size";
    EXPECT_GT(list->width(), 600) << "the list grows with the dialog";
    test_support::NextDialog::Click(dialog, "okButton");
  });
}

}  // namespace
}  // namespace kronlet
