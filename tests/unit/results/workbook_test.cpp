/*
 * Checks the spreadsheet side of result export: column letters and addresses, display widths, and
 * how a typed text is read as blank, text or time. It also checks styled ranges on a Worksheet and
 * column order rebuilt from stored positions. BuildListWorkbook and BuildHistoryWorkbook take a
 * SheetSource of title, headings and column formats, an ExportLayout made from saved settings, and
 * the lap rows; they give ResultSheets that WriteWorkbook saves as one file. The helpers supply
 * three laps whose names look like a number and a formula, and look up cells by row and column.
 */
#include "core/results/workbook.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "core/results/xlsx_writer.h"

namespace kronlet {
namespace {

TEST(Workbook, ColumnNamesAndAddresses) {
  // Letters count in base 26 without a zero digit: 27 is AA, 702 is 26 × 26 + 26 and so ZZ, and
  // 703 starts AAA; zero and negatives give an empty name.
  const std::pair<std::int32_t, const char*> cases[] = {
      {1, "A"},    {26, "Z"},   {27, "AA"},   {47, "AU"},     {52, "AZ"}, {53, "BA"},
      {256, "IV"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""},    {-3, ""},
  };
  for (const auto& [column, name] : cases) EXPECT_EQ(ColumnName(column), name) << column;
  // Row comes first, then column: 31 is 26 + 5, so AE.
  EXPECT_EQ(CellAddress(65536, 31), "AE65536");
}

TEST(Workbook, DisplayWidthCountsWideCharactersTwice) {
  // Wide characters count two and narrow ones one: "１２:" is 2 + 2 + 1 = 5, and "漢a" with the
  // four-byte character is 2 + 1 + 2 = 5.
  const std::pair<const char*, std::size_t> cases[] = {
      {"", 0},
      {"0:00:12.340", 11},
      {"ラップ名称", 10},
      {"ｽﾌﾟﾘｯﾄﾀｲﾑ", 9},  // half-width kana are narrow
      {"１２:", 5},
      {"漢a\xF0\xA0\x80\x8B", 5},  // U+2000B, outside the basic plane
      {"\xFF\xE3\x81", 3},         // stray bytes count one each
  };
  for (const auto& [text, width] : cases) EXPECT_EQ(DisplayWidth(text), width) << text;
}

TEST(Workbook, CellTextsAreReadAsASpreadsheetReadsTypedTexts) {
  using Kind = CellValue::Kind;
  struct Case {
    const char* text;
    const char* numberFormat;
    Kind kind;
    std::uint64_t ms;    // Time only
    const char* format;  // Time only: the format that shows the text as written
  };
  // As the cases show, minutes and seconds need two digits below 60, and a fraction needs one to
  // three digits after a dot. A leading or trailing space, full-width digits, formulas and any
  // nonempty text under "@" stay text; a ten-digit hour stays text while 999999999 hours are read.
  // A text in another form keeps its own look: "0:01:05.500" under a two-decimal column keeps
  // three decimals, and "9:05:00.00" or "24:00:00.00" take [h] instead of the column's hh.
  const Case cases[] = {
      {"", "[h]:mm:ss.000", Kind::Blank, 0, ""},
      {"", "@", Kind::Blank, 0, ""},
      {"0001", "@", Kind::Text, 0, ""},
      {"0:00:12.340", "@", Kind::Text, 0, ""},
      // Times written in the column's own form keep the column's format.
      {"0:00:12.340", "[h]:mm:ss.000", Kind::Time, 12340, "[h]:mm:ss.000"},
      {"1193:02:47.295", "[h]:mm:ss.000", Kind::Time, 4294967295u, "[h]:mm:ss.000"},
      {"0:01:05.5", "[h]:mm:ss.0", Kind::Time, 65500, "[h]:mm:ss.0"},
      {"09:00:01.23", "hh:mm:ss.00", Kind::Time, 32401230, "hh:mm:ss.00"},
      {"23:59:59", "hh:mm:ss", Kind::Time, 86399000, "hh:mm:ss"},
      // Other forms (read from a file) keep their own look instead of being reshaped by the column.
      {"0:01:05", "[h]:mm:ss.000", Kind::Time, 65000, "[h]:mm:ss"},
      {"0:01:05.500", "[h]:mm:ss.00", Kind::Time, 65500, "[h]:mm:ss.000"},
      {"9:05:00.00", "hh:mm:ss.00", Kind::Time, 32700000, "[h]:mm:ss.00"},
      {"24:00:00.00", "hh:mm:ss.00", Kind::Time, 86400000, "[h]:mm:ss.00"},
      {"01:00:00.000", "[h]:mm:ss.000", Kind::Time, 3600000, "hh:mm:ss.000"},
      {"12:00:00", "", Kind::Time, 43200000, "[h]:mm:ss"},
      {"999999999:59:59.999", "[h]:mm:ss.000", Kind::Time, 3599999999999999ull, "[h]:mm:ss.000"},
      // Everything else stays text, formulas above all.
      {"=1+1", "[h]:mm:ss.000", Kind::Text, 0, ""},
      {"=NOW()", "", Kind::Text, 0, ""},
      {"123", "[h]:mm:ss", Kind::Text, 0, ""},
      {"024:00:00", "[h]:mm:ss", Kind::Text, 0, ""},
      {"1234567890:00:00", "[h]:mm:ss", Kind::Text, 0, ""},
      {"0:60:00", "[h]:mm:ss", Kind::Text, 0, ""},
      {"0:00:60", "[h]:mm:ss", Kind::Text, 0, ""},
      {"0:0:01", "[h]:mm:ss", Kind::Text, 0, ""},
      {"0:00:01.", "[h]:mm:ss", Kind::Text, 0, ""},
      {"0:00:01.1234", "[h]:mm:ss", Kind::Text, 0, ""},
      {"0:00:01.1a", "[h]:mm:ss", Kind::Text, 0, ""},
      {"0:00:01 ", "[h]:mm:ss", Kind::Text, 0, ""},
      {" 0:00:01", "[h]:mm:ss", Kind::Text, 0, ""},
      {"１:00:00", "[h]:mm:ss", Kind::Text, 0, ""},
      {"12:34", "hh:mm:ss", Kind::Text, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " under " + c.numberFormat);
    const CellValue value = InterpretCellText(c.text, c.numberFormat);
    ASSERT_EQ(value.kind, c.kind);
    if (c.kind == Kind::Time) {
      // Days are milliseconds over 86400000: 1193:02:47.295 is 1193 × 3600000 + 2 × 60000 + 47295
      // = 4294967295 ms.
      EXPECT_DOUBLE_EQ(value.days, static_cast<double>(c.ms) / 86400000.0);
      EXPECT_EQ(value.format, c.format);
    }
  }
}

TEST(Worksheet, RangesTakeTheirCornersInAnyOrderAndStopAtTheSheet) {
  Worksheet sheet("s");
  // Corners are row and column pairs, B3 then A2, and the range is the rectangle between them
  // whichever comes first.
  sheet.SetNumberFormat({3, 2, 2, 1}, "@");  // B3 and A2 span A2:B3
  for (const auto& [row, column] : {std::pair{2, 1}, {2, 2}, {3, 1}, {3, 2}}) {
    const SheetCell* cell = sheet.Find(row, column);
    ASSERT_NE(cell, nullptr) << CellAddress(row, column);
    EXPECT_EQ(sheet.StyleOf(*cell).numberFormat, "@");
  }
  sheet.SetAlignRight({2, 2, 2, 2});
  EXPECT_TRUE(sheet.StyleOf(*sheet.Find(2, 2)).alignRight);
  EXPECT_EQ(sheet.StyleOf(*sheet.Find(2, 2)).numberFormat, "@") << "a second step keeps the first";
  EXPECT_FALSE(sheet.StyleOf(*sheet.Find(2, 1)).alignRight);
  EXPECT_EQ(sheet.Styles().size(), 3u) << "equal styles are shared";

  // The range runs past the last row and column, so only column kSheetColumns of rows kSheetRows −
  // 1 and kSheetRows is set, and no row beyond the sheet appears.
  sheet.SetNumberFormat({kSheetRows - 1, kSheetColumns, kSheetRows + 5, kSheetColumns + 5}, "@");
  EXPECT_NE(sheet.Find(kSheetRows, kSheetColumns), nullptr);
  EXPECT_EQ(sheet.Rows().rbegin()->first, kSheetRows);
  EXPECT_EQ(sheet.Rows().rbegin()->second.size(), 1u);

  const std::string text = "x";
  // A text block starting one row above the end is cut at the last row.
  sheet.SetTexts(kSheetRows - 1, 1, 5, 2, [&](std::int64_t, std::int32_t) -> const std::string& { return text; });
  EXPECT_EQ(sheet.Rows().rbegin()->first, kSheetRows);
  // Row 0 and a column past the last lie outside the sheet and are dropped, so the first row stays
  // 2.
  sheet.SetText(0, 1, "lost");
  sheet.SetText(1, kSheetColumns + 1, "lost");
  EXPECT_EQ(sheet.Find(0, 1), nullptr);
  EXPECT_EQ(sheet.Rows().begin()->first, 2);
}

TEST(ColumnOrder, FromTheStoredPositions) {
  const struct {
    std::array<std::int32_t, kLapColumnCount> positions;
    // positions[c] is where logical column c is shown, and the order lists logical columns by
    // shown position: the average at position 0 gives {5, 0, 1, 2, 3, 4}. A repeated position, or
    // one outside 0 to 5, falls back to the logical order.
    ColumnOrder order;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5}, kLogicalColumnOrder},
      {{1, 2, 3, 4, 5, 0}, {5, 0, 1, 2, 3, 4}},  // the average moved to the front
      {{5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1, 0}},
      {{0, 0, 2, 3, 4, 5}, kLogicalColumnOrder},  // damaged: a position twice
      {{0, 1, 2, 3, 4, 6}, kLogicalColumnOrder},
      {{-1, 1, 2, 3, 4, 5}, kLogicalColumnOrder},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnOrderFromPositions(c.positions), c.order);
}

