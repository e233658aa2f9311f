/*
 * Loads and stores AppSettings in an INI file. A single ordered walk over the keys (the leading
 * keys, then the layout, then the trailing keys) runs with KeyReader when loading and KeyWriter
 * when storing, so both directions cover the same keys in the same order. Loaded values then pass
 * through SanitizeSettings, which puts many out-of-range values back to their defaults. Binary
 * window-layout and toolbar data are read only under the ENV 64BIT marker, and writing either kind
 * first sets that marker. SettingsStore reads the file afresh on every call, and each save reloads
 * the file, changes it and writes it back whole.
 */
#include "core/app/settings_store.h"

#include <algorithm>
#include <system_error>

#include "core/app/keys.h"
#include "core/measure/time_values.h"
#include "core/results/column_order.h"

namespace kronlet {
namespace {

// Loading and saving visit the same keys; a visitor either reads each member or writes it.
struct KeyReader {
  const IniFile& ini;
  // The member's current value, which is the AppSettings default, serves as the fallback, so a
  // missing key leaves the default in place.
  void Int(std::string_view section, std::string_view key, std::int32_t& value) const {
    value = ini.GetInt(section, key, value);
  }
  // A key assignment must be a number as a whole: the leading number of "0x74" or "F5" is 0, which
  // would leave the key unassigned without a trace.
  void Key(std::string_view section, std::string_view key, std::int32_t& value) const {
    // A missing key, or one present but not wholly numeric, keeps the member's default instead of
    // becoming 0.
    if (!ini.Contains(section, key)) return;
    const std::string text = ini.GetString(section, key, "");
    if (IsProfileInt(text)) value = ParseProfileInt(text);
  }
  void String(std::string_view section, std::string_view key, std::string& value) const {
    value = ini.GetString(section, key, value);
  }
};

struct KeyWriter {
  IniFile& ini;
  void Int(std::string_view section, std::string_view key, std::int32_t value) const {
    ini.SetInt(section, key, value);
  }
  // Writing a key is the same as writing an int; only reading is stricter.
  void Key(std::string_view section, std::string_view key, std::int32_t value) const {
    ini.SetInt(section, key, value);
  }
  void String(std::string_view section, std::string_view key, const std::string& value) const {
    ini.SetString(section, key, value);
  }
};

template <typename Columns, typename Visitor>
void VisitColumns(std::string_view section, Columns& values, const Visitor& v) {
  // Entry i is stored under the key i + 1, so six entries use the keys "1" to "6".
  for (std::size_t i = 0; i < values.size(); ++i) v.Int(section, std::to_string(i + 1), values[i]);
}

template <typename Keys, typename Visitor>
void VisitKeyAssignments(std::string_view section, Keys& keys, const Visitor& v) {
  v.Key(section, "START", keys.start);
  v.Key(section, "LAP", keys.lap);
  v.Key(section, "SUSPEND", keys.suspend);
  v.Key(section, "STOP", keys.stop);
  v.Key(section, "ALLSTART", keys.allStart);
  v.Key(section, "ALLLAP", keys.allLap);
  v.Key(section, "ALLSUSPEND", keys.allSuspend);
  v.Key(section, "ALLSTOP", keys.allStop);
}

// The keys visited before the layout values.
template <typename Settings, typename Visitor>
void VisitLeadingKeys(Settings& s, const Visitor& v) {
  // LoadSettings and StoreSettings both call this before the layout, so keys are read and written
  // in the same order.
  v.Int("CHILD", "START_CREATE", s.child.startCreate);
  v.Int("CHILD", "START_MAX", s.child.startMax);
  v.Int("CHILD", "AUTO_START", s.child.autoStart);
  v.Int("CHILD", "START_CLEAR", s.child.startClear);
  v.Int("WINDOW", "MENUSTYLE", s.window.menuStyle);
}

// The keys visited after the layout values.
template <typename Settings, typename Visitor>
void VisitTrailingKeys(Settings& s, const Visitor& v) {
  // These are visited after the layout, in the same order for reading and writing.
  v.Int("WINDOW", "DOUBLECLICK", s.window.doubleClick);
  v.Int("WINDOW", "TABFLAT", s.window.tabFlat);
  v.Int("WINDOW", "TABTOP", s.window.tabTop);
  v.Int("WINDOW", "CHECK", s.window.check);
  v.Int("WINDOW", "CLEARDELETE", s.window.clearDelete);
  v.Int("WINDOW", "ENDCONFIRM", s.window.endConfirm);
  VisitColumns("COLUMN", s.column, v);
  v.Int("LAP", "EXCMAXMIN", s.lap.excMaxMin);
  v.Int("LAP", "CHARCOLOR", s.lap.charColor);
  v.Int("LAP", "BEEP", s.lap.beep);
  v.Int("LAP", "HISTORY", s.lap.history);
  v.String("LAP", "FONTNAME", s.lap.fontName);
  v.Int("LAP", "FONTHEIGHT", s.lap.fontHeight);
  v.Int("LAP", "FONTWEIGHT", s.lap.fontWeight);
  v.Int("LAP", "FONTITALIC", s.lap.fontItalic);
  VisitColumns("COLUMNWIDTH", s.columnWidth, v);
  VisitColumns("COLUMNWIDTH2", s.columnWidth2, v);
  v.String("LAP", "NAME", s.lap.name);
  v.Int("LAP", "RENBAN", s.lap.renban);
  v.Int("LAP", "GRIDLINE", s.lap.gridLine);
  v.Int("LAP", "BITMAP", s.lap.bitmap);
  v.String("LAP", "BITMAPFILE", s.lap.bitmapFile);
  v.Int("LAP", "BITMAPCOLOR", s.lap.bitmapColor);
  v.Int("LAP", "BITMAPLAP", s.lap.bitmapLap);
  v.String("LAP", "BITMAPFILELAP", s.lap.bitmapFileLap);
  v.Int("LAP", "BITMAPCOLORLAP", s.lap.bitmapColorLap);
  v.Int("LAP", "PRECISION", s.lap.precision);
  v.Int("LAP", "PRECISIONSE", s.lap.precisionSe);
  v.Int("PRINT", "LEFT", s.print.left);
  v.Int("PRINT", "TOP", s.print.top);
  v.Int("PRINT", "RIGHT", s.print.right);
  v.Int("PRINT", "BOTTOM", s.print.bottom);
  v.Int("PRINT", "DATETITLE", s.print.dateTitle);
  v.Int("PRINT", "TITLEITEM", s.print.titleItem);
  v.Int("PRINT", "ITEMLINE", s.print.itemLine);
  v.Int("PRINT", "LINE", s.print.line);
  v.Int("PRINT", "LINEPAGE", s.print.linePage);
  v.Int("PRINT", "COLUMN", s.print.column);
  v.Int("GRAPH", "WINDOWCOLOR", s.graph.windowColor);
  v.Int("GRAPH", "BACKCOLOR", s.graph.backColor);
  v.Int("GRAPH", "XYCOLOR", s.graph.xyColor);
  v.Int("GRAPH", "HOJOCOLOR", s.graph.hojoColor);
  v.Int("GRAPH", "DOTCOLOR", s.graph.dotColor);
  v.Int("GRAPH", "LINECOLOR", s.graph.lineColor);
  v.Int("GRAPH", "AVGCOLOR", s.graph.avgColor);
  v.Int("GRAPH", "CHARCOLOR", s.graph.charColor);
  v.Int("MOUSE", "RDOUBLE", s.mouse.rDouble);
  v.Int("MOUSE", "WHOLEDISPLAY", s.mouse.wholeDisplay);
  // Both key tables go through the Key visitor, so a non-numeric text in the file cannot clear an
  // assignment.
  VisitKeyAssignments("SHORTCUTKEY", s.shortcutKey, v);
  VisitKeyAssignments("HOTKEY", s.hotKey, v);
  v.Int("EXLSAVE", "LINE", s.exlSave.line);
  v.Int("EXLSAVE", "TITLE", s.exlSave.title);
  v.Int("EXLSAVE", "TITLEX", s.exlSave.titleX);
  v.Int("EXLSAVE", "TITLEY", s.exlSave.titleY);
  v.Int("EXLSAVE", "DATAX", s.exlSave.dataX);
  v.Int("EXLSAVE", "DATAY", s.exlSave.dataY);
  v.Int("EXLSAVE", "MESSAGE", s.exlSave.message);
  v.String("PATH", "OPENCSV", s.path.openCsv);
  v.String("PATH", "SAVECSV", s.path.saveCsv);
  v.String("PATH", "SAVEEXCEL", s.path.saveExcel);
  v.String("PATH", "SAVEHISTORYEXCEL", s.path.saveHistoryExcel);
  v.String("UPDATE", "URL", s.update.url);
  v.Int("UPDATE", "TIMEOUT", s.update.timeout);
  v.Int("TOOLBAR", "VISIBLE", s.toolbarVisible);
  v.Int("TABBAR", "VISIBLE", s.tabbarVisible);
  v.Int("STATUSBAR", "VISIBLE", s.statusbarVisible);
}

// A missing or zero marker means the layout values cannot be trusted as this format.
bool HasLayoutFormat(const IniFile& ini) { return ini.GetInt("ENV", "64BIT", 0) != 0; }

// Marks the contents as carrying layout values of this format. Layout values written without the
// marker are of another format: they are dropped so that the marker cannot make them valid.
void MarkLayoutFormat(IniFile& ini) {
  // Removal happens only while the marker is absent; once the file is marked, later saves keep the
  // layout values already there.
  if (!HasLayoutFormat(ini)) {
    ini.Remove("WINDOW", "PLACEMENT");
    ini.Remove("CHILDWINDOW", "COUNT");
    ini.Remove("CHILDWINDOW", "PLACEMENT");
    ini.Remove("CHILDWINDOW", "TITLE");
    ini.Remove("TOOLBAR", "COUNT");
    ini.Remove("TOOLBAR", "DATA");
  }
  ini.SetInt("ENV", "64BIT", 1);
}

void LoadLayout(const IniFile& ini, AppSettings& s) {
  // Without the marker, the window placement and child windows keep their defaults.
  if (!HasLayoutFormat(ini)) return;
  if (const auto bytes = ini.GetBinary("WINDOW", "PLACEMENT")) {
    if (auto placement = DecodeWindowPlacement(*bytes)) {
      // A placement saved while minimized is loaded as normal, so the window does not reopen
      // minimized.
      if (placement->showCmd == kShowMinimized) placement->showCmd = kShowNormal;
      s.window.placement = EncodeWindowPlacement(*placement);
      s.window.hasPlacement = true;
    }
  }
  const std::int32_t count = ini.GetInt("CHILDWINDOW", "COUNT", 0);
  // With no child windows stored, neither the placement bytes nor the titles are read.
  if (count <= 0) return;
  const std::vector<std::uint8_t> bytes =
      ini.GetBinary("CHILDWINDOW", "PLACEMENT").value_or(std::vector<std::uint8_t>{});
  // The kept count comes from CompleteRecords over the byte length, the record size and the stored
  // count; only that many whole records are copied, so the placement length is always records ×
  // kSize.
  const std::size_t records = CompleteRecords(bytes.size(), ChildLayoutRecord::kSize, count);
  if (records == 0) return;
  // The count taken is the number of records kept, not the stored COUNT.
  s.childWindow.count = static_cast<std::int32_t>(records);
  s.childWindow.placement.assign(
      bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(records * ChildLayoutRecord::kSize));
  s.childWindow.title = ini.GetString("CHILDWINDOW", "TITLE", "");
}

void StoreLayout(const AppSettings& s, IniFile& ini) {
  const std::span<const std::uint8_t> placement(s.window.placement);
  // A placement that is absent or shorter than one record removes the key, so no stale placement
  // stays in the file; a longer one is cut to kSize bytes.
  if (s.window.hasPlacement && placement.size() >= WindowPlacement::kSize) {
    ini.SetBinary("WINDOW", "PLACEMENT", placement.first(WindowPlacement::kSize));
  } else {
    ini.Remove("WINDOW", "PLACEMENT");
  }
  const std::span<const std::uint8_t> layout(s.childWindow.placement);
  // COUNT and PLACEMENT are written to agree: COUNT is the number of whole records, and the bytes
  // are exactly that many records. The title is written even when there are no records.
  const std::size_t records = CompleteRecords(layout.size(), ChildLayoutRecord::kSize, s.childWindow.count);
  ini.SetInt("CHILDWINDOW", "COUNT", static_cast<std::int32_t>(records));
  ini.SetBinary("CHILDWINDOW", "PLACEMENT", layout.first(records * ChildLayoutRecord::kSize));
  ini.SetString("CHILDWINDOW", "TITLE", s.childWindow.title);
}

}  // namespace

// The layout sits between the two key groups, as in StoreSettings; sanitizing comes last so that
// it sees the loaded values.
AppSettings LoadSettings(const IniFile& ini) {
  AppSettings s;
  const KeyReader reader{ini};
  VisitLeadingKeys(s, reader);
  LoadLayout(ini, s);
  VisitTrailingKeys(s, reader);
  SanitizeSettings(s);
  return s;
}

bool IsUsableLapPrecision(std::int32_t value) { return IsLapPrecision(value); }

bool IsUsableClockPrecision(std::int32_t value) { return value >= 0 && value <= 2; }

bool IsUsableDoubleClick(std::int32_t value) { return value >= 0 && value <= 2; }

bool IsUsableColumnOrder(const std::array<std::int32_t, 6>& positions) { return IsColumnPermutation(positions); }

bool IsUsableColumnWidth(std::int32_t value) { return value >= 0; }

bool IsUsableHistoryCapacity(std::int32_t value) { return value >= 1; }

// Only bits inside the key-code and modifier masks may be set; any other bit resets the assignment
// to its default.
bool IsUsableKeyAssignment(std::int32_t value) { return (value & ~(kKeyCodeMask | kKeyModifierMask)) == 0; }

// A colour is 0x00BBGGRR, so a negative value or a nonzero high byte is refused.
bool IsUsableColor(std::int32_t value) { return value >= 0 && value <= 0xFFFFFF; }

bool IsUsableUpdateTimeout(std::int32_t value) { return value >= 1 && value <= 600; }

void SanitizeSettings(AppSettings& s) {
  // The fallbacks are the values of a default-constructed AppSettings, built once.
  static const AppSettings kDefaults;
  const auto keep = [](std::int32_t& value, std::int32_t fallback, bool (*usable)(std::int32_t)) {
    if (!usable(value)) value = fallback;
  };
  const auto keepEach = [&](auto& values, const auto& fallbacks, bool (*usable)(std::int32_t)) {
    for (std::size_t i = 0; i < values.size(); ++i) keep(values[i], fallbacks[i], usable);
  };
  keep(s.lap.precision, kDefaults.lap.precision, IsUsableLapPrecision);
  keep(s.lap.precisionSe, kDefaults.lap.precisionSe, IsUsableClockPrecision);
  keep(s.window.doubleClick, kDefaults.window.doubleClick, IsUsableDoubleClick);
  // The order is replaced as a whole: its positions must form a permutation, so a single bad entry
  // resets all six.
  if (!IsUsableColumnOrder(s.column)) s.column = kDefaults.column;
  // Widths are checked one by one: for {80, -1, ...} only the second width goes back to its
  // default.
  keepEach(s.columnWidth, kDefaults.columnWidth, IsUsableColumnWidth);
  keepEach(s.columnWidth2, kDefaults.columnWidth2, IsUsableColumnWidth);
  keep(s.lap.history, kDefaults.lap.history, IsUsableHistoryCapacity);
  keep(s.update.timeout, kDefaults.update.timeout, IsUsableUpdateTimeout);

  // Each of the eight assignments is checked on its own, against the default for the same action.
  const auto keepKeys = [&](KeyAssignments& keys, const KeyAssignments& fallback) {
    for (const auto member :
         {&KeyAssignments::start, &KeyAssignments::lap, &KeyAssignments::suspend, &KeyAssignments::stop,
          &KeyAssignments::allStart, &KeyAssignments::allLap, &KeyAssignments::allSuspend, &KeyAssignments::allStop}) {
      keep(keys.*member, fallback.*member, IsUsableKeyAssignment);
    }
  };
  keepKeys(s.shortcutKey, kDefaults.shortcutKey);
  keepKeys(s.hotKey, kDefaults.hotKey);

  keep(s.lap.charColor, kDefaults.lap.charColor, IsUsableColor);
  keep(s.lap.bitmapColor, kDefaults.lap.bitmapColor, IsUsableColor);
  keep(s.lap.bitmapColorLap, kDefaults.lap.bitmapColorLap, IsUsableColor);
  // The eight graph colours are checked one by one against the same colour range.
  for (const auto member :
       {&AppSettings::Graph::windowColor, &AppSettings::Graph::backColor, &AppSettings::Graph::xyColor,
        &AppSettings::Graph::hojoColor, &AppSettings::Graph::dotColor, &AppSettings::Graph::lineColor,
        &AppSettings::Graph::avgColor, &AppSettings::Graph::charColor}) {
    keep(s.graph.*member, kDefaults.graph.*member, IsUsableColor);
  }
}

void StoreSettings(const AppSettings& settings, IniFile& ini) {
  const KeyWriter writer{ini};
  // The marker must come first: on an unmarked file it removes the old layout keys, and doing that
  // after StoreLayout would erase the layout just written.
  MarkLayoutFormat(ini);
  VisitLeadingKeys(settings, writer);
  StoreLayout(settings, ini);
  VisitTrailingKeys(settings, writer);
}

std::vector<ToolbarButtonRecord> ReadToolbarButtons(const IniFile& ini) {
  // Toolbar data, like the window layout, is read only under the marker; a count of zero or less,
  // or missing DATA, gives an empty list.
  if (!HasLayoutFormat(ini)) return {};
  const std::int32_t count = ini.GetInt("TOOLBAR", "COUNT", 0);
  if (count <= 0) return {};
  const auto bytes = ini.GetBinary("TOOLBAR", "DATA");
  return bytes ? DecodeToolbarButtons(*bytes, count) : std::vector<ToolbarButtonRecord>{};
}

void StoreToolbarButtons(std::span<const ToolbarButtonRecord> buttons, IniFile& ini) {
  // The file is marked before writing, for the same reason as in StoreSettings.
  MarkLayoutFormat(ini);
  ini.SetInt("TOOLBAR", "COUNT", static_cast<std::int32_t>(buttons.size()));
  ini.SetBinary("TOOLBAR", "DATA", EncodeToolbarButtons(buttons));
}

std::string JoinTitles(std::span<const std::string> titles) {
  std::string joined;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (i > 0) joined += '\t';
    std::string title = titles[i];
    // Tabs inside a title become spaces so that SplitTitles gets back the same number of titles:
    // {"a\tb", "c"} becomes "a b\tc".
    std::replace(title.begin(), title.end(), '\t', ' ');
    joined += title;
  }
  return joined;
}

