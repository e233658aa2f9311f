/*
 * Maps text numbers to the fixed texts the user interface shows, with command prompt entries as
 * the fallback for numbers the table lacks. The table is searched first, so a number present in
 * both yields the table's text rather than the command's entry.
 */
#include "core/app/texts.h"

#include <array>

#include "core/app/commands.h"

namespace kronlet {
namespace {

// One table entry: a text number and its text, which views a string literal, so LoadText can hand
// the view out without copying.
struct NumberedText {
  int id;
  std::string_view text;
};

// The two pane entries are sizing texts, whose width sizes their status-bar panes; they are not
// values shown. Entries holding newlines are returned as one text with the newlines kept.
constexpr auto kTexts = std::to_array<NumberedText>({
    {kPaneSelectionMean, "0000:00:00.00"},
    {kPaneSelectionTotal, "0000:00:00.00"},
    {kTextMeasurementWindow, "計測ウィンドウ"},
    {kTextStartTime, "スタート時刻"},
    {kTextNotSet, "未設定"},
    {kTextLapTime, "ラップタイム"},
    {kTextStart, "スタート"},
    {kTextLap, "ラップ"},
    {kTextSuspend, "一時停止"},
    {kTextStop, "ストップ"},
    {kTextEventMeasure, "イベント計測"},
    {kTextEventMeasureFailed, "イベント計測に失敗しました"},
    {kTextMeasuring, "計測中"},
    {kTextFileOpen, "ファイルオープン"},
    {kTextCannotOpenFile, "ファイルが開けません"},
    {kTextGraphRefresh, "最新情報"},
    {kTextGraphZoomInVertical, "縦拡大"},
    {kTextGraphZoomInHorizontal, "横拡大"},
    {kTextGraphZoomOutVertical, "縦縮小"},
    {kTextGraphZoomOutHorizontal, "横縮小"},
    {kTextGraphFit, "フィット"},
    {kTextGraph, "グラフ"},
    {kTextColumnLapName, "ﾗｯﾌﾟ名称"},
    {kTextColumnStartClock, "開始時刻"},
    {kTextColumnEndClock, "終了時刻"},
    {kTextColumnSplit, "ｽﾌﾟﾘｯﾄﾀｲﾑ"},
    {kTextColumnLap, "ﾗｯﾌﾟﾀｲﾑ"},
    {kTextColumnAverage, "平均ﾗｯﾌﾟ"},
    {kTextError, "エラー"},
    {kTextAtLeastOneSecond, "１秒以上を設定してください"},
    {kTextSetValue, "設定値"},
    {kTextCountdownSettings, "カウントダウンスタート設定"},
    {kTextCheckAtLeastOne, "１個以上に、チェックをしてください"},
    {kTextSerialNumber, "連番"},
    {kTextChooseFolder, "フォルダを選択して下さい"},
    {kTextChangeSaveFolder, "保存先の変更"},
    {kTextDeleteHistory, "履歴の削除(Ctrlで全履歴の削除)"},
    {kTextExcelAllHistory, "全履歴のエクセル保存"},
    {kTextAllStart, "一斉スタート"},
    {kTextAllLap, "一斉ラップ"},
    {kTextAllSuspend, "一斉一時停止"},
    {kTextAllStop, "一斉ストップ"},
    {kTextCloseWhileAnyMeasuring, "計測中のウィンドウがありますが、閉じますか？"},
    {kTextCloseWhileMeasuring, "計測中ですが、閉じますか？"},
    {kTextAppTitle, "Kronlet"},
    {kTextFrameTitle, "Kronlet"},
    {kTextMainFrameType, "\nKronlet\nKronlet"},
    {kTextPrintAllHistory, "全履歴の印刷"},
    {kTextCannotCreateFile, "ファイルが作成できません"},
    {kTextExcelSaveFailed, "Excelの保存に失敗しました"},
    {kTextOpenSavedFile, "保存したファイルを開きますか?"},
    {kTextLapName, "ラップ名称"},
    {kTextExcelStartFailed, "Excelの起動に失敗しました"},
    {kTextHistory, "履歴"},
    {kTextValueTooLarge, "設定値が大きすぎます（1193:02:47.295まで）"},
    {kTextHookLibraryMissing, "「Clikmon.dll」が見つからないため、「イベント計測」機能は使用できません"},
    {kTextVersionCheckFailed, "バージョンチェックに失敗しました"},
    {kTextDropOnTarget, "←目的のウィンドウ、コントロールにD&Dしてください"},
    {kTextTooManyTargets, "割り当てができるのは100個までです"},
    {kTextNoWindowSelected, "ウィンドウが選択されていません"},
    {kTextSameStartStop, "スタートとストップに同じウィンドウは設定できません"},
    {kTextSameStartLap, "スタートとラップに同じウィンドウは設定できません"},
    {kTextSameStopLap, "ストップとラップに同じウィンドウは設定できません"},
    {kTextSameStopSuspend, "ストップと一時停止に同じウィンドウは設定できません"},
    {kTextSameLapSuspend, "ラップと一時停止に同じウィンドウは設定できません"},
    {kTextDelete, "削除"},
    {kTextElapsedTime, "経過時間"},
    {kPaneMeasuring, "計測"},
    // Tool tips of the toolbar controls that carry a number but are not commands.
    {kIdEventIndicator, "イベント計測\nイベント計測"},
    {kIdAutoStartIndicator, "自動スタート\n自動スタート"},
    {kIdClock, "現在時刻\n現在時刻"},
});

}  // namespace

// Linear search in table order; a number listed twice would return its first entry.
std::string_view LoadText(int id) {
  for (const NumberedText& t : kTexts) {
    if (t.id == id) return t.text;
  }
  // Numbers the table lacks, such as command numbers, take the command's prompt entry.
  if (const CommandInfo* command = FindCommandNumber(id)) return command->entry;
  // Neither found: an empty view, not an error.
  return {};
}

}  // namespace kronlet
