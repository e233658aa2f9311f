#include "core/app/menus.h"

#include <map>
#include <utility>

#include "core/app/commands.h"

namespace kronlet {
namespace {

MenuItem Cmd(int command, std::string text = {}) {
  return {MenuItem::Kind::Command, command, std::move(text), {}};
}

MenuItem Sep() { return {MenuItem::Kind::Separator, 0, {}, {}}; }

MenuItem Sub(std::string title, std::vector<MenuItem> children) {
  return {MenuItem::Kind::Submenu, 0, std::move(title), std::move(children)};
}

MenuItem HelpMenu() {
  return Sub("ヘルプ(&H)", {Cmd(kCmdHomePage), Cmd(kCmdAbout), Sep(), Cmd(kCmdVersionCheck)});
}

MenuItem WindowMenu() {
  return Sub("ウィンドウ(&W)", {Cmd(kCmdCascade), Cmd(kCmdTileHorizontal), Cmd(kCmdTileVertical),
                                 Cmd(kCmdArrangeIcons), Sep(), Cmd(kCmdSaveLayout),
                                 Cmd(kCmdRestoreLayout), Sep(), Cmd(kCmdCloseAll)});
}

std::map<int, std::vector<MenuItem>> BuildMenus() {
  std::map<int, std::vector<MenuItem>> menus;

  menus[kMenuNoChild] = {
      Sub("ファイル(&F)", {Cmd(kCmdNew), Sep(), Cmd(kCmdOpenCsv), Sep(), Cmd(kCmdClose), Cmd(kCmdExit)}),
      Sub("表示(&V)", {Cmd(kCmdToolBar), Cmd(kCmdTabBar), Cmd(kCmdStatusBar), Sep(),
                       Cmd(kCmdAlwaysOnTop), Cmd(kCmdToTray)}),
      Sub("ツール(&T)", {Cmd(kCmdOptions), Cmd(kCmdCustomizeToolbar), Sep(), Cmd(kCmdDateTime)}),
      Sub("ウィンドウ(&W)", {Cmd(kCmdSaveLayout), Cmd(kCmdRestoreLayout)}),
      HelpMenu(),
  };

  menus[kMenuMeasurement] = {
      Sub("ファイル(&F)",
          {Cmd(kCmdNew), Sub("タイトル変更", {Cmd(kCmdChangeTitle, "タイトル変更..."), Cmd(kCmdChangeAllTitles)}),
           Sep(), Sub("ＣＳＶ", {Cmd(kCmdOpenCsv), Cmd(kCmdSaveCsv)}), Cmd(kCmdSaveExcel), Sep(),
           Cmd(kCmdPrint), Sep(), Cmd(kCmdClose), Sep(), Cmd(kCmdExit)}),
      Sub("編集(&E)", {Cmd(kCmdAddLap), Cmd(kCmdDeleteLap), Sep(), Cmd(kCmdRenameLap),
                       Cmd(kCmdEditLapTime), Cmd(kCmdRecalculate), Cmd(kCmdEditClockTime), Sep(),
                       Cmd(kCmdCopy), Cmd(kCmdPaste), Sep(), Cmd(kCmdSelectAll),
                       Cmd(kCmdToggleSelection)}),
      Sub("表示(&V)", {Cmd(kCmdGraph), Cmd(kCmdGraphRefresh), Cmd(kCmdGraphRefreshAll), Sep(),
                       Cmd(kCmdMiniDisplay), Cmd(kCmdAlwaysOnTop), Cmd(kCmdToTray), Sep(),
                       Cmd(kCmdToolBar), Cmd(kCmdTabBar), Cmd(kCmdStatusBar)}),
      Sub("計測(&L)", {Cmd(kCmdStart), Cmd(kCmdLap), Cmd(kCmdSuspend), Cmd(kCmdStop), Sep(),
                       Cmd(kCmdAllStart), Cmd(kCmdAllLap), Cmd(kCmdAllSuspend), Cmd(kCmdAllStop),
                       Sep(), Cmd(kCmdClear), Cmd(kCmdClearAll), Sep(), Cmd(kCmdAutoStart),
                       Cmd(kCmdCountdownStart)}),
      Sub("ツール(&T)", {Cmd(kCmdEventMeasure), Cmd(kCmdEventMeasureCancel), Sep(),
                         Cmd(kCmdMouseMeasure), Sep(), Cmd(kCmdOptions),
                         Cmd(kCmdCustomizeToolbar), Sep(), Cmd(kCmdDateTime)}),
      WindowMenu(),
      HelpMenu(),
  };

  menus[kMenuGraph] = {
      Sub("ファイル(&F)", {Cmd(kCmdNew), Cmd(kCmdChangeAllTitles, "タイトル一括タイトル変更..."), Sep(),
                           Cmd(kCmdOpenCsv), Sep(), Cmd(kCmdClose), Sep(), Cmd(kCmdExit)}),
      Sub("表示(&V)", {Cmd(kCmdGraphRefresh, "最新の情報に更新(&R)"), Cmd(kCmdGraphRefreshAll), Sep(),
                       Cmd(kCmdAlwaysOnTop), Cmd(kCmdToTray), Sep(), Cmd(kCmdToolBar),
                       Cmd(kCmdTabBar), Cmd(kCmdStatusBar)}),
      Sub("計測(&L)", {Cmd(kCmdAllStart), Cmd(kCmdAllLap), Cmd(kCmdAllSuspend), Cmd(kCmdAllStop),
                       Sep(), Cmd(kCmdClearAll), Sep(), Cmd(kCmdAutoStart),
                       Cmd(kCmdCountdownStart)}),
      Sub("グラフ(&G)", {Cmd(kCmdGraphZoomInVertical), Cmd(kCmdGraphZoomInHorizontal),
                         Cmd(kCmdGraphZoomOutVertical), Cmd(kCmdGraphZoomOutHorizontal),
                         Cmd(kCmdGraphFit)}),
      Sub("ツール(&T)", {Cmd(kCmdMouseMeasure), Sep(), Cmd(kCmdOptions), Cmd(kCmdCustomizeToolbar),
                         Sep(), Cmd(kCmdDateTime)}),
      WindowMenu(),
      HelpMenu(),
  };

  menus[kMenuLapList] = {Sub(
      "右クリック",
      {Cmd(kCmdStartFromHere, "ここからスタート(&S)"), Sep(), Cmd(kCmdAddLap, "追加(&A)"),
       Cmd(kCmdDeleteLap, "削除(&D)"), Sep(), Cmd(kCmdRenameLap, "ラップ名称変更(&E)"),
       Cmd(kCmdEditLapTime, "ラップ修正(&L)"), Cmd(kCmdEditClockTime, "時刻修正(&T)"), Sep(),
       Cmd(kCmdCopy, "コピー(&C)"), Cmd(kCmdPaste, "貼り付け(&V)"), Sep(),
       Cmd(kCmdSelectAll, "すべてを選択")})};

  menus[kMenuToolbar] = {Sub("右クリック", {Cmd(kCmdCustomizeToolbar, "カスタマイズ(&T)..."),
                                           Cmd(kCmdResetToolbar, "ツールバーを初期化(&U)")})};

  menus[kMenuTab] = {Sub(
      "タブメニュー",
      {Cmd(kCmdTabStart, "スタート"), Cmd(kCmdTabLap, "ラップ"), Cmd(kCmdTabSuspend, "一時停止"),
       Cmd(kCmdTabStop, "ストップ"), Sep(), Cmd(kCmdTabChangeTitle, "タイトル変更..."),
       Cmd(kCmdTabChangeAllTitles, "タイトル一括変更..."), Sep(), Cmd(kCmdTabClose, "閉じる"),
       Cmd(kCmdTabCloseOthers, "これ以外をすべて閉じる"), Cmd(kCmdTabCloseAll, "すべて閉じる"), Sep(),
       Cmd(kCmdTabSort, "タブの並べ替え...")})};

  menus[kMenuTray] = {Sub(
      "タスクトレイ",
      {Cmd(kCmdTrayStart, "スタート"), Cmd(kCmdTrayLap, "ラップ"), Cmd(kCmdTraySuspend, "一時停止"),
       Cmd(kCmdTrayStop, "ストップ"), Sep(), Cmd(kCmdAllStart, "一斉スタート"),
       Cmd(kCmdAllLap, "一斉ラップ"), Cmd(kCmdAllSuspend, "一斉一時停止"),
       Cmd(kCmdAllStop, "一斉ストップ"), Sep(), Cmd(kCmdFromTray, "トレイから出す"),
       Cmd(kCmdExit, "Kronletの終了")})};

  return menus;
}

}  // namespace

const std::vector<MenuItem>* FindMenu(int id) {
  static const std::map<int, std::vector<MenuItem>> menus = BuildMenus();
  const auto it = menus.find(id);
  return it == menus.end() ? nullptr : &it->second;
}

std::string_view MenuItemText(const MenuItem& item) {
  if (!item.text.empty() || item.kind != MenuItem::Kind::Command) return item.text;
  const CommandInfo* command = FindCommand(item.command);
  return command ? command->menuText : std::string_view{};
}

}  // namespace kronlet
