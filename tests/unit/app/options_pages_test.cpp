/*
 * Tests for the option pages. Each page is built from AppSettings with FromSettings, which shows a
 * default wherever a stored value is out of range. Apply writes the page back into AppSettings and
 * returns the OptionsNotice values for what changed, in a fixed order. The free helpers used while
 * a page is open are tested as well: the font button text, column moves and their buttons, history
 * count parsing, key entries and the start page. The save page adds Check, which must pass before
 * Apply. Every case starts from a default AppSettings, so only the fields a test sets differ.
 */
#include "core/app/options_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/app/keys.h"

namespace kronlet {
namespace {

using enum OptionsNotice;

// The table shows the page's ranges by example. A doubleClick of 3 or -1 shows 0. A font height of
// 0 or 5000 shows -14, and a weight of 0 or 1001 shows 400. Heights of ±1000 and weights of 1 and
// 1000 are shown as stored.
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
  // A fresh AppSettings per case keeps one case's values from leaking into the next.
  for (const Case& c : cases) {
    AppSettings settings;
    settings.window.doubleClick = c.doubleClick;
    settings.lap.fontHeight = c.fontHeight;
    settings.lap.fontWeight = c.fontWeight;
    const GeneralPage page = GeneralPage::FromSettings(settings);
    // The streamed input names the failing case in the test output.
    EXPECT_EQ(page.doubleClick, c.shownDoubleClick) << c.doubleClick;
    EXPECT_EQ(page.font.height, c.shownHeight) << c.fontHeight;
    EXPECT_EQ(page.font.weight, c.shownWeight) << c.fontWeight;

    // OK stores what the page shows, so a damaged value is replaced by a valid one.
    AppSettings stored = settings;
    // Apply runs on a copy of the damaged settings, so it is the page's shown values that reach
    // storage.
    page.Apply(stored);
    EXPECT_EQ(stored.window.doubleClick, c.shownDoubleClick);
    EXPECT_EQ(stored.lap.fontHeight, c.shownHeight);
  }
}

// Applying an untouched default page leaves the settings equal to the defaults and still reports
// ListFontChanged. The font notice therefore comes even when the font is unchanged.
TEST(GeneralPage, OkStoresThePageAndNamesWhatChanged) {
  AppSettings settings;
  GeneralPage page = GeneralPage::FromSettings(settings);
  // StartMaxEnabled follows startCreate: it is true for the defaults and turns false once
  // startCreate is cleared.
  EXPECT_TRUE(page.StartMaxEnabled());
  EXPECT_EQ(page.Apply(settings), std::vector<OptionsNotice>{ListFontChanged});
  EXPECT_EQ(settings, AppSettings{});

  page.startCreate = false;
  EXPECT_FALSE(page.StartMaxEnabled());
  // A chained assignment sets all four flags to true.
  page.gridLine = page.tabFlat = page.tabTop = page.menuStyle = true;
  page.doubleClick = 2;
  // The brace order is name, height, weight and italic, as the checks below show.
  page.font = {"IPAGothic", -16, 700, true};
  // Vector equality depends on order, so this also fixes the order in which Apply reports. The
  // doubleClick and startCreate changes add no notice.
  EXPECT_EQ(page.Apply(settings), (std::vector<OptionsNotice>{GridLineChanged, ListFontChanged, TabFlatChanged,
                                                              TabTopChanged, MenuStyleChanged}));
  // The page's bools are stored as the integers 0 and 1.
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

// The logical height is turned into points as |height| × 72 / dpi, rounded half up. At 96 dpi, 14
// gives 10.5 and shows 11, and 16 gives 12. At 120 dpi, a positive 14 gives 8.4 and shows 8, so
// the sign is ignored.
TEST(GeneralPage, FontButtonShowsPointsAtTheScreenResolution) {
  EXPECT_EQ(FontButtonText({"ＭＳ ゴシック", -14, 400, false}, 96),
            "フォント(&F)... [ＭＳ ゴシック][11pt]");  // 10.5 up
  EXPECT_EQ(FontButtonText({"A", -16, 400, false}, 96), "フォント(&F)... [A][12pt]");
  EXPECT_EQ(FontButtonText({"A", 14, 400, false}, 120), "フォント(&F)... [A][8pt]");
  EXPECT_EQ(FontButtonText({"A", -14, 400, false}, 0), "フォント(&F)... [A][11pt]");  // unknown: 96 dpi
}

// The stored array gives each column kind's position, and columnAt is its inverse. Stored
// {1,2,3,4,5,0} puts kind 5 at position 0, so columnAt[0] is 5. A duplicate, a 6 or a -1 makes the
// whole list fall back to kLogicalColumnOrder.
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

// The default list has the average lap column at position 5. The buttons are up only at 5, down
// only at 0, both at 3, and neither at -1 (no selection). Apply inverts columnAt = {5,0,1,2,3,4}
// back into the positions {1,2,3,4,5,0}.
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

// Out of range, a precision of 7 shows 0, a precisionSe of -1 shows 2, a history of 0 shows 99,
// and a renban of 3 shows serialAfter checked. Apply then stores the shown values, so the damaged
// ones are replaced. An emptied lap name stores the default name.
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
  // Entry 1 of digitImages feeds the lap bitmap keys. Apply trims the leading and trailing spaces
  // and tab from the path.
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

// Only digit strings worth 1 to 99 are accepted, and leading zeros are allowed. Zero, 100, an
// empty string, letters, a sign and a leading space all give nullopt.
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

// FromSettings drops the Win bit from shortcut keys but keeps it on hot keys: shortcuts[3] is stop
// and hotkeys[1] is lap. Apply writes the stripped shortcut back and reports both key groups.
TEST(OtherPage, KeysAndMouseOptions) {
  AppSettings settings;
  settings.shortcutKey.stop = kKeyWin | kKeyCtrl | kVkF8;  // acts without Win
  settings.hotKey.lap = kKeyWin | kVkF6;
  OtherPage page = OtherPage::FromSettings(settings);
  EXPECT_EQ(page.shortcuts[3], kKeyCtrl | kVkF8);
  EXPECT_EQ(page.hotkeys[1], kKeyWin | kVkF6);

  page.ignoreRightDoubleClick = true;
  // Entry 0 is given the combination that entry 1 holds. As the checks show, it moves to start and
  // clears the lap hot key to 0, so one group never holds the same key twice.
  ApplyKeyEntry(KeyGroup::Hotkey, page.hotkeys, 0, kKeyWin | kVkF6);
  EXPECT_EQ(page.Apply(settings), (std::vector<OptionsNotice>{ShortcutsChanged, HotkeysChanged}));
  EXPECT_EQ(settings.mouse.rDouble, 1);
  EXPECT_EQ(settings.shortcutKey.stop, kKeyCtrl | kVkF8);
  EXPECT_EQ(settings.hotKey.start, kKeyWin | kVkF6);
  EXPECT_EQ(settings.hotKey.lap, 0);
}

// An index of 0 or 4 is kept, while 6 and -1 fall back to the first page.
TEST(OptionsSheet, OpensOnTheLastPage) {
  EXPECT_EQ(OptionsStartPage(0), 0);
  EXPECT_EQ(OptionsStartPage(4), 4);
  EXPECT_EQ(OptionsStartPage(6), 0);
  EXPECT_EQ(OptionsStartPage(-1), 0);
  EXPECT_EQ(kOptionsPages[4], 174);
}

// Distances are kept in 0..32767. Index 0 is LEFT, 1 is TOP, 3 is BOTTOM, 7 is LINE and 9 is
// COLUMN. A stored value out of range shows its default. A page value out of range, such as 40000,
// is not stored, so LINE keeps its default of 20. The page reports no notice.
TEST(PrintOptionsPage, ShowsAndStoresOnlyDistancesInRange) {
  AppSettings settings;
  settings.print.left = -1;
  settings.print.column = 32768;
  settings.print.bottom = 32767;
  PrintOptionsPage page = PrintOptionsPage::FromSettings(settings);
  EXPECT_EQ(page.distances[0], 200) << "LEFT below 0 shows its default";
  EXPECT_EQ(page.distances[9], 30) << "COLUMN above 32767 shows its default";
  EXPECT_EQ(page.distances[3], 32767);

  page.distances[1] = 0;
  page.distances[7] = 40000;
  EXPECT_TRUE(page.Apply(settings).empty());
  EXPECT_EQ(settings.print.left, 200);
  EXPECT_EQ(settings.print.top, 0);
  EXPECT_EQ(settings.print.line, 20) << "a distance out of range is not stored";
  EXPECT_EQ(settings.print.column, 30);

  // "すべてデフォルト" in the order of the page.
  EXPECT_EQ(PrintOptionsPage::Defaults().distances,
            (std::array<std::int32_t, 10>{200, 150, 150, 150, 50, 50, 30, 20, 30, 30}));
}

// colors[0] is the window colour and colors[4] is the dot colour. A stored dotColor of -5 shows
// its default, and Apply writes that default back while reporting GraphOptionsChanged.
TEST(GraphOptionsPage, DefaultsAreTheEightColoursAndOkAnnouncesThem) {
  EXPECT_EQ(GraphOptionsPage::Defaults().colors,
            (std::array<std::int32_t, 8>{0xFFFFFF, 0xC0C0C0, 0, 0x808080, 0x0000FF, 0xFF0000, 0x8000FF, 0}));
  AppSettings settings;
  settings.graph.dotColor = -5;
  GraphOptionsPage page = GraphOptionsPage::FromSettings(settings);
  EXPECT_EQ(page.colors[4], 0x0000FF);
  page.colors[0] = 0x123456;
  EXPECT_EQ(page.Apply(settings), std::vector<OptionsNotice>{GraphOptionsChanged});
  EXPECT_EQ(settings.graph.windowColor, 0x123456);
  EXPECT_EQ(settings.graph.dotColor, 0x0000FF);
}

// With a title, the title row is checked before the data row, so two empty rows are refused on
// TitleRow. An empty row asks for a value, and a sign, letter or leading space is called invalid.
// Accepted rows keep leading zeros out. They are capped at 65536 for the title row and 65535 for
// the data row, so 70000 becomes 65536 and 99999 becomes 65535. The data row is checked even
// without a title.
TEST(SaveOptionsPage, RowsAreCheckedThenStoredAsNumbers) {
  using enum SaveOptionsPage::Field;
  struct Case {
    bool title;
    const char* titleRow;
    const char* dataRow;
    std::optional<SaveOptionsPage::Refusal> refusal;
    std::int32_t storedTitleRow;
    std::int32_t storedDataRow;
  };
  const Case cases[] = {
      {true, "07", "2", std::nullopt, 7, 2},
      {true, "70000", "99999", std::nullopt, 65536, 65535},
      {true, "0", "0", std::nullopt, 0, 0},  // row 0 is kept; the workbook clamps it when it is used
      {true, "", "2", SaveOptionsPage::Refusal{TitleRow, "出力先を設定してください"}, 0, 0},
      {true, "1a", "2", SaveOptionsPage::Refusal{TitleRow, "出力先が不正です"}, 0, 0},
      {true, " 1", "2", SaveOptionsPage::Refusal{TitleRow, "出力先が不正です"}, 0, 0},
      {true, "1", "", SaveOptionsPage::Refusal{DataRow, "データ出力先を設定してください"}, 0, 0},
      {true, "1", "-3", SaveOptionsPage::Refusal{DataRow, "出力先が不正です"}, 0, 0},
      {true, "", "", SaveOptionsPage::Refusal{TitleRow, "出力先を設定してください"}, 0, 0},
      // Without a title its row is not checked: anything but a number becomes 1.
      {false, "x", "5", std::nullopt, 1, 5},
      {false, "", "5", std::nullopt, 1, 5},
      {false, "00012", "5", std::nullopt, 12, 5},
      {false, "1", "", SaveOptionsPage::Refusal{DataRow, "データ出力先を設定してください"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.titleRow) + " / " + c.dataRow);
    SaveOptionsPage page;
    page.title = c.title;
    page.titleRow = c.titleRow;
    page.dataRow = c.dataRow;
    EXPECT_EQ(page.Check(), c.refusal);
    // A refused case never reaches Apply, so its stored columns are not read.
    if (c.refusal) continue;
    AppSettings settings;
    EXPECT_TRUE(page.Apply(settings).empty());
    EXPECT_EQ(settings.exlSave.titleY, c.storedTitleRow);
    EXPECT_EQ(settings.exlSave.dataY, c.storedDataRow);
    EXPECT_EQ(settings.exlSave.title, c.title ? 1 : 0);
  }
}

// The brace order of exlSave is line, title, titleX, titleY, dataX, dataY, message. The first set
// holds edge values that come back unchanged through Apply. The second set is just past the edges:
// a column of 252 or 0 shows 1, a titleY of 65537 shows "1", and a dataY of -1 shows "2".
TEST(SaveOptionsPage, ShowsTheStoredLayoutAndDefaultsForValuesOutOfRange) {
  AppSettings settings;
  settings.exlSave = {1, 0, 251, 65536, 47, 65535, 0};
  SaveOptionsPage page = SaveOptionsPage::FromSettings(settings);
  EXPECT_TRUE(page.line);
  EXPECT_FALSE(page.title);
  EXPECT_FALSE(page.message);
  EXPECT_EQ(page.titleColumn, 251);
  EXPECT_EQ(page.titleRow, "65536");
  EXPECT_EQ(page.dataColumn, 47);
  EXPECT_EQ(page.dataRow, "65535");
  AppSettings stored;
  page.Apply(stored);
  EXPECT_EQ(stored.exlSave, settings.exlSave);

  settings.exlSave = {0, 1, 252, 65537, 0, -1, 1};
  page = SaveOptionsPage::FromSettings(settings);
  EXPECT_EQ(page.titleColumn, 1);
  EXPECT_EQ(page.titleRow, "1");
  EXPECT_EQ(page.dataColumn, 1);
  EXPECT_EQ(page.dataRow, "2");
}

}  // namespace
}  // namespace kronlet
