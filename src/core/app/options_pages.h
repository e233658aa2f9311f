#pragma once
// The values of the options pages without a windowing library: what each page shows from the
// settings, the rules of its controls, and what OK stores and announces.
//
// A page shows the default for a stored value out of its range (a hand-edited or damaged settings
// file) and stores only valid values.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/key_capture.h"
#include "core/results/column_order.h"

namespace kronlet {

// The pages of the options sheet by dialog number, in their order on the sheet.
inline constexpr std::array<int, 6> kOptionsPages{137, 138, 147, 154, 174, 177};
// The page the sheet opens on: the one active when it last closed (0 at first or when out of range).
int OptionsStartPage(int lastPage);

// What the main window must pass on after OK, in the order it must do so.
enum class OptionsNotice {
  GridLineChanged,      // the lap lists' grid lines
  ListFontChanged,      // the lap lists' font
  TabFlatChanged,       // the window tabs' look
  TabTopChanged,        // the window tabs' place
  MenuStyleChanged,     // the menus' style, switched at once
  LapOptionsChanged,    // column order and precisions of the lap lists
  ShortcutsChanged,     // rebuild the shortcut keys and the key names of menus and tool tips
  HotkeysChanged,       // listen with the new hotkeys (or stop listening)
  GraphOptionsChanged,  // the graph windows' colours
};

struct ListFontChoice {
  std::string name;
  std::int32_t height = -14;
  std::int32_t weight = 400;
  bool italic = false;
  bool operator==(const ListFontChoice&) const = default;
};

// "フォント(&F)... [name][Npt]": the points of the height at the screen's vertical resolution.
std::string FontButtonText(const ListFontChoice& font, int dotsPerInchY);

// Page 全般.
struct GeneralPage {
  bool startCreate = true;
  bool startMax = false;
  bool autoStart = false;
  bool startClear = true;
  bool check = true;
  bool clearDelete = false;
  bool endConfirm = false;
  int doubleClick = 0;  // index into DoubleClickChoices()
  bool menuStyle = false;
  bool tabTop = false;
  bool tabFlat = false;
  bool gridLine = false;
  ListFontChoice font;

  static GeneralPage FromSettings(const AppSettings& settings);
  // "計測ウィンドウを最大表示する" can be ticked only while windows open at start.
  bool StartMaxEnabled() const { return startCreate; }
  std::vector<OptionsNotice> Apply(AppSettings& settings) const;
};

std::span<const std::string_view> DoubleClickChoices();

// One digit-image tab of page 計測 (0 経過時間, 1 ラップタイム).
struct DigitImageChoice {
  bool on = false;
  std::string file;
  std::int32_t backColor = 0;
  bool operator==(const DigitImageChoice&) const = default;
};

// Page 計測.
struct MeasurePage {
  ColumnOrder columnAt = kLogicalColumnOrder;  // the column kind at each position of the list
  int clockPrecision = 2;                      // index into ClockPrecisionChoices()
  int lapPrecision = 0;                        // index into LapPrecisionChoices()
  std::string lapName = "ラップ";
  bool serialAfter = true;  // 連番位置 後方
  std::int32_t charColor = 255;
  std::array<DigitImageChoice, 2> digitImages;
  bool excludeMaxMin = false;
  bool beep = false;
  int historyCount = 99;

  static MeasurePage FromSettings(const AppSettings& settings);
  std::vector<OptionsNotice> Apply(AppSettings& settings) const;
};

std::span<const std::string_view> ClockPrecisionChoices();
std::span<const std::string_view> LapPrecisionChoices();
// "ﾗｯﾌﾟ名称", "開始時刻", ... of a column kind 0 to 5.
std::string_view ColumnKindName(int kind);

// The enabled state of "上へ" and "下へ" for the selected list entry (-1: none).
struct ColumnMoveButtons {
  bool up = false;
  bool down = false;
  bool operator==(const ColumnMoveButtons&) const = default;
};
ColumnMoveButtons ColumnButtonsFor(int selected);
// Swaps the selected entry with its neighbour (delta -1 up, +1 down); returns the new selection.
// Nothing moves past either end.
int MoveColumn(ColumnOrder& columnAt, int selected, int delta);

// The digit-image test of page 計測: what became of the chosen file.
enum class DigitImageStatus {
  Correct = 0,      // an image of 168 x 22: the strip
  WrongSize = 1,    // an image of another size
  NotLoadable = 2,  // missing, unreadable or not an image
  NoFile = 3,       // no file given
};
// "画像ファイルは正常です", "サイズが違います", "ファイルが見つかりません", "ファイルが指定されていません".
std::string_view DigitImageStatusText(DigitImageStatus status);
// The text the test draws, and the question below it.
inline constexpr std::string_view kDigitTestSample = "0012:34:56.789";
inline constexpr std::string_view kDigitTestQuestion = "「００１２：３４：５６．７８９」と表示されていますか";

// The history count as typed ("自動保存履歴数"): 1 to 99 in at most two digits, else nothing.
std::optional<int> ParseHistoryCount(std::string_view text);

// Page その他.
struct OtherPage {
  bool ignoreRightDoubleClick = false;
  bool lapFullScreen = false;
  KeyFields shortcuts{};
  KeyFields hotkeys{};

