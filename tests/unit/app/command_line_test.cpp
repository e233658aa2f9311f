#include "core/app/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kronlet {
namespace {

using Mode = CommandLine::Mode;

TEST(CommandLine, ArgumentsGiveAModeAnActionOrOneError) {
  const struct {
    std::vector<std::string_view> args;
    Mode mode;
    std::optional<RemoteAction> action;
    std::string error;  // a part of the message; empty when the arguments are usable
  } cases[] = {
      {{}, Mode::Run, std::nullopt, ""},
      {{"--help"}, Mode::Help, std::nullopt, ""},
      {{"-h"}, Mode::Help, std::nullopt, ""},
      {{"--version"}, Mode::Version, std::nullopt, ""},
      {{"--action", "lap"}, Mode::Action, RemoteAction::Lap, ""},
      {{"--action=start-suspend"}, Mode::Action, RemoteAction::StartSuspend, ""},
      {{"--action", "all-stop"}, Mode::Action, RemoteAction::AllStop, ""},
      {{"--action", "new-window"}, Mode::Action, RemoteAction::NewWindow, ""},
      // Help wins over version, version over an action, whatever the order.
      {{"--action", "lap", "--version"}, Mode::Version, RemoteAction::Lap, ""},
      {{"--version", "--help"}, Mode::Help, std::nullopt, ""},
      {{"--help", "--help"}, Mode::Help, std::nullopt, ""},
      // Every argument is checked before help is given.
      {{"--help", "--bogus"}, Mode::Run, std::nullopt, "unknown option '--bogus'"},
      {{"--action", "jump"}, Mode::Run, std::nullopt, "unknown action 'jump'"},
      {{"--action", "LAP"}, Mode::Run, std::nullopt, "unknown action 'LAP'"},
      {{"--action="}, Mode::Run, std::nullopt, "unknown action ''"},
      {{"--action"}, Mode::Run, std::nullopt, "'--action' needs a value"},
      {{"--action", "lap", "--action", "stop"}, Mode::Run, std::nullopt, "only one --action"},
      {{"--help=yes"}, Mode::Run, std::nullopt, "'--help' takes no value"},
      {{"--act", "lap"}, Mode::Run, std::nullopt, "unknown option '--act'"},
      {{"-platform", "offscreen"}, Mode::Run, std::nullopt, "unknown option '-platform'"},
      {{"-"}, Mode::Run, std::nullopt, "unexpected argument '-'"},
      {{"results.csv"}, Mode::Run, std::nullopt, "unexpected argument 'results.csv'"},
      {{""}, Mode::Run, std::nullopt, "unexpected argument ''"},
      // A value that looks like an option is still the value.
      {{"--action", "--help"}, Mode::Run, std::nullopt, "unknown action '--help'"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (std::string_view arg : c.args) shown += " [" + std::string(arg) + "]";
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    if (c.error.empty()) {
      EXPECT_EQ(parsed.error, "") << shown;
      EXPECT_EQ(parsed.line.mode, c.mode) << shown;
      EXPECT_EQ(parsed.line.action, c.action) << shown;
    } else {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << shown << " gave '" << parsed.error << "'";
    }
  }
}

TEST(CommandLine, EveryActionHasOneNameAndGoesThroughACommandOrShowsTheWindow) {
  std::set<std::string_view> names;
  for (const RemoteActionInfo& info : AllRemoteActions()) {
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    EXPECT_EQ(FindRemoteAction(info.name), &info);
    EXPECT_EQ(&RemoteActionOf(info.action), &info);
    if (info.command) {
      EXPECT_NE(FindCommand(*info.command), nullptr) << info.name;
    }
  }
  EXPECT_EQ(names, (std::set<std::string_view>{"start", "lap", "suspend", "stop", "start-suspend", "all-start",
                                               "all-lap", "all-suspend", "all-stop", "new-window", "show"}));
  // Only the actions that make sense without a running program start one.
  for (const RemoteActionInfo& info : AllRemoteActions()) {
    EXPECT_EQ(info.startsProgram, info.action == RemoteAction::NewWindow || info.action == RemoteAction::Show)
        << info.name;
  }
  EXPECT_EQ(RemoteActionOf(RemoteAction::StartSuspend).command, CommandId::StartOrSuspend);
  EXPECT_EQ(RemoteActionOf(RemoteAction::AllLap).command, CommandId::AllLap);
  EXPECT_FALSE(RemoteActionOf(RemoteAction::Show).command.has_value());
}

TEST(CommandLine, UsageNamesEveryOptionAndAction) {
  const std::string usage = UsageText();
  for (std::string_view option : {"--help", "-h", "--version", "--action NAME"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  for (const RemoteActionInfo& info : AllRemoteActions()) {
    EXPECT_NE(usage.find("\n  " + std::string(info.name) + " "), std::string::npos) << info.name;
  }
}

}  // namespace
}  // namespace kronlet
