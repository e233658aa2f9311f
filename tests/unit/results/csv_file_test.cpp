/*
 * Checks the lap result CSV format. Reading goes through CsvLineToRow for one decoded line, and
 * through CsvParser for bytes arriving in pieces. CsvParser decodes UTF-8 when the data starts
 * with a byte order mark and code page 932 otherwise, and it splits lines at LF. ParseCsv and
 * ReadCsvFile wrap the parser; ReadCsvFile adds file errors, progress reports and cancellation.
 * Writing goes through EncodeCsv and WriteCsvFile, which produce code page 932 with CR LF line
 * ends in display column order, replace characters they cannot encode and list the rows affected.
 * Several tests write a file, read it back and write it again to compare the bytes.
 */
#include "core/results/csv_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <random>

#include "support/temp_dir.h"
#include "core/app/text_encoding.h"

namespace kronlet {
namespace {

// U+FFFD marks input that could not be decoded.
constexpr const char* kReplacementChar = "\xEF\xBF\xBD";  // U+FFFD

using test_support::ReadBytes;
using test_support::WriteBytes;

// Only the texts are set. The row stays unmeasured, unchecked and not running until something
// parses a lap.
LapRow MakeRow(std::array<std::string, kLapColumnCount> texts) {
  LapRow row;
  row.texts = std::move(texts);
  return row;
}

// --- Reading one line ---

struct LineCase {
  const char* line;
  std::array<std::string, kLapColumnCount> texts;
  bool measured;
  // ms is compared only when measured is true.
  TimeMs ms;
};

TEST(CsvLine, FieldsTimesAndLapValue) {
  // A line with six or more fields takes its last five fields as the time columns and joins
  // everything before them, commas included, as the name. For example, ",a,,b,1,2,3,4,5" has nine
  // fields, so the name is ",a,,b". Its lap "1" is not a time, so that row is unmeasured.
  const LineCase cases[] = {
      // Every line is a row, an empty one included.
      {"", {"", "", "", "", "", ""}, false, 0},
      {",,,,,", {"", "", "", "", "", ""}, false, 0},
      // Fewer than six fields are taken by position.
      {"x,12:00:00,12:01:00", {"x", "12:00:00", "12:01:00", "", "", ""}, false, 0},
      {"a,b,c,d,0:00:02.5", {"a", "b", "c", "d", "0:00:02.500", ""}, true, 2500},
      // Six and more: the last five fields, the name whole with its commas.
      {"ラップ1,12:00:00,12:01:05,0:01:05.123,0:01:05.123,0:01:05.123",
       {"ラップ1", "12:00:00", "12:01:05", "0:01:05.123", "0:01:05.123", "0:01:05.123"},
       true,
       65123},
      {"a,b,12:00:00,12:01:00,0:01:00.000,0:01:00.000,0:01:00.000",
       {"a,b", "12:00:00", "12:01:00", "0:01:00.000", "0:01:00.000", "0:01:00.000"},
       true,
       60000},
      {",a,,b,1,2,3,4,5", {",a,,b", "1", "2", "3", "4", "5"}, false, 0},
      // Short fractions are padded to three digits.
      {"n,,,0:01:05.5,0:01:05.5,0:01:05.5", {"n", "", "", "0:01:05.500", "0:01:05.500", "0:01:05.500"}, true, 65500},
      {"n,,,,0:01:05.05,", {"n", "", "", "", "0:01:05.050", ""}, true, 65050},
      {"n,,,,0:01:05.,", {"n", "", "", "", "0:01:05.000", ""}, true, 65000},
      // A fraction ends at a second "."; what follows it goes.
      {"n,,,,1:00:00.5.7,", {"n", "", "", "", "1:00:00.500", ""}, true, 3600500},
      // Longer fractions stay as they are; finer than milliseconds, they are no lap time.
      {"n,,,,0:00:01.1234,", {"n", "", "", "", "0:00:01.1234", ""}, false, 0},
      {"n,,,,0:00:01.ア,", {"n", "", "", "", "0:00:01.ア00", ""}, false, 0},
      // Whole seconds are kept and read as such.
      {"n,,,0:01:05,0:01:05,0:01:05", {"n", "", "", "0:01:05", "0:01:05", "0:01:05"}, true, 65000},
      {"n,,,1193:02:47,1193:02:47,", {"n", "", "", "1193:02:47", "1193:02:47", ""}, true, 4294967000u},
      {"n,,,,1193:02:47.295,", {"n", "", "", "", "1193:02:47.295", ""}, true, 4294967295u},
      // No lap text, or one that is not a time: the row stays unmeasured, whatever the other columns
      // hold, and its texts stay as read.
      {"n,09:00:00,09:00:01,0:00:01.000,,0:00:01.000",
       {"n", "09:00:00", "09:00:01", "0:00:01.000", "", "0:00:01.000"},
       false,
       0},
      {"n,,,0:00:01.000,-0:00:01.000,", {"n", "", "", "0:00:01.000", "-0:00:01.000", ""}, false, 0},
      {"n,,,,ww,", {"n", "", "", "", "ww", ""}, false, 0},
      {"n,,,,.000,", {"n", "", "", "", ".000", ""}, false, 0},
      {"n,,,,.5,", {"n", "", "", "", ".500", ""}, false, 0},
      {"n,,,,99999999:99:99.999,", {"n", "", "", "", "99999999:99:99.999", ""}, false, 0},
      {"n,,,,1193:02:47.296,", {"n", "", "", "", "1193:02:47.296", ""}, false, 0},
      {"n,,,,0:75:00.000,", {"n", "", "", "", "0:75:00.000", ""}, false, 0},
      {"n,,,,12:34,", {"n", "", "", "", "12:34", ""}, false, 0},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    // CsvLineToRow never sets the running flag, and the check mark comes only from the second
    // argument.
    const LapRow row = CsvLineToRow(c.line, false);
    EXPECT_EQ(row.texts, c.texts);
    EXPECT_EQ(row.data.IsMeasured(), c.measured);
    if (c.measured) {
      EXPECT_EQ(row.data.Value(), c.ms);
    }
    EXPECT_FALSE(row.checked);
    EXPECT_FALSE(row.running);
  }
  EXPECT_TRUE(CsvLineToRow("x", true).checked) << "the check mark comes from the caller";
}

// --- Reading whole contents ---

std::vector<std::string> Names(const std::vector<LapRow>& rows) {
  std::vector<std::string> names;
  for (const LapRow& row : rows) names.push_back(row.texts[kColumnName]);
  return names;
}

TEST(CsvParser, LineEndsAndDecoding) {
  struct Case {
    std::string bytes;
    std::vector<std::string> names;
  };
  // Lines split only at LF. A CR is dropped only when it comes right before that LF, so a lone CR,
  // or one at the very end, stays in the text. A final line without LF is still a row, while empty
  // input gives no rows.
  const Case cases[] = {
      {"", {}},
      {"a\r\n", {"a"}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"\r\n\r\n", {"", ""}},
      {"a\rb\r\n", {"a\rb"}},  // a CR alone is text
      {"x\r", {"x\r"}},
      {"\x83\x89\x83\x62\x83\x76\x31\r\n", {"ラップ1"}},
      {"\x87\x40\xFB\xFC\r\n", {"①髙"}},
      // Bytes that are not code page 932 become U+FFFD and never swallow a line end.
      {"\x81\r\nabc\x81\n", {kReplacementChar, std::string("abc") + kReplacementChar}},
      {std::string("\xFF,1\0z", 5), {kReplacementChar}},
      // A spreadsheet's UTF-8 file starts with the byte order mark; without it, code page 932.
      {"\xEF\xBB\xBF\xE3\x83\xA9\xE3\x83\x83\xE3\x83\x97\x31\r\n\xE2\x91\xA0\r\n", {"ラップ1", "①"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\r\n", {""}},
      {"\xEF\xBB\xBF\x83\x89\xFF\n", {std::string(kReplacementChar) + kReplacementChar + kReplacementChar}},
      {"\xEF\xBB\xBF\xEF\xBB\xBFx\n", {"\uFEFFx"}},             // only the first mark is no text
      {"\xEF\xBBx\n", {std::string(kReplacementChar) + "ｻx"}},  // no mark: code page 932
      {"\xE3\x83\xA9\n", {"繝ｩ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(Names(ParseCsv(c.bytes, true)), c.names);
  }
  // Unlike the clipboard reader, a NUL byte does not end the text here; it is kept inside the
  // field.
  EXPECT_EQ(ParseCsv(std::string("\xFF,1\0z", 5), true)[0].texts[kColumnStart], std::string("1\0z", 3))
      << "NUL bytes are kept as text";
}

TEST(CsvParser, PiecesOfAnySizeGiveTheSameRows) {
  const std::string contents[] = {
      "\x83\x89\x83\x62\x83\x76\x31,12:00:00,12:01:05,0:01:05.1,0:01:05.1,0:01:05.1\r\n"
      "a,b,\x87\x40,c,d,e,f\r\n\r\nlast\x81",
      // UTF-8 with its byte order mark, which may itself arrive in pieces.
      "\xEF\xBB\xBF\xE3\x83\xA9\xE3\x83\x83\xE3\x83\x97\x31,12:00:00,12:01:05,0:01:05.1,0:01:05.1,0:01:05.1\r\n"
      "a,b,\xE2\x91\xA0,c,d,e,f\r\n\r\nlast\xE3\x83",
  };
  for (const std::string& bytes : contents) {
    const std::vector<LapRow> whole = ParseCsv(bytes, true);
    ASSERT_EQ(whole.size(), 4u);
    EXPECT_EQ(whole[0].texts[kColumnName], "ラップ1");
    EXPECT_EQ(whole[1].texts[kColumnStart], "①");
    // Piece sizes from 1 to 7 split multibyte characters, CR LF pairs and the byte order mark
    // across Feed calls. Finish then emits the final line, with its incomplete trailing bytes, so
    // the rows must match the whole-input parse exactly.
    for (std::size_t piece = 1; piece <= 7; ++piece) {
      CsvParser parser(true);
      for (std::size_t at = 0; at < bytes.size(); at += piece) {
        parser.Feed(std::string_view(bytes).substr(at, piece));
      }
      parser.Finish();
      ASSERT_EQ(parser.Rows().size(), whole.size());
      for (std::size_t r = 0; r < whole.size(); ++r) {
        EXPECT_EQ(parser.Rows()[r].texts, whole[r].texts) << "piece " << piece << " row " << r;
      }
    }
  }
}

// Random bytes: every line becomes a row of valid UTF-8 texts, by the same rules.
TEST(CsvParser, BinaryJunkFollowsTheLineRules) {
  // A fixed seed makes the random bytes the same on every run.
  std::mt19937 random(12345);
  std::string bytes(200000, '\0');
  for (char& b : bytes) b = static_cast<char>(random() % 256);
  const auto lineFeeds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  const std::vector<LapRow> rows = ParseCsv(bytes, false);
  // There is one row per LF, plus one for any text after the last LF.
  EXPECT_EQ(rows.size(), lineFeeds + (bytes.back() != '\n' ? 1 : 0));
  for (const LapRow& row : rows) {
    for (const std::string& text : row.texts) ASSERT_TRUE(IsValidUtf8(text));
    // A row is measured exactly when its stored lap text parses as a lap time.
    EXPECT_EQ(row.data.IsMeasured(), ParseLapTimeText(row.texts[kColumnLap]).has_value());
  }
}

TEST(CsvParser, LineOfMegabytes) {
  // 5u << 20 is 5242880 bytes, so a single line far larger than any read buffer must survive
  // whole.
  const std::string name(5u << 20, 'x');
  const std::vector<LapRow> rows = ParseCsv(name + ",1,2,3,0:00:01.5,5\r\nnext", true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].texts[kColumnName], name);
  EXPECT_EQ(rows[0].data.Value(), 1500u);
  EXPECT_EQ(rows[1].texts[kColumnName], "next");
}

// --- Reading files ---

class CsvFileTest : public ::testing::Test {
 protected:
  // Every file lives in a temporary folder owned by the fixture.
  std::filesystem::path File(const char* name) const { return dir_.path() / name; }
  test_support::TempDir dir_;
};

TEST_F(CsvFileTest, FilesThatCannotBeRead) {
  struct Case {
    std::filesystem::path path;
    std::errc error;
  };
  std::filesystem::create_directory(File("folder.csv"));
  WriteBytes(File("plain"), "x");
  // Each path fails at open, and the error keeps the system's reason: missing, a folder, or a path
  // below a regular file.
  const Case cases[] = {{File("missing.csv"), std::errc::no_such_file_or_directory},
                        {File("folder.csv"), std::errc::is_a_directory},
                        {File("plain") / "below.csv", std::errc::not_a_directory}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const CsvReadResult result = ReadCsvFile(c.path, true);
    EXPECT_EQ(result.status, CsvReadStatus::CannotOpen);
    EXPECT_EQ(result.error, std::make_error_code(c.error));
    EXPECT_TRUE(result.rows.empty());
  }
}

TEST_F(CsvFileTest, FileWithoutReadPermission) {
  // The root user can read a write-only file, so the check would not hold.
  if (test_support::RunningAsRoot()) GTEST_SKIP() << "root reads every file";
  WriteBytes(File("secret.csv"), "a\r\n");
  ::chmod(File("secret.csv").c_str(), 0200);
  const CsvReadResult result = ReadCsvFile(File("secret.csv"), true);
  EXPECT_EQ(result.status, CsvReadStatus::CannotOpen);
  EXPECT_EQ(result.error, std::make_error_code(std::errc::permission_denied));
}

TEST_F(CsvFileTest, EmptyFileGivesNoRows) {
  WriteBytes(File("empty.csv"), "");
  const CsvReadResult result = ReadCsvFile(File("empty.csv"), true);
  // An empty file opens successfully and gives no rows, not an error.
  EXPECT_EQ(result.status, CsvReadStatus::Ok);
  EXPECT_TRUE(result.rows.empty());
}

// A million lines: every one a row, with progress reported on the way and a way to stop.
TEST_F(CsvFileTest, MillionLinesWithProgressAndCancel) {
  {
    std::ofstream out(File("big.csv"), std::ios::binary);
    // Each line is "i,,,,0:00:01.5,", so the last row is named 999999 and its lap is 1500 ms.
    for (int i = 0; i < 1000000; ++i) out << i << ",,,,0:00:01.5,\r\n";
  }
  const auto size = std::filesystem::file_size(File("big.csv"));
  std::vector<std::uint64_t> reported;
  // The callback receives bytes done and the file's total size, and returns true to continue
  // reading.
  const CsvReadResult result = ReadCsvFile(File("big.csv"), true, [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_EQ(total, size);
    reported.push_back(done);
    return true;
  });
  ASSERT_EQ(result.status, CsvReadStatus::Ok);
  ASSERT_EQ(result.rows.size(), 1000000u);
  EXPECT_EQ(result.rows.back().texts[kColumnName], "999999");
  EXPECT_EQ(result.rows.back().data.Value(), 1500u);
  EXPECT_GT(reported.size(), 5u);
  // Progress never goes backwards, and the last report equals the whole size.
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  EXPECT_EQ(reported.back(), size);

  int calls = 0;
  const CsvReadResult cancelled = ReadCsvFile(File("big.csv"), true, [&](std::uint64_t, std::uint64_t) {
    // The callback returns true on its first call and false on its second, so reading stops there.
    // The partial rows are discarded rather than returned.
    return ++calls < 2;
  });
  EXPECT_EQ(cancelled.status, CsvReadStatus::Cancelled);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(cancelled.rows.empty());
}

// --- Writing ---

LapRows TwoRows() {
  LapRows rows;
  rows.push_back(MakeRow({"ラップ1", "12:00:00", "12:01:05", "0:01:05.123", "0:01:05.123", "0:01:05.123"}));
  // The second row has only a name, so every time field is written empty.
  rows.push_back(MakeRow({"ラップ2", "", "", "", "", ""}));
  return rows;
}

TEST(CsvWriter, BytesInDisplayOrder) {
  const std::string lap1 = "\x83\x89\x83\x62\x83\x76\x31";  // ラップ1 in code page 932
  const std::string lap2 = "\x83\x89\x83\x62\x83\x76\x32";
  struct Case {
    ColumnOrder order;
    std::string bytes;
  };
  // A column order lists, for each display position, the logical column shown there. {4, 0, 1, 2,
  // 3, 5} moves the lap column to the front, which is why the second row starts with a comma.
  const Case cases[] = {
      {kLogicalColumnOrder,
       lap1 + ",12:00:00,12:01:05,0:01:05.123,0:01:05.123,0:01:05.123\r\n" + lap2 + ",,,,,\r\n"},
      // The lap column shown first.
      {{4, 0, 1, 2, 3, 5},
       "0:01:05.123," + lap1 + ",12:00:00,12:01:05,0:01:05.123,0:01:05.123\r\n," + lap2 + ",,,,\r\n"},
      // An order that is not one of the columns each once counts as the logical one.
      {{0, 0, 1, 2, 3, 4}, lap1 + ",12:00:00,12:01:05,0:01:05.123,0:01:05.123,0:01:05.123\r\n" + lap2 + ",,,,,\r\n"},
  };
  for (const Case& c : cases) {
    const CsvContents contents = EncodeCsv(TwoRows(), c.order);
    EXPECT_EQ(contents.bytes, c.bytes);
    // Every character here can be encoded, so no row is reported as altered.
    EXPECT_TRUE(contents.alteredRows.empty());
  }
  EXPECT_EQ(EncodeCsv({}, kLogicalColumnOrder).bytes, "") << "no rows, empty file";
  // A comma in a name is written as it stands. It reads back intact only because of the six-field
  // rule for reading.
  EXPECT_EQ(EncodeCsv({MakeRow({"a,b", "", "", "", "", ""})}, kLogicalColumnOrder).bytes, "a,b,,,,,\r\n")
      << "no quoting";
}

// Characters the code page cannot hold: the rest of the row and of the file are written, the
// rows concerned are named.
TEST(CsvWriter, UnwritableCharactersAreReplacedAndReported) {
  LapRows rows;
  rows.push_back(MakeRow({"ok", "", "", "", "", ""}));
  rows.push_back(MakeRow({"caf\xC3\xA9 \xF0\x9F\x98\x80", "x", "", "", "", ""}));  // "café 😀"
  rows.push_back(MakeRow({"①", "", "", "", "", ""}));
  rows.push_back(MakeRow({"two\nlines", "", "", "", "", ""}));
  rows.push_back(MakeRow({"bad \xFF", "", "", "", "", ""}));
  rows.push_back(MakeRow({"end", "", "", "", "", ""}));
  const CsvContents contents = EncodeCsv(rows, kLogicalColumnOrder);
  // Each character code page 932 cannot hold becomes one "?", as happens to é, the emoji and the
  // invalid byte. A newline becomes a space. ① can be encoded, so row 2 is not reported, and the
  // list holds 0-based indexes {1, 3, 4}.
  EXPECT_EQ(contents.bytes, "ok,,,,,\r\ncaf? ?,x,,,,\r\n\x87\x40,,,,,\r\ntwo lines,,,,,\r\nbad ?,,,,,\r\nend,,,,,\r\n");
  EXPECT_EQ(contents.alteredRows, (std::vector<int>{1, 3, 4}));
}

TEST_F(CsvFileTest, ProgramFileRoundTripsByteForByte) {
  LapRows rows = TwoRows();
  rows.push_back(MakeRow({"a,b,c", "09:00:00.12", "09:00:01.5", "0:00:01", "0:00:01", "0:00:01"}));
  rows.push_back(MakeRow({"①㈱髙−〜", "", "", "", "0:00:02.000", ""}));
  rows.push_back(MakeRow({"", "", "", "", "", ""}));
  const ColumnOrder order = kLogicalColumnOrder;
  // The first file's bytes are the reference. The rows read back from it must encode to exactly
  // the same bytes.
  ASSERT_TRUE(WriteCsvFile(File("first.csv"), rows, order).ok());
  const CsvReadResult read = ReadCsvFile(File("first.csv"), true);
  ASSERT_EQ(read.status, CsvReadStatus::Ok);
  ASSERT_EQ(read.rows.size(), rows.size());
  LapRows again(read.rows.begin(), read.rows.end());
  ASSERT_TRUE(WriteCsvFile(File("second.csv"), again, order).ok());
  EXPECT_EQ(ReadBytes(File("first.csv")), ReadBytes(File("second.csv")));
  // The name with commas comes back whole, and a bare lap text of 0:00:02.000 reads as 2000 ms.
  EXPECT_EQ(read.rows[2].texts[kColumnName], "a,b,c");
  EXPECT_EQ(read.rows[3].data.Value(), 2000u);
  EXPECT_FALSE(read.rows[4].data.IsMeasured());
}

// A file saved as "UTF-8" by a spreadsheet program opens with its Japanese intact and is saved back
// in code page 932 like any other.
TEST_F(CsvFileTest, Utf8FileWithByteOrderMarkOpensAndSavesInCodePage932) {
  WriteBytes(File("sheet.csv"),
             "\xEF\xBB\xBFラップ1,12:00:00,12:01:05,0:01:05.123,0:01:05.123,0:01:05.123\r\n"
             "区間②,12:01:05,12:02:00,0:02:00.5,0:00:54.9,0:01:00.25\r\n");
  const CsvReadResult read = ReadCsvFile(File("sheet.csv"), true);
  ASSERT_EQ(read.status, CsvReadStatus::Ok);
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].texts[kColumnName], "ラップ1");
  EXPECT_EQ(read.rows[1].texts, (std::array<std::string, kLapColumnCount>{
                                    "区間②", "12:01:05", "12:02:00", "0:02:00.500", "0:00:54.900", "0:01:00.250"}));
  EXPECT_EQ(read.rows[1].data.Value(), 54900u);

  ASSERT_TRUE(WriteCsvFile(File("saved.csv"), LapRows(read.rows.begin(), read.rows.end()), kLogicalColumnOrder).ok());
  // Saving writes code page 932 without any byte order mark, like every other file.
  EXPECT_EQ(ReadBytes(File("saved.csv")),
            "\x83\x89\x83\x62\x83\x76\x31,12:00:00,12:01:05,0:01:05.123,0:01:05.123,0:01:05.123\r\n"
            "\x8B\xE6\x8A\xD4\x87\x41,12:01:05,12:02:00,0:02:00.500,0:00:54.900,0:01:00.250\r\n");
}

TEST_F(CsvFileTest, WritingReplacesOrFailsWithoutHarm) {
  WriteBytes(File("old.csv"), "old contents");
  EXPECT_TRUE(WriteCsvFile(File("old.csv"), TwoRows(), kLogicalColumnOrder).ok());
  // The old contents are replaced; the file now starts with the first name in code page 932.
  EXPECT_EQ(ReadBytes(File("old.csv")).substr(0, 7), "\x83\x89\x83\x62\x83\x76\x31");

  WriteBytes(File("plain"), "x");
  const CsvWriteResult underFile = WriteCsvFile(File("plain") / "x.csv", TwoRows(), kLogicalColumnOrder);
  // A target below a regular file, or a folder in the target's place, gives the matching error
  // code.
  EXPECT_EQ(underFile.error, std::make_error_code(std::errc::not_a_directory));
  std::filesystem::create_directory(File("dir.csv"));
  EXPECT_EQ(WriteCsvFile(File("dir.csv"), TwoRows(), kLogicalColumnOrder).error,
            std::make_error_code(std::errc::is_a_directory));
}

}  // namespace
}  // namespace kronlet
