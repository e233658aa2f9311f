/*
 * Tests IniFile and its helpers: number parsing that saturates, a two-letters-per-byte text form
 * for binary values, length caps on written values, the line rules of parsing, and a per-line
 * choice between UTF-8 and code page 932, plus UTF-16 with a byte order mark. It also covers
 * loading and saving real files in a temporary folder. Most tests build an IniFile from text
 * through Parsed, change it, then send it through ToText and Parse again. A written value
 * therefore counts as correct only when a fresh parse gives it back. The save tests share a
 * fixture whose one long value makes a small file size limit stop the write part way.
 */
#include "core/app/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/app/text_encoding.h"
#include "support/temp_dir.h"

namespace kronlet {
namespace {

using test_support::ReadBytes;
using test_support::RunningAsRoot;
using test_support::TempDir;
using test_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Builds an IniFile from text alone, without touching the file system, and returns it by value so
// that each case starts fresh.
IniFile Parsed(std::string_view text) {
  IniFile ini;
  ini.Parse(text);
  return ini;
}

// Only an optional sign followed at once by decimal digits counts, and reading stops at the first
// non-digit. So "12abc" gives 12, "1.5" gives 1, and "0x1F" stops after its 0. A sign without a
// digit right after it, as in "- 5" or "--5", gives 0. Leading zeros do not count toward the
// range.
TEST(ParseProfileInt, ReadsTheLeadingDecimalNumber) {
  const struct {
    std::string_view text;
    std::int32_t expected;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"-14", -14},
      {"+7", 7},
      {"12abc", 12},
      {"1.5", 1},
      {"0x1F", 0},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"--5", 0},
      {"0000000000000000000012", 12},
      {"2147483647", kMax},
      {"-2147483648", kMin},
      // Out of range: saturates at the nearest end rather than wrapping to the other sign.
      {"2147483648", kMax},
      {"4294967295", kMax},
      {"99999999999999999999999999", kMax},
      {"-2147483649", kMin},
      {"-99999999999999999999999999", kMin},
  };
  // The text is printed in quotes on failure so that the empty case and cases with blanks can be
  // told apart.
  for (const auto& c : cases) EXPECT_EQ(ParseProfileInt(c.text), c.expected) << '"' << c.text << '"';
}

// A missing key, or a key looked up in the wrong section, gives the caller's default. A present
// key with an empty value gives 0, not the default. The value is trimmed and unquoted before the
// number is read, so "  42  " gives 42 and "\"-3\"" gives -3, while a word gives 0.
TEST(IniFileInt, MissingKeyGivesTheDefaultAndAPresentOneItsNumber) {
  const IniFile ini = Parsed("[S]\nempty=\nblank=  42  \nquoted=\"-3\"\nword=on\n");
  EXPECT_EQ(ini.GetInt("S", "missing", 99), 99);
  EXPECT_EQ(ini.GetInt("T", "empty", 99), 99);
  EXPECT_EQ(ini.GetInt("S", "empty", 99), 0);
  EXPECT_EQ(ini.GetInt("S", "blank", 99), 42);
  EXPECT_EQ(ini.GetInt("S", "quoted", 99), -3);
  EXPECT_EQ(ini.GetInt("S", "word", 99), 0);
}

// Each byte becomes two letters from 'A' to 'P'. For 0x2C the low nibble 12 gives 'A'+12 = 'M' and
// the high nibble 2 gives 'C', so the text is "MC". Likewise 0xA5 gives "FK".
TEST(BinaryText, EncodesTwoLettersPerByteLowNibbleFirst) {
  const struct {
    Bytes bytes;
    std::string_view text;
  } cases[] = {
      {{}, ""}, {{0x00}, "AA"}, {{0x2C}, "MC"}, {{0xFF}, "PP"}, {{0x01, 0x10, 0xA5}, "BAABFK"},
  };
  // Every case is checked in both directions, so the encoder and the decoder must agree.
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeBinaryText(c.bytes), c.text);
    EXPECT_EQ(DecodeBinaryText(c.text), c.bytes) << c.text;
  }
}

