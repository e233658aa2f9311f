/*
 * Converts between the stored AppSettings and the editing models of the options dialog's pages,
 * and supplies the labels those pages show. Each page's FromSettings reads its values, replacing
 * an out-of-range one with the value of a default-constructed AppSettings. Its Apply writes the
 * edited values back while keeping the ranges, then returns the OptionsNotice values the caller
 * acts on to refresh what changed. Print distances and graph colours go through tables of member
 * pointers ordered like their label tables, so index i of a page's array, its label and its
 * settings member refer to the same value.
 */
#include "core/app/options_pages.h"

#include <cstdio>
#include <cstdlib>

#include "core/measure/time_values.h"

namespace kronlet {

namespace {

// A choice's position in these lists is the stored number: the combo index of a double-click or
// clock-precision choice is the value kept in window.doubleClick or lap.precisionSe, each limited
// to 0 to 2.
constexpr std::array<std::string_view, 3> kDoubleClickChoices{"ここからスタート", "ラップ修正", "時刻修正"};
constexpr std::array<std::string_view, 3> kClockPrecisionChoices{"1/100秒", "1/10秒", "秒"};
constexpr std::array<std::string_view, 4> kLapPrecisionChoices{"1/1000秒", "1/100秒", "1/10秒", "秒"};
constexpr std::array<std::string_view, 6> kColumnKindNames{"ﾗｯﾌﾟ名称",  "開始時刻", "終了時刻",
                                                           "ｽﾌﾟﾘｯﾄﾀｲﾑ", "ﾗｯﾌﾟﾀｲﾑ",  "平均ﾗｯﾌﾟ"};
constexpr std::array<std::string_view, 10> kPrintDistanceLabels{"左(1/10mm)",
                                                                "上(1/10mm)",
                                                                "右(1/10mm)",
                                                                "下(1/10mm)",
                                                                "日付とタイトル(1/10mm)",
                                                                "タイトルと項目名称(1/10mm)",
                                                                "項目名称と明細(1/10mm)",
                                                                "明細と明細(1/10mm)",
                                                                "明細とページ(1/10mm)",
                                                                "列間(1/10mm)"};
constexpr std::array<std::string_view, 8> kGraphColorLabels{
    "ウィンドウ背景", "グラフ背景", "ＸＹ軸", "補助線", "点", "線", "平均線", "文字"};

// Index i names the member whose label is kPrintDistanceLabels[i]. FromSettings, Defaults and
// Apply loop over this table instead of naming the ten fields.
constexpr std::array<std::int32_t AppSettings::Print::*, 10> kPrintMembers{
    &AppSettings::Print::left,     &AppSettings::Print::top,       &AppSettings::Print::right,
    &AppSettings::Print::bottom,   &AppSettings::Print::dateTitle, &AppSettings::Print::titleItem,
    &AppSettings::Print::itemLine, &AppSettings::Print::line,      &AppSettings::Print::linePage,
    &AppSettings::Print::column};
// Index i names the member whose label is kGraphColorLabels[i], in the same way as the print table
// above.
constexpr std::array<std::int32_t AppSettings::Graph::*, 8> kGraphMembers{
    &AppSettings::Graph::windowColor, &AppSettings::Graph::backColor, &AppSettings::Graph::xyColor,
    &AppSettings::Graph::hojoColor,   &AppSettings::Graph::dotColor,  &AppSettings::Graph::lineColor,
    &AppSettings::Graph::avgColor,    &AppSettings::Graph::charColor};

// Indexed by the numeric value of DigitImageStatus; DigitImageStatusText checks the index against
// the table's size.
constexpr std::array<std::string_view, 4> kDigitImageStatusTexts{
    "画像ファイルは正常です", "サイズが違います", "ファイルが見つかりません", "ファイルが指定されていません"};

// The settings a first run uses: the default of every value out of range.
const AppSettings& Defaults() {
  // Built once on first use; every fallback in this file reads from this single instance.
  static const AppSettings defaults;
  return defaults;
}

// Both bounds are inclusive, so InRange(2, 0, 2) is true.
bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

// A font height in pixels (negative: of the characters, positive: of the cells) that draws a list.
bool IsFontHeight(std::int32_t height) { return height != 0 && height >= -1000 && height <= 1000; }

// Pages read any nonzero stored flag as on; this stores a flag back as exactly 1 or 0.
std::int32_t Flag(bool on) { return on ? 1 : 0; }

// Windows' MulDiv: a * b / c rounded half away from zero.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  // A zero divisor gives 0 instead of dividing. FontButtonText never passes one, since it
  // substitutes 96.
  if (c == 0) return 0;
  const std::int64_t product = a * b;
  const std::int64_t half = (c < 0 ? -c : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  // Adds half the divisor to the magnitude before truncating, then restores the sign. For
  // MulDiv(-13, 72, 96): 936 + 48 = 984, 984 / 96 = 10, giving -10 for the exact -9.75.
  const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
  return negative ? -magnitude : magnitude;
}

// Strips spaces, tabs, carriage returns and line feeds from both ends; text made only of these
// becomes empty.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// FieldsOf and AssignmentsOf both use the order start, lap, suspend, stop, then the four
// all-window counterparts. They must stay in step so that index i is written back to the same
// assignment it was read from.
KeyFields FieldsOf(const KeyAssignments& k) {
  return {k.start, k.lap, k.suspend, k.stop, k.allStart, k.allLap, k.allSuspend, k.allStop};
}

KeyAssignments AssignmentsOf(const KeyFields& f) { return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]}; }

