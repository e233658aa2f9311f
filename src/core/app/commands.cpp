/*
 * Holds the fixed command table and the default accelerator table as constant arrays and answers
 * lookups over them. AllCommands and DefaultAccelerators hand out views of the arrays, FindCommand
 * and FindCommandNumber scan the command table for a number, and SplitCommandEntry separates an
 * entry's status-bar prompt from its tool tip. The arrays have static storage, so the spans,
 * pointers and string views handed out stay valid for the whole run without copying.
 */
#include "core/app/commands.h"

#include <array>

#include "core/app/app_settings.h"
#include "core/app/keys.h"

namespace kronlet {
namespace {

// One row per command; row order is the order AllCommands lists them in. StartOrSuspend, StartKey
// and SuspendKey have neither menu text nor entry, so they yield no prompt and no tool tip.
// HomePage uses kHomePageAddress as its entry; that text holds no line feed, so it serves as a
// prompt and gives an empty tool tip.
constexpr auto kCommands = std::to_array<CommandInfo>({
    {CommandId::Start, "スタート\t", "計測を開始する\nスタート"},
    {CommandId::Lap, "ラップ\t", "ラップを計測する\nラップ"},
    {CommandId::Suspend, "一時停止\t", "計測を一時停止する\n一時停止"},
    {CommandId::Stop, "ストップ\t", "計測を終了する\nストップ"},
    {CommandId::StartOrSuspend, "", ""},
    {CommandId::StartKey, "", ""},
    {CommandId::SuspendKey, "", ""},
    {CommandId::AllStart, "一斉スタート\t", "停止しているウィンドウすべての計測を開始する\n一斉スタート"},
    {CommandId::AllLap, "一斉ラップ\t", "計測しているウィンドウすべてのラップをとる\n一斉ラップ"},
    {CommandId::AllSuspend, "一斉一時停止\t", "計測しているウィンドウすべてを一時停止する\n一斉一時停止"},
    {CommandId::AllStop, "一斉ストップ\t", "計測しているウィンドウすべてを終了する\n一斉ストップ"},
    {CommandId::Clear, "クリア", "計測結果をクリアする\nクリア"},
    {CommandId::ClearAll, "すべてクリア", "すべての計測結果をクリアする\nすべてクリア"},
    {CommandId::StartFromHere, "ここからスタート(&S)", "選択されているラップからスタートする\nここからスタート"},
    {CommandId::Recalculate, "再計算", "スプリットタイムと平均スプリットの再計算をする\n再計算"},
    {CommandId::AutoStart, "自動スタート...", "指定時刻に自動で計測スタート\n自動スタート"},
    {CommandId::CountdownStart, "カウントダウンスタート...", "カウントダウンで計測スタート\nカウントダウンスタート"},
    {CommandId::EventMeasure, "イベント計測(&M)...", "他ウィンドウのクリックイベントで計測する\nイベント計測"},
    {CommandId::EventMeasureCancel, "イベント計測の中止(&N)", "他ウィンドウのクリックイベントでの計測を中止する\nイベント計測の中止"},
    {CommandId::MouseMeasure, "マウス計測(&R)...", "マウスボタンと数字キーで計測\nマウス計測"},
    {CommandId::New, "新規計測(&N)\tCtrl+N", "新規に計測を行う\n新規計測 (Ctrl+N)"},
    {CommandId::OpenCsv, "開く(&O)...\tCtrl+O", "ＣＳＶ形式ファイルを読み込む\nＣＳＶ読み込み"},
    {CommandId::SaveCsv, "保存(&S)...\tCtrl+S", "ＣＳＶ形式で保存する\nＣＳＶ保存"},
    {CommandId::SaveExcel, "エクセル保存...", "エクセル形式で保存する\nエクセル保存"},
    {CommandId::Print, "印刷(&P)...\tCtrl+P", "計測結果を印刷\n印刷 (Ctrl+P)"},
    {CommandId::Close, "閉じる(&C)\tCtrl+F4", "作業中のファイルを閉じる\n閉じる"},
    {CommandId::Exit, "Kronletの終了(&X)\tAlt+F4", "アプリケーションを終了\n終了"},
    {CommandId::ChangeTitle, "タイトル変更...", "計測ウィンドウのタイトルを変更\nタイトル変更"},
    {CommandId::ChangeAllTitles, "タイトル一括変更...", "全計測ウィンドウのタイトルを変更\nタイトル一括変更"},
    {CommandId::AddLap, "追加\tIns", "ラップ名称を追加する\nラップ名称追加 (Ins)"},
    {CommandId::DeleteLap, "削除\tDel", "選択されたラップを削除する\nラップ削除 (Del)"},
    {CommandId::RenameLap, "ラップ名称変更\tF2", "ラップ名称を変更する\nラップ名称変更 (F2)"},
    {CommandId::EditLapTime, "ラップ修正\tCtrl+F2", "ラップタイムを修正\nラップ修正"},
    {CommandId::EditClockTime, "時刻修正\tCtrl+T", "開始・終了時刻を修正\n時刻修正"},
    {CommandId::Copy, "コピー\tCtrl+C", "選択範囲をコピーしてクリップボードに保存\nコピー(Ctrl+C)"},
    {CommandId::Paste, "貼り付け\tCtrl+V", "クリップボードの内容を貼り付け\n貼り付け(Ctrl+V)"},
    {CommandId::SelectAll, "すべてを選択\tCtrl+A", "すべてのラップを選択する\nすべてを選択 (Ctrl+A)"},
    {CommandId::ToggleSelection, "選択の切り替え", "選択の切り替え"},
    {CommandId::PrintAllHistory, "", "全履歴を印刷する\n全履歴印刷"},
    {CommandId::ExcelAllHistory, "", "全履歴をエクセルに保存する\n全履歴のエクセル保存"},
    {CommandId::ChangeSaveFolder, "", "保存先を変更する\n保存先の変更"},
    {CommandId::DeleteHistory, "", "履歴を削除する\n履歴削除"},
    {CommandId::Graph, "グラフ表示(&G)...\tCtrl+G", "グラフの表示\nグラフ表示(Ctrl+G)"},
    {CommandId::GraphRefresh, "グラフを最新の情報に更新(&R)", "グラフを最新の情報に更新\nグラフを最新の情報に更新"},
    {CommandId::GraphRefreshAll, "全グラフを最新の情報に更新(&A)", "全グラフを最新の情報に更新\n全グラフを最新の情報に更新"},
    {CommandId::MiniDisplay, "ミニ表示", "計測用ボタンのみ表示します。\nミニ表示"},
    {CommandId::AlwaysOnTop, "常に手前に表示", "常に手前に表示\n常に手前に表示"},
    {CommandId::ToTray, "タスクトレイに入れる", "タスクトレイに入れる\nタスクトレイ"},
    {CommandId::FromTray, "トレイから出す", "タスクトレイから出す"},
    {CommandId::ToolBar, "ツール バー(&T)", "ツール バーの 表示/非表示\nツール バーの表示切り替え"},
    {CommandId::TabBar, "ウィンドウタブ(&B)", "ウィンドウタブの 表示/非表示\nウィンドウタブの表示切り替え"},
    {CommandId::StatusBar, "ステータス バー(&S)", "ステータス バーの 表示/非表示\nステータス バーの表示切り替え"},
    {CommandId::Cascade, "重ねて表示(&C)", "ウィンドウを重ねて表示\n重ねて表示"},
    {CommandId::TileHorizontal, "上下に並べて表示(&H)", "ウィンドウを上下に並べて表示\n上下に並べて表示"},
    {CommandId::TileVertical, "左右に並べて表示(&V)", "ウィンドウを左右に並べて表示\n左右に並べて表示"},
    {CommandId::ArrangeIcons, "アイコンの整列(&A)", "ウィンドウの下部にアイコンを整列\nアイコンの整列"},
    {CommandId::SaveLayout, "レイアウトの保存(&S)", "計測、グラフウィンドウの位置・サイズを記憶する\nレイアウトの保存"},
    {CommandId::RestoreLayout, "レイアウトの復元(&R)", "計測、グラフウィンドウの位置・サイズを復元する\nレイアウトの復元"},
    {CommandId::CloseAll, "すべて閉じる", "ウィンドウをすべて閉じる\nすべて閉じる"},
    {CommandId::NextWindow, "", "次のウィンドウに切り替える\n次のペイン"},
    {CommandId::PreviousWindow, "", "前のウィンドウに切り替える\n前のペイン"},
    {CommandId::Options, "オプション(&O)...", "オプション設定\nオプション設定"},
    {CommandId::CustomizeToolbar, "カスタマイズ(&T)...", "ツールバーをカスタマイズする\nカスタマイズ"},
    {CommandId::ResetToolbar, "ツールバーを初期化(&U)", "ツールバーを初期化する\nツールバーを初期化"},
    {CommandId::DateTime, "日付と時刻のプロパティ(&D)...", "日付と時刻のプロパティを表示\n日付と時刻のプロパティ"},
    {CommandId::HomePage, "Zorvexツール ホームページ(&H)...", kHomePageAddress},
    {CommandId::About, "バージョン情報 Kronlet(&A)...", "プログラム情報、バージョン、著作権を表示します。\nバージョン情報"},
    {CommandId::VersionCheck, "最新バージョンチェック...", "最新バージョンのチェックをする\n最新バージョンチェック"},
    {CommandId::GraphZoomInVertical, "縦方向を拡大", "グラフの縦方向を拡大\nグラフを縦拡大"},
    {CommandId::GraphZoomInHorizontal, "横方向を拡大", "グラフの横方向を拡大\nグラフを横拡大"},
    {CommandId::GraphZoomOutVertical, "縦方向を縮小", "グラフの縦方向を縮小\nグラフを縦縮小"},
    {CommandId::GraphZoomOutHorizontal, "横方向を縮小", "グラフの横方向を縮小\nグラフを横縮小"},
    {CommandId::GraphFit, "フィット", "グラフをウィンドウサイズに合わせる\nグラフをウィンドウに合わせる"},
    // The window-tab and tray pop-ups carry their own item texts.
    {CommandId::TabStart, "", "計測を開始する\nスタート (F5)"},
    {CommandId::TabLap, "", "ラップを計測する\nラップ (F6)"},
    {CommandId::TabSuspend, "", "計測を一時停止する\n一時停止 (F7)"},
    {CommandId::TabStop, "", "計測を終了する\nストップ (F8)"},
    {CommandId::TabChangeTitle, "", "計測ウィンドウのタイトルを変更\nタイトル変更"},
    {CommandId::TabChangeAllTitles, "", "全計測ウィンドウのタイトルを変更\nタイトル一括変更"},
    {CommandId::TabClose, "", "作業中のファイルを閉じる\n閉じる"},
    {CommandId::TabCloseOthers, "", "このウィンドウ以外をすべて閉じる"},
    {CommandId::TabCloseAll, "", "ウィンドウをすべて閉じる\nすべて閉じる"},
    {CommandId::TabSort, "", "タブの並べ替える"},
    {CommandId::TrayStart, "", "計測を開始する\nスタート (F5)"},
    {CommandId::TrayLap, "", "ラップを計測する\nラップ (F6)"},
    {CommandId::TraySuspend, "", "計測を一時停止する\n一時停止 (F7)"},
    {CommandId::TrayStop, "", "計測を終了する\nストップ (F8)"},
});

// Keys are in the settings encoding, a virtual key ORed with kKeyAlt, kKeyCtrl or kKeyShift, and
// letter keys use the uppercase character as their virtual key. Copy and Paste each appear twice,
// so one command may have several keys. F5 and F7 go to StartKey and SuspendKey rather than Start
// and Suspend, while F6, F8 and the Alt rows target the measurement commands directly.
constexpr auto kDefaultAccelerators = std::to_array<Accelerator>({
    {kVkInsert, CommandId::AddLap},
    {kKeyCtrl | 'A', CommandId::SelectAll},
    {kVkDelete, CommandId::DeleteLap},
    {kVkF2, CommandId::RenameLap},
    {kKeyCtrl | kVkF2, CommandId::EditLapTime},
    {kKeyCtrl | 'T', CommandId::EditClockTime},
    {kKeyCtrl | 'C', CommandId::Copy},
    {kKeyCtrl | kVkInsert, CommandId::Copy},
    {kKeyCtrl | 'V', CommandId::Paste},
    {kKeyShift | kVkInsert, CommandId::Paste},
    {kKeyCtrl | 'N', CommandId::New},
    {kKeyCtrl | 'O', CommandId::OpenCsv},
    {kKeyCtrl | 'S', CommandId::SaveCsv},
    {kKeyCtrl | 'P', CommandId::Print},
    {kKeyCtrl | 'G', CommandId::Graph},
    {kKeyCtrl | kVkTab, CommandId::NextWindow},
    {kKeyCtrl | kKeyShift | kVkTab, CommandId::PreviousWindow},
    {kVkF5, CommandId::StartKey},
    {kVkF6, CommandId::Lap},
    {kVkF7, CommandId::SuspendKey},
    {kVkF8, CommandId::Stop},
    {kKeyAlt | kVkF5, CommandId::AllStart},
    {kKeyAlt | kVkF6, CommandId::AllLap},
    {kKeyAlt | kVkF7, CommandId::AllSuspend},
    {kKeyAlt | kVkF8, CommandId::AllStop},
});

}  // namespace

// Splits only at the first line feed, so the tool tip keeps any later ones: "a\nb\nc" gives prompt
// "a" and tool tip "b\nc". Both halves are views into the caller's characters and live only as
// long as those do; for table rows that is the whole run.
PromptAndToolTip SplitCommandEntry(std::string_view entry) {
  const std::size_t lf = entry.find('\n');
  // With no line feed the whole entry is the prompt, and an empty entry gives two empty views.
  if (lf == std::string_view::npos) return {entry, {}};
  // lf + 1 is at most entry.size(), so an entry that ends in its line feed gets an empty tool tip
  // instead of an out-of-range substr.
  return {entry.substr(0, lf), entry.substr(lf + 1)};
}

// The span points at the constant array itself, so callers may keep it.
std::span<const CommandInfo> AllCommands() { return kCommands; }

// Goes through the number, so both lookups share the one scan.
const CommandInfo* FindCommand(CommandId id) { return FindCommandNumber(CommandNumber(id)); }

// A linear scan that returns the first row with that number. A number that is stored in the
// settings but is not a command, such as kIdClock, gives nullptr.
const CommandInfo* FindCommandNumber(int number) {
  for (const CommandInfo& c : kCommands) {
    if (CommandNumber(c.id) == number) return &c;
  }
  return nullptr;
}

// The span is read-only, so a caller that rewrites the measurement entries from the shortcut
// settings has to work on its own copy.
std::span<const Accelerator> DefaultAccelerators() { return kDefaultAccelerators; }

}  // namespace kronlet
