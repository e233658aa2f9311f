/*
 * Holds the fixed table of available toolbar buttons, their labels and the default bar, and builds
 * button records from command numbers. Each record is built by ToolbarButtonOf from the table, so
 * a stored toolbar keeps only its command numbers and their order; image, style and label come
 * from the table.
 */
#include "core/app/toolbar_buttons.h"

#include <algorithm>
#include <array>

namespace kronlet {

namespace {

// Each entry is the command, a label index into kLabels, then an image index; the clock entry
// holds its placeholder width in the image field.
constexpr std::array<ToolbarButtonInfo, 45> kAvailable{{
    {133, 0, kToolbarClockWidth}, {57600, 1, 1},  {32847, 17, 17}, {32853, 18, 21}, {32963, 19, 22},
    {32787, 2, 2},   {32786, 3, 3},   {57607, 4, 4},   {57602, 5, 5},   {32792, 7, 7},
    {32774, 8, 8},   {32797, 9, 9},   {32849, 10, 10}, {32829, 11, 11}, {32942, 12, 16},
    {57634, 13, 12}, {57637, 14, 13}, {32800, 15, 14}, {32884, 16, 15}, {32771, 23, 23},
    {32773, 24, 24}, {32951, 25, 34}, {32772, 26, 25}, {32776, 27, 26}, {32839, 28, 27},
    {32949, 29, 33}, {32778, 30, 28}, {32804, 31, 29}, {32806, 32, 30}, {32876, 33, 31},
    {32877, 34, 32}, {32947, 20, 20}, {32812, 21, 18}, {112, 22, 19},   {57650, 38, 38},
    {57651, 39, 39}, {57652, 40, 40}, {32867, 41, 41}, {32809, 35, 35}, {32873, 36, 36},
    {32783, 37, 37}, {32879, 42, 42}, {57664, 43, 43}, {32897, 44, 44}, {57665, 6, 6},
}};

// Indexed by the label field of the kAvailable entries.
constexpr std::array<std::string_view, 45> kLabels{
    "現在時刻", "新規計測", "ＣＳＶ保存", "エクセル保存", "印刷", "閉じる", "終了", "追加",
    "削除", "ラップ名称変更", "ラップ修正", "再計算", "時刻修正", "コピー", "貼り付け",
    "すべて選択", "選択の切り替え", "グラフ表示", "グラフを最新の情報に更新",
    "全グラフを最新の情報に更新", "ミニ表示", "常に手前に表示", "タスクトレイに入れる",
    "スタート", "ラップ", "一時停止", "ストップ", "一斉スタート", "一斉ラップ", "一斉一時停止",
    "一斉ストップ", "クリア", "すべてクリア", "自動スタート", "カウントダウンスタート",
    "イベント計測", "マウス計測", "オプション設定", "重ねて表示", "上下に並べて表示",
    "左右に並べて表示", "すべて閉じる", "ホームページ", "バージョン情報", "最新バージョンチェック"};

// 0 stands for a plain separator.
constexpr std::array<int, 25> kDefaultCommands{
    133,   0,     57600, 32847, 32963, 0,     32787, 32786, 57607, 0,     57634, 57637, 0,
    32776, 32839, 32949, 32778, 0,     32812, 0,     57650, 57651, 57652, 0,     32783};

}  // namespace

ToolbarButtonRecord ToolbarButtonOf(int command) {
  ToolbarButtonRecord record;
  record.command = command;
  // A separator has no label (index -1) and keeps the record's default image.
  if (command == 0) {
    record.style = kToolbarStyleSeparator;
    record.stringIndex = -1;
    return record;
  }
  // Not null under the precondition; ToolbarFromStore checks the table before calling.
  const ToolbarButtonInfo* info = FindToolbarButton(command);
  record.image = info->image;
  // The clock is styled as a separator, and its image field carries the placeholder width.
  record.style = command == kToolbarClockCommand ? kToolbarStyleSeparator : kToolbarStyleButton;
  record.stringIndex = info->label;
  return record;
}

std::span<const ToolbarButtonInfo> AvailableToolbarButtons() { return kAvailable; }

const ToolbarButtonInfo* FindToolbarButton(int command) {
  const auto it = std::find_if(kAvailable.begin(), kAvailable.end(),
                               [command](const ToolbarButtonInfo& b) { return b.command == command; });
  return it == kAvailable.end() ? nullptr : &*it;
}

std::string_view ToolbarLabel(int label) {
  return label >= 0 && label < static_cast<int>(kLabels.size()) ? kLabels[static_cast<std::size_t>(label)]
                                                               : std::string_view();
}

std::vector<ToolbarButtonRecord> DefaultToolbarButtons() {
  std::vector<ToolbarButtonRecord> buttons;
  for (int command : kDefaultCommands) buttons.push_back(ToolbarButtonOf(command));
  return buttons;
}

std::vector<ToolbarButtonRecord> ToolbarFromStore(const std::vector<ToolbarButtonRecord>& stored) {
  // An empty store means nothing usable was read, so the default bar applies.
  if (stored.empty()) return DefaultToolbarButtons();
  std::vector<ToolbarButtonRecord> buttons;
  const auto placed = [&buttons](int command) {
    return std::any_of(buttons.begin(), buttons.end(), [command](const auto& b) { return b.command == command; });
  };
  for (const ToolbarButtonRecord& button : stored) {
    // A button appears once (the bar has one clock and one action per command); separators repeat.
    if (button.command != 0 && (FindToolbarButton(button.command) == nullptr || placed(button.command))) continue;
    buttons.push_back(ToolbarButtonOf(button.command));
  }
  // A stored clock stays where it was; when absent it goes first, so the example ends as clock,
  // 32787, 0, 0.
  if (!placed(kToolbarClockCommand)) buttons.insert(buttons.begin(), ToolbarButtonOf(kToolbarClockCommand));
  return buttons;
}

}  // namespace kronlet
