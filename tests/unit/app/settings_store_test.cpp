/*
 * Tests for turning AppSettings into INI text and back, through IniFile with LoadSettings and
 * StoreSettings, and through SettingsStore with Load and Save on a file in a TempDir. Two tables
 * pair every plain section and key with an accessor into AppSettings. This lets one test write
 * every key and check every member, and another round-trip them all. The other tests cover how
 * unusable values fall back to their defaults, how the column order is kept as a permutation, and
 * how ENV/64BIT gates the binary layout keys. They also cover length limits on binary values,
 * case-insensitive names, encoding conversion to UTF-8, damaged files and the joining of window
 * titles.
 */
#include "core/app/settings_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/text_encoding.h"
#include "support/temp_dir.h"

namespace kronlet {
namespace {

using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Every plain key of the file and the member it belongs to. A key with a range of usable values
// names one of them; the others take a distinct value that no range would admit.
struct IntKey {
  const char* section;
  const char* key;
  // A plain function pointer. The captureless lambdas that the macros produce convert to it and
  // return a reference to the member.
  std::int32_t& (*member)(AppSettings&);
  // A value inside the key's range. When it is absent, IntValue uses -1000 minus the row, which no
  // range admits.
  std::optional<std::int32_t> usable = std::nullopt;
};
struct StringKey {
  const char* section;
  const char* key;
  // Returns a reference to the string member, so a test can both read and assign through it.
  std::string& (*member)(AppSettings&);
};

// clang-format off
#define INT_KEY(section, key, field, ...) IntKey{section, key, [](AppSettings& s) -> std::int32_t& { return s.field; }, __VA_ARGS__}
// The lambda captures nothing, so it converts to the StringKey function pointer. INT_KEY passes
// its optional usable value through __VA_ARGS__.
#define STRING_KEY(section, key, field) StringKey{section, key, [](AppSettings& s) -> std::string& { return s.field; }}
// clang-format on

const IntKey kIntKeys[] = {
    INT_KEY("CHILD", "START_CREATE", child.startCreate),
    INT_KEY("CHILD", "START_MAX", child.startMax),
    INT_KEY("CHILD", "AUTO_START", child.autoStart),
    INT_KEY("CHILD", "START_CLEAR", child.startClear),
    INT_KEY("WINDOW", "MENUSTYLE", window.menuStyle),
    INT_KEY("WINDOW", "DOUBLECLICK", window.doubleClick, 2),
    INT_KEY("WINDOW", "TABFLAT", window.tabFlat),
    INT_KEY("WINDOW", "TABTOP", window.tabTop),
    INT_KEY("WINDOW", "CHECK", window.check),
    INT_KEY("WINDOW", "CLEARDELETE", window.clearDelete),
    INT_KEY("WINDOW", "ENDCONFIRM", window.endConfirm),
    INT_KEY("COLUMN", "1", column[0], 5),
    INT_KEY("COLUMN", "2", column[1], 4),
    INT_KEY("COLUMN", "3", column[2], 3),
    INT_KEY("COLUMN", "4", column[3], 2),
    INT_KEY("COLUMN", "5", column[4], 1),
    INT_KEY("COLUMN", "6", column[5], 0),
    INT_KEY("LAP", "PRECISION", lap.precision, 3),
    INT_KEY("LAP", "PRECISIONSE", lap.precisionSe, 1),
    INT_KEY("LAP", "EXCMAXMIN", lap.excMaxMin),
    INT_KEY("LAP", "CHARCOLOR", lap.charColor, 0x102030),
    INT_KEY("LAP", "BEEP", lap.beep),
    INT_KEY("LAP", "HISTORY", lap.history, 7),
    INT_KEY("LAP", "FONTHEIGHT", lap.fontHeight),
    INT_KEY("LAP", "FONTWEIGHT", lap.fontWeight),
    INT_KEY("LAP", "FONTITALIC", lap.fontItalic),
    INT_KEY("LAP", "RENBAN", lap.renban),
    INT_KEY("LAP", "GRIDLINE", lap.gridLine),
    INT_KEY("LAP", "BITMAP", lap.bitmap),
    INT_KEY("LAP", "BITMAPCOLOR", lap.bitmapColor, 0x112233),
    INT_KEY("LAP", "BITMAPLAP", lap.bitmapLap),
    INT_KEY("LAP", "BITMAPCOLORLAP", lap.bitmapColorLap, 0xFFFFFF),
    INT_KEY("COLUMNWIDTH", "1", columnWidth[0], 11),
    INT_KEY("COLUMNWIDTH", "2", columnWidth[1], 12),
    INT_KEY("COLUMNWIDTH", "3", columnWidth[2], 13),
    INT_KEY("COLUMNWIDTH", "4", columnWidth[3], 14),
    INT_KEY("COLUMNWIDTH", "5", columnWidth[4], 15),
    INT_KEY("COLUMNWIDTH", "6", columnWidth[5], 16),
    INT_KEY("COLUMNWIDTH2", "1", columnWidth2[0], 21),
    INT_KEY("COLUMNWIDTH2", "2", columnWidth2[1], 22),
    INT_KEY("COLUMNWIDTH2", "3", columnWidth2[2], 23),
    INT_KEY("COLUMNWIDTH2", "4", columnWidth2[3], 24),
    INT_KEY("COLUMNWIDTH2", "5", columnWidth2[4], 25),
    INT_KEY("COLUMNWIDTH2", "6", columnWidth2[5], 26),
    INT_KEY("PRINT", "LEFT", print.left),
    INT_KEY("PRINT", "TOP", print.top),
    INT_KEY("PRINT", "RIGHT", print.right),
    INT_KEY("PRINT", "BOTTOM", print.bottom),
    INT_KEY("PRINT", "DATETITLE", print.dateTitle),
    INT_KEY("PRINT", "TITLEITEM", print.titleItem),
    INT_KEY("PRINT", "ITEMLINE", print.itemLine),
    INT_KEY("PRINT", "LINE", print.line),
    INT_KEY("PRINT", "LINEPAGE", print.linePage),
    INT_KEY("PRINT", "COLUMN", print.column),
    INT_KEY("GRAPH", "WINDOWCOLOR", graph.windowColor, 1),
    INT_KEY("GRAPH", "BACKCOLOR", graph.backColor, 2),
    INT_KEY("GRAPH", "XYCOLOR", graph.xyColor, 3),
    INT_KEY("GRAPH", "HOJOCOLOR", graph.hojoColor, 4),
    INT_KEY("GRAPH", "DOTCOLOR", graph.dotColor, 5),
    INT_KEY("GRAPH", "LINECOLOR", graph.lineColor, 6),
    INT_KEY("GRAPH", "AVGCOLOR", graph.avgColor, 7),
    INT_KEY("GRAPH", "CHARCOLOR", graph.charColor, 8),
    INT_KEY("MOUSE", "RDOUBLE", mouse.rDouble),
    INT_KEY("MOUSE", "WHOLEDISPLAY", mouse.wholeDisplay),
    INT_KEY("SHORTCUTKEY", "START", shortcutKey.start, kKeyCtrl | 0x41),
    INT_KEY("SHORTCUTKEY", "LAP", shortcutKey.lap, kKeyCtrl | 0x42),
    INT_KEY("SHORTCUTKEY", "SUSPEND", shortcutKey.suspend, kKeyCtrl | 0x43),
    INT_KEY("SHORTCUTKEY", "STOP", shortcutKey.stop, kKeyCtrl | 0x44),
    INT_KEY("SHORTCUTKEY", "ALLSTART", shortcutKey.allStart, kKeyCtrl | 0x45),
    INT_KEY("SHORTCUTKEY", "ALLLAP", shortcutKey.allLap, kKeyCtrl | 0x46),
    INT_KEY("SHORTCUTKEY", "ALLSUSPEND", shortcutKey.allSuspend, kKeyCtrl | 0x47),
    INT_KEY("SHORTCUTKEY", "ALLSTOP", shortcutKey.allStop, kKeyCtrl | 0x48),
    INT_KEY("HOTKEY", "START", hotKey.start, kKeyShift | kKeyWin | 0x70),
    INT_KEY("HOTKEY", "LAP", hotKey.lap, kKeyShift | kKeyWin | 0x71),
    INT_KEY("HOTKEY", "SUSPEND", hotKey.suspend, kKeyShift | kKeyWin | 0x72),
    INT_KEY("HOTKEY", "STOP", hotKey.stop, kKeyShift | kKeyWin | 0x73),
    INT_KEY("HOTKEY", "ALLSTART", hotKey.allStart, kKeyShift | kKeyWin | 0x74),
    INT_KEY("HOTKEY", "ALLLAP", hotKey.allLap, kKeyShift | kKeyWin | 0x75),
    INT_KEY("HOTKEY", "ALLSUSPEND", hotKey.allSuspend, kKeyShift | kKeyWin | 0x76),
    INT_KEY("HOTKEY", "ALLSTOP", hotKey.allStop, kKeyShift | kKeyWin | 0x77),
    INT_KEY("EXLSAVE", "LINE", exlSave.line),
    INT_KEY("EXLSAVE", "TITLE", exlSave.title),
    INT_KEY("EXLSAVE", "TITLEX", exlSave.titleX),
    INT_KEY("EXLSAVE", "TITLEY", exlSave.titleY),
    INT_KEY("EXLSAVE", "DATAX", exlSave.dataX),
    INT_KEY("EXLSAVE", "DATAY", exlSave.dataY),
    INT_KEY("EXLSAVE", "MESSAGE", exlSave.message),
    INT_KEY("TOOLBAR", "VISIBLE", toolbarVisible),
    INT_KEY("TABBAR", "VISIBLE", tabbarVisible),
    INT_KEY("STATUSBAR", "VISIBLE", statusbarVisible),
    INT_KEY("UPDATE", "TIMEOUT", update.timeout, 7),
};

// String keys have no range, so any value written is expected back unchanged.
const StringKey kStringKeys[] = {
    STRING_KEY("LAP", "FONTNAME", lap.fontName),
    STRING_KEY("LAP", "NAME", lap.name),
    STRING_KEY("LAP", "BITMAPFILE", lap.bitmapFile),
    STRING_KEY("LAP", "BITMAPFILELAP", lap.bitmapFileLap),
    STRING_KEY("PATH", "OPENCSV", path.openCsv),
    STRING_KEY("PATH", "SAVECSV", path.saveCsv),
    STRING_KEY("PATH", "SAVEEXCEL", path.saveExcel),
    STRING_KEY("PATH", "SAVEHISTORYEXCEL", path.saveHistoryExcel),
    STRING_KEY("UPDATE", "URL", update.url),
};

#undef INT_KEY
#undef STRING_KEY

// A distinct value per key, different from every default, so a key read into the wrong member shows.
std::int32_t IntValue(std::size_t row) { return kIntKeys[row].usable.value_or(-1000 - static_cast<std::int32_t>(row)); }
// The value differs per row, holds a non-ASCII character and an inner space, and is bounded by
// slashes.
std::string StringValue(std::size_t row) { return "/値 " + std::to_string(row) + "/"; }

// The leading 44 equals the byte size that a loaded main window placement is checked against. The
// show state is maximized.
const WindowPlacement kMainPlacement{44, 0, kShowMaximized, {-1, -1}, {-8, -8}, {50, 60, 850, 660}};

// Each record varies with its index, so a lost, reordered or shifted record changes the decoded
// layout. Each record encodes to 60 bytes.
std::vector<ChildLayoutRecord> SampleLayout(int windows) {
  std::vector<ChildLayoutRecord> records(static_cast<std::size_t>(windows));
  for (int i = 0; i < windows; ++i) {
    records[i] = {i % 2, i + 1, 0, i + 1,
                  WindowPlacement{44, 0, kShowNormal, {}, {}, {i, i, 300 + i, 200 + i}}};
  }
  return records;
}

// Layout keys of a file that uses the given ENV section text.
std::string LayoutText(std::string_view envSection) {
  // Two records, so 120 bytes of layout.
  const Bytes layout = EncodeChildLayout(SampleLayout(2));
  const std::vector<ToolbarButtonRecord> buttons{{32961, 0, 0, 0}, {0, -1, 1, 0}};
  // MENUSTYLE is a plain key inside the WINDOW section. It lets a test tell the ENV gate on the
  // layout keys apart from the loading of ordinary keys.
  return std::string(envSection) +
         "[WINDOW]\nMENUSTYLE=1\nPLACEMENT=" + EncodeBinaryText(EncodeWindowPlacement(kMainPlacement)) +
         "\n[CHILDWINDOW]\nCOUNT=2\nPLACEMENT=" + EncodeBinaryText(layout) + "\nTITLE=A\tB\n" +
         "[TOOLBAR]\nCOUNT=2\nDATA=" + EncodeBinaryText(EncodeToolbarButtons(buttons)) + "\n";
}

// Parses text in memory with no file, so the loading rules are tested apart from file access and
// encoding.
AppSettings LoadText(std::string_view text) {
  IniFile ini;
  ini.Parse(text);
  return LoadSettings(ini);
}

// Counts lines that contain '='. Section headers have none, so the result is the number of key
// lines.
std::size_t KeyLines(const std::string& text) {
  std::istringstream lines(text);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line);) count += line.find('=') != std::string::npos;
  return count;
}

