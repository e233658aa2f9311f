/*
 * Checks how lap results are laid out for printing. WrapText splits a text into lines that fit a
 * width. PrintLayout turns a PrintSetup, a list of PrintRun row lists and a measurer into pages of
 * positioned text items, plus a Status. The helpers build six-column lap rows with fixed times and
 * a dated setup, then pick items out of a page by their text or by the name column's left edge.
 * Positions are in tenths of a millimetre, and FixedMeasurer gives a narrow character 20 units
 * and, in these cases, a wide one 40.
 */
#include "core/results/print_layout.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "fixed_measurer.h"

namespace kronlet {
namespace {

using testing::FixedMeasurer;

TEST(WrapText, BreaksAtSpacesAroundWideCharactersAndInsideOverlongWords) {
  // The width counts narrow characters: "ab漢字cd" in 6 (120 units) fits "ab" at 40 plus "漢字" at 80,
  // while in 5 (100 units) the break falls between 漢 and 字.
  struct Case {
    const char* text;
    int width;  // characters of 20 units
    std::size_t maxLines;
    std::vector<std::string_view> lines;
  };
  const std::size_t all = static_cast<std::size_t>(-1);
  const Case cases[] = {
      {"", 5, all, {""}},
      {"abc", 5, all, {"abc"}},
      {"aaaa bbbb cccc", 10, all, {"aaaa bbbb", "cccc"}},
      {"aaaa  bbbb", 5, all, {"aaaa", "bbbb"}},
      {"a b", 1, all, {"a", "b"}},
      {"abcdefghijkl", 5, all, {"abcde", "fghij", "kl"}},
      {"abcdefghijkl", 5, 2, {"abcde", "fghij"}},
      {"ラップ名称です", 5, all, {"ラッ", "プ名", "称で", "す"}},
      {"ab漢字cd", 6, all, {"ab漢字", "cd"}},
      {"ab漢字cd", 5, all, {"ab漢", "字cd"}},
      {"ﾗｯﾌﾟ名称", 4, all, {"ﾗｯﾌﾟ", "名称"}},  // half-width kana hold together like letters
      {"abc\ndef", 50, all, {"abc", "def"}},
      {"abc\r\n", 50, all, {"abc"}},
      {"a\n\nb", 50, all, {"a", "", "b"}},
      {"xyz", 0, all, {"x", "y", "z"}},  // a line narrower than a character still moves on
  };
  FixedMeasurer measurer;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    // At width 5, or 100 units, "abcdefghijkl" has no space and is cut every five letters; a
    // maxLines of 2 drops the trailing "kl".
    EXPECT_EQ(WrapText(measurer, LayoutFont::PrintBody, c.text, c.width * 20, c.maxLines), c.lines);
  }
  // A point is 254/72 tenths of a millimetre, rounded to the nearest: 11 points are 38.8 and give
  // 39.
  EXPECT_EQ(PointsToTenthsOfMm(11), 39);
  EXPECT_EQ(PointsToTenthsOfMm(12), 42);
  EXPECT_EQ(PointsToTenthsOfMm(14), 49);
}

using Texts = std::array<std::string, kLapColumnCount>;

// Columns come in logical order: the name, then the start, end, split, lap and average times, each
// time text 11 characters wide.
Texts Lap(std::string name) {
  return {std::move(name), "09:00:00.00", "09:00:12.34", "0:00:12.340", "0:00:12.340", "0:00:12.340"};
}

PrintRun Laps(int count, std::string title = "計測ウィンドウ1") {
  PrintRun run{std::move(title), {}};
  for (int i = 0; i < count; ++i) run.rows.push_back(Lap("ラップ" + std::to_string(i + 1)));
  return run;
}

PrintSetup DatedSetup() {
  PrintSetup setup;
  setup.date = "2024/03/05";
  return setup;
}

// Items of a page by text, for the ones that appear once.
const PrintTextItem& Item(const PrintPage& page, std::string_view text) {
  // Returned after the failure is recorded, so callers can still read its fields.
  static const PrintTextItem kNone{};
  for (const PrintTextItem& item : page.items) {
    if (item.text == text) return item;
  }
  ADD_FAILURE() << "no item " << text;
  return kNone;
}

// Each wrapped line of a long name comes back as a separate item, and the left-aligned name
// heading is left out.
std::vector<std::string> NameItems(const PrintPage& page, std::int32_t nameLeft) {
  std::vector<std::string> names;
  for (const PrintTextItem& item : page.items) {
    if (item.box.left == nameLeft && item.align == PrintAlign::Left && item.font == LayoutFont::PrintBody &&
        item.text != "ラップ名称") {
      names.push_back(item.text);
    }
  }
  return names;
}

TEST(PrintLayout, DefaultPageFromThePaperCorner) {
  FixedMeasurer measurer;
  const PrintLayout layout(DatedSetup(), {Laps(2)}, measurer);
  ASSERT_EQ(layout.status(), PrintLayout::Status::Ok);
  ASSERT_EQ(layout.PageCount(), 1);
  const PrintPage page = layout.Page(0);

  // The date 15 mm below the top edge, right-aligned between the margins; the table from 20 mm.
  const PrintTextItem& date = Item(page, "2024/03/05");
  EXPECT_EQ(date.box, (PrintRect{200, 150, 1950, 190}));
  EXPECT_EQ(date.align, PrintAlign::Right);
  const PrintTextItem& title = Item(page, "計測ウィンドウ1");
  EXPECT_EQ(title.box, (PrintRect{200, 240, 1950, 290}));  // date + 5 mm
  EXPECT_EQ(title.font, LayoutFont::PrintTitle);
  EXPECT_EQ(title.align, PrintAlign::Center);

  // Headings 5 mm below the title; columns as wide as their longest text in digits, 3 mm apart.
  const char* headings[] = {"ラップ名称", "開始時刻", "終了時刻", "ｽﾌﾟﾘｯﾄﾀｲﾑ", "ﾗｯﾌﾟﾀｲﾑ", "平均ﾗｯﾌﾟ"};
  // Each left is the previous left plus its width plus a 30 gap: 200 + 200 + 30 = 430, then 430 +
  // 220 + 30 = 680.
  const std::int32_t lefts[] = {200, 430, 680, 930, 1180, 1430};
  // The name column takes the width of its heading ラップ名称, which is wider than ラップ1.
  const std::int32_t widths[] = {200, 220, 220, 220, 220, 220};  // 10 and 11 digits
  for (int c = 0; c < kLapColumnCount; ++c) {
    const PrintTextItem& heading = Item(page, headings[c]);
    EXPECT_EQ(heading.box, (PrintRect{lefts[c], 340, lefts[c] + widths[c], 380})) << headings[c];
    EXPECT_EQ(heading.align, c == 0 ? PrintAlign::Left : PrintAlign::Right);
  }
  // Rows 3 mm below the headings, 2 mm apart; every cell on one line at the row's top.
  EXPECT_EQ(Item(page, "ラップ1").box, (PrintRect{200, 410, 400, 450}));
  EXPECT_EQ(Item(page, "ラップ2").box, (PrintRect{200, 470, 400, 510}));
  // The page number centred on the bottom margin.
  const PrintTextItem& number = Item(page, "1 / 1");
  EXPECT_EQ(number.box, (PrintRect{200, 2780, 1950, 2820}));
  EXPECT_EQ(number.align, PrintAlign::Center);
  EXPECT_TRUE(number.bottom);
  // Date, title, six headings, six cells per row and the page number: nothing else is placed.
  EXPECT_EQ(page.items.size(), 1u + 1u + 6u + 2u * 6u + 1u);
}

TEST(PrintLayout, CheckedRowsInRowOrderAndColumnsInDisplayOrder) {
  LapRows rows;
  for (int i = 0; i < 5; ++i) {
    LapRow& row = rows.emplace_back();
    row.texts = Lap("r" + std::to_string(i));
    row.checked = i == 0 || i == 2 || i == 3;
  }
  PrintSetup setup = DatedSetup();
  // The order lists logical columns from left to right, so the average (5) comes first and the
  // name, after 200 + 220 + 30, starts at 450.
  setup.order = {5, 0, 1, 2, 3, 4};
  FixedMeasurer measurer;
  const PrintLayout layout(setup, {CheckedRowsRun("t", rows)}, measurer);
  const PrintPage page = layout.Page(0);
  EXPECT_EQ(NameItems(page, 450), (std::vector<std::string>{"r0", "r2", "r3"}));
  EXPECT_EQ(Item(page, "平均ﾗｯﾌﾟ").box.left, 200);
  EXPECT_EQ(Item(page, "平均ﾗｯﾌﾟ").align, PrintAlign::Right);
  EXPECT_EQ(Item(page, "ラップ名称").box, (PrintRect{450, 340, 650, 380}));
  EXPECT_EQ(Item(page, "ラップ名称").align, PrintAlign::Left);
}

TEST(PrintLayout, APageAndOneRowMakeTwoPages) {
  PrintSetup setup = DatedSetup();
  setup.distances.linePage = 50;  // rows 0..38 end exactly on the limit: 410 + 38 * 60 + 40 = 2820 - 40 - 50
  FixedMeasurer measurer;
  const PrintLayout full(setup, {Laps(39)}, measurer);
  ASSERT_EQ(full.PageCount(), 1);
  EXPECT_EQ(Item(full.Page(0), "ラップ39").box.bottom, 2730);

  // A 40th row would end at 2790, past 2730, so it opens a second page that repeats the date,
  // title and headings and starts its rows again at 410.
  const PrintLayout more(setup, {Laps(40)}, measurer);
  ASSERT_EQ(more.PageCount(), 2);
  EXPECT_EQ(more.Page(0).number, 1);
  Item(more.Page(0), "1 / 2");
  const PrintPage second = more.Page(1);
  Item(second, "2 / 2");
  EXPECT_EQ(NameItems(second, 200), std::vector<std::string>{"ラップ40"});
  EXPECT_EQ(Item(second, "ラップ40").box.top, 410);
  Item(second, "2024/03/05");
  Item(second, "計測ウィンドウ1");
  Item(second, "ラップ名称");
}

TEST(PrintLayout, LongNamesWrapInANarrowedNameColumn) {
  PrintRun run = Laps(2);
  // At 20 units a character this name needs 780, more than the 500 left over, so the column
  // narrows and the name wraps.
  run.rows[0][kColumnName] = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";  // 39 characters
  FixedMeasurer measurer;
  const PrintLayout layout(DatedSetup(), {run}, measurer);
  const PrintPage page = layout.Page(0);
  // The name column gives way to the page: 1750 - 5 * 30 - 5 * 220 = 500, and the table ends on
  // the right margin.
  EXPECT_EQ(Item(page, "ラップ名称").box, (PrintRect{200, 340, 700, 380}));
  EXPECT_EQ(Item(page, "平均ﾗｯﾌﾟ").box.right, 1950);
  // 500 units hold 25 characters: "aaaa bbbb cccc dddd eeee" is 24 and adding " ffff" makes 29, so
  // the break falls at that space; wrapped lines follow 40 apart with no gap.
  EXPECT_EQ(Item(page, "aaaa bbbb cccc dddd eeee").box, (PrintRect{200, 410, 700, 450}));
  EXPECT_EQ(Item(page, "ffff gggg hhhh").box, (PrintRect{200, 450, 700, 490}));
  EXPECT_EQ(Item(page, "09:00:00.00").box.top, 410) << "the other cells stay on the first line";
  EXPECT_EQ(Item(page, "ラップ2").box.top, 510) << "the next row starts below the last name line";
}

TEST(PrintLayout, ARowTallerThanAPageStaysOnItsPageCut) {
  FixedMeasurer measurer;
  // 2000 characters at 25 a line are 80 lines; a page holds (2750 - 410) / 40 = 58.
  for (const bool first : {false, true}) {
    SCOPED_TRACE(first ? "as the first row" : "after a row");
    PrintRun run = Laps(first ? 2 : 3);
    run.rows[first ? 0 : 1][kColumnName] = std::string(2000, 'x');
    const PrintLayout layout(DatedSetup(), {run}, measurer);
    ASSERT_EQ(layout.status(), PrintLayout::Status::Ok);
    // The tall row gets a page of its own in both cases, and the row after it goes to the next
    // page.
    ASSERT_EQ(layout.PageCount(), first ? 2 : 3);
    const PrintPage tall = layout.Page(first ? 0 : 1);
    const std::vector<std::string> lines = NameItems(tall, 200);
    // Only the 58 lines that fit are placed here; the other 22 of the 80 are not on this page.
    ASSERT_EQ(lines.size(), 58u);
    EXPECT_EQ(lines.front(), std::string(25, 'x'));
    std::int32_t lowest = 0;
    for (const PrintTextItem& item : tall.items) {
      if (item.text == std::string(25, 'x')) lowest = std::max(lowest, item.box.bottom);
    }
    // A 59th line would end at 2770, past the 2750 limit.
    EXPECT_EQ(lowest, 410 + 58 * 40);
    EXPECT_LE(lowest, 2750) << "nothing reaches into the page number";
    for (int k = 0; k < layout.PageCount(); ++k) {
      EXPECT_FALSE(NameItems(layout.Page(k), 200).empty()) << "page " << k << " is empty";
    }
  }
}

TEST(PrintLayout, NoRoomForALineOrForTheColumns) {
  struct Case {
    const char* what;
    AppSettings::Print distances;
    std::string title;
    PrintLayout::Status status;
  };
  // Starts from the default distances, so each case differs from them only in the fields it sets.
  const auto with = [](auto change) {
    AppSettings::Print d;
    change(d);
    return d;
  };
  // A top margin of 2450 ends the first row exactly at 2750: date 40, gap 50, title 50, gap 50,
  // headings 40, gap 30 and row 40 add up to 300, so one unit more leaves no line. Five column
  // gaps of 400 are 2000, more than the 1750 width.
  const Case cases[] = {
      {"top margin past the last line", with([](auto& d) { d.top = 2451; }), "t", PrintLayout::Status::NoRoom},
      {"top margin leaving one line", with([](auto& d) { d.top = 2450; }), "t", PrintLayout::Status::Ok},
      {"side margins meeting", with([](auto& d) { d.left = 1000, d.right = 1100; }), "t", PrintLayout::Status::NoRoom},
      {"bottom margin past the top", with([](auto& d) { d.bottom = 32767; }), "t", PrintLayout::Status::NoRoom},
      {"column gaps wider than the page", with([](auto& d) { d.column = 400; }), "t", PrintLayout::Status::NoRoom},
      {"a title taller than the page", {}, std::string(5000, 'T'), PrintLayout::Status::NoRoom},
      {"a title of a million characters", {}, std::string(1000000, 'T'), PrintLayout::Status::NoRoom},
      {"stored distances out of range", with([](auto& d) { d.left = -500, d.top = -1, d.line = 99999; }), "t",
       PrintLayout::Status::Ok},
  };
  FixedMeasurer measurer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintSetup setup = DatedSetup();
    setup.distances = c.distances;
    const PrintLayout layout(setup, {Laps(3, c.title)}, measurer);
    EXPECT_EQ(layout.status(), c.status);
    // A layout without room has no pages, and Page(0) then yields an empty page.
    if (c.status == PrintLayout::Status::NoRoom) {
      EXPECT_EQ(layout.PageCount(), 0);
      EXPECT_TRUE(layout.Page(0).items.empty());
    } else {
      EXPECT_GE(layout.PageCount(), 1);
    }
  }
  PrintSetup setup = DatedSetup();
  setup.distances.left = -500;
  setup.distances.top = -1;
  setup.distances.line = 99999;
  const PrintLayout clamped(setup, {Laps(3)}, measurer);
  // Negative margins clamp to zero, so the date box starts at the paper corner.
  EXPECT_EQ(Item(clamped.Page(0), "2024/03/05").box, (PrintRect{0, 0, 1950, 40}));
  EXPECT_EQ(clamped.PageCount(), 3) << "a 32767 row gap puts every row on its own page";
}

