#include "core/app/options_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/app/keys.h"

namespace kronlet {
namespace {

using enum OptionsNotice;

TEST(GeneralPage, ShowsDefaultsForValuesOutOfRange) {
  struct Case {
    std::int32_t doubleClick;
    std::int32_t fontHeight;
    std::int32_t fontWeight;
    int shownDoubleClick;
    std::int32_t shownHeight;
    std::int32_t shownWeight;
  };
  const Case cases[] = {
      {2, -20, 700, 2, -20, 700},     {3, 0, 0, 0, -14, 400},     {-1, 5000, 1001, 0, -14, 400},
      {0, 1000, 1000, 0, 1000, 1000}, {1, -1000, 1, 1, -1000, 1},
  };
  for (const Case& c : cases) {
    AppSettings settings;
    settings.window.doubleClick = c.doubleClick;
    settings.lap.fontHeight = c.fontHeight;
    settings.lap.fontWeight = c.fontWeight;
    const GeneralPage page = GeneralPage::FromSettings(settings);
    EXPECT_EQ(page.doubleClick, c.shownDoubleClick) << c.doubleClick;
    EXPECT_EQ(page.font.height, c.shownHeight) << c.fontHeight;
    EXPECT_EQ(page.font.weight, c.shownWeight) << c.fontWeight;

    // OK stores what the page shows, so a damaged value is replaced by a valid one.
    AppSettings stored = settings;
    page.Apply(stored);
    EXPECT_EQ(stored.window.doubleClick, c.shownDoubleClick);
    EXPECT_EQ(stored.lap.fontHeight, c.shownHeight);
  }
}

TEST(GeneralPage, OkStoresThePageAndNamesWhatChanged) {
  AppSettings settings;
  GeneralPage page = GeneralPage::FromSettings(settings);
  EXPECT_TRUE(page.StartMaxEnabled());
  EXPECT_EQ(page.Apply(settings), std::vector<OptionsNotice>{ListFontChanged});
  EXPECT_EQ(settings, AppSettings{});

  page.startCreate = false;
  EXPECT_FALSE(page.StartMaxEnabled());
  page.gridLine = page.tabFlat = page.tabTop = page.menuStyle = true;
  page.doubleClick = 2;
  page.font = {"IPAGothic", -16, 700, true};
  EXPECT_EQ(page.Apply(settings), (std::vector<OptionsNotice>{GridLineChanged, ListFontChanged, TabFlatChanged,
                                                              TabTopChanged, MenuStyleChanged}));
  EXPECT_EQ(settings.child.startCreate, 0);
  EXPECT_EQ(settings.lap.gridLine, 1);
  EXPECT_EQ(settings.window.tabFlat, 1);
  EXPECT_EQ(settings.window.tabTop, 1);
  EXPECT_EQ(settings.window.menuStyle, 1);
  EXPECT_EQ(settings.window.doubleClick, 2);
  EXPECT_EQ(settings.lap.fontName, "IPAGothic");
  EXPECT_EQ(settings.lap.fontHeight, -16);
  EXPECT_EQ(settings.lap.fontWeight, 700);
  EXPECT_EQ(settings.lap.fontItalic, 1);
}

TEST(GeneralPage, FontButtonShowsPointsAtTheScreenResolution) {
  EXPECT_EQ(FontButtonText({"ＭＳ ゴシック", -14, 400, false}, 96),
            "フォント(&F)... [ＭＳ ゴシック][11pt]");  // 10.5 up
  EXPECT_EQ(FontButtonText({"A", -16, 400, false}, 96), "フォント(&F)... [A][12pt]");
  EXPECT_EQ(FontButtonText({"A", 14, 400, false}, 120), "フォント(&F)... [A][8pt]");
  EXPECT_EQ(FontButtonText({"A", -14, 400, false}, 0), "フォント(&F)... [A][11pt]");  // unknown: 96 dpi
}

TEST(MeasurePage, ColumnListFollowsTheStoredPositions) {
  struct Case {
    std::array<std::int32_t, 6> stored;
    ColumnOrder shown;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},  {{1, 2, 3, 4, 5, 0}, {5, 0, 1, 2, 3, 4}},
      {{0, 0, 1, 2, 3, 4}, kLogicalColumnOrder},  // not a permutation
      {{0, 1, 2, 3, 4, 6}, kLogicalColumnOrder}, {{-1, 1, 2, 3, 4, 5}, kLogicalColumnOrder},
  };
  for (const Case& c : cases) {
    AppSettings settings;
    settings.column = c.stored;
    EXPECT_EQ(MeasurePage::FromSettings(settings).columnAt, c.shown);
  }
}

TEST(MeasurePage, MovingTheAverageToTheTopStoresItFirst) {
  AppSettings settings;
  MeasurePage page = MeasurePage::FromSettings(settings);
  int selected = 5;
  EXPECT_EQ(ColumnKindName(page.columnAt[5]), "平均ﾗｯﾌﾟ");
  EXPECT_EQ(ColumnButtonsFor(selected), (ColumnMoveButtons{true, false}));
  while (ColumnButtonsFor(selected).up) selected = MoveColumn(page.columnAt, selected, -1);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(ColumnButtonsFor(selected), (ColumnMoveButtons{false, true}));
  EXPECT_EQ(MoveColumn(page.columnAt, 0, -1), 0);  // nothing moves past the top
  EXPECT_EQ(page.Apply(settings), std::vector<OptionsNotice>{LapOptionsChanged});
  EXPECT_EQ(settings.column, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 0}));

  EXPECT_EQ(ColumnButtonsFor(3), (ColumnMoveButtons{true, true}));
  EXPECT_EQ(ColumnButtonsFor(-1), (ColumnMoveButtons{false, false}));
}