// The text repeats a section header before every key, so Parse has to add keys to a section that
// already exists. Any key read into the wrong member shows, because every value is distinct.
TEST(SettingsLoad, EveryKeyLandsInItsMember) {
  std::string text;
  for (std::size_t i = 0; i < std::size(kIntKeys); ++i) {
    text += std::string("[") + kIntKeys[i].section + "]\n" + kIntKeys[i].key + "=" +
            std::to_string(IntValue(i)) + "\n";
  }
  for (std::size_t i = 0; i < std::size(kStringKeys); ++i) {
    text +=
        std::string("[") + kStringKeys[i].section + "]\n" + kStringKeys[i].key + "=" + StringValue(i) + "\n";
  }
  AppSettings loaded = LoadText(text);
  for (std::size_t i = 0; i < std::size(kIntKeys); ++i) {
    EXPECT_EQ(kIntKeys[i].member(loaded), IntValue(i)) << kIntKeys[i].section << '/' << kIntKeys[i].key;
  }
  for (std::size_t i = 0; i < std::size(kStringKeys); ++i) {
    EXPECT_EQ(kStringKeys[i].member(loaded), StringValue(i))
        << kStringKeys[i].section << '/' << kStringKeys[i].key;
  }
}

TEST(SettingsLoad, AnEmptyFileGivesEveryDefault) { EXPECT_EQ(LoadText(""), AppSettings{}); }

