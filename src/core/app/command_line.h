#pragma once
// The program's command line: one table of options, the actions a running Kronlet carries out
// for `--action NAME`, and the usage text built from both tables.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/commands.h"

namespace kronlet {

// What `kronlet --action NAME` asks the running program to do.
enum class RemoteAction {
  Start,
  Lap,
  Suspend,
  Stop,
  StartSuspend,
  AllStart,
  AllLap,
  AllSuspend,
  AllStop,
  NewWindow,
  Show,
};

struct RemoteActionInfo {
  RemoteAction action;
  std::string_view name;
  // The command the running program runs through its command router, as the menus and keys do;
  // nothing for an action that only brings the main window to the front.
  std::optional<CommandId> command;
  // True when the action starts Kronlet if none runs, instead of failing.
  bool startsProgram;
  std::string_view help;
};

std::span<const RemoteActionInfo> AllRemoteActions();
const RemoteActionInfo& RemoteActionOf(RemoteAction action);
// nullptr for a name that is not an action.
const RemoteActionInfo* FindRemoteAction(std::string_view name);

// What `kronlet --export FORMAT` writes.
enum class ExportFormat {
  Xlsx,  // a workbook
  Pdf,   // the printed pages
  Png,   // the graph of the lap times
};

struct CommandLine {
  enum class Mode {
    Run,      // start the program (or bring the running one to the front)
    Help,     // print the usage text
    Version,  // print the version
    Action,   // hand `action` to the running program
    Export,   // turn result files into an output, without a window
  };
  Mode mode = Mode::Run;
  std::optional<RemoteAction> action;
  // --export: the format, the output file, the title (the first file's name when not given),
  // whether each file is a history entry, and the result files in order.
  ExportFormat exportFormat = ExportFormat::Xlsx;
  std::string output;
  std::optional<std::string> title;
  bool history = false;
  std::vector<std::string> files;
};

struct ParsedCommandLine {
  CommandLine line;
  // What is wrong with the arguments, as one sentence without the program's name; empty when
  // they are usable.
  std::string error;
};

// Reads the arguments after the program's name. Options are `--name`, `--name VALUE` or
// `--name=VALUE`; arguments that are not options are the result files of --export (all arguments
// after "--" are). Every argument is checked, then help wins over version, version over the rest.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);

// The text `--help` prints: synopsis, options and actions, one per line.
std::string UsageText();

}  // namespace kronlet