// Returns true for an empty text, so callers that need a value test for emptiness first.
bool IsDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A row as typed on page 保存: its value when it is digits only, capped at `max`.
std::optional<std::int32_t> RowValue(std::string_view text, std::int32_t max) {
  if (text.empty() || !IsDigits(text)) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    value = value * 10 + (c - '0');
    // With max 100, "250" accumulates 2, 25 and then 250, and returns 100; "0100" yields exactly
    // 100.
    if (value > max) return max;  // stops before a long text could overflow
  }
  return static_cast<std::int32_t>(value);
}

// Accepts only values that fit in 24 bits; anything negative or with higher bits set is rejected.
bool IsColor(std::int32_t value) { return InRange(value, 0, 0xFFFFFF); }

}  // namespace

// Reopens the dialog on the last page shown when that index names one of kOptionsPages. For any
// other value, such as -1 or a stale larger number, it opens on the first page.
int OptionsStartPage(int lastPage) {
  return lastPage >= 0 && lastPage < static_cast<int>(kOptionsPages.size()) ? lastPage : 0;
}

std::string FontButtonText(const ListFontChoice& font, int dotsPerInchY) {
  // Converts the pixel height to points at the screen's vertical resolution, falling back to 96
  // dots per inch for a zero or negative value. A height of -16 at 96 gives -12, shown as [12pt],
  // because the sign only tells whether characters or cells were measured.
  const std::int64_t points = MulDiv(font.height, 72, dotsPerInchY > 0 ? dotsPerInchY : 96);
  char size[32];
  std::snprintf(size, sizeof size, "[%lldpt]", static_cast<long long>(points < 0 ? -points : points));
  return "フォント(&F)... [" + font.name + "]" + size;
}

std::span<const std::string_view> DoubleClickChoices() { return kDoubleClickChoices; }
std::span<const std::string_view> ClockPrecisionChoices() { return kClockPrecisionChoices; }
std::span<const std::string_view> LapPrecisionChoices() { return kLapPrecisionChoices; }

// An unknown kind gives an empty name instead of indexing past the table.
std::string_view ColumnKindName(int kind) {
  return kind >= 0 && kind < static_cast<int>(kColumnKindNames.size())
             ? kColumnKindNames[static_cast<std::size_t>(kind)]
             : std::string_view();
}