// Searches kIntKeys linearly. A section and key pair that is not in the table throws, so a
// mistyped case fails instead of passing silently.
std::int32_t& IntMember(AppSettings& settings, std::string_view section, std::string_view key) {
  for (const IntKey& k : kIntKeys) {
    if (k.section == section && k.key == key) return k.member(settings);
  }
  throw std::invalid_argument(std::string(section) + "/" + std::string(key));
}

// A value the program cannot use gives way to its default; every value it can use stays, however odd.
TEST(SettingsLoad, UnusableValuesGiveWayToTheirDefaults) {
  const struct {
    const char* section;
    const char* key;
    const char* text;
    std::int32_t loaded;
  } cases[] = {
      // Precisions outside their choices would blank every time text.
      {"LAP", "PRECISION", "7", 0},
      {"LAP", "PRECISION", "-1", 0},
      {"LAP", "PRECISION", "3", 3},
      {"LAP", "PRECISION", "2 digits", 2},  // an integer is its leading number
      {"LAP", "PRECISIONSE", "3", 2},
      {"LAP", "PRECISIONSE", "0", 0},
      {"WINDOW", "DOUBLECLICK", "3", 0},
      {"WINDOW", "DOUBLECLICK", "-1", 0},
      {"WINDOW", "DOUBLECLICK", "2", 2},
      // Widths below 0, each column on its own.
      {"COLUMNWIDTH2", "2", "-5", 80},
      {"COLUMNWIDTH2", "1", "0", 0},
      {"COLUMNWIDTH2", "6", "5000", 5000},
      {"COLUMNWIDTH", "4", "-1", 94},
      // A history that keeps nothing.
      {"LAP", "HISTORY", "-5", 99},
      {"LAP", "HISTORY", "0", 99},
      {"LAP", "HISTORY", "none", 99},
      {"LAP", "HISTORY", "1", 1},
      {"LAP", "HISTORY", "500", 500},
      // Keys: text that is not a number, and bits beside the key code and the four modifiers.
      {"SHORTCUTKEY", "START", "F5", 116},
      {"SHORTCUTKEY", "START", "0x74", 116},
      {"SHORTCUTKEY", "START", "116abc", 116},
      {"SHORTCUTKEY", "START", "", 116},
      {"SHORTCUTKEY", "START", "1048692", 116},  // 0x100074
      {"SHORTCUTKEY", "START", "-1", 116},
      {"SHORTCUTKEY", "START", "99999999999", 116},
      {"SHORTCUTKEY", "START", "0", 0},  // no key, on purpose
      {"SHORTCUTKEY", "START", "+117", 117},
      {"SHORTCUTKEY", "START", "233", 233},        // a key without a name is still a key
      {"SHORTCUTKEY", "START", "983156", 983156},  // every modifier with F5
      {"HOTKEY", "LAP", "F6", 0},
      {"HOTKEY", "LAP", "16777216", 0},
      {"HOTKEY", "LAP", "65653", 65653},
      // Colours are 0x00BBGGRR.
      {"LAP", "CHARCOLOR", "16777216", 255},
      {"LAP", "CHARCOLOR", "-1", 255},
      {"LAP", "CHARCOLOR", "16777215", 16777215},
      {"LAP", "CHARCOLOR", "0", 0},
      {"LAP", "BITMAPCOLORLAP", "2147483647", 0},
      {"GRAPH", "BACKCOLOR", "-5", 12632256},
      {"GRAPH", "AVGCOLOR", "65280", 65280},
      // A version check that could never finish, or never start.
      {"UPDATE", "TIMEOUT", "0", 30},
      {"UPDATE", "TIMEOUT", "601", 30},
      {"UPDATE", "TIMEOUT", "1", 1},
      {"UPDATE", "TIMEOUT", "600", 600},
  };
  // After the member is checked, it is reset to its default. Comparing the whole struct with the
  // defaults then proves that the line touched no other member.
  for (const auto& c : cases) {
    AppSettings loaded = LoadText(std::string("[") + c.section + "]\n" + c.key + "=" + c.text + "\n");
    EXPECT_EQ(IntMember(loaded, c.section, c.key), c.loaded) << c.section << '/' << c.key << '=' << c.text;
    AppSettings defaults;
    IntMember(loaded, c.section, c.key) = IntMember(defaults, c.section, c.key);
    EXPECT_EQ(loaded, AppSettings{}) << "no other key changed: " << c.section << '/' << c.key << '=' << c.text;
  }
}

