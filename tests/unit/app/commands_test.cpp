/*
 * Checks the static command catalogue against the menus, accelerators and numbered texts that
 * refer to it. The menus from FindMenu are walked recursively, both to check their shape and to
 * collect every command they name. Those commands, together with the default accelerators and
 * kMeasurementCommands, must all resolve through FindCommand. Further tests pin the prompt and
 * tool-tip split of command entries, exact menu layouts, agreement between menu accelerator names
 * and default keys, and the number space of LoadText.
 */
#include "core/app/commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/keys.h"
#include "core/app/menus.h"
#include "core/app/texts.h"

namespace kronlet {
namespace {

// The walk is depth-first: a command item is added, and every item's children are walked too.
// Commands in submenus at any depth are collected, while separators and submenu headers add
// nothing themselves.
void CollectCommands(const std::vector<MenuItem>& items, std::vector<CommandId>& out) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItem::Kind::Command) out.push_back(item.command);
    CollectCommands(item.children, out);
  }
}

// Separators only between items, never doubled; submenus titled and not empty.
void ExpectWellFormed(const std::vector<MenuItem>& items, const std::string& where) {
  // In a void function, ASSERT returns from this call, so front() and back() below are never read
  // on an empty list.
  ASSERT_FALSE(items.empty()) << where;
  EXPECT_NE(items.front().kind, MenuItem::Kind::Separator) << where;
  EXPECT_NE(items.back().kind, MenuItem::Kind::Separator) << where;
  // Starting at 1 pairs each item with the one before it; a one-item list has no pair to check.
  for (std::size_t i = 1; i < items.size(); ++i) {
    EXPECT_FALSE(items[i].kind == MenuItem::Kind::Separator &&
                 items[i - 1].kind == MenuItem::Kind::Separator)
        << where << " item " << i;
  }
  for (const MenuItem& item : items) {
    if (item.kind == MenuItem::Kind::Submenu) {
      EXPECT_FALSE(item.text.empty()) << where;
      ExpectWellFormed(item.children, where + "/" + item.text);
    } else if (item.kind == MenuItem::Kind::Command) {
      // A command item is checked through MenuItemText, while a submenu is checked through its own
      // text field.
      EXPECT_FALSE(MenuItemText(item).empty()) << where << " command " << item.command;
    }
  }
}

constexpr int kAllMenus[] = {kMenuNoChild, kMenuMeasurement, kMenuGraph, kMenuLapList,
                             kMenuToolbar,  kMenuTab,         kMenuTray};

TEST(Commands, NumbersAreUniqueAndEveryReferencedCommandExists) {
  std::set<CommandId> ids;
  for (const CommandInfo& c : AllCommands()) EXPECT_TRUE(ids.insert(c.id).second) << c.id;

  std::vector<CommandId> referenced;
  for (int id : kAllMenus) {
    const std::vector<MenuItem>* menu = FindMenu(id);
    ASSERT_NE(menu, nullptr) << id;
    ExpectWellFormed(*menu, "menu " + std::to_string(id));
    CollectCommands(*menu, referenced);
  }
  for (const Accelerator& a : DefaultAccelerators()) referenced.push_back(a.command);
  referenced.insert(referenced.end(), kMeasurementCommands.begin(), kMeasurementCommands.end());
  for (CommandId command : referenced) EXPECT_NE(FindCommand(command), nullptr) << command;

  // Lookups of an unknown command number or menu id give nullptr rather than failing.
  EXPECT_EQ(FindCommandNumber(12345), nullptr);
  EXPECT_EQ(FindMenu(999), nullptr);
}

