/*
 * Builds a fixed table of menu trees keyed by the kMenu* numbers on first use and serves read-only
 * views of it. Cmd, Sep and Sub make the three kinds of MenuItem. HelpMenu and WindowMenu produce
 * the pop-ups that the measurement and graph menu bars share. FindMenu returns a pointer into the
 * table. MenuItemText turns an item into its label, falling back to the command table when a
 * command item carries no text of its own.
 */
#include "core/app/menus.h"

#include <map>
#include <utility>

#include "core/app/commands.h"

namespace kronlet {
namespace {

// An empty text leaves the label to MenuItemText, which then takes the command's menu text. A
// given text overrides it for this menu only, as the lap-list, tab and tray menus do with their
// own labels.
MenuItem Cmd(CommandId command, std::string text = {}) {
  return {MenuItem::Kind::Command, command, std::move(text), {}};
}

// A separator carries no command, text or children.
MenuItem Sep() { return {MenuItem::Kind::Separator, {}, {}, {}}; }

MenuItem Sub(std::string title, std::vector<MenuItem> children) {
  return {MenuItem::Kind::Submenu, {}, std::move(title), std::move(children)};
}

MenuItem HelpMenu() {
  return Sub("ヘルプ(&H)", {Cmd(CommandId::HomePage), Cmd(CommandId::About), Sep(), Cmd(CommandId::VersionCheck)});
}

// Used by the measurement and graph menu bars. The bar shown while no child window is open builds
// its own window pop-up holding only the two layout commands.
MenuItem WindowMenu() {
  return Sub(std::string(kWindowMenuTitle), {Cmd(CommandId::Cascade), Cmd(CommandId::TileHorizontal), Cmd(CommandId::TileVertical),
                                 Cmd(CommandId::ArrangeIcons), Sep(), Cmd(CommandId::SaveLayout),
                                 Cmd(CommandId::RestoreLayout), Sep(), Cmd(CommandId::CloseAll)});
}

// Each entry is the complete top-level list for one menu number. A menu bar lists its pop-ups left
// to right, while each context menu is a single Sub whose title only groups the items.
std::map<int, std::vector<MenuItem>> BuildMenus() {
  std::map<int, std::vector<MenuItem>> menus;

  menus[kMenuNoChild] = {
      Sub("ファイル(&F)", {Cmd(CommandId::New), Sep(), Cmd(CommandId::OpenCsv), Sep(), Cmd(CommandId::Close), Cmd(CommandId::Exit)}),
      Sub("表示(&V)", {Cmd(CommandId::ToolBar), Cmd(CommandId::TabBar), Cmd(CommandId::StatusBar), Sep(),
                       Cmd(CommandId::AlwaysOnTop), Cmd(CommandId::ToTray)}),
      Sub("ツール(&T)", {Cmd(CommandId::Options), Cmd(CommandId::CustomizeToolbar), Sep(), Cmd(CommandId::DateTime)}),
      Sub(std::string(kWindowMenuTitle), {Cmd(CommandId::SaveLayout), Cmd(CommandId::RestoreLayout)}),
      HelpMenu(),
  };

  // Of the menu bars, only this one carries the edit pop-up and the single-window Start, Lap,
  // Suspend and Stop alongside their All variants.
  menus[kMenuMeasurement] = {
      Sub("ファイル(&F)",
          {Cmd(CommandId::New), Sub("タイトル変更", {Cmd(CommandId::ChangeTitle, "タイトル変更..."), Cmd(CommandId::ChangeAllTitles)}),
           Sep(), Sub("ＣＳＶ", {Cmd(CommandId::OpenCsv), Cmd(CommandId::SaveCsv)}), Cmd(CommandId::SaveExcel), Sep(),
           Cmd(CommandId::Print), Sep(), Cmd(CommandId::Close), Sep(), Cmd(CommandId::Exit)}),
      Sub("編集(&E)", {Cmd(CommandId::AddLap), Cmd(CommandId::DeleteLap), Sep(), Cmd(CommandId::RenameLap),
                       Cmd(CommandId::EditLapTime), Cmd(CommandId::Recalculate), Cmd(CommandId::EditClockTime), Sep(),
                       Cmd(CommandId::Copy), Cmd(CommandId::Paste), Sep(), Cmd(CommandId::SelectAll),
                       Cmd(CommandId::ToggleSelection)}),
      Sub("表示(&V)", {Cmd(CommandId::Graph), Cmd(CommandId::GraphRefresh), Cmd(CommandId::GraphRefreshAll), Sep(),
                       Cmd(CommandId::MiniDisplay), Cmd(CommandId::AlwaysOnTop), Cmd(CommandId::ToTray), Sep(),
                       Cmd(CommandId::ToolBar), Cmd(CommandId::TabBar), Cmd(CommandId::StatusBar)}),
      Sub("計測(&L)", {Cmd(CommandId::Start), Cmd(CommandId::Lap), Cmd(CommandId::Suspend), Cmd(CommandId::Stop), Sep(),
                       Cmd(CommandId::AllStart), Cmd(CommandId::AllLap), Cmd(CommandId::AllSuspend), Cmd(CommandId::AllStop),
                       Sep(), Cmd(CommandId::Clear), Cmd(CommandId::ClearAll), Sep(), Cmd(CommandId::AutoStart),
                       Cmd(CommandId::CountdownStart)}),
      Sub("ツール(&T)", {Cmd(CommandId::EventMeasure), Cmd(CommandId::EventMeasureCancel), Sep(),
                         Cmd(CommandId::MouseMeasure), Sep(), Cmd(CommandId::Options),
                         Cmd(CommandId::CustomizeToolbar), Sep(), Cmd(CommandId::DateTime)}),
      WindowMenu(),
      HelpMenu(),
  };

  // The graph bar offers only the All measurement commands and adds a pop-up of zoom and fit
  // commands; two of its items carry their own text instead of the shared menu text.
  menus[kMenuGraph] = {
      Sub("ファイル(&F)", {Cmd(CommandId::New), Cmd(CommandId::ChangeAllTitles, "タイトル一括タイトル変更..."), Sep(),
                           Cmd(CommandId::OpenCsv), Sep(), Cmd(CommandId::Close), Sep(), Cmd(CommandId::Exit)}),
      Sub("表示(&V)", {Cmd(CommandId::GraphRefresh, "最新の情報に更新(&R)"), Cmd(CommandId::GraphRefreshAll), Sep(),
                       Cmd(CommandId::AlwaysOnTop), Cmd(CommandId::ToTray), Sep(), Cmd(CommandId::ToolBar),
                       Cmd(CommandId::TabBar), Cmd(CommandId::StatusBar)}),
      Sub("計測(&L)", {Cmd(CommandId::AllStart), Cmd(CommandId::AllLap), Cmd(CommandId::AllSuspend), Cmd(CommandId::AllStop),
                       Sep(), Cmd(CommandId::ClearAll), Sep(), Cmd(CommandId::AutoStart),
                       Cmd(CommandId::CountdownStart)}),
      Sub("グラフ(&G)", {Cmd(CommandId::GraphZoomInVertical), Cmd(CommandId::GraphZoomInHorizontal),
                         Cmd(CommandId::GraphZoomOutVertical), Cmd(CommandId::GraphZoomOutHorizontal),
                         Cmd(CommandId::GraphFit)}),
      Sub("ツール(&T)", {Cmd(CommandId::MouseMeasure), Sep(), Cmd(CommandId::Options), Cmd(CommandId::CustomizeToolbar),
                         Sep(), Cmd(CommandId::DateTime)}),
      WindowMenu(),
      HelpMenu(),
  };

  menus[kMenuLapList] = {Sub(
      "右クリック",
      {Cmd(CommandId::StartFromHere, "ここからスタート(&S)"), Sep(), Cmd(CommandId::AddLap, "追加(&A)"),
       Cmd(CommandId::DeleteLap, "削除(&D)"), Sep(), Cmd(CommandId::RenameLap, "ラップ名称変更(&E)"),
       Cmd(CommandId::EditLapTime, "ラップ修正(&L)"), Cmd(CommandId::EditClockTime, "時刻修正(&T)"), Sep(),
       Cmd(CommandId::Copy, "コピー(&C)"), Cmd(CommandId::Paste, "貼り付け(&V)"), Sep(),
       Cmd(CommandId::SelectAll, "すべてを選択")})};

  menus[kMenuToolbar] = {Sub("右クリック", {Cmd(CommandId::CustomizeToolbar, "カスタマイズ(&T)..."),
                                           Cmd(CommandId::ResetToolbar, "ツールバーを初期化(&U)")})};

  // Uses its own Tab* command numbers, distinct from the menu-bar Start, Lap, Suspend, Stop and
  // close commands, and every item carries its own text.
  menus[kMenuTab] = {Sub(
      "タブメニュー",
      {Cmd(CommandId::TabStart, "スタート"), Cmd(CommandId::TabLap, "ラップ"), Cmd(CommandId::TabSuspend, "一時停止"),
       Cmd(CommandId::TabStop, "ストップ"), Sep(), Cmd(CommandId::TabChangeTitle, "タイトル変更..."),
       Cmd(CommandId::TabChangeAllTitles, "タイトル一括変更..."), Sep(), Cmd(CommandId::TabClose, "閉じる"),
       Cmd(CommandId::TabCloseOthers, "これ以外をすべて閉じる"), Cmd(CommandId::TabCloseAll, "すべて閉じる"), Sep(),
       Cmd(CommandId::TabSort, "タブの並べ替え...")})};

  // Besides its Tray* commands, the tray menu reuses the shared All* and Exit commands with texts
  // of its own.
  menus[kMenuTray] = {Sub(
      "タスクトレイ",
      {Cmd(CommandId::TrayStart, "スタート"), Cmd(CommandId::TrayLap, "ラップ"), Cmd(CommandId::TraySuspend, "一時停止"),
       Cmd(CommandId::TrayStop, "ストップ"), Sep(), Cmd(CommandId::AllStart, "一斉スタート"),
       Cmd(CommandId::AllLap, "一斉ラップ"), Cmd(CommandId::AllSuspend, "一斉一時停止"),
       Cmd(CommandId::AllStop, "一斉ストップ"), Sep(), Cmd(CommandId::FromTray, "トレイから出す"),
       Cmd(CommandId::Exit, "Kronletの終了")})};

  return menus;
}

}  // namespace

// The table is a function-local static. BuildMenus fills it on the first call, with thread-safe
// initialisation since C++11, and it lives for the rest of the program, so a returned pointer
// stays valid. Numbers without an entry give nullptr.
const std::vector<MenuItem>* FindMenu(int id) {
  static const std::map<int, std::vector<MenuItem>> menus = BuildMenus();
  const auto it = menus.find(id);
  return it == menus.end() ? nullptr : &it->second;
}

std::string_view MenuItemText(const MenuItem& item) {
  // Separators and submenus return their stored text as it is, which is empty for a separator;
  // only a command item without text of its own consults the command table.
  if (!item.text.empty() || item.kind != MenuItem::Kind::Command) return item.text;
  const CommandInfo* command = FindCommand(item.command);
  // An unknown command yields an empty label rather than a null view.
  return command ? command->menuText : std::string_view{};
}

}  // namespace kronlet