// The column order is a permutation of the six positions, or the natural order as a whole.
TEST(SettingsLoad, AColumnOrderThatIsNoPermutationGivesWayAsAWhole) {
  using Order = std::array<std::int32_t, 6>;
  // The full default order, which any order that is not a permutation falls back to.
  const Order natural{0, 1, 2, 3, 4, 5};
  const struct {
    const char* keys;
    Order loaded;
  } cases[] = {
      {"1=0\n2=0\n", natural},  // position 0 twice, position 1 never
      {"6=6\n", natural},
      {"1=-1\n", natural},
      {"1=1\n2=0\n", Order{1, 0, 2, 3, 4, 5}},
      {"1=5\n2=4\n3=3\n4=2\n5=1\n6=0\n", Order{5, 4, 3, 2, 1, 0}},
  };
  // Only COLUMN keys are given and the rest keep their defaults. So "1=1, 2=0" with positions 2..5
  // unchanged still forms a permutation.
  for (const auto& c : cases) {
    EXPECT_EQ(LoadText(std::string("[COLUMN]\n") + c.keys).column, c.loaded) << c.keys;
  }
}

// Load repairs the values and Save writes them back. PRECISION 7 becomes 0 and HISTORY -5 becomes
// 99. The duplicated column positions reset to the natural order, and width -40 becomes 80.
// PRECISIONSE 1, BEEP 5 and a width of 0 are usable, so they stay.
TEST(SettingsStoreFiles, AnUnusableFileIsWrittenBackSound) {
  TempDir dir;
  const SettingsStore store(dir / "Kronlet.ini");
  WriteBytes(store.path(),
             "[LAP]\nPRECISION=7\nPRECISIONSE=1\nHISTORY=-5\nBEEP=5\n"
             "[COLUMN]\n1=3\n2=3\n"
             "[COLUMNWIDTH2]\n1=0\n2=-40\n"
             "[SHORTCUTKEY]\nSTART=F5\nLAP=65653\n");
  ASSERT_TRUE(store.Save(store.Load()));
  IniFile saved;
  ASSERT_TRUE(saved.Load(store.path()));
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } expected[] = {
      {"LAP", "PRECISION", "0"},
      {"LAP", "PRECISIONSE", "1"},
      {"LAP", "HISTORY", "99"},
      {"LAP", "BEEP", "5"},
      {"COLUMN", "1", "0"},
      {"COLUMN", "2", "1"},
      {"COLUMNWIDTH2", "1", "0"},
      {"COLUMNWIDTH2", "2", "80"},
      {"SHORTCUTKEY", "START", "116"},
      {"SHORTCUTKEY", "LAP", "65653"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(saved.GetString(e.section, e.key, "missing"), e.value) << e.section << '/' << e.key;
  }
}

