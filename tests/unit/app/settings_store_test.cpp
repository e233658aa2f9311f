#include "core/app/settings_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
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

// Every plain key of the file and the member it belongs to.
struct IntKey {
  const char* section;
  const char* key;
  std::int32_t& (*member)(AppSettings&);
};
struct StringKey {
  const char* section;
  const char* key;
  std::string& (*member)(AppSettings&);
};

// clang-format off
#define INT_KEY(section, key, field) IntKey{section, key, [](AppSettings& s) -> std::int32_t& { return s.field; }}
#define STRING_KEY(section, key, field) StringKey{section, key, [](AppSettings& s) -> std::string& { return s.field; }}
// clang-format on

const IntKey kIntKeys[] = {
    INT_KEY("CHILD", "START_CREATE", child.startCreate),
    INT_KEY("CHILD", "START_MAX", child.startMax),
    INT_KEY("CHILD", "AUTO_START", child.autoStart),
    INT_KEY("CHILD", "START_CLEAR", child.startClear),
    INT_KEY("WINDOW", "MENUSTYLE", window.menuStyle),
    INT_KEY("WINDOW", "DOUBLECLICK", window.doubleClick),
    INT_KEY("WINDOW", "TABFLAT", window.tabFlat),
    INT_KEY("WINDOW", "TABTOP", window.tabTop),
    INT_KEY("WINDOW", "CHECK", window.check),
    INT_KEY("WINDOW", "CLEARDELETE", window.clearDelete),
    INT_KEY("WINDOW", "ENDCONFIRM", window.endConfirm),
    INT_KEY("COLUMN", "1", column[0]),
    INT_KEY("COLUMN", "2", column[1]),
    INT_KEY("COLUMN", "3", column[2]),
    INT_KEY("COLUMN", "4", column[3]),
    INT_KEY("COLUMN", "5", column[4]),
    INT_KEY("COLUMN", "6", column[5]),
    INT_KEY("LAP", "PRECISION", lap.precision),
    INT_KEY("LAP", "PRECISIONSE", lap.precisionSe),
    INT_KEY("LAP", "EXCMAXMIN", lap.excMaxMin),
    INT_KEY("LAP", "CHARCOLOR", lap.charColor),
    INT_KEY("LAP", "BEEP", lap.beep),
    INT_KEY("LAP", "HISTORY", lap.history),
    INT_KEY("LAP", "FONTHEIGHT", lap.fontHeight),
    INT_KEY("LAP", "FONTWEIGHT", lap.fontWeight),
    INT_KEY("LAP", "FONTITALIC", lap.fontItalic),
    INT_KEY("LAP", "RENBAN", lap.renban),
    INT_KEY("LAP", "GRIDLINE", lap.gridLine),
    INT_KEY("LAP", "BITMAP", lap.bitmap),
    INT_KEY("LAP", "BITMAPCOLOR", lap.bitmapColor),
    INT_KEY("LAP", "BITMAPLAP", lap.bitmapLap),
    INT_KEY("LAP", "BITMAPCOLORLAP", lap.bitmapColorLap),
    INT_KEY("COLUMNWIDTH", "1", columnWidth[0]),
    INT_KEY("COLUMNWIDTH", "2", columnWidth[1]),
    INT_KEY("COLUMNWIDTH", "3", columnWidth[2]),
    INT_KEY("COLUMNWIDTH", "4", columnWidth[3]),
    INT_KEY("COLUMNWIDTH", "5", columnWidth[4]),
    INT_KEY("COLUMNWIDTH", "6", columnWidth[5]),
    INT_KEY("COLUMNWIDTH2", "1", columnWidth2[0]),
    INT_KEY("COLUMNWIDTH2", "2", columnWidth2[1]),
    INT_KEY("COLUMNWIDTH2", "3", columnWidth2[2]),
    INT_KEY("COLUMNWIDTH2", "4", columnWidth2[3]),
    INT_KEY("COLUMNWIDTH2", "5", columnWidth2[4]),
    INT_KEY("COLUMNWIDTH2", "6", columnWidth2[5]),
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
    INT_KEY("GRAPH", "WINDOWCOLOR", graph.windowColor),
    INT_KEY("GRAPH", "BACKCOLOR", graph.backColor),
    INT_KEY("GRAPH", "XYCOLOR", graph.xyColor),
    INT_KEY("GRAPH", "HOJOCOLOR", graph.hojoColor),
    INT_KEY("GRAPH", "DOTCOLOR", graph.dotColor),
    INT_KEY("GRAPH", "LINECOLOR", graph.lineColor),
    INT_KEY("GRAPH", "AVGCOLOR", graph.avgColor),
    INT_KEY("GRAPH", "CHARCOLOR", graph.charColor),
    INT_KEY("MOUSE", "RDOUBLE", mouse.rDouble),
    INT_KEY("MOUSE", "WHOLEDISPLAY", mouse.wholeDisplay),
    INT_KEY("SHORTCUTKEY", "START", shortcutKey.start),
    INT_KEY("SHORTCUTKEY", "LAP", shortcutKey.lap),
    INT_KEY("SHORTCUTKEY", "SUSPEND", shortcutKey.suspend),
    INT_KEY("SHORTCUTKEY", "STOP", shortcutKey.stop),
    INT_KEY("SHORTCUTKEY", "ALLSTART", shortcutKey.allStart),
    INT_KEY("SHORTCUTKEY", "ALLLAP", shortcutKey.allLap),
    INT_KEY("SHORTCUTKEY", "ALLSUSPEND", shortcutKey.allSuspend),
    INT_KEY("SHORTCUTKEY", "ALLSTOP", shortcutKey.allStop),
    INT_KEY("HOTKEY", "START", hotKey.start),
    INT_KEY("HOTKEY", "LAP", hotKey.lap),
    INT_KEY("HOTKEY", "SUSPEND", hotKey.suspend),
    INT_KEY("HOTKEY", "STOP", hotKey.stop),
    INT_KEY("HOTKEY", "ALLSTART", hotKey.allStart),
    INT_KEY("HOTKEY", "ALLLAP", hotKey.allLap),
    INT_KEY("HOTKEY", "ALLSUSPEND", hotKey.allSuspend),
    INT_KEY("HOTKEY", "ALLSTOP", hotKey.allStop),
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
};