GeneralPage GeneralPage::FromSettings(const AppSettings& s) {
  const AppSettings& d = Defaults();
  GeneralPage page;
  page.startCreate = s.child.startCreate != 0;
  page.startMax = s.child.startMax != 0;
  page.autoStart = s.child.autoStart != 0;
  page.startClear = s.child.startClear != 0;
  page.check = s.window.check != 0;
  page.clearDelete = s.window.clearDelete != 0;
  page.endConfirm = s.window.endConfirm != 0;
  // Each value is checked on its own, so a damaged entry resets only itself to the default.
  page.doubleClick = InRange(s.window.doubleClick, 0, 2) ? s.window.doubleClick : d.window.doubleClick;
  page.menuStyle = s.window.menuStyle != 0;
  page.tabTop = s.window.tabTop != 0;
  page.tabFlat = s.window.tabFlat != 0;
  page.gridLine = s.lap.gridLine != 0;
  page.font.name = s.lap.fontName.empty() ? d.lap.fontName : s.lap.fontName;
  page.font.height = IsFontHeight(s.lap.fontHeight) ? s.lap.fontHeight : d.lap.fontHeight;
  page.font.weight = InRange(s.lap.fontWeight, 1, 1000) ? s.lap.fontWeight : d.lap.fontWeight;
  page.font.italic = s.lap.fontItalic != 0;
  return page;
}

// Notices for grid lines, flat tabs, tab position and menu style are added only when that value
// actually changes, with menu style last. ListFontChanged is always added, since all four font
// fields are rewritten on every call.
std::vector<OptionsNotice> GeneralPage::Apply(AppSettings& s) const {
  std::vector<OptionsNotice> notices;
  if (Flag(gridLine) != s.lap.gridLine) {
    s.lap.gridLine = Flag(gridLine);
    notices.push_back(OptionsNotice::GridLineChanged);
  }
  // Compared here because the store on the next line would erase the difference.
  const bool menuChanged = Flag(menuStyle) != s.window.menuStyle;
  s.window.menuStyle = Flag(menuStyle);
  s.child.startCreate = Flag(startCreate);
  s.child.autoStart = Flag(autoStart);
  s.child.startClear = Flag(startClear);
  s.child.startMax = Flag(startMax);
  // A choice out of range stores 0.
  s.window.doubleClick = InRange(doubleClick, 0, 2) ? doubleClick : 0;
  s.window.check = Flag(check);
  s.window.clearDelete = Flag(clearDelete);
  s.window.endConfirm = Flag(endConfirm);
  const AppSettings& d = Defaults();
  s.lap.fontName = font.name.empty() ? d.lap.fontName : font.name;
  s.lap.fontHeight = IsFontHeight(font.height) ? font.height : d.lap.fontHeight;
  s.lap.fontWeight = InRange(font.weight, 1, 1000) ? font.weight : d.lap.fontWeight;
  s.lap.fontItalic = Flag(font.italic);
  notices.push_back(OptionsNotice::ListFontChanged);
  if (Flag(tabFlat) != s.window.tabFlat) {
    s.window.tabFlat = Flag(tabFlat);
    notices.push_back(OptionsNotice::TabFlatChanged);
  }
  if (Flag(tabTop) != s.window.tabTop) {
    s.window.tabTop = Flag(tabTop);
    notices.push_back(OptionsNotice::TabTopChanged);
  }
  if (menuChanged) notices.push_back(OptionsNotice::MenuStyleChanged);
  return notices;
}