// Every table key is set to its distinct value, and the binary layout members are set too, before
// a save and load that must reproduce the struct exactly.
TEST(SettingsSave, EveryKeySurvivesSaveAndLoad) {
  TempDir dir;
  const SettingsStore store(dir / "Kronlet.ini");
  AppSettings settings;
  for (std::size_t i = 0; i < std::size(kIntKeys); ++i) kIntKeys[i].member(settings) = IntValue(i);
  for (std::size_t i = 0; i < std::size(kStringKeys); ++i) kStringKeys[i].member(settings) = StringValue(i);
  settings.window.hasPlacement = true;
  settings.window.placement = EncodeWindowPlacement(kMainPlacement);
  settings.childWindow.count = 3;
  settings.childWindow.placement = EncodeChildLayout(SampleLayout(3));
  // Two titles, one of them empty, joined with a tab.
  settings.childWindow.title = JoinTitles(std::vector<std::string>{"", "計測 2"});

  ASSERT_TRUE(store.Save(settings));
  EXPECT_EQ(store.Load(), settings);

  const std::string text = ReadBytes(store.path());
  EXPECT_TRUE(IsValidUtf8(text));
  // The tables above, ENV/64BIT, WINDOW/PLACEMENT and the three CHILDWINDOW keys: nothing else is written.
  EXPECT_EQ(KeyLines(text), std::size(kIntKeys) + std::size(kStringKeys) + 5);
  IniFile saved;
  saved.Parse(text);
  EXPECT_EQ(saved.GetInt("ENV", "64BIT", 0), 1);
  for (std::size_t i = 0; i < std::size(kIntKeys); ++i) {
    // Each integer is written in plain decimal, the same form that std::to_string gives.
    EXPECT_EQ(saved.GetString(kIntKeys[i].section, kIntKeys[i].key, ""), std::to_string(IntValue(i)));
  }
}

// The mark counts when the integer value is nonzero, so 2 and -1 both count, while an empty value
// and "yes" do not. Lower-case names match too. Without the mark, the placement, child layout,
// titles and toolbar are all dropped, but MENUSTYLE still loads.
TEST(SettingsLoad, LayoutValuesCountOnlyWhenTheFileIsMarked64Bit) {
  const struct {
    std::string_view env;
    bool layout;
  } cases[] = {
      {"", false},
      {"[ENV]\n64BIT=0\n", false},
      {"[ENV]\n64BIT=\n", false},
      {"[ENV]\n64BIT=yes\n", false},
      {"[ENV]\n64BIT=1\n", true},
      {"[ENV]\n64BIT=2\n", true},
      {"[env]\n64bit=-1\n", true},
  };
  for (const auto& c : cases) {
    IniFile ini;
    ini.Parse(LayoutText(c.env));
    const AppSettings s = LoadSettings(ini);
    EXPECT_EQ(s.window.menuStyle, 1) << c.env;  // other keys count either way
    EXPECT_EQ(s.window.hasPlacement, c.layout) << c.env;
    EXPECT_EQ(s.window.placement, c.layout ? EncodeWindowPlacement(kMainPlacement) : Bytes{}) << c.env;
    EXPECT_EQ(s.childWindow.count, c.layout ? 2 : 0) << c.env;
    EXPECT_EQ(s.childWindow.placement, c.layout ? EncodeChildLayout(SampleLayout(2)) : Bytes{}) << c.env;
    EXPECT_EQ(s.childWindow.title, c.layout ? "A\tB" : "") << c.env;
    EXPECT_EQ(ReadToolbarButtons(ini).size(), c.layout ? 2u : 0u) << c.env;
  }
}