TEST(PrintLayout, HistoryRunsAreNumberedEachFromOne) {
  LapRows longNames, one;
  // The longest names, from "lap with long name10" on, are 20 characters, so the name column is
  // 400 wide. Rows 60 apart from 410 fit 39 on a page, so the first entry takes two pages.
  for (int i = 0; i < 40; ++i) longNames.emplace_back().texts = Lap("lap with long name" + std::to_string(i));
  one.emplace_back().texts = Lap("a");
  const HistoryEntry first(longNames, "", ""), second(one, "", ""), empty(LapRows{}, "", "");
  FixedMeasurer measurer;
  // Each entry gets the base title with （履歴N）, where N is counted from 1. Each entry also has its
  // own page numbering and at least one page, even without rows.
  const PrintLayout layout(DatedSetup(), HistoryRuns("計測ウィンドウ1", {&first, &second, &empty}), measurer);
  ASSERT_EQ(layout.PageCount(), 4);
  const struct {
    int run;
    const char* title;
    const char* number;
  } expected[] = {
      {0, "計測ウィンドウ1（履歴1）", "1 / 2"},
      {0, "計測ウィンドウ1（履歴1）", "2 / 2"},
      {1, "計測ウィンドウ1（履歴2）", "1 / 1"},
      {2, "計測ウィンドウ1（履歴3）", "1 / 1"},
  };
  for (int k = 0; k < 4; ++k) {
    const PrintPage page = layout.Page(k);
    EXPECT_EQ(page.run, expected[k].run);
    Item(page, expected[k].title);
    Item(page, expected[k].number);
  }
  // Column widths are taken afresh for each entry: 20 characters of the longest name, or 10.
  EXPECT_EQ(Item(layout.Page(0), "ラップ名称").box.right, 200 + 20 * 20);
  EXPECT_EQ(Item(layout.Page(2), "ラップ名称").box.right, 200 + 10 * 20);
}

TEST(PrintLayout, DateAndCharacterTables) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // 2024-03-05 23:59 UTC.
  const FileTime stamp = kFileTimeUnixEpoch + 1709683140ull * 10000000ull;
  // TZ was set to UTC first, so 23:59 UTC stays on the 5th whatever the machine's zone.
  EXPECT_EQ(PrintDateText(stamp), "2024/03/05");
  // Character counts for the six columns in logical order; across these arguments only the last
  // three change.
  EXPECT_EQ(PrintColumnChars(0), (std::array<int, 6>{10, 8, 8, 11, 11, 11}));
  EXPECT_EQ(PrintColumnChars(1), (std::array<int, 6>{10, 8, 8, 10, 10, 10}));
  EXPECT_EQ(PrintColumnChars(2), (std::array<int, 6>{10, 8, 8, 9, 9, 9}));
  EXPECT_EQ(PrintColumnChars(3), (std::array<int, 6>{10, 8, 8, 9, 7, 8}));
  EXPECT_EQ(HistoryPrintTitle("計測ウィンドウ1", 1), "計測ウィンドウ1（履歴2）");
}

}  // namespace
}  // namespace kronlet
