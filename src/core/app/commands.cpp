#include "core/app/commands.h"

#include <array>

#include "core/app/app_settings.h"
#include "core/app/keys.h"

namespace kronlet {
namespace {

constexpr auto kCommands = std::to_array<CommandInfo>({
    {kCmdStart, "スタート\t", "計測を開始する\nスタート"},
    {kCmdLap, "ラップ\t", "ラップを計測する\nラップ"},
    {kCmdSuspend, "一時停止\t", "計測を一時停止する\n一時停止"},
    {kCmdStop, "ストップ\t", "計測を終了する\nストップ"},
    {kCmdStartOrSuspend, "", ""},
    {kCmdStartKey, "", ""},
    {kCmdSuspendKey, "", ""},
    {kCmdAllStart, "一斉スタート\t", "停止しているウィンドウすべての計測を開始する\n一斉スタート"},
    {kCmdAllLap, "一斉ラップ\t", "計測しているウィンドウすべてのラップをとる\n一斉ラップ"},
    {kCmdAllSuspend, "一斉一時停止\t", "計測しているウィンドウすべてを一時停止する\n一斉一時停止"},
    {kCmdAllStop, "一斉ストップ\t", "計測しているウィンドウすべてを終了する\n一斉ストップ"},
    {kCmdClear, "クリア", "計測結果をクリアする\nクリア"},
    {kCmdClearAll, "すべてクリア", "すべての計測結果をクリアする\nすべてクリア"},
    {kCmdStartFromHere, "ここからスタート(&S)", "選択されているラップからスタートする\nここからスタート"},
    {kCmdRecalculate, "再計算", "スプリットタイムと平均スプリットの再計算をする\n再計算"},
    {kCmdAutoStart, "自動スタート...", "指定時刻に自動で計測スタート\n自動スタート"},
    {kCmdCountdownStart, "カウントダウンスタート...", "カウントダウンで計測スタート\nカウントダウンスタート"},
    {kCmdEventMeasure, "イベント計測(&M)...", "他ウィンドウのクリックイベントで計測する\nイベント計測"},
    {kCmdEventMeasureCancel, "イベント計測の中止(&N)", "他ウィンドウのクリックイベントでの計測を中止する\nイベント計測の中止"},
    {kCmdMouseMeasure, "マウス計測(&R)...", "マウスボタンと数字キーで計測\nマウス計測"},
    {kCmdNew, "新規計測(&N)\tCtrl+N", "新規に計測を行う\n新規計測 (Ctrl+N)"},
    {kCmdOpenCsv, "開く(&O)...\tCtrl+O", "ＣＳＶ形式ファイルを読み込む\nＣＳＶ読み込み"},
    {kCmdSaveCsv, "保存(&S)...\tCtrl+S", "ＣＳＶ形式で保存する\nＣＳＶ保存"},
    {kCmdSaveExcel, "エクセル保存...", "エクセル形式で保存する\nエクセル保存"},
    {kCmdPrint, "印刷(&P)...\tCtrl+P", "計測結果を印刷\n印刷 (Ctrl+P)"},
    {kCmdClose, "閉じる(&C)\tCtrl+F4", "作業中のファイルを閉じる\n閉じる"},
    {kCmdExit, "Kronletの終了(&X)\tAlt+F4", "アプリケーションを終了\n終了"},
    {kCmdChangeTitle, "タイトル変更...", "計測ウィンドウのタイトルを変更\nタイトル変更"},
    {kCmdChangeAllTitles, "タイトル一括変更...", "全計測ウィンドウのタイトルを変更\nタイトル一括変更"},
    {kCmdAddLap, "追加\tIns", "ラップ名称を追加する\nラップ名称追加 (Ins)"},
    {kCmdDeleteLap, "削除\tDel", "選択されたラップを削除する\nラップ削除 (Del)"},
    {kCmdRenameLap, "ラップ名称変更\tF2", "ラップ名称を変更する\nラップ名称変更 (F2)"},
    {kCmdEditLapTime, "ラップ修正\tCtrl+F2", "ラップタイムを修正\nラップ修正"},
    {kCmdEditClockTime, "時刻修正\tCtrl+T", "開始・終了時刻を修正\n時刻修正"},
    {kCmdCopy, "コピー\tCtrl+C", "選択範囲をコピーしてクリップボードに保存\nコピー(Ctrl+C)"},
    {kCmdPaste, "貼り付け\tCtrl+V", "クリップボードの内容を貼り付け\n貼り付け(Ctrl+V)"},
    {kCmdSelectAll, "すべてを選択\tCtrl+A", "すべてのラップを選択する\nすべてを選択 (Ctrl+A)"},
    {kCmdToggleSelection, "選択の切り替え", "選択の切り替え"},
    {kCmdPrintAllHistory, "", "全履歴を印刷する\n全履歴印刷"},
    {kCmdExcelAllHistory, "", "全履歴をエクセルに保存する\n全履歴のエクセル保存"},
    {kCmdChangeSaveFolder, "", "保存先を変更する\n保存先の変更"},
    {kCmdDeleteHistory, "", "履歴を削除する\n履歴削除"},
    {kCmdGraph, "グラフ表示(&G)...\tCtrl+G", "グラフの表示\nグラフ表示(Ctrl+G)"},
    {kCmdGraphRefresh, "グラフを最新の情報に更新(&R)", "グラフを最新の情報に更新\nグラフを最新の情報に更新"},
    {kCmdGraphRefreshAll, "全グラフを最新の情報に更新(&A)", "全グラフを最新の情報に更新\n全グラフを最新の情報に更新"},
    {kCmdMiniDisplay, "ミニ表示", "計測用ボタンのみ表示します。\nミニ表示"},
    {kCmdAlwaysOnTop, "常に手前に表示", "常に手前に表示\n常に手前に表示"},
    {kCmdToTray, "タスクトレイに入れる", "タスクトレイに入れる\nタスクトレイ"},
    {kCmdFromTray, "トレイから出す", "タスクトレイから出す"},
    {kCmdToolBar, "ツール バー(&T)", "ツール バーの 表示/非表示\nツール バーの表示切り替え"},
    {kCmdTabBar, "ウィンドウタブ(&B)", "ウィンドウタブの 表示/非表示\nウィンドウタブの表示切り替え"},
    {kCmdStatusBar, "ステータス バー(&S)", "ステータス バーの 表示/非表示\nステータス バーの表示切り替え"},
    {kCmdCascade, "重ねて表示(&C)", "ウィンドウを重ねて表示\n重ねて表示"},
    {kCmdTileHorizontal, "上下に並べて表示(&H)", "ウィンドウを上下に並べて表示\n上下に並べて表示"},
    {kCmdTileVertical, "左右に並べて表示(&V)", "ウィンドウを左右に並べて表示\n左右に並べて表示"},
    {kCmdArrangeIcons, "アイコンの整列(&A)", "ウィンドウの下部にアイコンを整列\nアイコンの整列"},
    {kCmdSaveLayout, "レイアウトの保存(&S)", "計測、グラフウィンドウの位置・サイズを記憶する\nレイアウトの保存"},
    {kCmdRestoreLayout, "レイアウトの復元(&R)", "計測、グラフウィンドウの位置・サイズを復元する\nレイアウトの復元"},
    {kCmdCloseAll, "すべて閉じる", "ウィンドウをすべて閉じる\nすべて閉じる"},
    {kCmdNextWindow, "", "次のウィンドウに切り替える\n次のペイン"},
    {kCmdPreviousWindow, "", "前のウィンドウに切り替える\n前のペイン"},
    {kCmdOptions, "オプション(&O)...", "オプション設定\nオプション設定"},
    {kCmdCustomizeToolbar, "カスタマイズ(&T)...", "ツールバーをカスタマイズする\nカスタマイズ"},
    {kCmdResetToolbar, "ツールバーを初期化(&U)", "ツールバーを初期化する\nツールバーを初期化"},
    {kCmdDateTime, "日付と時刻のプロパティ(&D)...", "日付と時刻のプロパティを表示\n日付と時刻のプロパティ"},
    {kCmdHomePage, "Zorvexツール ホームページ(&H)...", kHomePageAddress},
    {kCmdAbout, "バージョン情報 Kronlet(&A)...", "プログラム情報、バージョン、著作権を表示します。\nバージョン情報"},
    {kCmdVersionCheck, "最新バージョンチェック...", "最新バージョンのチェックをする\n最新バージョンチェック"},
    {kCmdGraphZoomInVertical, "縦方向を拡大", "グラフの縦方向を拡大\nグラフを縦拡大"},
    {kCmdGraphZoomInHorizontal, "横方向を拡大", "グラフの横方向を拡大\nグラフを横拡大"},
    {kCmdGraphZoomOutVertical, "縦方向を縮小", "グラフの縦方向を縮小\nグラフを縦縮小"},
    {kCmdGraphZoomOutHorizontal, "横方向を縮小", "グラフの横方向を縮小\nグラフを横縮小"},
    {kCmdGraphFit, "フィット", "グラフをウィンドウサイズに合わせる\nグラフをウィンドウに合わせる"},
    // The window-tab and tray pop-ups carry their own item texts.
    {kCmdTabStart, "", "計測を開始する\nスタート (F5)"},
    {kCmdTabLap, "", "ラップを計測する\nラップ (F6)"},
    {kCmdTabSuspend, "", "計測を一時停止する\n一時停止 (F7)"},
    {kCmdTabStop, "", "計測を終了する\nストップ (F8)"},
    {kCmdTabChangeTitle, "", "計測ウィンドウのタイトルを変更\nタイトル変更"},
    {kCmdTabChangeAllTitles, "", "全計測ウィンドウのタイトルを変更\nタイトル一括変更"},
    {kCmdTabClose, "", "作業中のファイルを閉じる\n閉じる"},
    {kCmdTabCloseOthers, "", "このウィンドウ以外をすべて閉じる"},
    {kCmdTabCloseAll, "", "ウィンドウをすべて閉じる\nすべて閉じる"},
    {kCmdTabSort, "", "タブの並べ替える"},
    {kCmdTrayStart, "", "計測を開始する\nスタート (F5)"},
    {kCmdTrayLap, "", "ラップを計測する\nラップ (F6)"},
    {kCmdTraySuspend, "", "計測を一時停止する\n一時停止 (F7)"},
    {kCmdTrayStop, "", "計測を終了する\nストップ (F8)"},
    {kIdEventIndicator, "", "イベント計測\nイベント計測"},
    {kIdAutoStartIndicator, "", "自動スタート\n自動スタート"},
    {kIdClock, "", "現在時刻\n現在時刻"},
});

constexpr auto kDefaultAccelerators = std::to_array<Accelerator>({
    {kVkInsert, kCmdAddLap},
    {kKeyCtrl | 'A', kCmdSelectAll},
    {kVkDelete, kCmdDeleteLap},
    {kVkF2, kCmdRenameLap},
    {kKeyCtrl | kVkF2, kCmdEditLapTime},
    {kKeyCtrl | 'T', kCmdEditClockTime},
    {kKeyCtrl | 'C', kCmdCopy},
    {kKeyCtrl | kVkInsert, kCmdCopy},
    {kKeyCtrl | 'V', kCmdPaste},
    {kKeyShift | kVkInsert, kCmdPaste},
    {kKeyCtrl | 'N', kCmdNew},
    {kKeyCtrl | 'O', kCmdOpenCsv},
    {kKeyCtrl | 'S', kCmdSaveCsv},
    {kKeyCtrl | 'P', kCmdPrint},
    {kKeyCtrl | 'G', kCmdGraph},
    {kKeyCtrl | kVkTab, kCmdNextWindow},
    {kKeyCtrl | kKeyShift | kVkTab, kCmdPreviousWindow},
    {kVkF5, kCmdStartKey},
    {kVkF6, kCmdLap},
    {kVkF7, kCmdSuspendKey},
    {kVkF8, kCmdStop},
    {kKeyAlt | kVkF5, kCmdAllStart},
    {kKeyAlt | kVkF6, kCmdAllLap},
    {kKeyAlt | kVkF7, kCmdAllSuspend},
    {kKeyAlt | kVkF8, kCmdAllStop},
});

}  // namespace

PromptAndToolTip SplitCommandEntry(std::string_view entry) {
  const std::size_t lf = entry.find('\n');
  if (lf == std::string_view::npos) return {entry, {}};
  return {entry.substr(0, lf), entry.substr(lf + 1)};
}

std::span<const CommandInfo> AllCommands() { return kCommands; }

const CommandInfo* FindCommand(int id) {
  for (const CommandInfo& c : kCommands) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

std::span<const Accelerator> DefaultAccelerators() { return kDefaultAccelerators; }

}  // namespace kronlet
