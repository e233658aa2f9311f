// The options sheet over a main window: what OK stores and passes on, what Cancel keeps, what OK
// refuses, and the key fields of page その他 as the user types into them.
#include "widgets/app/options_sheet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "core/app/commands.h"
#include "core/app/keys.h"
#include "support/main_frame_fixture.h"
#include "support/modal_answers.h"
#include "support/next_dialog.h"
#include "support/url_recorder.h"
#include "support/workbook_cells.h"
#include "widgets/app/global_hotkeys.h"
#include "widgets/app/hot_key_ex_ctrl.h"
#include "widgets/app/option_pages.h"
#include "widgets/extras/graph_frame.h"
#include "widgets/extras/graph_view.h"
#include "widgets/measure/child_frame.h"

namespace kronlet {
namespace {

// Each WithSheet runs one open-edit-close round of the sheet through the Options command, and
// nextDialog_ is the hook that reaches the sheet while it is open.
class OptionsSheetTest : public test_support::MainFrameFixture {
 protected:
  // Opens the sheet, lets `act` work on it, then closes it with the button named `close`.
  void WithSheet(const std::function<void(COptionsSheet*)>& act, const char* close) {
    // The answer is registered before the command that opens the sheet so that it is in place when
    // the sheet appears. It captures act by reference, so it must run before WithSheet returns.
    nextDialog_.Answer([&act, close](QWidget* dialog) {
      auto* sheet = qobject_cast<COptionsSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      act(sheet);
      const QList<QPushButton*> buttons = sheet->findChildren<QPushButton*>();
      for (QPushButton* button : buttons) {
        // The close button is found by its exact text, such as "OK" or "キャンセル". The loop returns
        // at the first match, so only one button is ever clicked.
        if (button->text() == QString::fromUtf8(close)) {
          button->click();
          return;
        }
      }
      // This is reached only when no button has that text, in which case the sheet is left open
      // and the test fails.
      FAIL() << "no button " << close;
    });
    Frame().OnCommand(CommandId::Options);
    // Without this check, a sheet that never opened would let a test pass with act never run and
    // every settings expectation met by the untouched values.
    ASSERT_TRUE(nextDialog_.Opened());
  }
  template <typename Page>
  static Page* PageOf(COptionsSheet* sheet) {
    // findChild gives the first child of that page type, or null. The tests expect each page class
    // to appear once in the sheet.
    return sheet->findChild<Page*>();
  }
  // The page shown, as a click on its tab would.
  template <typename Page>
  static Page* ShowPage(COptionsSheet* sheet) {
    Page* page = PageOf<Page>(sheet);
    // Tests depend on the page made current here, because the sheet reopens on the last shown page
    // and OK reports errors on the refusing page.
    sheet->Tabs()->setCurrentWidget(page);
    return page;
  }
  static void Click(COptionsSheet* sheet, const QString& text) {
    for (QPushButton* button : sheet->findChildren<QPushButton*>()) {
      if (button->text() == text) return button->click();
    }
    // This is a non-fatal failure, so the calling case goes on and reports its other expectations
    // too.
    ADD_FAILURE() << "no button " << text.toStdString();
  }
  // A key pressed and released in a field with the given modifiers held around it.
  static void Type(QWidget* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Both events carry the modifiers, so the field sees the combination held throughout its press
    // and release, as with a real Ctrl+C.
    QTest::keyPress(field, key, modifiers);
    QTest::keyRelease(field, key, modifiers);
  }
  test_support::NextDialog nextDialog_;
};

TEST_F(OptionsSheetTest, OkStoresTheShownPagesAndCancelNothing) {
  settings_.lap.name = "区間";
  // A column moved to the top on page 計測; page 全般 is only shown.
  WithSheet(
      [](COptionsSheet* sheet) {
        CZizOza* page = ShowPage<CZizOza>(sheet);
        // Row 5 is the last of the six columns, and five Up clicks carry it to row 0, where Up
        // turns off.
        page->Columns()->setCurrentRow(5);
        for (int i = 0; i < 5; ++i) page->UpButton()->click();
        EXPECT_FALSE(page->UpButton()->isEnabled()) << "at the top";
        page->LapName()->clear();
      },
      "OK");
  // The array reads as each column's place. Column 5 now sits at place 0, and columns 0 to 4 each
  // move one place down, from {0,1,2,3,4,5} to {1,2,3,4,5,0}.
  EXPECT_EQ(settings_.column, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 0})) << "平均ﾗｯﾌﾟ first, the rest one down";
  EXPECT_EQ(settings_.lap.name, "ラップ") << "an empty name is stored as the default";

