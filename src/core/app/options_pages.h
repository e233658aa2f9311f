#pragma once
// The values of the options pages 全般, 計測 and その他 without a windowing library: what each page
// shows from the settings, the rules of its controls, and what OK stores and announces.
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
  GridLineChanged,    // the lap lists' grid lines
  ListFontChanged,    // the lap lists' font
  TabFlatChanged,     // the window tabs' look
  TabTopChanged,      // the window tabs' place
  MenuStyleChanged,   // the menus' style, switched at once
  LapOptionsChanged,  // column order and precisions of the lap lists
  ShortcutsChanged,   // rebuild the shortcut keys and the key names of menus and tool tips
  HotkeysChanged,     // listen with the new hotkeys (or stop listening)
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

}  // namespace kronlet