// Saving an unmarked file adds 64BIT=1 and removes WINDOW/PLACEMENT. It writes CHILDWINDOW with
// COUNT 0 and empty values, and it deletes the TOOLBAR keys, which the new mark would otherwise
// make readable.
TEST(SettingsSave, LayoutOfAnUnmarkedFileIsReplacedAndMarked) {
  TempDir dir;
  const SettingsStore store(dir / "Kronlet.ini");
  WriteBytes(store.path(), LayoutText("[ENV]\n64BIT=0\n"));

  ASSERT_TRUE(store.Save(store.Load()));
  IniFile saved;
  ASSERT_TRUE(saved.Load(store.path()));
  EXPECT_EQ(saved.GetInt("ENV", "64BIT", 0), 1);
  EXPECT_EQ(saved.GetInt("WINDOW", "MENUSTYLE", 0), 1);
  EXPECT_FALSE(saved.Contains("WINDOW", "PLACEMENT"));
  EXPECT_EQ(saved.GetInt("CHILDWINDOW", "COUNT", -1), 0);
  EXPECT_EQ(saved.GetString("CHILDWINDOW", "PLACEMENT", "absent"), "");  // written empty
  EXPECT_EQ(saved.GetString("CHILDWINDOW", "TITLE", "absent"), "");
  EXPECT_FALSE(saved.Contains("TOOLBAR", "COUNT"));  // the old toolbar must not turn valid
  EXPECT_FALSE(saved.Contains("TOOLBAR", "DATA"));
  EXPECT_TRUE(store.ReadToolbarButtons().empty());
}

// Toolbar buttons written between Load and Save survive the Save, and so does the unknown EXTRA
// section.
TEST(SettingsSave, KeepsTheToolbarWrittenBeforeItAndUnknownKeys) {
  TempDir dir;
  const SettingsStore store(dir / "Kronlet.ini");
  WriteBytes(store.path(), LayoutText("[ENV]\n64BIT=0\n") + "[EXTRA]\nfoo=bar\n");
  const std::vector<ToolbarButtonRecord> buttons{{32961, 3, 0, 7}, {0, -1, 1, 0}, {32773, 4, 8, 9}};

  const AppSettings settings = store.Load();
  ASSERT_TRUE(store.WriteToolbarButtons(buttons));
  ASSERT_TRUE(store.Save(settings));
  EXPECT_EQ(store.ReadToolbarButtons(), buttons);
  IniFile saved;
  ASSERT_TRUE(saved.Load(store.path()));
  EXPECT_EQ(saved.GetString("EXTRA", "foo", ""), "bar");
}

// Only the minimized state changes on load. It becomes normal, while every other placement field
// comes back as stored.
TEST(SettingsLoad, AMinimisedMainWindowComesBackNormal) {
  const struct {
    std::uint32_t saved;
    std::uint32_t loaded;
  } cases[] = {{kShowNormal, kShowNormal}, {kShowMinimized, kShowNormal}, {kShowMaximized, kShowMaximized}};
  for (const auto& c : cases) {
    WindowPlacement placement = kMainPlacement;
    placement.showCmd = c.saved;
    const AppSettings s = LoadText(
        "[ENV]\n64BIT=1\n[WINDOW]\nPLACEMENT=" + EncodeBinaryText(EncodeWindowPlacement(placement)) + "\n");
    placement.showCmd = c.loaded;
    EXPECT_EQ(DecodeWindowPlacement(s.window.placement), placement) << "show state " << c.saved;
  }
}

// A placement loads only when at least 44 bytes decode. Text after them is ignored, but 43 bytes
// or a damaged character gives no placement. The child count is capped at the whole 60-byte
// records present: 150 bytes hold 2. A count below the records trims the bytes, while a missing
// PLACEMENT, a negative count or damaged text gives 0.
TEST(SettingsLoad, ShortBinaryValuesAreBoundedByTheirBytes) {
  const Bytes placement = EncodeWindowPlacement(kMainPlacement);
  const Bytes layout = EncodeChildLayout(SampleLayout(3));
  const struct {
    std::string what;
    std::string file;
    bool hasPlacement;
    std::int32_t childCount;
  } cases[] = {
      {"43-byte placement", "[WINDOW]\nPLACEMENT=" + EncodeBinaryText(std::span(placement).first(43)), false,
       0},
      {"placement with extra bytes", "[WINDOW]\nPLACEMENT=" + EncodeBinaryText(placement) + "AAAA", true, 0},
      {"damaged placement", "[WINDOW]\nPLACEMENT=" + EncodeBinaryText(placement).replace(10, 1, "z"), false,
       0},
      {"count past the records",
       "[CHILDWINDOW]\nCOUNT=5\nPLACEMENT=" + EncodeBinaryText(std::span(layout).first(150)), false, 2},
      {"count below the records", "[CHILDWINDOW]\nCOUNT=1\nPLACEMENT=" + EncodeBinaryText(layout), false, 1},
      {"count without records", "[CHILDWINDOW]\nCOUNT=2\n", false, 0},
      {"negative count", "[CHILDWINDOW]\nCOUNT=-3\nPLACEMENT=" + EncodeBinaryText(layout), false, 0},
      {"records in damaged text", "[CHILDWINDOW]\nCOUNT=3\nPLACEMENT=" + EncodeBinaryText(layout) + "1",
       false, 0},
  };
  for (const auto& c : cases) {
    const AppSettings s = LoadText("[ENV]\n64BIT=1\n" + c.file + "\n");
    EXPECT_EQ(s.window.hasPlacement, c.hasPlacement) << c.what;
    EXPECT_EQ(s.window.placement.size(), c.hasPlacement ? 44u : 0u) << c.what;
    EXPECT_EQ(s.childWindow.count, c.childCount) << c.what;
    // The loaded layout is expected to be exactly the first 60 × count bytes of the encoded
    // records.
    EXPECT_EQ(s.childWindow.placement, Bytes(layout.begin(), layout.begin() + 60 * c.childCount)) << c.what;
  }
}