// A trailing odd letter is dropped rather than refused, so "MCA" gives one byte. Any character
// outside 'A'..'P' makes the whole decode give nullopt. That includes lowercase letters, digits,
// blanks, punctuation and non-ASCII bytes.
TEST(BinaryText, DecodesOddTextToWholePairsAndRejectsOtherCharacters) {
  const struct {
    std::string_view text;
    std::optional<Bytes> expected;
  } cases[] = {
      {"A", Bytes{}},         {"MCA", Bytes{0x2C}},   {"PPAAP", Bytes{0xFF, 0x00}}, {"mc", std::nullopt},
      {"MCQA", std::nullopt},  // 'Q' is past 'A' + 15
      {"MC1A", std::nullopt}, {"MC A", std::nullopt}, {"MC@", std::nullopt},        {"MCÀ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeBinaryText(c.text), c.expected) << c.text;
}

// A written string keeps 4095 characters, not 4095 bytes: each "あ" is three UTF-8 bytes, so the
// kana value keeps 4095 * 3 bytes. A binary value keeps its first 2047 bytes, so 3000 bytes come
// back as 2047.
TEST(IniFileLimits, StringsStopAt4095CharactersAndBinaryValuesAt2047Bytes) {
  IniFile ini;
  ini.SetString("S", "ascii", std::string(5000, 'x'));
  std::string kana;
  for (int i = 0; i < 5000; ++i) kana += "あ";
  ini.SetString("S", "kana", kana);
  ini.SetBinary("S", "fits", Bytes(2047, 0x5A));
  ini.SetBinary("S", "long", Bytes(3000, 0x5A));

  // The limits are checked after ToText and Parse, so they hold for what reaches the file, whether
  // they are applied when a value is set or when it is written.
  const IniFile reread = Parsed(ini.ToText());
  EXPECT_EQ(reread.GetString("S", "ascii", ""), std::string(4095, 'x'));
  EXPECT_EQ(reread.GetString("S", "kana", ""), kana.substr(0, 4095 * 3));
  EXPECT_EQ(reread.GetBinary("S", "fits"), Bytes(2047, 0x5A));
  EXPECT_EQ(reread.GetBinary("S", "long"), Bytes(2047, 0x5A));
}

// Each case gives the text and what A/k reads as, or nullopt when Contains finds no such key.
// Names are trimmed and matched without regard to letter case. Quotes of either kind are removed
// only in matching pairs and keep the blanks inside them, and a NUL byte reads as a space. Of
// repeated keys, the first one wins. A repeated section header continues the earlier section, so
// the "[a]" after [B] puts k=3 into A. A header without its closing bracket still opens its
// section.
TEST(IniFileParse, FollowsTheFileRules) {
  const struct {
    std::string_view what;
    std::string_view text;
    std::optional<std::string> value;  // of A/k
  } cases[] = {
      {"LF", "[A]\nk=v\n", "v"},
      {"CR LF", "[A]\r\nk=v\r\n", "v"},
      {"CR", "[A]\rk=v\r", "v"},
      {"no final line end", "[A]\nk=v", "v"},
      {"blanks around names and value", "  [ A ]  \n\t k \t=  v  \n", "v"},
      {"letter case of names", "[a]\nK=v\n", "v"},
      {"double quotes keep blanks", "[A]\nk=\"  v  \"\n", "  v  "},
      {"single quotes", "[A]\nk='v'\n", "v"},
      {"unmatched quote stays", "[A]\nk=\"v\n", "\"v"},
      {"equals sign in the value", "[A]\nk=a=b\n", "a=b"},
      {"empty value", "[A]\nk=\n", ""},
      {"NUL in a value", std::string_view("[A]\nk=a\0b\n", 10), "a b"},
      {"UTF-8 byte order mark", "\xEF\xBB\xBF[A]\nk=v\n", "v"},
      {"the first of repeated keys", "[A]\nk=1\nK=2\n", "1"},
      {"a repeated section continues the first", "[A]\nj=1\n[B]\nk=2\n[a]\nk=3\n", "3"},
      {"lines without equals sign are skipped", "[A]\nnonsense\nk=v\n", "v"},
      {"comment", "[A]\n;k=v\n", std::nullopt},
      {"key before any section", "k=v\n[A]\n", std::nullopt},
      {"key of another section", "[A]\n[B]\nk=v\n", std::nullopt},
      {"header without closing bracket", "[A\nk=v\n", "v"},
  };
  for (const auto& c : cases) {
    const IniFile ini = Parsed(c.text);
    // Contains is asked first so that a missing key and a present empty value, as in the "empty
    // value" case, give different results.
    const std::optional<std::string> value =
        ini.Contains("A", "k") ? std::optional(ini.GetString("A", "k", "")) : std::nullopt;
    EXPECT_EQ(value, c.value) << c.what;
  }
}

// These values have blanks at their ends, quotes of either kind, an equals sign, a leading
// semicolon or brackets. Each must come back unchanged, so the written form has to survive the
// trimming, unquoting, comment and header rules that the parse cases check.
TEST(IniFileWrite, ValuesComeBackAsTheyWereSet) {
  const std::string_view values[] = {"",   "plain",  "  lead", "trail ", "\tboth\t", "\"q\"", "'q'",
                                     "\"", "a\"b\"", "\" x",   "=",      ";x",       "[x]",   "計測 1"};
  IniFile ini;
  for (std::size_t i = 0; i < std::size(values); ++i) ini.SetString("S", std::to_string(i), values[i]);
  const IniFile reread = Parsed(ini.ToText());
  for (std::size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(reread.GetString("S", std::to_string(i), "missing"), values[i]) << '"' << values[i] << '"';
  }
}

// Line breaks inside a value are written as spaces: the CR LF pair becomes two spaces. As a
// result, "[ENV]" stays inside the S value, which the Contains check confirms. A byte that is not
// valid UTF-8 comes back as U+FFFD, and the whole written text stays valid UTF-8.
TEST(IniFileWrite, ValuesStayOneLineOfValidUtf8) {
  IniFile ini;
  ini.SetString("S", "name", "ラップ");
  ini.SetString("S", "lines", "a\r\nb\nc");
  ini.SetString("S", "injected", "x\n[ENV]\n64BIT=0");
  ini.SetString("S", "broken",
                "a\xFF"
                "b");

  const std::string text = ini.ToText();
  EXPECT_TRUE(IsValidUtf8(text));
  const IniFile reread = Parsed(text);
  EXPECT_EQ(reread.GetString("S", "name", ""), "ラップ");  // not taken for code page 932
  EXPECT_EQ(reread.GetString("S", "lines", ""), "a  b c");
  EXPECT_EQ(reread.GetString("S", "injected", ""), "x [ENV] 64BIT=0");
  EXPECT_FALSE(reread.Contains("ENV", "64BIT"));
  EXPECT_EQ(reread.GetString("S", "broken", ""), "a\uFFFDb");
}

TEST(IniFileWrite, ChangesKeepTheStoredSpellingAndOrder) {
  IniFile ini = Parsed("[Lap]\nName=old\nBeep=1\n[Other]\nx=1\n");
  ini.SetString("LAP", "NAME", "new");
  ini.SetInt("lap", "history", 5);
  ini.Remove("OTHER", "X");
  ini.Remove("OTHER", "absent");
  EXPECT_EQ(ini.ToText(), "[Lap]\nName=new\nBeep=1\nhistory=5\n");
}

TEST(IniFileEncoding, ReadsCodePage932FilesCarriedOverFromWindows) {
  // Written by hand in code page 932: ラップ, ＭＳ ゴシック, 表示 (its second byte is '\'), halfwidth ﾗ,
  // and a lone lead byte at the very end.
  const std::string_view bytes =
      "[LAP]\r\n"
      "NAME=\x83\x89\x83\x62\x83\x76\r\n"
      "FONTNAME=\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E\r\n"
      "BITMAPFILE=C:\\\x95\x5C\x8E\xA6\\\xD7.bmp\r\n"
      "TAIL=x\x81";
  // None of the non-ASCII lines here is valid UTF-8, so each is read as code page 932. The lone
  // lead byte at the end gives U+FFFD rather than being dropped.
  const IniFile ini = Parsed(bytes);
  EXPECT_EQ(ini.GetString("LAP", "NAME", ""), "ラップ");
  EXPECT_EQ(ini.GetString("LAP", "FONTNAME", ""), "ＭＳ ゴシック");
  EXPECT_EQ(ini.GetString("LAP", "BITMAPFILE", ""), "C:\\表示\\ﾗ.bmp");
  EXPECT_EQ(ini.GetString("LAP", "TAIL", ""), "x\uFFFD");
}

// The encoding is decided line by line: a line that is valid UTF-8 is UTF-8, any other line code
// page 932. ラップ (UTF-8 E3 83 A9 E3 83 83 E3 83 97; code page 932 83 89 83 62 83 76).
TEST(IniFileEncoding, DecidesTheEncodingOfEachLine) {
  // One case per mix of line kinds. The expected values show that a UTF-8 line does not make its
  // neighbours UTF-8, and that a code page 932 line does not make its neighbours code page 932.
  // The byte order mark and lone CR line ends do not change the choice for each line.
  const struct {
    const char* what;
    std::string bytes;
    std::string name;
    std::string other;
  } cases[] = {
      {"UTF-8 with one stray byte elsewhere", "[LAP]\nNAME=ラップ\nOTHER=a\xFF\n", "ラップ", "a\uFFFD"},
      {"UTF-8 with one code page 932 line", "[LAP]\r\nNAME=ラップ\r\nOTHER=\x95\x5C\x8E\xA6\r\n", "ラップ", "表示"},
      {"code page 932 with one UTF-8 line", "[LAP]\nNAME=\x83\x89\x83\x62\x83\x76\nOTHER=表示\n", "ラップ", "表示"},
      {"code page 932 around ASCII lines", "[LAP]\nNAME=\x83\x89\x83\x62\x83\x76\nA=1\nOTHER=\x95\x5C\x8E\xA6",
       "ラップ", "表示"},
      {"a byte order mark before mixed lines", "\xEF\xBB\xBF[LAP]\nNAME=ラップ\nOTHER=\x95\x5C\x8E\xA6\n", "ラップ",
       "表示"},
      {"a lone CR between lines of each kind", "[LAP]\rNAME=ラップ\rOTHER=\x95\x5C\x8E\xA6", "ラップ", "表示"},
  };
  for (const auto& c : cases) {
    const IniFile ini = Parsed(c.bytes);
    EXPECT_EQ(ini.GetString("LAP", "NAME", ""), c.name) << c.what;
    EXPECT_EQ(ini.GetString("LAP", "OTHER", ""), c.other) << c.what;
  }
}

// A leading FF FE marks UTF-16 little-endian. Each ASCII character is followed by a zero byte, and
// the three code units of the name are given low byte first.
TEST(IniFileEncoding, ReadsUtf16FilesWithByteOrderMark) {
  std::string bytes = "\xFF\xFE";
  for (const char c : std::string_view("[LAP]\r\nNAME=")) {
    bytes += c;
    bytes += '\0';
  }
  bytes += "\xE9\x30\xC3\x30\xD7\x30";  // ラップ
  EXPECT_EQ(Parsed(bytes).GetString("LAP", "NAME", ""), "ラップ");
}

// A line longer than kMaxLineBytes is dropped whole, even when it is a section header. The key
// after a dropped header is then not filed under LAP, and a later header still opens its section.
// The huge last line, which has no line end, is dropped as well.
TEST(IniFileParse, DropsOverlongLinesAndKeepsTheRest) {
  const std::string huge(IniFile::kMaxLineBytes + 1, 'x');
  const IniFile ini =
      Parsed("[LAP]\nNAME=" + huge + "\nBEEP=1\n[" + huge + "]\nk=v\n[WINDOW]\nCHECK=0\n" + huge);
  EXPECT_FALSE(ini.Contains("LAP", "NAME"));
  EXPECT_EQ(ini.GetInt("LAP", "BEEP", 0), 1);
  EXPECT_FALSE(ini.Contains("LAP", "k"));  // belonged to the dropped header
  EXPECT_EQ(ini.GetInt("WINDOW", "CHECK", 1), 0);
}

// Load gives false for a missing file, a folder, a named pipe, and a file over kMaxFileBytes.
TEST(IniFileLoad, ReadsAFileAndRefusesWhatIsNoSettingsFile) {
  TempDir dir;
  WriteBytes(dir / "good.ini", "[A]\nk=v\n");
  std::filesystem::create_directory(dir / "folder.ini");
  ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);  // opening must not wait for a writer
  WriteBytes(dir / "big.ini", "");
  // resize_file makes the file one byte over the limit without writing its content.
  std::filesystem::resize_file(dir / "big.ini", IniFile::kMaxFileBytes + 1);

  const struct {
    const char* name;
    bool loads;
  } cases[] = {{"good.ini", true},
               {"missing.ini", false},
               {"folder.ini", false},
               {"pipe.ini", false},
               {"big.ini", false}};
  for (const auto& c : cases) {
    // Each case starts from a stale parsed value, so the second check shows whether Load replaced
    // the old contents or cleared them. After a failed Load, "stale" must no longer be found.
    IniFile ini = Parsed("[A]\nk=stale\n");
    EXPECT_EQ(ini.Load(dir / c.name), c.loads) << c.name;
    EXPECT_EQ(ini.GetString("A", "k", "none"), c.loads ? "v" : "none") << c.name;
  }
}

// With every permission bit removed, opening fails for a user who is not root, and Load must give
// false and leave no keys.
TEST(IniFileLoad, AnUnreadableFileLoadsNothing) {
  if (RunningAsRoot()) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  WriteBytes(dir / "locked.ini", "[A]\nk=v\n");
  std::filesystem::permissions(dir / "locked.ini", std::filesystem::perms::none);
  IniFile ini;
  EXPECT_FALSE(ini.Load(dir / "locked.ini"));
  EXPECT_FALSE(ini.Contains("A", "k"));
}

// The 4000-character value makes ToText far longer than the 64-byte limit used below, so that
// write fails part way. ExpectOldFileAlone checks both the old bytes and that the folder holds
// only the target. A save must therefore write somewhere else first and remove that file when it
// fails.
class IniFileSave : public ::testing::Test {
 protected:
  IniFileSave() { ini_.SetString("LAP", "NAME", std::string(4000, 'n')); }

  void ExpectOldFileAlone() const {
    EXPECT_EQ(ReadBytes(file_), kOldText);
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"Kronlet.ini"}) << "temporary file left behind";
  }

  static constexpr std::string_view kOldText = "[LAP]\nNAME=old\n";
  TempDir dir_;
  std::filesystem::path file_ = dir_ / "Kronlet.ini";
  IniFile ini_;
};

