/*
 * Checks the two clipboard texts for lap rows and how they are pasted back. ReadableLapText writes
 * the selected rows as tab-separated lines ending in CR LF, with a heading line, in display column
 * order. PrivateLapText writes the logical order plus a check-mark field, with LF line ends.
 * ParsePrivateLapText reads that private text into ClipboardLap entries, each with six texts and
 * an optional check. ReplaceWithClipboardLaps then replaces every row of a CLapRecord with them,
 * parsing lap times at the record's precision. Splits and averages are filled in only by a later
 * Recalculate.
 */
#include "core/results/clipboard_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kronlet {
namespace {

// This heading line starts the readable text whenever the logical column order is used.
const std::string kHeadings = "ﾗｯﾌﾟ名称\t開始時刻\t終了時刻\tｽﾌﾟﾘｯﾄﾀｲﾑ\tﾗｯﾌﾟﾀｲﾑ\t平均ﾗｯﾌﾟ\r\n";

// Rows are checked unless the caller says otherwise.
LapRow Row(std::array<std::string, kLapColumnCount> texts, bool checked = true) {
  LapRow row;
  row.texts = std::move(texts);
  row.checked = checked;
  return row;
}

// The second row is unchecked, and the fourth has a name but no times, so both the check-mark
// field and empty cells are covered.
LapRows FourRows() {
  return {Row({"ラップ1", "09:00:00", "09:01:05", "0:01:05.500", "0:01:05.500", "0:01:05.500"}),
          Row({"ラップ2", "09:01:05", "09:02:00", "0:02:00.000", "0:00:54.500", "0:01:00.000"}, false),
          Row({"ラップ3", "09:02:00", "09:03:30", "0:03:30.250", "0:01:30.250", "0:01:10.083"}),
          Row({"ラップ4", "", "", "", "", ""})};
}

TEST(ClipboardTextTest, ReadableTextHasHeadingsAndRowsInDisplayOrder) {
  const LapRows rows = FourRows();
  struct Case {
    const char* what;
    std::vector<int> selected;
    ColumnOrder order;
    std::string expected;
  };
  // Selections are 0-based row indexes. They are sorted and deduplicated, and indexes outside the
  // rows are dropped. When nothing valid is left, the result is empty, without even a heading
  // line.
  const Case cases[] = {
      {"one named row without times", {3}, kLogicalColumnOrder, kHeadings + "ラップ4\t\t\t\t\t\r\n"},
      {"lap column dragged to the front, rows 1 and 3 (1-based)",
       {0, 2},
       {4, 0, 1, 2, 3, 5},
       "ﾗｯﾌﾟﾀｲﾑ\tﾗｯﾌﾟ名称\t開始時刻\t終了時刻\tｽﾌﾟﾘｯﾄﾀｲﾑ\t平均ﾗｯﾌﾟ\r\n"
       "0:01:05.500\tラップ1\t09:00:00\t09:01:05\t0:01:05.500\t0:01:05.500\r\n"
       "0:01:30.250\tラップ3\t09:02:00\t09:03:30\t0:03:30.250\t0:01:10.083\r\n"},
      {"selection unsorted and twice: row order, once each",
       {2, 0, 2},
       kLogicalColumnOrder,
       kHeadings + "ラップ1\t09:00:00\t09:01:05\t0:01:05.500\t0:01:05.500\t0:01:05.500\r\n" +
           "ラップ3\t09:02:00\t09:03:30\t0:03:30.250\t0:01:30.250\t0:01:10.083\r\n"},
      {"an order that is not a permutation counts as the logical order",
       {3},
       {4, 4, 1, 2, 3, 5},
       kHeadings + "ラップ4\t\t\t\t\t\r\n"},
      {"nothing selected", {}, kLogicalColumnOrder, ""},
      {"indexes that are no rows", {-1, 4}, kLogicalColumnOrder, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadableLapText(rows, c.selected, c.order), c.expected) << c.what;
  }
}

TEST(ClipboardTextTest, PrivateTextKeepsLogicalOrderAndCheckMarks) {
  // Index 7 is outside the four rows and is skipped. The last field is 0 or 1 from the row's check
  // mark, and no heading line is written.
  EXPECT_EQ(PrivateLapText(FourRows(), {1, 3, 7}),
            "ラップ2\t09:01:05\t09:02:00\t0:02:00.000\t0:00:54.500\t0:01:00.000\t0\n"
            "ラップ4\t\t\t\t\t\t1\n");
  EXPECT_EQ(PrivateLapText(FourRows(), {}), "");
}

TEST(ClipboardTextTest, TabsAndLineBreaksInsideACellBecomeSpaces) {
  const LapRows rows{Row({"a\tb\r\nc", "", "", "", "0:00:01.000", ""})};
  // Tab, CR and LF each become one space. This keeps the cell count fixed, so the lap value still
  // lands in its own column.
  EXPECT_EQ(PrivateLapText(rows, {0}), "a b  c\t\t\t\t0:00:01.000\t\t1\n");
  EXPECT_EQ(ReadableLapText(rows, {0}, kLogicalColumnOrder), kHeadings + "a b  c\t\t\t\t0:00:01.000\t\r\n");
  // The private line still reads back into the same columns.
  const auto laps = ParsePrivateLapText(PrivateLapText(rows, {0}));
  ASSERT_EQ(laps.size(), 1u);
  EXPECT_EQ(laps[0].texts[kColumnLap], "0:00:01.000");
}

TEST(ClipboardTextTest, ReaderTakesMissingExtraAndDamagedFields) {
  using Texts = std::array<std::string, kLapColumnCount>;
  struct Case {
    const char* what;
    std::string text;
    std::vector<Texts> texts;
    std::vector<std::optional<bool>> checks;
  };
  // Fields are split at tabs, with the seventh field as the check mark. A missing or empty seventh
  // field gives no check (nullopt), and fields after the seventh are ignored.
  const Case cases[] = {
      {"a full line", "n\ts\te\tsp\tl\ta\t0\n", {{"n", "s", "e", "sp", "l", "a"}}, {false}},
      {"fewer fields: empty texts, no check mark", "n\ts\n", {{"n", "s", "", "", "", ""}}, {std::nullopt}},
      {"six tabs with an empty check field", "n\t\t\t\t\t\t\n", {{"n", "", "", "", "", ""}}, {std::nullopt}},
      {"fields beyond the check mark are ignored",
       "n\ts\te\tsp\tl\ta\t1\tmore\t0\n",
       {{"n", "s", "e", "sp", "l", "a"}},
       {true}},
      {"check mark read as a leading decimal number",
       "a\t\t\t\t\t\t 7x\nb\t\t\t\t\t\t-0\nc\t\t\t\t\t\tyes\nd\t\t\t\t\t\t+12\n",
       {{"a"}, {"b"}, {"c"}, {"d"}},
       {true, false, std::nullopt, true}},
      {"text after the last line feed is not read", "a\nb", {{"a"}}, {std::nullopt}},
      {"no line feed at all", "a\t\t\t\t\t\t1", {}, {}},
      {"empty text", "", {}, {}},
      {"an empty line is a row without a name", "\n", {{""}}, {std::nullopt}},
      {"a carriage return before the line feed is dropped",
       "a\t\t\t\t\t\t1\r\nb\r\n",
       {{"a"}, {"b"}},
       {true, std::nullopt}},
      {"a zero character ends the text", std::string("a\n\0b\n", 5), {{"a"}}, {std::nullopt}},
      {"bytes that are not UTF-8 are mended",
       "\xff\xe3\x81\tok\n",
       {{"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "ok"}},
       {std::nullopt}},
  };
  for (const Case& c : cases) {
    const std::vector<ClipboardLap> laps = ParsePrivateLapText(c.text);
    ASSERT_EQ(laps.size(), c.texts.size()) << c.what;
    for (std::size_t i = 0; i < laps.size(); ++i) {
      EXPECT_EQ(laps[i].texts, c.texts[i]) << c.what << ", line " << i;
      EXPECT_EQ(laps[i].checked, c.checks[i]) << c.what << ", line " << i;
    }
  }
}

class ClipboardPasteTest : public ::testing::Test {
 protected:
  std::unique_ptr<CLapRecord> Record(LapPrecision precision) {
    // Each call builds a fresh record over the shared settings, at the precision the case asks
    // for.
    return std::make_unique<CLapRecord>(settings_, precision, 2);
  }
  AppSettings settings_;
};

TEST_F(ClipboardPasteTest, CopiedRowsArriveWithCheckMarksAndRecalculatedSplits) {
  const LapRows source = FourRows();
  auto record = Record(0);
  // The five named rows exist only to show that pasting replaces them all.
  for (int i = 0; i < 5; ++i) record->AddNamedRow();

  // The selection {1, 2, 3} carries rows two to four of the source, with their check marks,
  // through the private text.
  ReplaceWithClipboardLaps(*record, ParsePrivateLapText(PrivateLapText(source, {1, 2, 3})), true);
  ASSERT_EQ(record->RowCount(), 3) << "the pasted rows replace all five";
  const LapRow& first = record->Row(0);
  EXPECT_EQ(first.texts, (std::array<std::string, kLapColumnCount>{
                             "ラップ2", "09:01:05", "09:02:00", "0:00:54.500", "0:00:54.500", ""}))
      << "the lap stands in for the split until the recalculation; no average yet";
  EXPECT_FALSE(first.checked);
  EXPECT_TRUE(first.data.IsMeasured());
  // 0:00:54.500 is read as 54500 milliseconds.
  EXPECT_EQ(first.data.Value(), 54500u);
  EXPECT_FALSE(first.running);
  EXPECT_TRUE(record->Row(1).checked);
  const LapRow& named = record->Row(2);
  EXPECT_EQ(named.texts, (std::array<std::string, kLapColumnCount>{"ラップ4", "", "", "", "", ""}));
  EXPECT_FALSE(named.data.IsMeasured()) << "a named-only row stays unmeasured";

  record->Recalculate();
  EXPECT_EQ(record->Row(0).texts[kColumnSplit], "0:00:54.500");
  // The second split adds the two laps: 54500 + 90250 = 144750 ms, shown as 0:02:24.750. The
  // average is 144750 / 2 = 72375 ms, or 0:01:12.375.
  EXPECT_EQ(record->Row(1).texts[kColumnSplit], "0:02:24.750");
  EXPECT_EQ(record->Row(1).texts[kColumnAverage], "0:01:12.375");
  // The row with only a name gets no split.
  EXPECT_EQ(record->Row(2).texts[kColumnSplit], "");
}

TEST_F(ClipboardPasteTest, LapTextsAreReadAtTheTargetPrecision) {
  struct Case {
    const char* what;
    std::string line;
    LapPrecision precision;
    std::optional<TimeMs> value;  // none: the row is named only
    std::string lapText;
  };
  // At precision 2, 65678 ms is truncated to tenths: 65600, shown as 0:01:05.6. The longest
  // accepted time is 4294967295 ms, shown as 1193:02:47.295.
  const Case cases[] = {
      {"finer lap truncated to tenths", "a\t\t\t\t0:01:05.678\t\t1\n", 2, 65600, "0:01:05.6"},
      {"same precision kept", "a\t\t\t\t0:01:05.678\t\t1\n", 0, 65678, "0:01:05.678"},
      {"longest time", "a\t\t\t\t1193:02:47.295\t\t1\n", 0, kMaxTimeMs, "1193:02:47.295"},
      // Texts that are no time make no lap, as in a result file.
      {"unreadable lap", "a\t09:00:00\t09:00:01\t\tlap?\t\t1\n", 0, std::nullopt, ""},
      {"negative lap", "a\t\t\t\t-0:00:01.000\t\t1\n", 0, std::nullopt, ""},
      {"lap beyond 32 bits", "a\t\t\t\t99999999:99:99.999\t\t1\n", 0, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    auto record = Record(c.precision);
    ReplaceWithClipboardLaps(*record, ParsePrivateLapText(c.line), true);
    ASSERT_EQ(record->RowCount(), 1) << c.what;
    const LapRow& row = record->Row(0);
    EXPECT_EQ(row.data.IsMeasured(), c.value.has_value()) << c.what;
    if (c.value) {
      EXPECT_EQ(row.data.Value(), *c.value) << c.what;
    } else {
      // When the lap cannot be read, every text but the name is cleared, including valid start and
      // end times.
      EXPECT_EQ(row.texts, (std::array<std::string, kLapColumnCount>{"a", "", "", "", "", ""})) << c.what;
    }
    EXPECT_EQ(row.texts[kColumnLap], c.lapText) << c.what;
  }
}

TEST_F(ClipboardPasteTest, LinesWithoutCheckMarkTakeTheDefault) {
  // The first line has no check-mark field and so takes the default; the other two carry explicit
  // marks of 1 and 0.
  const auto laps = ParsePrivateLapText("a\t\t\t\t0:00:01.000\nb\t\t\t\t\t\t1\nc\t\t\t\t\t\t0\n");
  for (const bool defaultCheck : {false, true}) {
    auto record = Record(0);
    ReplaceWithClipboardLaps(*record, laps, defaultCheck);
    ASSERT_EQ(record->RowCount(), 3);
    EXPECT_EQ(record->Row(0).checked, defaultCheck);
    EXPECT_TRUE(record->Row(1).checked);
    EXPECT_FALSE(record->Row(2).checked);
  }
}

}  // namespace
}  // namespace kronlet