// --- Result sheets ---

LapRow Row(std::array<std::string, kLapColumnCount> texts) {
  LapRow row;
  row.texts = std::move(texts);
  return row;
}

// The second name looks like a number and the third like a formula; both must stay text in the
// sheet.
LapRows ThreeLaps() {
  return {
      Row({"ラップ1", "09:00:00.00", "09:00:12.34", "0:00:12.340", "0:00:12.340", "0:00:12.340"}),
      Row({"0001", "09:00:12.34", "09:00:27.34", "0:00:27.340", "0:00:15.000", "0:00:13.670"}),
      Row({"=1+1", "09:00:27.34", "09:00:37.33", "0:00:37.330", "0:00:09.990", "0:00:12.443"}),
  };
}

// Both precisions at 0 give hh:mm:ss.00 for clock times and [h]:mm:ss.000 for lap times, as
// checked below.
SheetSource Source(LapPrecision precision = 0, ClockPrecision clock = 0) {
  SheetSource source;
  source.title = "計測ウィンドウ1";
  source.headings = ListHeadings();
  source.formats = MakeColumnFormats(precision, clock);
  return source;
}

// On a miss the failure is recorded and a static empty cell comes back, so the test runs on.
const SheetCell& At(const Worksheet& sheet, const char* address, std::int32_t row, std::int32_t column) {
  const SheetCell* cell = sheet.Find(row, column);
  static const SheetCell kNone{};
  EXPECT_NE(cell, nullptr) << address;
  return cell != nullptr ? *cell : kNone;
}