// A successful save holds exactly ToText and leaves no other entry in the folder.
TEST_F(IniFileSave, ReplacesTheFileWithItsText) {
  WriteBytes(file_, kOldText);
  ASSERT_TRUE(ini_.Save(file_));
  EXPECT_EQ(ReadBytes(file_), ini_.ToText());
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"Kronlet.ini"});
}

// Lowers the largest file size this process may write, so that a write fails part way.
class FileSizeLimit {
 public:
  // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
  // process. The destructor restores the old limit and the old handler, so a test should end the
  // object's scope before it goes on.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_{};
};

// The inner block ends the size limit before the old file is checked.
TEST_F(IniFileSave, AFailedWriteLeavesTheOldFile) {
  WriteBytes(file_, kOldText);
  {
    const FileSizeLimit limit(64);
    EXPECT_FALSE(ini_.Save(file_));
  }
  ExpectOldFileAlone();
}

// A folder at the target path is neither replaced nor removed, and no other entry is left beside
// it.
TEST_F(IniFileSave, AFolderInPlaceOfTheFileIsNotReplaced) {
  std::filesystem::create_directory(file_);
  EXPECT_FALSE(ini_.Save(file_));
  EXPECT_TRUE(std::filesystem::is_directory(file_));
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"Kronlet.ini"});
}

// The folder keeps only read and search permission, so no new file can be created in it. Write
// permission is given back before the checks.
TEST_F(IniFileSave, AFolderWithoutWritePermissionLeavesTheOldFile) {
  if (RunningAsRoot()) GTEST_SKIP() << "root writes into every folder";
  WriteBytes(file_, kOldText);
  std::filesystem::permissions(dir_.path(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_FALSE(ini_.Save(file_));
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
  ExpectOldFileAlone();
}

// Saving through a symbolic link writes the file the link points to and keeps the link itself. The
// target's permission bits 0640 survive the save; masking with 07777 drops the file-type bits of
// st_mode.
TEST_F(IniFileSave, KeepsPermissionBitsAndFollowsASymbolicLink) {
  std::filesystem::create_directory(dir_ / "real");
  const std::filesystem::path real = dir_ / "real" / "Kronlet.ini";
  WriteBytes(real, kOldText);
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink(real, file_);

  ASSERT_TRUE(ini_.Save(file_));
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(ReadBytes(real), ini_.ToText());
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace kronlet
