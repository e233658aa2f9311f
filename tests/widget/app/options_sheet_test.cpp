// The options sheet over a main window: what OK stores and passes on, what Cancel keeps, and the
// key fields of page その他 as the user types into them.
#include "widgets/app/options_sheet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "core/app/commands.h"
#include "core/app/keys.h"
#include "support/main_frame_fixture.h"
#include "support/next_dialog.h"
#include "widgets/app/global_hotkeys.h"
#include "widgets/app/hot_key_ex_ctrl.h"
#include "widgets/app/option_pages.h"
#include "widgets/measure/child_frame.h"

namespace kronlet {
namespace {

class OptionsSheetTest : public test_support::MainFrameFixture {
 protected:
  // Opens the sheet, lets `act` work on it, then closes it with the button named `close`.
  void WithSheet(const std::function<void(COptionsSheet*)>& act, const char* close) {
    nextDialog_.Answer([&act, close](QWidget* dialog) {
      auto* sheet = qobject_cast<COptionsSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      act(sheet);
      const QList<QPushButton*> buttons = sheet->findChildren<QPushButton*>();
      for (QPushButton* button : buttons) {
        if (button->text() == QString::fromUtf8(close)) {
          button->click();
          return;
        }
      }
      FAIL() << "no button " << close;
    });
    Frame().OnCommand(CommandId::Options);
    ASSERT_TRUE(nextDialog_.Opened());
  }
  template <typename Page>
  static Page* PageOf(COptionsSheet* sheet) {
    return sheet->findChild<Page*>();
  }
  // A key pressed and released in a field with the given modifiers held around it.
  static void Type(QWidget* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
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
        sheet->Tabs()->setCurrentIndex(1);
        CZizOza* page = PageOf<CZizOza>(sheet);
        page->Columns()->setCurrentRow(5);
        for (int i = 0; i < 5; ++i) page->UpButton()->click();
        EXPECT_FALSE(page->UpButton()->isEnabled()) << "at the top";
        page->LapName()->clear();
      },
      "OK");
  EXPECT_EQ(settings_.column, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 0})) << "平均ﾗｯﾌﾟ first, the rest one down";
  EXPECT_EQ(settings_.lap.name, "ラップ") << "an empty name is stored as the default";

  const AppSettings before = settings_;
  WithSheet(
      [](COptionsSheet* sheet) {
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 1) << "reopens on the last page";
        PageOf<CZizOza>(sheet)->UpButton()->click();
        sheet->Tabs()->setCurrentIndex(0);
        PageOf<CProGeneral>(sheet)->StartCreate()->setChecked(false);
        EXPECT_FALSE(PageOf<CProGeneral>(sheet)->StartMax()->isEnabled());
      },
      "キャンセル");
  EXPECT_EQ(settings_.column, before.column);
  EXPECT_EQ(settings_.child.startCreate, before.child.startCreate);
}

TEST_F(OptionsSheetTest, AStoredValueOutOfRangeShowsItsDefaultAndIsStoredValid) {
  settings_.lap.history = 500;
  settings_.column = {0, 0, 0, 0, 0, 0};
  WithSheet([](COptionsSheet* sheet) { sheet->Tabs()->setCurrentIndex(1); }, "OK");
  EXPECT_EQ(settings_.lap.history, 99);
  EXPECT_EQ(settings_.column, (std::array<std::int32_t, 6>{0, 1, 2, 3, 4, 5}));
}

TEST_F(OptionsSheetTest, KeyFieldsFollowTheConflictRulesAndOkRenamesTheKeys) {
  CChildFrame2* child = Frame().NewMeasurementWindow();
  WithSheet(
      [](COptionsSheet* sheet) {
        sheet->Tabs()->setCurrentIndex(2);
        CProMouse* page = PageOf<CProMouse>(sheet);
        CHotKeyExCtrl* lap = page->Field(KeyGroup::Shortcut, 1);
        CHotKeyExCtrl* allLap = page->Field(KeyGroup::Shortcut, 5);
        CHotKeyExCtrl* stop = page->Field(KeyGroup::Shortcut, 3);
        EXPECT_EQ(lap->text(), "F6");
        // F6 for 一斉ラップ empties ラップ, which held it.
        allLap->setFocus();
        Type(allLap, Qt::Key_F6);
        EXPECT_EQ(allLap->Assignment(), kVkF6);
        EXPECT_EQ(lap->Assignment(), 0);
        // Ctrl+C is コピー: the field refuses it.
        Type(stop, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(stop->Assignment(), 0);
        // スタート and 一時停止 may share a key, in either group.
        Type(page->Field(KeyGroup::Shortcut, 0), Qt::Key_F9);
        Type(page->Field(KeyGroup::Shortcut, 2), Qt::Key_F9);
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
        sheet->Tabs()->setCurrentIndex(2);
        auto* why = sheet->findChild<QLabel*>(QStringLiteral("hotkeysUnavailable"));
        ASSERT_NE(why, nullptr);
        EXPECT_FALSE(why->text().isEmpty());
      },
      "キャンセル");
  settings_.hotKey.lap = kVkF6;
  Frame().ApplyKeySettings();
  EXPECT_FALSE(Frame().Hotkeys().Listening());
  EXPECT_FALSE(Frame().Hotkeys().UnavailableReason().isEmpty());
}

}  // namespace
}  // namespace kronlet