TEST(ResultSheet, DefaultLayoutWithLines) {
  AppSettings::ExlSave settings;
  settings.line = 1;
  const LapRows rows = ThreeLaps();
  // With the default placement the title takes A1, the headings row 2 and the laps rows 3 to 5.
  const std::vector<ResultSheet> sheets = BuildListWorkbook(Source(), MakeExportLayout(settings), rows);
  ASSERT_EQ(sheets.size(), 1u);
  const Worksheet& sheet = sheets[0].sheet;
  EXPECT_EQ(sheets[0].droppedRows, 0);

  const SheetCell& title = At(sheet, "A1", 1, 1);
  EXPECT_EQ(title.text, "計測ウィンドウ1");
  // In this lined layout the third style field is set on headings and laps, but not on the title.
  EXPECT_EQ(sheet.StyleOf(title), (CellStyle{"@", false, false}));
  const char* headings[] = {"ﾗｯﾌﾟ名称", "開始時刻", "終了時刻", "ｽﾌﾟﾘｯﾄﾀｲﾑ", "ﾗｯﾌﾟﾀｲﾑ", "平均ﾗｯﾌﾟ"};
  for (int c = 0; c < kLapColumnCount; ++c) {
    const SheetCell& cell = At(sheet, "heading", 2, c + 1);
    EXPECT_EQ(cell.text, headings[c]);
    EXPECT_EQ(sheet.StyleOf(cell), (CellStyle{"@", c > 0, true})) << "time headings stand right";
  }
  const char* formats[] = {"@", "hh:mm:ss.00", "hh:mm:ss.00", "[h]:mm:ss.000", "[h]:mm:ss.000", "[h]:mm:ss.000"};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < kLapColumnCount; ++c) {
      const SheetCell& cell = At(sheet, "lap", r + 3, c + 1);
      EXPECT_EQ(cell.text, rows[static_cast<std::size_t>(r)].texts[static_cast<std::size_t>(c)]);
      EXPECT_EQ(sheet.StyleOf(cell), (CellStyle{formats[c], false, true}));
    }
  }
  EXPECT_EQ(sheet.Rows().size(), 5u);
  EXPECT_EQ(sheet.Rows().rbegin()->first, 5);

  // Widths follow the widest shown text of each column, the title included.
  EXPECT_DOUBLE_EQ(sheet.ColumnWidths().at(1), 16.0);  // 計測ウィンドウ1: 15
  EXPECT_DOUBLE_EQ(sheet.ColumnWidths().at(2), 12.0);  // 09:00:00.00: 11
  EXPECT_DOUBLE_EQ(sheet.ColumnWidths().at(4), 12.0);  // 0:00:12.340 and ｽﾌﾟﾘｯﾄﾀｲﾑ: 11 and 9
  EXPECT_EQ(sheet.ColumnWidths().size(), 6u);
}