// Like the child layout, COUNT is capped by the records that DATA actually holds. Text cut to 100
// characters still yields two whole buttons. A missing or damaged DATA gives no buttons, and COUNT
// 0 gives none.
TEST(SettingsLoad, ToolbarRecordsAreBoundedByTheirBytes) {
  const std::vector<ToolbarButtonRecord> buttons{{32961, 3, 0, 7}, {0, -1, 1, 0}, {32773, 4, 8, 9}};
  const std::string data = EncodeBinaryText(EncodeToolbarButtons(buttons));
  const struct {
    std::string toolbar;
    std::size_t buttons;
  } cases[] = {
      {"COUNT=3\nDATA=" + data, 3},
      {"COUNT=9\nDATA=" + data, 3},
      {"COUNT=9\nDATA=" + data.substr(0, 100), 2},
      {"COUNT=1\nDATA=" + data, 1},
      {"COUNT=0\nDATA=" + data, 0},
      {"COUNT=3\n", 0},
      {"COUNT=3\nDATA=x" + data, 0},
  };
  for (const auto& c : cases) {
    IniFile ini;
    ini.Parse("[ENV]\n64BIT=1\n[TOOLBAR]\n" + c.toolbar + "\n");
    const std::vector<ToolbarButtonRecord> read = ReadToolbarButtons(ini);
    EXPECT_EQ(read, std::vector(buttons.begin(), buttons.begin() + c.buttons)) << c.toolbar;
  }
}

// 2047 readable bytes hold 34 records, which use 2040 bytes. The remaining 7 bytes are dropped
// rather than read as a partial record.
TEST(SettingsSave, ALayoutBeyondTheReadLimitComesBackAsItsWholeRecords) {
  TempDir dir;
  const SettingsStore store(dir / "Kronlet.ini");
  AppSettings settings;
  settings.childWindow.count = 40;
  settings.childWindow.placement = EncodeChildLayout(SampleLayout(40));
  ASSERT_TRUE(store.Save(settings));

  const AppSettings loaded = store.Load();
  EXPECT_EQ(loaded.childWindow.count, 34);  // 2047 readable bytes hold 34 records of 60
  EXPECT_EQ(DecodeChildLayout(loaded.childWindow.placement, 34), std::vector(SampleLayout(34)));
}

// The written COUNT comes from the whole records in the buffer, 2 here, not from the count field
// of 3. A set hasPlacement with an empty buffer writes no placement key.
TEST(SettingsSave, WritesOnlyTheRecordsItsBufferHolds) {
  IniFile ini;
  AppSettings settings;
  settings.childWindow.count = 3;
  settings.childWindow.placement = EncodeChildLayout(SampleLayout(2));
  settings.window.hasPlacement = true;  // flag set, buffer missing
  StoreSettings(settings, ini);
  EXPECT_EQ(ini.GetInt("CHILDWINDOW", "COUNT", -1), 2);
  EXPECT_EQ(ini.GetBinary("CHILDWINDOW", "PLACEMENT"), settings.childWindow.placement);
  EXPECT_FALSE(ini.Contains("WINDOW", "PLACEMENT"));
}

