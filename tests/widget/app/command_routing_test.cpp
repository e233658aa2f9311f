// Every command a user can reach (menus, pop-ups, toolbars, keys) has a handler and an enable rule
// somewhere on the routing chain of the window it is reached from.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "core/app/menus.h"
#include "core/app/toolbar_buttons.h"
#include "support/main_frame_fixture.h"
#include "widgets/app/shortcut_keys.h"
#include "widgets/extras/graph_frame.h"

namespace kronlet {
namespace {

void CollectCommands(const std::vector<MenuItem>& items, std::set<CommandId>& out) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItem::Kind::Command) out.insert(item.command);
    CollectCommands(item.children, out);
  }
}

std::set<CommandId> MenuCommands(std::initializer_list<int> menus) {
  std::set<CommandId> commands;
  for (int menu : menus) CollectCommands(*FindMenu(menu), commands);
  return commands;
}

class CommandRoutingTest : public test_support::MainFrameFixture {
 protected:
  void ExpectRouted(const std::set<CommandId>& commands, const char* where) {
    for (CommandId command : commands) {
      EXPECT_NE(Frame().Router().Find(command), nullptr) << where << ": command " << command << " has no owner";
    }
  }
};

TEST_F(CommandRoutingTest, EveryReachableCommandHasAnOwner) {
  // The main toolbar offers its buttons whatever window is active, and so do the tray and the keys.
  std::set<CommandId> everywhere = MenuCommands({kMenuToolbar, kMenuTray});
  for (const ToolbarButtonInfo& button : AvailableToolbarButtons()) {
    if (const CommandInfo* info = FindCommandNumber(button.command)) everywhere.insert(info->id);
  }
  std::set<CommandId> keys;
  for (const Accelerator& key : ShortcutTable(settings_.shortcutKey)) keys.insert(key.command);
  keys.insert({CommandId::Close, CommandId::Exit});

  std::set<CommandId> noWindow = MenuCommands({kMenuNoChild});
  noWindow.insert(everywhere.begin(), everywhere.end());
  noWindow.insert(keys.begin(), keys.end());
  // Without a window the window's own commands have no owner: they are disabled and do nothing.
  for (CommandId command : noWindow) {
    if (Frame().Router().Find(command) == nullptr) {
      EXPECT_FALSE(Frame().IsCommandEnabled(command)) << command;
    }
  }
  ExpectRouted(MenuCommands({kMenuNoChild}), "menu without a window");

  Frame().OnCommand(CommandId::New);
  std::set<CommandId> measuring = MenuCommands({kMenuMeasurement, kMenuLapList, kMenuTab, kMenuGraph});
  measuring.insert(everywhere.begin(), everywhere.end());
  measuring.insert(keys.begin(), keys.end());
  // The measurement window's own toolbar and its bar's history buttons.
  measuring.insert({CommandId::Start, CommandId::Lap, CommandId::Suspend, CommandId::Stop,
                    CommandId::PrintAllHistory, CommandId::ExcelAllHistory});
  ExpectRouted(measuring, "measurement window active");

  // A graph window: its menu and its toolbar's commands.
  Frame().OnCommand(CommandId::Graph);
  ASSERT_NE(qobject_cast<CChildGraphFrame*>(Frame().CurrentChild()), nullptr);
  ExpectRouted(MenuCommands({kMenuGraph}), "graph window active");
}

// Mouse and event measurement need the X server's pointer and keyboard: on another platform their
// commands stay disabled, measurement window or not, and their tool tips say why.
TEST_F(CommandRoutingTest, MouseAndEventMeasurementNeedAnX11Display) {
  Frame().OnCommand(CommandId::New);
  const struct {
    const char* menuText;
    CommandId id;
    const char* toolTip;
  } cases[] = {
      {"マウス計測", CommandId::MouseMeasure, "マウス計測にはX11のディスプレイが必要です"},
      {"イベント計測(", CommandId::EventMeasure, "イベント計測にはX11のディスプレイが必要です"},
      {"イベント計測の中止", CommandId::EventMeasureCancel, "イベント計測にはX11のディスプレイが必要です"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(Frame().Router().Find(c.id), nullptr) << c.menuText;
    EXPECT_FALSE(Frame().IsCommandEnabled(c.id)) << c.menuText;
    QAction* action = nullptr;
    for (QAction* a : Frame().findChildren<QAction*>()) {
      if (a->text().startsWith(QString::fromUtf8(c.menuText))) action = a;
    }
    ASSERT_NE(action, nullptr) << c.menuText;
    EXPECT_EQ(action->toolTip(), QString::fromUtf8(c.toolTip)) << c.menuText;
  }
}

// The version check is always offered, also without a measurement window.
TEST_F(CommandRoutingTest, VersionCheckIsAlwaysEnabled) {
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::VersionCheck));
  Frame().OnCommand(CommandId::New);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::VersionCheck));
}

// The desktop's date and time settings are offered only where a program for them is installed.
TEST_F(CommandRoutingTest, DateAndTimeSettingsNeedTheirProgram) {
  QTemporaryDir bin;
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", bin.path().toLocal8Bit());
  const AppSettings settings;
  EXPECT_FALSE(ApplicationCommands(nullptr, settings).Table().Find(CommandId::DateTime)->enabled());
  QFile program(bin.path() + QStringLiteral("/gnome-control-center"));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.write("#!/bin/sh\n");
  program.close();
  program.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_TRUE(ApplicationCommands(nullptr, settings).Table().Find(CommandId::DateTime)->enabled());
  qputenv("PATH", path);
}

}  // namespace
}  // namespace kronlet