TEST(Commands, EntrySplitsIntoPromptAndToolTipAtTheFirstLineFeed) {
  struct Case {
    std::string_view entry, prompt, toolTip;
  };
  const Case cases[] = {
      {"計測を開始する\nスタート", "計測を開始する", "スタート"},
      {"選択の切り替え", "選択の切り替え", ""},
      {"\nKronlet\nKronlet", "", "Kronlet\nKronlet"},
      {"末尾\n", "末尾", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The entry is cut at the first line feed only. In "\nKronlet\nKronlet" the prompt is empty
    // and the tool tip keeps the second line feed; with no line feed, the whole entry is the
    // prompt.
    const PromptAndToolTip split = SplitCommandEntry(c.entry);
    EXPECT_EQ(split.prompt, c.prompt) << c.entry;
    EXPECT_EQ(split.toolTip, c.toolTip) << c.entry;
  }

  const CommandInfo* copy = FindCommand(CommandId::Copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->prompt(), "選択範囲をコピーしてクリップボードに保存");
  EXPECT_EQ(copy->toolTip(), "コピー(Ctrl+C)");
  EXPECT_EQ(FindCommand(CommandId::TabCloseOthers)->toolTip(), "");
  // StartKey has no text entry at all, as the LoadText check at the end shows, so its prompt is
  // empty.
  EXPECT_EQ(FindCommand(CommandId::StartKey)->prompt(), "");
}

TEST(Commands, MeasurementItemsEndInABareTabAndMatchTheirLabels) {
  const int labels[] = {kTextStart,    kTextLap,    kTextSuspend,    kTextStop,
                        kTextAllStart, kTextAllLap, kTextAllSuspend, kTextAllStop};
  for (std::size_t i = 0; i < kMeasurementCommands.size(); ++i) {
    const CommandInfo* c = FindCommand(kMeasurementCommands[i]);
    ASSERT_NE(c, nullptr);
    // labels[i] must line up with kMeasurementCommands[i]. Each menu text is the label followed by
    // a tab with nothing after it, so no accelerator name is shown.
    EXPECT_EQ(std::string(c->menuText), std::string(LoadText(labels[i])) + "\t") << c->id;
  }
}

TEST(Commands, MeasurementMenuPopUpsInOrderWithSeparators) {
  const std::vector<MenuItem>& menu = *FindMenu(kMenuMeasurement);
  std::vector<std::string> titles;
  for (const MenuItem& popup : menu) titles.push_back(popup.text);
  EXPECT_EQ(titles, (std::vector<std::string>{"ファイル(&F)", "編集(&E)", "表示(&V)", "計測(&L)",
                                               "ツール(&T)", "ウィンドウ(&W)", "ヘルプ(&H)"}));

  // Command numbers in order, 0 for a separator.
  auto sequence = [](const MenuItem& popup) {
    std::vector<int> out;
    for (const MenuItem& item : popup.children) out.push_back(CommandNumber(item.command));
    return out;
  };
  // menu[3] is the fourth popup in the titles list above; the expected values are raw command
  // numbers in display order.
  EXPECT_EQ(sequence(menu[3]),
            (std::vector<int>{32771, 32773, 32951, 32772, 0, 32776, 32839, 32949, 32778, 0, 32804,
                              32806, 0, 32876, 32877}));

  const MenuItem& file = menu[0];
  // Indices 1 and 3 below depend on this exact count and order of the first popup's children.
  ASSERT_EQ(file.children.size(), 11u);
  EXPECT_EQ(file.children[1].kind, MenuItem::Kind::Submenu);
  EXPECT_EQ(file.children[1].text, "タイトル変更");
  EXPECT_EQ(MenuItemText(file.children[1].children[0]), "タイトル変更...");
  EXPECT_EQ(MenuItemText(file.children[1].children[1]), "タイトル一括変更...");
  EXPECT_EQ(file.children[3].text, "ＣＳＶ");
  EXPECT_EQ(MenuItemText(file.children[3].children[1]), "保存(&S)...\tCtrl+S");

  // The graph menu names the same commands with texts of its own.
  const std::vector<MenuItem>& graph = *FindMenu(kMenuGraph);
  EXPECT_EQ(MenuItemText(graph[0].children[1]), "タイトル一括タイトル変更...");
  EXPECT_EQ(MenuItemText(graph[1].children[0]), "最新の情報に更新(&R)");
}

TEST(Commands, DefaultAcceleratorsAgreeWithMenuTextsAndShortcutDefaults) {
  std::set<std::int32_t> keys;
  for (const Accelerator& a : DefaultAccelerators()) {
    // No key code may appear twice among the defaults; KeyText only names the key in the failure
    // message.
    EXPECT_TRUE(keys.insert(a.key).second) << "key used twice: " << KeyText(a.key);
  }

  // A menu text's accelerator name must be the name of one of that command's keys.
  for (const CommandInfo& c : AllCommands()) {
    const std::size_t tab = c.menuText.find('\t');
    // Texts without a tab, or with a tab and nothing after it like the measurement items, show no
    // accelerator and are skipped.
    if (tab == std::string_view::npos || tab + 1 == c.menuText.size()) continue;
    if (c.id == CommandId::Close || c.id == CommandId::Exit) continue;  // window-system keys, not in the table
    const std::string_view shown = c.menuText.substr(tab + 1);
    bool found = false;
    for (const Accelerator& a : DefaultAccelerators()) {
      // The shown name must equal KeyText of a key bound to this same command, so a text naming
      // another command's key fails.
      found = found || (a.command == c.id && KeyText(a.key) == shown);
    }
    EXPECT_TRUE(found) << c.id << " shows " << shown;
  }

  // The rewritable entries start out as the default shortcut settings.
  const KeyAssignments defaults = AppSettings{}.shortcutKey;
  const std::pair<CommandId, std::int32_t> rewritable[] = {
      {CommandId::StartKey, defaults.start},         {CommandId::Lap, defaults.lap},
      {CommandId::SuspendKey, defaults.suspend},     {CommandId::Stop, defaults.stop},
      {CommandId::AllStart, defaults.allStart},      {CommandId::AllLap, defaults.allLap},
      {CommandId::AllSuspend, defaults.allSuspend},  {CommandId::AllStop, defaults.allStop},
  };
  // Each rewritable command must appear exactly once among the defaults, bound to the key that a
  // default AppSettings gives it.
  for (const auto& [command, key] : rewritable) {
    int count = 0;
    for (const Accelerator& a : DefaultAccelerators()) {
      if (a.command == command) {
        ++count;
        EXPECT_EQ(a.key, key) << command;
      }
    }
    EXPECT_EQ(count, 1) << command;
  }
}

TEST(Texts, NumberedTextsAndCommandEntriesShareOneNumberSpace) {
  for (int id = 1; id <= 44; ++id) EXPECT_FALSE(LoadText(id).empty()) << id;
  for (int id = 213; id <= 232; ++id) EXPECT_FALSE(LoadText(id).empty()) << id;
  for (int id : {128, 129, kTextFrameTitle, kPaneMeasuring}) EXPECT_FALSE(LoadText(id).empty()) << id;

  EXPECT_EQ(LoadText(kPaneSelectionMean), "0000:00:00.00");
  EXPECT_EQ(LoadText(kTextMeasuring), "計測中");
  EXPECT_EQ(LoadText(kTextColumnSplit), "ｽﾌﾟﾘｯﾄﾀｲﾑ");  // half-width katakana
  EXPECT_EQ(LoadText(CommandNumber(CommandId::Start)), "計測を開始する\nスタート");
  EXPECT_EQ(LoadText(kIdClock), "現在時刻\n現在時刻");
  EXPECT_EQ(LoadText(0), "");
  EXPECT_EQ(LoadText(45), "");
  // Numbers outside the text set, such as 0 and 45, and command numbers with no entry give an
  // empty string rather than failing.
  EXPECT_EQ(LoadText(CommandNumber(CommandId::StartKey)), "");
}

}  // namespace
}  // namespace kronlet