std::vector<std::string> SplitTitles(std::string_view joined) {
  std::vector<std::string> titles;
  // There is always at least one title: "" gives {""}, and "a\t" gives {"a", ""}.
  for (;;) {
    const std::size_t tab = joined.find('\t');
    titles.emplace_back(joined.substr(0, tab));
    if (tab == std::string_view::npos) return titles;
    joined.remove_prefix(tab + 1);
  }
}

SettingsStore::SettingsStore(std::filesystem::path file) : path_(std::move(file)) {}

template <typename Change>
bool SettingsStore::Update(Change&& change) const {
  // Each change starts from the file's present contents, so keys the change does not visit are
  // written back as they were loaded.
  IniFile ini;
  ini.Load(path_);
  change(ini);
  std::error_code ignored;
  // Errors creating the folder are ignored here; the result of Save reports whether the file was
  // written.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ignored);
  return ini.Save(path_);
}

AppSettings SettingsStore::Load() const {
  IniFile ini;
  // The file is reread on every call; nothing is cached between Load and Save.
  ini.Load(path_);
  return LoadSettings(ini);
}

bool SettingsStore::Save(const AppSettings& settings) const {
  return Update([&](IniFile& ini) { StoreSettings(settings, ini); });
}

std::vector<ToolbarButtonRecord> SettingsStore::ReadToolbarButtons() const {
  IniFile ini;
  ini.Load(path_);
  return kronlet::ReadToolbarButtons(ini);
}

bool SettingsStore::WriteToolbarButtons(std::span<const ToolbarButtonRecord> buttons) const {
  return Update([&](IniFile& ini) { StoreToolbarButtons(buttons, ini); });
}

}  // namespace kronlet
