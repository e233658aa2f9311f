/*
 * Checks the toolbar button tables against the command list: the built-in default toolbar, the
 * catalogue of offered buttons, and how ToolbarFromStore rebuilds a stored toolbar. Records
 * compare by command number. A command of 0 with a string index of -1 is a separator, and the
 * clock placeholder stands apart from the registered commands.
 */
#include "core/app/toolbar_buttons.h"

#include <gtest/gtest.h>

#include "core/app/commands.h"

namespace kronlet {
namespace {

TEST(ToolbarButtons, DefaultToolbar) {
  const std::vector<ToolbarButtonRecord> buttons = DefaultToolbarButtons();
  // The default holds 25 records. The clock placeholder comes first with the separator style, and
  // the options command comes last.
  ASSERT_EQ(buttons.size(), 25u);
  EXPECT_EQ(buttons[0].command, kToolbarClockCommand);
  EXPECT_EQ(buttons[0].style, kToolbarStyleSeparator);
  EXPECT_EQ(buttons[1].command, 0);
  EXPECT_EQ(buttons[1].stringIndex, -1);
  EXPECT_EQ(buttons[13].command, CommandNumber(CommandId::AllStart));
  EXPECT_EQ(buttons[13].image, 26);
  // The label is looked up through the record's string index, so a wrong index shows up as the
  // wrong text.
  EXPECT_EQ(ToolbarLabel(static_cast<int>(buttons[13].stringIndex)), "一斉スタート");
  EXPECT_EQ(buttons.back().command, CommandNumber(CommandId::Options));
}

TEST(ToolbarButtons, EveryOfferedButtonIsACommandWithALabel) {
  EXPECT_EQ(AvailableToolbarButtons().size(), 45u);
  for (const ToolbarButtonInfo& button : AvailableToolbarButtons()) {
    EXPECT_FALSE(ToolbarLabel(button.label).empty()) << button.command;
    if (button.command != kToolbarClockCommand) {
      // The clock placeholder is the only offered button that has no entry among the registered
      // commands.
      EXPECT_NE(FindCommandNumber(button.command), nullptr) << button.command;
    }
  }
}

TEST(ToolbarButtons, StoredToolbar) {
  EXPECT_EQ(ToolbarFromStore({}), DefaultToolbarButtons()) << "nothing stored: the default";
  ToolbarButtonRecord stop;
  stop.command = CommandNumber(CommandId::Stop);
  ToolbarButtonRecord bogus;
  bogus.command = 4242;
  const std::vector<ToolbarButtonRecord> restored = ToolbarFromStore({stop, bogus});
  // The stored list lacked the clock, yet it comes back at the front, and command 4242 has no
  // table entry, so it is gone.
  ASSERT_EQ(restored.size(), 2u) << "unknown commands dropped, the clock placeholder kept";
  EXPECT_EQ(restored[0].command, kToolbarClockCommand);
  EXPECT_EQ(restored[1].command, CommandNumber(CommandId::Stop));
  EXPECT_EQ(restored[1].image, 25) << "the image comes from the button table, not the file";

  ToolbarButtonRecord clock;
  clock.command = kToolbarClockCommand;
  const ToolbarButtonRecord separator;
  std::vector<int> commands;
  for (const auto& button : ToolbarFromStore({stop, clock, separator, stop, clock, separator})) {
    commands.push_back(button.command);
  }
  // Default-constructed records are separators with command 0, and both of them survive.
  EXPECT_EQ(commands, (std::vector<int>{CommandNumber(CommandId::Stop), kToolbarClockCommand, 0, 0}))
      << "a repeated button or clock in an edited file is placed once; separators stay";
}

}  // namespace
}  // namespace kronlet