  // The snapshot is taken after the first OK, so Cancel is checked against the values that OK just
  // stored.
  const AppSettings before = settings_;
  WithSheet(
      [](COptionsSheet* sheet) {
        // Index 1 is page 計測, the one in front when OK was last pressed.
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 1) << "reopens on the last page";
        PageOf<CZizOza>(sheet)->UpButton()->click();
        sheet->Tabs()->setCurrentIndex(0);
        PageOf<CProGeneral>(sheet)->StartCreate()->setChecked(false);
        // The page ties StartMax to StartCreate as soon as the box changes, not only on OK.
        EXPECT_FALSE(PageOf<CProGeneral>(sheet)->StartMax()->isEnabled());
      },
      "キャンセル");
  EXPECT_EQ(settings_.column, before.column);
  EXPECT_EQ(settings_.child.startCreate, before.child.startCreate);
}

TEST_F(OptionsSheetTest, AStoredValueOutOfRangeShowsItsDefaultAndIsStoredValid) {
  // Both values are invalid as stored. The history of 500 is above what the page keeps, and the
  // column array repeats 0 in all six places.
  settings_.lap.history = 500;
  settings_.column = {0, 0, 0, 0, 0, 0};
  // Merely showing page 計測 and pressing OK is enough for the corrected values to be written back.
  WithSheet([](COptionsSheet* sheet) { ShowPage<CZizOza>(sheet); }, "OK");
  EXPECT_EQ(settings_.lap.history, 99);
  EXPECT_EQ(settings_.column, (std::array<std::int32_t, 6>{0, 1, 2, 3, 4, 5}));
}

TEST_F(OptionsSheetTest, KeyFieldsFollowTheConflictRulesAndOkRenamesTheKeys) {
  // The window is created before the sheet opens, so the check on its tooltip shows that OK
  // reaches windows that are already open.
  CChildFrame2* child = Frame().NewMeasurementWindow();
  WithSheet(
      [](COptionsSheet* sheet) {
        CProMouse* page = ShowPage<CProMouse>(sheet);
        // Field indices follow the button order, as the test's own comments use them: 0 スタート, 1
        // ラップ, 2 一時停止, 3 ストップ, 5 一斉ラップ.
        CHotKeyExCtrl* lap = page->Field(KeyGroup::Shortcut, 1);
        CHotKeyExCtrl* allLap = page->Field(KeyGroup::Shortcut, 5);
        CHotKeyExCtrl* stop = page->Field(KeyGroup::Shortcut, 3);
        EXPECT_EQ(lap->text(), "F6");
        // F6 for 一斉ラップ empties ラップ, which held it.
        allLap->setFocus();
        Type(allLap, Qt::Key_F6);
        EXPECT_EQ(allLap->Assignment(), kVkF6);
        // A key held by one shortcut is taken from it when another shortcut gets it, except for
        // the スタート/一時停止 pair.
        EXPECT_EQ(lap->Assignment(), 0);
        // Ctrl+C is コピー: the field refuses it.
        Type(stop, Qt::Key_C, Qt::ControlModifier);
        // After the refusal the field holds no key, and OK later stores stop as 0.
        EXPECT_EQ(stop->Assignment(), 0);
        // スタート and 一時停止 may share a key, in either group.
        Type(page->Field(KeyGroup::Shortcut, 0), Qt::Key_F9);
        Type(page->Field(KeyGroup::Shortcut, 2), Qt::Key_F9);
        // 0x78 is the virtual-key code of F9. Both fields keep it because スタート and 一時停止 are
        // allowed to share a key.
        EXPECT_EQ(page->Field(KeyGroup::Shortcut, 0)->Assignment(), 0x78);
        // The same key may be a shortcut and a hotkey.
        Type(page->Field(KeyGroup::Hotkey, 1), Qt::Key_F6);
        EXPECT_EQ(page->Field(KeyGroup::Hotkey, 1)->Assignment(), kVkF6);
        page->ClearButton(KeyGroup::Hotkey, 1)->click();
        EXPECT_EQ(page->Field(KeyGroup::Hotkey, 1)->text(), "");
      },
      "OK");
  EXPECT_EQ(settings_.shortcutKey.allLap, kVkF6);
  EXPECT_EQ(settings_.shortcutKey.lap, 0);
  EXPECT_EQ(settings_.shortcutKey.stop, 0);
  EXPECT_EQ(settings_.shortcutKey.start, 0x78);
  EXPECT_EQ(settings_.shortcutKey.suspend, 0x78);
  EXPECT_EQ(settings_.hotKey.lap, 0);
  // Tips follow at once.
  EXPECT_EQ(child->findChild<QToolBar*>()->actions()[0]->toolTip(), "スタート (F9)");
}