TEST(ResultSheet, BlockPlacementOrderAndTitle) {
  struct Case {
    const char* what;
    std::int32_t titleX, titleY, dataX, dataY;
    std::int32_t title;
    ColumnOrder order;
    // Expected: the block's first column and heading row, where the title is (0 = nowhere).
    std::int32_t left, top, titleColumn, titleRow;
  };
  // Out-of-range stored cells clamp: columns below 1 go to 1, row 0 to 1, and a data row of 70000
  // to 65535. A data column of 999 comes back to 251 so the six columns end at 256; the title
  // column 300 also goes to 251, and its row 99999 to 65536.
  const Case cases[] = {
      {"data from column Z", 1, 1, 26, 2, 1, kLogicalColumnOrder, 26, 2, 1, 1},
      {"data from column AU", 1, 1, 47, 2, 1, kLogicalColumnOrder, 47, 2, 1, 1},
      {"title off", 1, 1, 1, 2, 0, kLogicalColumnOrder, 1, 2, 0, 0},
      {"columns moved", 3, 5, 2, 7, 1, {5, 0, 1, 2, 3, 4}, 2, 7, 3, 5},
      {"stored cells out of range", -4, 0, 0, 70000, 1, kLogicalColumnOrder, 1, 65535, 1, 1},
      {"columns past the list", 300, 99999, 999, 1, 1, kLogicalColumnOrder, 251, 1, 251, 65536},
  };
  const LapRows rows = ThreeLaps();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppSettings::ExlSave settings;
    settings.title = c.title;
    settings.titleX = c.titleX;
    settings.titleY = c.titleY;
    settings.dataX = c.dataX;
    settings.dataY = c.dataY;
    SheetSource source = Source(1, 1);
    source.order = c.order;
    const Worksheet sheet = BuildListWorkbook(source, MakeExportLayout(settings), rows)[0].sheet;
    for (int i = 0; i < kLapColumnCount; ++i) {
      // order[i] names the logical column shown at position i, which picks the heading, text and
      // format expected there.
      const auto logical = static_cast<std::size_t>(c.order[static_cast<std::size_t>(i)]);
      EXPECT_EQ(At(sheet, "heading", c.top, c.left + i).text, source.headings[logical]);
      const SheetCell& last = At(sheet, "last lap", c.top + 3, c.left + i);
      EXPECT_EQ(last.text, rows[2].texts[logical]);
      EXPECT_EQ(sheet.StyleOf(last).numberFormat, source.formats[logical].numberFormat);
    }
    if (c.titleRow > 0) {
      EXPECT_EQ(At(sheet, "title", c.titleRow, c.titleColumn).text, source.title);
    }
    std::size_t cells = 0;
    for (const auto& [row, list] : sheet.Rows()) cells += list.size();
    EXPECT_EQ(cells, 4u * kLapColumnCount + (c.titleRow > 0 ? 1 : 0)) << "nothing outside the block and title";
  }
}