MeasurePage MeasurePage::FromSettings(const AppSettings& s) {
  const AppSettings& d = Defaults();
  MeasurePage page;
  // COLUMN/n holds the position of column kind n - 1; the list shows the kind at each position.
  ColumnOrder kindAt{};
  // Inverts the stored mapping. If kind 0 sits at position 2, kind 1 at 0 and kind 2 at 1, then
  // kindAt[2] = 0, kindAt[0] = 1 and kindAt[1] = 2. A position outside the columns is written at
  // index 0, only so that the write stays inside the array.
  for (int kind = 0; kind < kLapColumnCount; ++kind) {
    const std::int32_t position = s.column[static_cast<std::size_t>(kind)];
    kindAt[static_cast<std::size_t>(InRange(position, 0, kLapColumnCount - 1) ? position : 0)] = kind;
  }
  // Positions that do not name each place once: a damaged entry, shown in the logical order.
  ColumnOrder positions{};
  for (int kind = 0; kind < kLapColumnCount; ++kind)
    positions[static_cast<std::size_t>(kind)] = s.column[static_cast<std::size_t>(kind)];
  page.columnAt = IsColumnPermutation(positions) ? kindAt : kLogicalColumnOrder;
  page.clockPrecision = InRange(s.lap.precisionSe, 0, 2) ? s.lap.precisionSe : d.lap.precisionSe;
  page.lapPrecision = IsLapPrecision(s.lap.precision) ? s.lap.precision : d.lap.precision;
  page.lapName = s.lap.name;
  // Only a stored 0 or 1 is taken; any other value falls back to the default's setting.
  page.serialAfter = InRange(s.lap.renban, 0, 1) ? s.lap.renban == 1 : d.lap.renban == 1;
  page.charColor = s.lap.charColor;
  // Image set 0 uses the bitmap, bitmapFile and bitmapColor entries, and set 1 their Lap-suffixed
  // counterparts; Apply writes them back with the same pairing.
  page.digitImages[0] = {s.lap.bitmap != 0, s.lap.bitmapFile, s.lap.bitmapColor};
  page.digitImages[1] = {s.lap.bitmapLap != 0, s.lap.bitmapFileLap, s.lap.bitmapColorLap};
  page.excludeMaxMin = s.lap.excMaxMin != 0;
  page.beep = s.lap.beep != 0;
  page.historyCount = InRange(s.lap.history, 1, 99) ? s.lap.history : d.lap.history;
  return page;
}

std::vector<OptionsNotice> MeasurePage::Apply(AppSettings& s) const {
  const AppSettings& d = Defaults();
  // Writes the inverse of columnAt, position by position. With columnAt = {1, 2, 0, ...}, kind 1
  // is stored at position 0, kind 2 at 1 and kind 0 at 2. When columnAt is not a permutation, the
  // stored order is left as it was.
  if (IsColumnPermutation(columnAt)) {
    for (int position = 0; position < kLapColumnCount; ++position) {
      s.column[static_cast<std::size_t>(columnAt[static_cast<std::size_t>(position)])] = position;
    }
  }
  s.lap.precisionSe = InRange(clockPrecision, 0, 2) ? clockPrecision : d.lap.precisionSe;
  s.lap.precision = IsLapPrecision(lapPrecision) ? lapPrecision : d.lap.precision;
  s.lap.excMaxMin = Flag(excludeMaxMin);
  s.lap.charColor = charColor;
  s.lap.beep = Flag(beep);
  s.lap.history = InRange(historyCount, 1, 99) ? historyCount : d.lap.history;
  s.lap.bitmap = Flag(digitImages[0].on);
  // File names are stored trimmed, so a path typed with surrounding blanks or a trailing line
  // break is stored without them.
  s.lap.bitmapFile = Trimmed(digitImages[0].file);
  s.lap.bitmapColor = digitImages[0].backColor;
  s.lap.bitmapLap = Flag(digitImages[1].on);
  s.lap.bitmapFileLap = Trimmed(digitImages[1].file);
  s.lap.bitmapColorLap = digitImages[1].backColor;
  // An empty lap name restores the default instead of storing nothing.
  s.lap.name = lapName.empty() ? d.lap.name : lapName;
  s.lap.renban = serialAfter ? 1 : 0;
  // Announced once every value of the page is stored, so the lists take them all at once.
  return {OptionsNotice::LapOptionsChanged};
}

// The first member is set when a position precedes the selection and the second when one follows
// it. A selection outside the columns gives a default-constructed pair.
ColumnMoveButtons ColumnButtonsFor(int selected) {
  if (selected < 0 || selected >= kLapColumnCount) return {};
  return {selected > 0, selected < kLapColumnCount - 1};
}