TEST_F(OptionsSheetTest, TheKeyPageSaysWhenHotkeysCannotWorkHere) {
  // Widget tests run on the offscreen platform, which has no keys of other programs.
  ASSERT_FALSE(GlobalHotkeys::Supported());
  WithSheet(
      [](COptionsSheet* sheet) {
        ShowPage<CProMouse>(sheet);
        // The label is looked up by its object name, and its text must explain why hotkeys cannot
        // work here.
        auto* why = sheet->findChild<QLabel*>(QStringLiteral("hotkeysUnavailable"));
        ASSERT_NE(why, nullptr);
        EXPECT_FALSE(why->text().isEmpty());
      },
      "キャンセル");
  settings_.hotKey.lap = kVkF6;
  // After Cancel, the hotkey is set straight in the settings and applied, to check the frame's own
  // report apart from the sheet.
  Frame().ApplyKeySettings();
  EXPECT_FALSE(Frame().Hotkeys().Listening());
  EXPECT_FALSE(Frame().Hotkeys().UnavailableReason().isEmpty());
}

// Pages 印刷, グラフ and 保存: each case loads stored values, edits the page as a user would, and
// expects the settings after OK; the same edits closed with キャンセル change nothing.
TEST_F(OptionsSheetTest, LayoutPagesStoreOnOkAndKeepOnCancel) {
  struct Case {
    const char* name;
    // stored sets the values before the sheet opens, and expected changes a copy of them into what
    // OK should store.
    std::function<void(AppSettings&)> stored;
    std::function<void(COptionsSheet*)> edit;  // also checks what the page shows
    std::function<void(AppSettings&)> expected;
  };
  const Case cases[] = {
      {"distances typed and stepped", [](AppSettings& s) { s.print.left = 123; },
       [](COptionsSheet* sheet) {
         CProPrint* page = ShowPage<CProPrint>(sheet);
         EXPECT_EQ(page->Distance(0)->value(), 123);
         page->Distance(1)->selectAll();
         QTest::keyClicks(page->Distance(1), "35");
         // Stepping five more from the maximum stays at the maximum, which the case expects back
         // as print.column at 32767.
         page->Distance(9)->setValue(kPrintDistanceMax);
         page->Distance(9)->stepBy(5);  // the arrows stop at the range's end
         // One arrow step up from the stored value gives the 31 expected for print.linePage.
         QTest::keyClick(page->Distance(8), Qt::Key_Up);
       },
       [](AppSettings& s) {
         s.print.top = 35;
         s.print.column = 32767;
         s.print.linePage = 31;
       }},
      {"all distances back to their defaults", [](AppSettings& s) { s.print = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; },
       [](COptionsSheet* sheet) { ShowPage<CProPrint>(sheet)->DefaultsButton()->click(); },
       [](AppSettings& s) { s.print = AppSettings::Print{}; }},
      {"a colour, then all colours back to their defaults", [](AppSettings& s) { s.graph.dotColor = 0x00FF00; },
       [](COptionsSheet* sheet) {
         CProGraph* page = ShowPage<CProGraph>(sheet);
         EXPECT_EQ(page->Swatch(4)->Color(), 0x00FF00);
         page->DefaultsButton()->click();
         // The swatch is set after the defaults button, so its colour survives the reset. In the
         // other order, the reset would wipe it.
         page->Swatch(7)->SetColor(0x112233);
       },
       [](AppSettings& s) {
         s.graph = AppSettings::Graph{};
         s.graph.charColor = 0x112233;
       }},
      {"workbook layout",
       [](AppSettings& s) {
         s.exlSave.title = 0;
         s.exlSave.titleX = 26;
       },
       [](COptionsSheet* sheet) {
         CProSave* page = ShowPage<CProSave>(sheet);
         // Column numbers show as letters, with 26 as "Z". The 251 entries end at "IQ".
         EXPECT_EQ(page->TitleColumn()->currentText(), "Z");
         EXPECT_EQ(page->TitleColumn()->count(), 251);
         EXPECT_EQ(page->TitleColumn()->itemText(250), "IQ");
         // The title row field is disabled while no title is written, and checking the title box
         // enables it.
         EXPECT_FALSE(page->TitleRow()->isEnabled()) << "no title: its cell is not asked for";
         page->TitleBox()->click();
         EXPECT_TRUE(page->TitleRow()->isEnabled());
         page->TitleRow()->selectAll();
         QTest::keyClicks(page->TitleRow(), "07");
         // "AU" is 26 + 21 = 47, the dataX stored below.
         page->DataColumn()->setCurrentIndex(page->DataColumn()->findText("AU"));
         page->DataRow()->selectAll();
         // The field keeps five characters, 70000, and OK stores 65535 for it.
         QTest::keyClicks(page->DataRow(), "7000000");  // five characters at most
         page->Lines()->click();
         page->Message()->click();
       },
       [](AppSettings& s) { s.exlSave = {1, 1, 26, 7, 47, 65535, 0}; }},
      {"a title row not written may hold anything", [](AppSettings& s) { s.exlSave.title = 0; },
       [](COptionsSheet* sheet) {
         CProSave* page = ShowPage<CProSave>(sheet);
         // With the title off, OK does not check the row text "x" and stores 1 for titleY.
         page->TitleRow()->setText("x");
       },
       [](AppSettings& s) { s.exlSave.titleY = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from default settings, so no case sees values stored by the one before.
    settings_ = AppSettings{};
    c.stored(settings_);
    const AppSettings before = settings_;
    // The same edit runs twice, with Cancel first. Its checks on the shown values hold on the
    // second pass only because Cancel stored nothing.
    WithSheet(c.edit, "キャンセル");
    EXPECT_EQ(settings_, before);

    AppSettings expected = before;
    c.expected(expected);
    WithSheet(c.edit, "OK");
    EXPECT_EQ(settings_, expected);
    // Loading from the store shows that OK wrote the settings file, not only the settings in
    // memory.
    const AppSettings file = store_.Load();
    EXPECT_EQ(file.print, expected.print) << "OK writes the settings file";
    EXPECT_EQ(file.graph, expected.graph);
    EXPECT_EQ(file.exlSave, expected.exlSave);
  }
}

TEST_F(OptionsSheetTest, TheSheetHoldsEveryPageInOrder) {
  WithSheet(
      [](COptionsSheet* sheet) {
        QStringList titles;
        for (int i = 0; i < sheet->Tabs()->count(); ++i) titles << sheet->Tabs()->tabText(i);
        EXPECT_EQ(titles, (QStringList{"全般", "計測", "印刷", "グラフ", "その他", "保存"}));
        sheet->Tabs()->setCurrentIndex(5);
      },
      "キャンセル");
  WithSheet([](COptionsSheet* sheet) { EXPECT_EQ(sheet->CurrentNumber(), 177) << "reopens on the last page"; },
            "キャンセル");
}

// Entries OK cannot store: a message over their page, the faulty field focused, the sheet open
// and nothing stored, from whichever page OK was pressed on.
TEST_F(OptionsSheetTest, OkRefusesEntriesItCannotStore) {
  struct Case {
    const char* name;
    // edit returns the field that must get the focus, which may be a composite widget, so the
    // focus is checked against it and its children.
    std::function<QWidget*(COptionsSheet*)> edit;  // returns the field that must get the focus
    const char* caption;
    const char* text;
  };
  const Case cases[] = {
      {"distance above the range",
       [](COptionsSheet* sheet) -> QWidget* {
         CDistanceSpin* top = ShowPage<CProPrint>(sheet)->Distance(1);
         top->selectAll();
         // 40000 is above 32767, the top of the range named in the message.
         QTest::keyClicks(top, "40000");
         return top;
       },
       "Kronlet", "0 から 32767 までの整数を入力してください。"},
      {"empty title row",
       [](COptionsSheet* sheet) -> QWidget* {
         QLineEdit* row = ShowPage<CProSave>(sheet)->TitleRow();
         row->clear();
         return row;
       },
       "保存", "出力先を設定してください"},
      {"title row not a number",
       [](COptionsSheet* sheet) -> QWidget* {
         QLineEdit* row = ShowPage<CProSave>(sheet)->TitleRow();
         row->setText("1-2");
         return row;
       },
       "保存", "出力先が不正です"},
      {"empty data row without a title",
       [](COptionsSheet* sheet) -> QWidget* {
         CProSave* page = ShowPage<CProSave>(sheet);
         page->TitleBox()->setChecked(false);
         page->DataRow()->clear();
         return page->DataRow();
       },
       "保存", "データ出力先を設定してください"},
      {"data row not a number",
       [](COptionsSheet* sheet) -> QWidget* {
         QLineEdit* row = ShowPage<CProSave>(sheet)->DataRow();
         // A full-width digit does not count as a number.
         row->setText("２");
         return row;
       },
       "保存", "出力先が不正です"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_ = AppSettings{};
    QString caption, text;
    QWidget* faulty = nullptr;
    WithSheet(
        [&](COptionsSheet* sheet) {
          faulty = c.edit(sheet);
          // The refusing page is recorded before another page is shown, so the check after OK
          // proves that the sheet moves back to it.
          QWidget* page = sheet->Tabs()->currentWidget();
          // Another page is in front when OK is pressed.
          ShowPage<CProGeneral>(sheet)->StartCreate()->setChecked(false);
          // The zero-delay timer runs inside the event loop that is active while the message box
          // is up. It reads the box and closes it, so the Click below can return.
          QTimer::singleShot(0, sheet, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "no message";
            caption = box->windowTitle();
            text = box->text();
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            box->button(QMessageBox::Ok)->click();
          });
          Click(sheet, "OK");
          EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";
          EXPECT_EQ(sheet->Tabs()->currentWidget(), page) << "on the refusing page";
          QWidget* focused = sheet->focusWidget();
          // The focus may land on a child of the field, such as the text part of a spin box.
          EXPECT_TRUE(focused == faulty || faulty->isAncestorOf(focused)) << "the faulty field has the focus";
          if (auto* edit = qobject_cast<QLineEdit*>(faulty)) {
            // All of the faulty text is selected, so the user can type over it at once.
            EXPECT_EQ(edit->selectedText(), edit->text());
          }
        },
        "キャンセル");
    EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    // The StartCreate change on page 全般 is dropped as well, because a refused OK stores no page at
    // all.
    EXPECT_EQ(settings_, AppSettings{}) << "nothing stored, not even the pages before";
  }
}

// The layout chosen on page 保存 is the one the next workbook uses.
TEST_F(OptionsSheetTest, TheNextWorkbookUsesTheLayoutJustChosen) {
  // The workbook cells are read through python3-openpyxl, so the test is skipped without it.
  if (!test_support::HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  // The path is made canonical so that it matches the path of the written workbook, and the save
  // folder is stored with a trailing "/".
  const QString folder = QDir(dir_.path()).canonicalPath();
  settings_.path.saveExcel = folder.toStdString() + "/";
  CChildFrame2* child = Frame().NewMeasurementWindow();
  child->Record().AddLapRow("区間1", CLapData(1000), true);
  WithSheet(
      [](COptionsSheet* sheet) {
        CProSave* page = ShowPage<CProSave>(sheet);
        page->TitleBox()->setChecked(false);
        // Index 2 is column C. The header then lands in C5 and the first lap row in C6.
        page->DataColumn()->setCurrentIndex(2);
        page->DataRow()->setText("5");
        page->Message()->setChecked(false);
      },
      "OK");
  std::vector<test_support::SeenModal> seen;
  // The only modal answered is the file name "after". With Message unchecked, no question to open
  // the workbook follows.
  test_support::AnswerModals(
      {test_support::TypeFile(QStringLiteral("after"))}, [&] { Frame().OnCommand(CommandId::SaveExcel); }, seen);
  ASSERT_EQ(seen.size(), 1u) << "no question to open it";
  const QStringList cells = test_support::WorkbookCells(folder + QStringLiteral("/after.xlsx"));
  EXPECT_TRUE(cells.contains(QStringLiteral("Sheet1!C5=s:ﾗｯﾌﾟ名称"))) << cells.join(' ').toStdString();
  EXPECT_TRUE(cells.contains(QStringLiteral("Sheet1!C6=s:区間1")));
  // No cell in A1 is expected, because the title was turned off.
  EXPECT_TRUE(cells.filter(QStringLiteral("Sheet1!A1=")).isEmpty()) << "no title";
}

// Colours chosen on page グラフ reach an open graph window at once.
TEST_F(OptionsSheetTest, GraphColoursReachTheOpenGraph) {
  ShownFrame(800, 600);
  CChildFrame2* child = Frame().NewMeasurementWindow();
  child->Record().AddLapRow("a", CLapData(1000), true);
  CChildGraphFrame* graph = Frame().OpenGraph();
  ASSERT_NE(graph, nullptr);
  // Pixel (1, 1) lies inside the background, away from the drawn data.
  const auto corner = [graph] { return graph->View().viewport()->grab().toImage().pixelColor(1, 1); };
  EXPECT_EQ(corner(), QColor(Qt::white)) << "ウィンドウ背景 by default";
  WithSheet([](COptionsSheet* sheet) { ShowPage<CProGraph>(sheet)->Swatch(0)->SetColor(0x123456); }, "OK");
  // The colour value keeps red in its low byte, so 0x123456 draws as red 0x56, green 0x34 and blue
  // 0x12.
  EXPECT_EQ(corner(), QColor(0x56, 0x34, 0x12));
}

}  // namespace
}  // namespace kronlet