TEST(ResultSheet, ATitleCellInsideTheBlockEndsAsTheStepsLeaveIt) {
  const LapRows rows = ThreeLaps();
  // Builds the default list sheet with only the title cell moved.
  const auto build = [&rows](std::int32_t x, std::int32_t y) {
    AppSettings::ExlSave settings;
    settings.titleX = x;
    settings.titleY = y;
    return BuildListWorkbook(Source(), MakeExportLayout(settings), rows)[0].sheet;
  };
  // On a lap's split time: the lap's text wins, in the text format the title step gave the cell.
  const Worksheet onSplit = build(4, 3);
  const SheetCell& split = At(onSplit, "D3", 3, 4);
  EXPECT_EQ(split.text, "0:00:12.340");
  EXPECT_EQ(onSplit.StyleOf(split).numberFormat, "@");
  EXPECT_EQ(InterpretCellText(split.text, onSplit.StyleOf(split).numberFormat).kind, CellValue::Kind::Text);
  EXPECT_EQ(onSplit.StyleOf(At(onSplit, "D4", 4, 4)).numberFormat, "[h]:mm:ss.000");
  // On a heading: the heading, still right-aligned text.
  const Worksheet onHeading = build(5, 2);
  EXPECT_EQ(At(onHeading, "E2", 2, 5).text, "ﾗｯﾌﾟﾀｲﾑ");
  EXPECT_EQ(onHeading.StyleOf(At(onHeading, "E2", 2, 5)), (CellStyle{"@", true, false}));
}

TEST(ResultSheet, RowsBelowTheSheetAreLeftOutAndCounted) {
  // A sheet of 65536 rows with the headings on row 65535: only the first lap fits.
  AppSettings::ExlSave settings;
  // Headings on row 65535 of a sheet cut to 65536 rows leave room for one lap, and the other two
  // are counted in droppedRows.
  settings.dataY = 65535;
  ExportLayout layout = MakeExportLayout(settings);
  layout.sheetRows = 65536;
  const LapRows rows = ThreeLaps();
  const ResultSheet result = BuildListWorkbook(Source(), layout, rows)[0];
  EXPECT_EQ(result.droppedRows, 2);
  EXPECT_EQ(At(result.sheet, "heading", 65535, 1).text, "ﾗｯﾌﾟ名称");
  EXPECT_EQ(At(result.sheet, "first lap", 65536, 1).text, "ラップ1");
  EXPECT_EQ(result.sheet.Rows().rbegin()->first, 65536);

  // An empty list: the headings alone.
  const ResultSheet empty = BuildListWorkbook(Source(), MakeExportLayout({}), LapRows{})[0];
  EXPECT_EQ(empty.droppedRows, 0);
  EXPECT_EQ(At(empty.sheet, "heading", 2, 6).text, "平均ﾗｯﾌﾟ");
  for (const auto& [row, cells] : empty.sheet.Rows()) {
    for (const SheetCell& cell : cells) EXPECT_TRUE(row <= 2 || cell.text.empty()) << CellAddress(row, cell.column);
  }
}

