/*
 * Drives ParseCommandLine over tables of argument lists and checks the resulting mode, action,
 * export settings or error text. It then checks that the remote-action catalogue and the usage
 * text agree with the parser. Each case is parsed on its own. On success the error must be empty;
 * on failure only a fragment of the message is compared, so the wording around it may change.
 */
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
  // Mode and action are compared only for usable cases; for failing ones the parsed line is left
  // unchecked, because only the error matters there.
  for (const auto& c : cases) {
    std::string shown;
    // For {"--action", ""} this builds " [--action] []", so empty arguments or arguments holding
    // spaces stay visible in failure output.
    for (std::string_view arg : c.args) shown += " [" + std::string(arg) + "]";
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    if (c.error.empty()) {
      EXPECT_EQ(parsed.error, "") << shown;
      EXPECT_EQ(parsed.line.mode, c.mode) << shown;
      EXPECT_EQ(parsed.line.action, c.action) << shown;
    } else {
      // The check uses find rather than equality because c.error is a fragment: {"--act", "lap"}
      // passes as long as the message contains unknown option '--act'.
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << shown << " gave '" << parsed.error << "'";
    }
  }
}

// Each case either names an error fragment or lists the expected export settings. Fields left out
// take the struct defaults, so a usable case that omits them expects Xlsx, no files, no title and
// no history.
TEST(CommandLine, ExportTakesAFormatAnOutputAndResultFiles) {
  const struct {
    std::vector<std::string_view> args;
    std::string error;  // a part of the message; empty when usable
    ExportFormat format = ExportFormat::Xlsx;
    std::vector<std::string> files = {};
    // nullopt means no --title was given; the third case shows that --title "" gives a title that
    // is present but empty.
    std::optional<std::string> title = std::nullopt;
    bool history = false;
  } cases[] = {
      {{"--export", "xlsx", "-o", "out.xlsx", "a.csv"}, "", ExportFormat::Xlsx, {"a.csv"}},
      {{"a.csv", "--export=pdf", "--output=o.pdf", "b.csv", "--history"},
       "",
       ExportFormat::Pdf,
       {"a.csv", "b.csv"},
       std::nullopt,
       true},
      {{"--export", "xlsx", "-o", "o", "--title", "", "a.csv"}, "", ExportFormat::Xlsx, {"a.csv"}, ""},
      {{"--export", "xlsx", "--title", "予選 1", "-o", "o", "--", "-odd.csv", "--history"},
       "",
       ExportFormat::Xlsx,
       {"-odd.csv", "--history"},
       "予選 1"},
      {{"--export", "png", "-o", "g.png", "a.csv", "b.csv", "--history"},
       "",
       ExportFormat::Png,
       {"a.csv", "b.csv"},
       std::nullopt,
       true},
      {{"--export", "svg", "-o", "o", "a.csv"}, "unknown export format 'svg' (xlsx, pdf or png)"},
      {{"--export", "XLSX", "-o", "o", "a.csv"}, "unknown export format"},
      {{"--export", "xlsx", "a.csv"}, "needs the output file"},
      {{"--export", "xlsx", "-o", "o"}, "needs at least one result file"},
      {{"--export", "xlsx", "-o", "", "a.csv"}, "output file name is empty"},
      {{"--export", "xlsx", "-o", "o", "-o", "p", "a.csv"}, "only one --output"},
      {{"--export", "xlsx", "--export", "pdf", "-o", "o", "a.csv"}, "only one --export"},
      {{"--export", "xlsx", "-o", "o", "--action", "lap", "a.csv"}, "cannot be given together"},
      {{"-o", "o", "a.csv"}, "'--output' goes only with --export"},
      {{"--history"}, "'--history' goes only with --export"},
      {{"--title", "x"}, "'--title' goes only with --export"},
      {{"--action", "lap", "a.csv"}, "unexpected argument 'a.csv'"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (std::string_view arg : c.args) shown += " [" + std::string(arg) + "]";
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    // Error cases stop here, so their default format and file fields are never compared.
    if (!c.error.empty()) {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << shown << " gave '" << parsed.error << "'";
      continue;
    }
    // ASSERT ends the whole test, not just this case, so fields of a line that failed to parse are
    // never compared.
    ASSERT_EQ(parsed.error, "") << shown;
    EXPECT_EQ(parsed.line.mode, Mode::Export) << shown;
    EXPECT_EQ(parsed.line.exportFormat, c.format) << shown;
    // Files keep their command-line order and may sit before or after options. After "--", every
    // argument is a file name, even "-odd.csv" and "--history".
    EXPECT_EQ(parsed.line.files, c.files) << shown;
    EXPECT_EQ(parsed.line.title, c.title) << shown;
    EXPECT_EQ(parsed.line.history, c.history) << shown;
  }
  // Help still wins, and is given after every argument was checked.
  const std::vector<std::string_view> help{"--export", "pdf", "-o", "o", "a.csv", "--help"};
  EXPECT_EQ(ParseCommandLine(help).line.mode, Mode::Help);
}

// Checks that action names are unique, and that FindRemoteAction by name and RemoteActionOf by
// enum both return the very same catalogue entry. It also checks that any command an action names
// exists.
TEST(CommandLine, EveryActionHasOneNameAndGoesThroughACommandOrShowsTheWindow) {
  std::set<std::string_view> names;
  for (const RemoteActionInfo& info : AllRemoteActions()) {
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    // Comparing addresses rather than values shows that the lookup hands back the entry held in
    // AllRemoteActions.
    EXPECT_EQ(FindRemoteAction(info.name), &info);
    EXPECT_EQ(&RemoteActionOf(info.action), &info);
    if (info.command) {
      EXPECT_NE(FindCommand(*info.command), nullptr) << info.name;
    }
  }
  // The exact set pins the catalogue to these eleven names, so adding or renaming an action means
  // updating this set and the usage text.
  EXPECT_EQ(names, (std::set<std::string_view>{"start", "lap", "suspend", "stop", "start-suspend", "all-start",
                                               "all-lap", "all-suspend", "all-stop", "new-window", "show"}));
  // Only the actions that make sense without a running program start one.
  for (const RemoteActionInfo& info : AllRemoteActions()) {
    // The flag must be true for NewWindow and Show and false for every other action.
    EXPECT_EQ(info.startsProgram, info.action == RemoteAction::NewWindow || info.action == RemoteAction::Show)
        << info.name;
  }
  EXPECT_EQ(RemoteActionOf(RemoteAction::StartSuspend).command, CommandId::StartOrSuspend);
  EXPECT_EQ(RemoteActionOf(RemoteAction::AllLap).command, CommandId::AllLap);
  // Show carries no command, which makes it one of the actions that shows the window instead of
  // going through a command.
  EXPECT_FALSE(RemoteActionOf(RemoteAction::Show).command.has_value());
}

TEST(CommandLine, UsageNamesEveryOptionAndAction) {
  const std::string usage = UsageText();
  for (std::string_view option : {"--help", "-h", "--version", "--action NAME", "--export FORMAT", "-o, --output OUT",
                                  "--title TEXT", "--history", "kronlet --export xlsx|pdf|png -o OUT"}) {
    // The usage text must contain every option spelling and the export synopsis verbatim, so
    // renaming an option means updating UsageText as well.
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  for (const RemoteActionInfo& info : AllRemoteActions()) {
    // Each action name is looked for after a line break and two spaces and before a space. The
    // name must therefore begin its own indented line, and it cannot be matched inside a longer
    // name such as all-start.
    EXPECT_NE(usage.find("\n  " + std::string(info.name) + " "), std::string::npos) << info.name;
  }
}

}  // namespace
}  // namespace kronlet