// Swaps the selected kind with its neighbour delta places away and returns the new index of the
// selection. A move from or to a position outside the columns changes nothing and returns
// selected; for example, selected 0 with delta -1 returns 0.
int MoveColumn(ColumnOrder& columnAt, int selected, int delta) {
  const int target = selected + delta;
  if (selected < 0 || selected >= kLapColumnCount || target < 0 || target >= kLapColumnCount) return selected;
  std::swap(columnAt[static_cast<std::size_t>(selected)], columnAt[static_cast<std::size_t>(target)]);
  return target;
}

std::string_view DigitImageStatusText(DigitImageStatus status) {
  const auto index = static_cast<std::size_t>(status);
  return index < kDigitImageStatusTexts.size() ? kDigitImageStatusTexts[index] : std::string_view();
}

// Accepts one or two digits with a value of at least 1, matching the 1 to 99 range that
// FromSettings and Apply allow. "5" and "05" give 5, while "", "0", "00", "100" and "7a" give
// nothing.
std::optional<int> ParseHistoryCount(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1) return std::nullopt;
  return value;
}

OtherPage OtherPage::FromSettings(const AppSettings& s) {
  OtherPage page;
  page.ignoreRightDoubleClick = s.mouse.rDouble != 0;
  page.lapFullScreen = s.mouse.wholeDisplay != 0;
  // A shortcut acts without Win; its field shows it so.
  page.shortcuts = FieldsOf(s.shortcutKey);
  for (std::int32_t& key : page.shortcuts) key &= ~kKeyWin;
  // Hotkeys keep every modifier bit, Win included.
  page.hotkeys = FieldsOf(s.hotKey);
  return page;
}

// All eight shortcuts and all eight hotkeys are stored on every call, and both notices are sent
// whether or not anything changed.
std::vector<OptionsNotice> OtherPage::Apply(AppSettings& s) const {
  std::vector<OptionsNotice> notices;
  s.mouse.rDouble = Flag(ignoreRightDoubleClick);
  s.mouse.wholeDisplay = Flag(lapFullScreen);
  s.shortcutKey = AssignmentsOf(shortcuts);
  notices.push_back(OptionsNotice::ShortcutsChanged);
  s.hotKey = AssignmentsOf(hotkeys);
  notices.push_back(OptionsNotice::HotkeysChanged);
  return notices;
}

PrintOptionsPage PrintOptionsPage::FromSettings(const AppSettings& s) {
  // Qualified because, inside this class, the unqualified name Defaults would find the member
  // PrintOptionsPage::Defaults instead of the namespace helper.
  const AppSettings& d = kronlet::Defaults();
  PrintOptionsPage page;
  for (std::size_t i = 0; i < kPrintMembers.size(); ++i) {
    const std::int32_t value = s.print.*kPrintMembers[i];
    // A distance outside 0 to kPrintDistanceMax is replaced by the default for that member.
    page.distances[i] = InRange(value, 0, kPrintDistanceMax) ? value : d.print.*kPrintMembers[i];
  }
  return page;
}

PrintOptionsPage PrintOptionsPage::Defaults() {
  PrintOptionsPage page;
  // Takes each distance from a freshly default-constructed AppSettings, the values of a first run.
  for (std::size_t i = 0; i < kPrintMembers.size(); ++i) page.distances[i] = AppSettings{}.print.*kPrintMembers[i];
  return page;
}

std::vector<OptionsNotice> PrintOptionsPage::Apply(AppSettings& s) const {
  for (std::size_t i = 0; i < kPrintMembers.size(); ++i) {
    // An out-of-range entry is skipped and the stored distance stays as it was.
    if (InRange(distances[i], 0, kPrintDistanceMax)) s.print.*kPrintMembers[i] = distances[i];
  }
  // Printing reads the distances each time it lays out pages.
  return {};
}

std::span<const std::string_view> PrintDistanceLabels() { return kPrintDistanceLabels; }

// Built from kPrintDistanceMax, so the message names the same upper bound that Apply and
// FromSettings check.
std::string PrintDistanceRangeText() {
  return "0 から " + std::to_string(kPrintDistanceMax) + " までの整数を入力してください。";
}