// Names match in any letter case. Save writes the value under the existing "[lap]" and "name"
// spellings instead of adding upper-case copies.
TEST(SettingsStoreFiles, NamesMatchInAnyLetterCaseAndAreNotDuplicatedOnSave) {
  TempDir dir;
  const SettingsStore store(dir / "Kronlet.ini");
  WriteBytes(store.path(), "[lap]\nname=区間\nPrecision=3\n[Env]\n64bit=1\n");
  AppSettings settings = store.Load();
  EXPECT_EQ(settings.lap.name, "区間");
  EXPECT_EQ(settings.lap.precision, 3);

  settings.lap.name = "周回";
  ASSERT_TRUE(store.Save(settings));
  const std::string text = ReadBytes(store.path());
  EXPECT_NE(text.find("[lap]\nname=周回\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("\nNAME="), std::string::npos) << text;
  EXPECT_EQ(text.find("[LAP]"), std::string::npos) << text;
  EXPECT_EQ(store.Load(), settings);
}

// The file uses CRLF line ends and a legacy encoding. Load turns the values into UTF-8, and Save
// then writes a file that is valid UTF-8 and reloads to the same settings.
TEST(SettingsStoreFiles, CodePage932ValuesSurviveTheMoveToUtf8) {
  TempDir dir;
  const SettingsStore store(dir / "Kronlet.ini");
  // ラップ and 表示 in code page 932.
  WriteBytes(store.path(),
             "[LAP]\r\nNAME=\x83\x89\x83\x62\x83\x76\r\n[PATH]\r\nSAVECSV=C:\\\x95\x5C\x8E\xA6\\\r\n");
  const AppSettings settings = store.Load();
  EXPECT_EQ(settings.lap.name, "ラップ");
  EXPECT_EQ(settings.path.saveCsv, "C:\\表示\\");

  ASSERT_TRUE(store.Save(settings));
  EXPECT_TRUE(IsValidUtf8(ReadBytes(store.path())));
  EXPECT_EQ(store.Load(), settings);
}

// One line that is not UTF-8 (typed in another editor) must not garble the others, then or after saving.
TEST(SettingsStoreFiles, ALineInAnotherEncodingSpoilsNoOtherLine) {
  TempDir dir;
  const SettingsStore store(dir / "Kronlet.ini");
  // Only the BITMAPFILE value is not UTF-8. Decoding it on its own leaves the UTF-8 lines around
  // it as written.
  WriteBytes(store.path(),
             "[LAP]\nNAME=ラップ\nFONTNAME=ＭＳ ゴシック\nBITMAPFILE=/tmp/\x95\x5C\x8E\xA6.bmp\n"
             "[PATH]\nSAVECSV=/home/計測/\n");
  const AppSettings settings = store.Load();
  EXPECT_EQ(settings.lap.name, "ラップ");
  EXPECT_EQ(settings.lap.fontName, "ＭＳ ゴシック");
  EXPECT_EQ(settings.lap.bitmapFile, "/tmp/表示.bmp");
  EXPECT_EQ(settings.path.saveCsv, "/home/計測/");

  ASSERT_TRUE(store.Save(settings));
  EXPECT_TRUE(IsValidUtf8(ReadBytes(store.path())));
  EXPECT_EQ(store.Load(), settings);
}

// Three damaged inputs: a fixed byte pattern with a key outside any section, two lines of several
// mebibytes, and text without sections. Each must load as the defaults. The following Save must
// write exactly the text that StoreSettings makes from the defaults, so nothing from the damaged
// file is kept.
TEST(SettingsStoreFiles, GarbageLoadsDefaultsAndTheNextSaveWritesACleanFile) {
  std::string garbage;
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  garbage.insert(0, "x=1\n\x80\x81\xFF\n");
  const struct {
    std::string what;
    std::string bytes;
  } cases[] = {
      {"binary noise", garbage},
      {"megabyte lines", std::string(3 << 20, 'k') + "\n[LAP]" + std::string(2 << 20, ' ') + "\n"},
      {"text without sections", "hello\nworld=1\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const SettingsStore store(dir / "Kronlet.ini");
    WriteBytes(store.path(), c.bytes);
    const AppSettings settings = store.Load();
    EXPECT_EQ(settings, AppSettings{}) << c.what;
    ASSERT_TRUE(store.Save(settings)) << c.what;
    IniFile clean;
    StoreSettings(AppSettings{}, clean);
    EXPECT_EQ(ReadBytes(store.path()), clean.ToText()) << c.what;
  }
}

// A folder at the file's path makes Load return the defaults and Save return false. The folder is
// left in place.
TEST(SettingsStoreFiles, AFolderInPlaceOfTheFileGivesDefaultsAndSurvives) {
  TempDir dir;
  const SettingsStore store(dir / "Kronlet.ini");
  std::filesystem::create_directory(store.path());
  EXPECT_EQ(store.Load(), AppSettings{});
  EXPECT_FALSE(store.Save(AppSettings{}));
  EXPECT_TRUE(std::filesystem::is_directory(store.path()));
}

// Save creates the missing parent folders before it writes the file.
TEST(SettingsStoreFiles, SavingCreatesTheMissingFolder) {
  TempDir dir;
  const SettingsStore store(dir / "config" / "Kronlet" / "Kronlet.ini");
  AppSettings settings;
  settings.lap.beep = 1;
  ASSERT_TRUE(store.Save(settings));
  EXPECT_EQ(store.Load(), settings);
}

// Titles are joined with tabs, and a tab inside a title becomes a space. Empty titles at either
// end are kept. An empty list joins to "", which splits back into one empty title.
TEST(WindowTitles, JoinWithTabsAndSplitBack) {
  const struct {
    std::vector<std::string> titles;
    std::string joined;
    std::vector<std::string> split;
  } cases[] = {
      {{"計測1", "計測2"}, "計測1\t計測2", {"計測1", "計測2"}},
      {{"", "B", ""}, "\tB\t", {"", "B", ""}},
      {{"only"}, "only", {"only"}},
      {{}, "", {""}},
      {{"a\tb", "c"}, "a b\tc", {"a b", "c"}},  // a tab inside a title does not shift the others
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinTitles(c.titles), c.joined);
    EXPECT_EQ(SplitTitles(c.joined), c.split) << c.joined;
  }
}

}  // namespace
}  // namespace kronlet