const StringKey kStringKeys[] = {
    STRING_KEY("LAP", "FONTNAME", lap.fontName),
    STRING_KEY("LAP", "NAME", lap.name),
    STRING_KEY("LAP", "BITMAPFILE", lap.bitmapFile),
    STRING_KEY("LAP", "BITMAPFILELAP", lap.bitmapFileLap),
    STRING_KEY("PATH", "OPENCSV", path.openCsv),
    STRING_KEY("PATH", "SAVECSV", path.saveCsv),
    STRING_KEY("PATH", "SAVEEXCEL", path.saveExcel),
    STRING_KEY("PATH", "SAVEHISTORYEXCEL", path.saveHistoryExcel),
};

#undef INT_KEY
#undef STRING_KEY

// A distinct value per key, different from every default, so a key read into the wrong member shows.
std::int32_t IntValue(std::size_t row) { return -1000 - static_cast<std::int32_t>(row); }
std::string StringValue(std::size_t row) { return "/値 " + std::to_string(row) + "/"; }

const WindowPlacement kMainPlacement{44, 0, kShowMaximized, {-1, -1}, {-8, -8}, {50, 60, 850, 660}};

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
  const Bytes layout = EncodeChildLayout(SampleLayout(2));
  const std::vector<ToolbarButtonRecord> buttons{{32961, 0, 0, 0}, {0, -1, 1, 0}};
  return std::string(envSection) +
         "[WINDOW]\nMENUSTYLE=1\nPLACEMENT=" + EncodeBinaryText(EncodeWindowPlacement(kMainPlacement)) +
         "\n[CHILDWINDOW]\nCOUNT=2\nPLACEMENT=" + EncodeBinaryText(layout) + "\nTITLE=A\tB\n" +
         "[TOOLBAR]\nCOUNT=2\nDATA=" + EncodeBinaryText(EncodeToolbarButtons(buttons)) + "\n";
}

AppSettings LoadText(std::string_view text) {
  IniFile ini;
  ini.Parse(text);
  return LoadSettings(ini);
}

std::size_t KeyLines(const std::string& text) {
  std::istringstream lines(text);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line);) count += line.find('=') != std::string::npos;
  return count;
}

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
    EXPECT_EQ(saved.GetString(kIntKeys[i].section, kIntKeys[i].key, ""), std::to_string(IntValue(i)));
  }
}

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
    EXPECT_EQ(s.childWindow.placement, Bytes(layout.begin(), layout.begin() + 60 * c.childCount)) << c.what;
  }
}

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

TEST(SettingsStoreFiles, AFolderInPlaceOfTheFileGivesDefaultsAndSurvives) {
  TempDir dir;
  const SettingsStore store(dir / "Kronlet.ini");
  std::filesystem::create_directory(store.path());
  EXPECT_EQ(store.Load(), AppSettings{});
  EXPECT_FALSE(store.Save(AppSettings{}));
  EXPECT_TRUE(std::filesystem::is_directory(store.path()));
}

TEST(SettingsStoreFiles, SavingCreatesTheMissingFolder) {
  TempDir dir;
  const SettingsStore store(dir / "config" / "Kronlet" / "Kronlet.ini");
  AppSettings settings;
  settings.lap.beep = 1;
  ASSERT_TRUE(store.Save(settings));
  EXPECT_EQ(store.Load(), settings);
}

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