GraphOptionsPage GraphOptionsPage::FromSettings(const AppSettings& s) {
  // Qualified for the same reason as in PrintOptionsPage: the class's own Defaults member would
  // otherwise hide the namespace helper.
  const AppSettings& d = kronlet::Defaults();
  GraphOptionsPage page;
  for (std::size_t i = 0; i < kGraphMembers.size(); ++i) {
    const std::int32_t value = s.graph.*kGraphMembers[i];
    page.colors[i] = IsColor(value) ? value : d.graph.*kGraphMembers[i];
  }
  return page;
}

// Runs the defaults through the same colour check as stored settings.
GraphOptionsPage GraphOptionsPage::Defaults() { return FromSettings(AppSettings{}); }

std::vector<OptionsNotice> GraphOptionsPage::Apply(AppSettings& s) const {
  for (std::size_t i = 0; i < kGraphMembers.size(); ++i) {
    // Invalid colours are skipped and keep their stored value; the notice below is sent
    // regardless.
    if (IsColor(colors[i])) s.graph.*kGraphMembers[i] = colors[i];
  }
  return {OptionsNotice::GraphOptionsChanged};
}

std::span<const std::string_view> GraphColorLabels() { return kGraphColorLabels; }

SaveOptionsPage SaveOptionsPage::FromSettings(const AppSettings& s) {
  const AppSettings::ExlSave& d = Defaults().exlSave;
  const AppSettings::ExlSave& e = s.exlSave;
  SaveOptionsPage page;
  page.line = e.line != 0;
  page.title = e.title != 0;
  page.message = e.message != 0;
  page.titleColumn = InRange(e.titleX, 1, kSaveColumnCount) ? e.titleX : d.titleX;
  page.dataColumn = InRange(e.dataX, 1, kSaveColumnCount) ? e.dataX : d.dataX;
  // A row out of range is replaced by the default's row, then converted to text, the form that
  // Check and Apply read back.
  page.titleRow = std::to_string(InRange(e.titleY, 0, kSaveTitleRowMax) ? e.titleY : d.titleY);
  page.dataRow = std::to_string(InRange(e.dataY, 0, kSaveDataRowMax) ? e.dataY : d.dataY);
  return page;
}

std::optional<SaveOptionsPage::Refusal> SaveOptionsPage::Check() const {
  // The title row is checked only when titles are written; the data row is always checked.
  if (title) {
    if (titleRow.empty()) return Refusal{Field::TitleRow, "出力先を設定してください"};
    if (!IsDigits(titleRow)) return Refusal{Field::TitleRow, "出力先が不正です"};
  }
  // The empty test comes before IsDigits, which accepts an empty text, so the two cases get
  // different messages.
  if (dataRow.empty()) return Refusal{Field::DataRow, "データ出力先を設定してください"};
  if (!IsDigits(dataRow)) return Refusal{Field::DataRow, "出力先が不正です"};
  return std::nullopt;
}

std::vector<OptionsNotice> SaveOptionsPage::Apply(AppSettings& s) const {
  AppSettings::ExlSave& e = s.exlSave;
  e.line = Flag(line);
  e.title = Flag(title);
  e.message = Flag(message);
  // Columns outside 1 to kSaveColumnCount are skipped and keep their stored value.
  if (InRange(titleColumn, 1, kSaveColumnCount)) e.titleX = titleColumn;
  if (InRange(dataColumn, 1, kSaveColumnCount)) e.dataX = dataColumn;
  // A title row that is not written may be anything; it is kept as a number.
  e.titleY = RowValue(titleRow, kSaveTitleRowMax).value_or(1);
  // Check() refuses any other data row; should it be skipped, the stored row stays.
  if (const auto row = RowValue(dataRow, kSaveDataRowMax)) e.dataY = *row;
  // Workbooks read the layout each time they are saved.
  return {};
}

// Returns a fixed message for pages to show when hotkeys are unavailable.
std::string_view HotkeysUnavailableText() {
  return "この環境ではホットキーを使用できません（X11 のデスクトップで実行しているときだけ使えます）。";
}

}  // namespace kronlet