TEST(ResultSheet, HistoryGivesOneNamedSheetPerEntry) {
  LapRows first = ThreeLaps();
  // The second entry keeps only the first lap.
  LapRows second(first.begin(), first.begin() + 1);
  const HistoryEntry a(first, "", ""), b(second, "", ""), c(LapRows{}, "", "");
  const std::vector<ResultSheet> sheets = BuildHistoryWorkbook(Source(), MakeExportLayout({}), {&a, &b, &c});
  ASSERT_EQ(sheets.size(), 3u);
  const char* names[] = {"履歴1", "履歴2", "履歴3"};
  // These are the last rows for three, one and no laps under headings on row 2; the empty entry
  // still has a blank formatted row 3, which the check adds.
  const std::size_t lastRows[] = {5, 3, 2};
  for (std::size_t e = 0; e < 3; ++e) {
    EXPECT_EQ(sheets[e].sheet.Name(), names[e]);
    EXPECT_EQ(At(sheets[e].sheet, "title", 1, 1).text, "計測ウィンドウ1");
    EXPECT_EQ(static_cast<std::size_t>(sheets[e].sheet.Rows().rbegin()->first), lastRows[e] + (e == 2 ? 1 : 0))
        << "an empty entry still formats the row below its headings";
  }
  // D4 is the second lap's split time, read by logical column index from its stored row.
  EXPECT_EQ(At(sheets[0].sheet, "split", 4, 4).text, "0:00:27.340") << "stored texts by logical column";

  // Without entries there is still one sheet, and it holds no cells.
  const std::vector<ResultSheet> none = BuildHistoryWorkbook(Source(), MakeExportLayout({}), {});
  ASSERT_EQ(none.size(), 1u);
  EXPECT_TRUE(none[0].sheet.Rows().empty());
}

// --- Writing ---

TEST(WriteWorkbook, WritesAndReplacesAtomically) {
  test_support::TempDir dir;
  const LapRows rows = ThreeLaps();
  const auto sheets = BuildListWorkbook(Source(), MakeExportLayout({}), rows);
  // A file already at the path, holding the text "old", shows that the save replaces it.
  test_support::WriteBytes(dir / "out.xlsx", "old");
  const WorkbookWriteResult result = WriteWorkbook(dir / "out.xlsx", sheets);
  ASSERT_TRUE(result.ok) << result.reason;
  const std::string bytes = test_support::ReadBytes(dir / "out.xlsx");
  // An xlsx is a zip archive, and a zip file starts with the bytes "PK".
  EXPECT_EQ(bytes.substr(0, 2), "PK") << "a zip container";
  // No other file is left in the folder after the save.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.xlsx"});
}

TEST(WriteWorkbook, AnyFailureLeavesNoFileAndSaysWhy) {
  test_support::TempDir dir;
  test_support::WriteBytes(dir / "kept.xlsx", "old");

  // A text longer than a cell holds must not vanish from a workbook reported as saved.
  LapRows rows = ThreeLaps();
  // The overlong name lies in the second lap, on row 4 under headings on row 2, so the reason
  // names A4; the old file and the folder stay as they were.
  rows[1].texts[kColumnName] = std::string(kCellTextMax + 1, 'x');
  WorkbookWriteResult result =
      WriteWorkbook(dir / "kept.xlsx", BuildListWorkbook(Source(), MakeExportLayout({}), rows));
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.reason.find("A4"), std::string::npos) << result.reason;
  EXPECT_EQ(test_support::ReadBytes(dir / "kept.xlsx"), "old");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.xlsx"});

  // The longest text a cell holds is written.
  rows[1].texts[kColumnName] = std::string(kCellTextMax, 'x');
  // Exactly kCellTextMax characters is within the limit, so this save succeeds.
  result = WriteWorkbook(dir / "full.xlsx", BuildListWorkbook(Source(), MakeExportLayout({}), rows));
  EXPECT_TRUE(result.ok) << result.reason;

  // A sheet name the format refuses.
  std::vector<ResultSheet> badName;
  // A slash makes the name one the format refuses; the reason quotes the name and no file is made.
  badName.push_back({Worksheet("a/b"), 0});
  result = WriteWorkbook(dir / "name.xlsx", badName);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.reason.find("a/b"), std::string::npos) << result.reason;
  EXPECT_FALSE(std::filesystem::exists(dir / "name.xlsx"));

  // A folder that does not exist.
  result = WriteWorkbook(dir / "missing" / "out.xlsx", BuildListWorkbook(Source(), MakeExportLayout({}), rows));
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.reason.empty());
  // Still only kept.xlsx and full.xlsx remain: the save into a missing folder left nothing behind.
  EXPECT_EQ(dir.Entries().size(), 2u);
}

}  // namespace
}  // namespace kronlet