  static OtherPage FromSettings(const AppSettings& settings);
  std::vector<OptionsNotice> Apply(AppSettings& settings) const;
};

// The sentence page その他 shows when global hotkeys cannot work here.
std::string_view HotkeysUnavailableText();

// Page 印刷: the ten distances of PRINT in 0.1 mm, in the order LEFT, TOP, RIGHT, BOTTOM,
// DATETITLE, TITLEITEM, ITEMLINE, LINE, LINEPAGE, COLUMN.
inline constexpr std::int32_t kPrintDistanceMax = 32767;
struct PrintOptionsPage {
  std::array<std::int32_t, 10> distances{};

  // A stored distance outside 0 to 32767 shows its default.
  static PrintOptionsPage FromSettings(const AppSettings& settings);
  // "すべてデフォルト".
  static PrintOptionsPage Defaults();
  // Stores only distances in range; any other keeps its stored value.
  std::vector<OptionsNotice> Apply(AppSettings& settings) const;
};
// The label of each distance: "左(1/10mm)", ... "列間(1/10mm)".
std::span<const std::string_view> PrintDistanceLabels();
// "0 から 32767 までの整数を入力してください。"
std::string PrintDistanceRangeText();

// Page グラフ: the eight colours of GRAPH (0x00BBGGRR), in the order WINDOWCOLOR, BACKCOLOR,
// XYCOLOR, HOJOCOLOR, DOTCOLOR, LINECOLOR, AVGCOLOR, CHARCOLOR.
struct GraphOptionsPage {
  std::array<std::int32_t, 8> colors{};

  static GraphOptionsPage FromSettings(const AppSettings& settings);
  // "デフォルト".
  static GraphOptionsPage Defaults();
  std::vector<OptionsNotice> Apply(AppSettings& settings) const;
};
// "ウィンドウ背景", "グラフ背景", ... "文字".
std::span<const std::string_view> GraphColorLabels();

// Page 保存: the workbook layout of EXLSAVE. The rows are kept as typed; OK checks them first.
inline constexpr std::int32_t kSaveColumnCount = 251;  // the lists offer A to IQ
inline constexpr std::int32_t kSaveTitleRowMax = 65536;
inline constexpr std::int32_t kSaveDataRowMax = 65535;
inline constexpr std::size_t kSaveRowTextLength = 5;
struct SaveOptionsPage {
  bool line = false;
  bool title = true;
  bool message = true;
  std::int32_t titleColumn = 1;  // 1 = A .. 251 = IQ
  std::int32_t dataColumn = 1;
  std::string titleRow = "1";
  std::string dataRow = "2";

  enum class Field { TitleRow, DataRow };
  // Why OK cannot store the page: the message (caption "保存") and the edit box to fix.
  struct Refusal {
    Field field;
    std::string_view text;
    bool operator==(const Refusal&) const = default;
  };

  // A stored column outside A to IQ or a row outside 0 to its maximum shows its default.
  static SaveOptionsPage FromSettings(const AppSettings& settings);
  // The title row is checked only while the title is written: an empty row is refused, as is a
  // row with anything but the digits 0 to 9.
  std::optional<Refusal> Check() const;
  // After Check: the rows as numbers ("07" is 7), above their maximum the maximum; a title row
  // that is not written and is not a number becomes 1.
  std::vector<OptionsNotice> Apply(AppSettings& settings) const;
};

}  // namespace kronlet