TEST(MeasurePage, ShowsDefaultsForValuesOutOfRangeAndStoresOnlyValidOnes) {
  AppSettings settings;
  settings.lap.precision = 7;
  settings.lap.precisionSe = -1;
  settings.lap.history = 0;
  settings.lap.renban = 3;
  MeasurePage page = MeasurePage::FromSettings(settings);
  EXPECT_EQ(page.lapPrecision, 0);
  EXPECT_EQ(page.clockPrecision, 2);
  EXPECT_EQ(page.historyCount, 99);
  EXPECT_TRUE(page.serialAfter);

  page.lapName.clear();
  page.serialAfter = false;
  page.digitImages[1] = {true, "  /home/u/digits.png \t", 0xFFFFFF};
  page.columnAt = {0, 0, 1, 2, 3, 4};  // never shown by the list; kept from being stored
  page.Apply(settings);
  EXPECT_EQ(settings.lap.name, "ラップ");
  EXPECT_EQ(settings.lap.renban, 0);
  EXPECT_EQ(settings.lap.precision, 0);
  EXPECT_EQ(settings.lap.precisionSe, 2);
  EXPECT_EQ(settings.lap.history, 99);
  EXPECT_EQ(settings.lap.bitmapLap, 1);
  EXPECT_EQ(settings.lap.bitmapFileLap, "/home/u/digits.png");
  EXPECT_EQ(settings.lap.bitmapColorLap, 0xFFFFFF);
  EXPECT_EQ(settings.column, AppSettings{}.column);
}

TEST(MeasurePage, HistoryCountAsTyped) {
  struct Case {
    const char* text;
    std::optional<int> count;
  };
  const Case cases[] = {{"1", 1},
                        {"99", 99},
                        {"05", 5},
                        {"0", std::nullopt},
                        {"00", std::nullopt},
                        {"100", {}},
                        {"", std::nullopt},
                        {"a1", std::nullopt},
                        {"-1", std::nullopt},
                        {" 5", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseHistoryCount(c.text), c.count) << c.text;
}

TEST(OtherPage, KeysAndMouseOptions) {
  AppSettings settings;
  settings.shortcutKey.stop = kKeyWin | kKeyCtrl | kVkF8;  // acts without Win
  settings.hotKey.lap = kKeyWin | kVkF6;
  OtherPage page = OtherPage::FromSettings(settings);
  EXPECT_EQ(page.shortcuts[3], kKeyCtrl | kVkF8);
  EXPECT_EQ(page.hotkeys[1], kKeyWin | kVkF6);

  page.ignoreRightDoubleClick = true;
  ApplyKeyEntry(KeyGroup::Hotkey, page.hotkeys, 0, kKeyWin | kVkF6);
  EXPECT_EQ(page.Apply(settings), (std::vector<OptionsNotice>{ShortcutsChanged, HotkeysChanged}));
  EXPECT_EQ(settings.mouse.rDouble, 1);
  EXPECT_EQ(settings.shortcutKey.stop, kKeyCtrl | kVkF8);
  EXPECT_EQ(settings.hotKey.start, kKeyWin | kVkF6);
  EXPECT_EQ(settings.hotKey.lap, 0);
}

TEST(OptionsSheet, OpensOnTheLastPage) {
  EXPECT_EQ(OptionsStartPage(0), 0);
  EXPECT_EQ(OptionsStartPage(4), 4);
  EXPECT_EQ(OptionsStartPage(6), 0);
  EXPECT_EQ(OptionsStartPage(-1), 0);
  EXPECT_EQ(kOptionsPages[4], 174);
}

}  // namespace
}  // namespace kronlet
