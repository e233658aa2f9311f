/*
 * Parses the program's arguments into a CommandLine and builds the usage text. Two constant tables
 * drive everything: kActions lists the remote actions, and kOptions lists each option with an
 * apply function. ParseCommandLine matches each argument to an option row and calls its apply with
 * that row's own seen flag. It then checks the rules that span options, using seen indexed by row
 * position, and finally picks the mode. UsageText walks both tables, so a new row appears in the
 * help without further code.
 */
#include "core/app/command_line.h"

#include <algorithm>
#include <array>

namespace kronlet {
namespace {

// Holds a row for every RemoteAction value, which RemoteActionOf relies on. name is the text
// --action matches, and the row order is the order of the usage text.
constexpr auto kActions = std::to_array<RemoteActionInfo>({
    {RemoteAction::Start, "start", CommandId::Start, false, "start or resume the current measurement window"},
    {RemoteAction::Lap, "lap", CommandId::Lap, false, "take a lap in the current measurement window"},
    {RemoteAction::Suspend, "suspend", CommandId::Suspend, false, "suspend the current measurement window"},
    {RemoteAction::Stop, "stop", CommandId::Stop, false, "stop the current measurement window"},
    {RemoteAction::StartSuspend, "start-suspend", CommandId::StartOrSuspend, false,
     "suspend the current window when it runs, else start or resume it"},
    {RemoteAction::AllStart, "all-start", CommandId::AllStart, false,
     "start every stopped or suspended window at one instant"},
    {RemoteAction::AllLap, "all-lap", CommandId::AllLap, false, "take a lap in every running window at one instant"},
    {RemoteAction::AllSuspend, "all-suspend", CommandId::AllSuspend, false,
     "suspend every running window at one instant"},
    {RemoteAction::AllStop, "all-stop", CommandId::AllStop, false, "stop every running window at one instant"},
    {RemoteAction::NewWindow, "new-window", CommandId::New, true,
     "open a new measurement window (starts Kronlet when none runs)"},
    {RemoteAction::Show, "show", std::nullopt, true,
     "bring the main window to the front (starts Kronlet when none runs)"},
});

// apply gets the seen flag at the row's position in kOptions. That lets --action, --export and
// --output reject a repeat, while --title (last value wins), --history, --help and --version
// accept one.
struct OptionSpec {
  std::string_view name;       // "--help"
  std::string_view shortName;  // "-h", or empty
  std::string_view valueName;  // "NAME" for an option that takes a value, else empty
  std::string_view help;
  // Takes the option (and its value) into the command line; returns what is wrong, or nothing.
  std::string (*apply)(CommandLine& line, bool& seen, std::string_view value);
};

// The options; a new one is one more row.
constexpr auto kOptions = std::to_array<OptionSpec>({
    {"--help", "-h", "", "show this help and exit",
     [](CommandLine&, bool& seen, std::string_view) {
       seen = true;
       return std::string();
     }},
    {"--version", "", "", "show the version and exit",
     [](CommandLine&, bool& seen, std::string_view) {
       seen = true;
       return std::string();
     }},
    {"--action", "", "NAME", "have the running Kronlet carry out an action (below) and exit",
     [](CommandLine& line, bool& seen, std::string_view value) {
       if (seen) return std::string("only one --action may be given");
       seen = true;
       const RemoteActionInfo* info = FindRemoteAction(value);
       if (info == nullptr) return "unknown action '" + std::string(value) + "'";
       line.action = info->action;
       return std::string();
     }},
    {"--export", "", "FORMAT", "write the result files as FORMAT (xlsx, pdf or png) to -o OUT, without a window",
     [](CommandLine& line, bool& seen, std::string_view value) {
       if (seen) return std::string("only one --export may be given");
       seen = true;
       if (value == "xlsx") {
         line.exportFormat = ExportFormat::Xlsx;
       } else if (value == "pdf") {
         line.exportFormat = ExportFormat::Pdf;
       } else if (value == "png") {
         line.exportFormat = ExportFormat::Png;
       } else {
         return "unknown export format '" + std::string(value) + "' (xlsx, pdf or png)";
       }
       return std::string();
     }},
    {"--output", "-o", "OUT", "the file --export writes (replaced as a whole)",
     [](CommandLine& line, bool& seen, std::string_view value) {
       if (seen) return std::string("only one --output may be given");
       if (value.empty()) return std::string("the output file name is empty");
       seen = true;
       line.output = value;
       return std::string();
     }},
    {"--title", "", "TEXT", "the title --export writes (default: the first file's name)",
     [](CommandLine& line, bool& seen, std::string_view value) {
       seen = true;
       line.title = std::string(value);
       return std::string();
     }},
    {"--history", "", "", "--export takes each file as one history entry (a sheet, a run of pages; png: the last)",
     [](CommandLine& line, bool& seen, std::string_view) {
       seen = true;
       line.history = true;
       return std::string();
     }},
});

// These indices must match the row order of kOptions. kFirstExportOnly also requires every
// export-only option to sit after it at the table's end.
constexpr std::size_t kHelpOption = 0;
constexpr std::size_t kVersionOption = 1;
constexpr std::size_t kActionOption = 2;
constexpr std::size_t kExportOption = 3;
constexpr std::size_t kFirstExportOnly = 4;  // --output, --title and --history go with --export

// Matches the whole name only: "-o" and "--output" find their row, while "--out" and "-ooo" find
// nothing.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (name == option.name || (!option.shortName.empty() && name == option.shortName)) return &option;
  }
  return nullptr;
}

}  // namespace

std::span<const RemoteActionInfo> AllRemoteActions() { return kActions; }

// Dereferences the search result unchecked, so this relies on kActions holding every RemoteAction.
const RemoteActionInfo& RemoteActionOf(RemoteAction action) {
  return *std::find_if(kActions.begin(), kActions.end(),
                       [action](const RemoteActionInfo& info) { return info.action == action; });
}

const RemoteActionInfo* FindRemoteAction(std::string_view name) {
  for (const RemoteActionInfo& info : kActions) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
  ParsedCommandLine parsed;
  std::array<bool, kOptions.size()> seen{};
  bool filesOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Only the first "--" switches to files-only; a later "--" becomes a file name.
    if (!filesOnly && arg == "--") {
      filesOnly = true;
      continue;
    }
    // An empty argument and a lone "-" fail this test and reach the size check below as unexpected
    // arguments.
    if (filesOnly || (!arg.empty() && arg[0] != '-')) {
      parsed.line.files.emplace_back(arg);
      continue;
    }
    if (arg.size() < 2) {
      parsed.error = "unexpected argument '" + std::string(arg) + "'";
      return parsed;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Splits only long options at the first '='. "--export=pdf" gives name "--export" and value
    // "pdf", and "--title=a=b" gives value "a=b". "-o=x" is looked up whole and is unknown.
    if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const OptionSpec* option = FindOption(name);
    if (option == nullptr) {
      parsed.error = "unknown option '" + std::string(name) + "'";
      return parsed;
    }
    if (option->valueName.empty() && value) {
      parsed.error = "option '" + std::string(option->name) + "' takes no value";
      return parsed;
    }
    if (!option->valueName.empty() && !value) {
      if (i + 1 >= args.size()) {
        parsed.error =
            "option '" + std::string(option->name) + "' needs a value (" + std::string(option->valueName) + ")";
        return parsed;
      }
      // The next argument becomes the value even when it starts with '-', so "-o --help" names an
      // output file "--help".
      value = args[++i];
    }
    // The pointer difference gives the row index that selects the seen flag.
    const auto index = static_cast<std::size_t>(option - kOptions.data());
    if (std::string error = option->apply(parsed.line, seen[index], value.value_or("")); !error.empty()) {
      parsed.error = std::move(error);
      return parsed;
    }
  }
  // The rules that span options run only after every argument passed its own checks, so "--help
  // --bogus" still fails on the unknown option.
  const bool exporting = seen[kExportOption];
  if (exporting && seen[kActionOption]) {
    parsed.error = "--export and --action cannot be given together";
    return parsed;
  }
  if (!exporting) {
    for (std::size_t k = kFirstExportOnly; k < kOptions.size(); ++k) {
      if (seen[k]) {
        parsed.error = "option '" + std::string(kOptions[k].name) + "' goes only with --export";
        return parsed;
      }
    }
    // Files are collected in every mode; without --export the first one is reported as unexpected.
    if (!parsed.line.files.empty()) {
      parsed.error = "unexpected argument '" + parsed.line.files.front() + "'";
      return parsed;
    }
  }
  // Priority is help, then version, then action, then export. With none of them the mode stays
  // Run, so "--help --export pdf FILE" skips the export checks below.
  if (seen[kHelpOption]) {
    parsed.line.mode = CommandLine::Mode::Help;
  } else if (seen[kVersionOption]) {
    parsed.line.mode = CommandLine::Mode::Version;
  } else if (seen[kActionOption]) {
    parsed.line.mode = CommandLine::Mode::Action;
  } else if (exporting) {
    // The output is checked before the files, so a command lacking both reports the output.
    if (parsed.line.output.empty()) {
      parsed.error = "--export needs the output file (-o OUT)";
    } else if (parsed.line.files.empty()) {
      parsed.error = "--export needs at least one result file (FILE.csv)";
    } else {
      parsed.line.mode = CommandLine::Mode::Export;
    }
  }
  return parsed;
}

std::string UsageText() {
  std::string text =
      "Usage: kronlet [--action NAME]\n"
      "       kronlet --export xlsx|pdf|png -o OUT [--title TEXT] [--history] FILE.csv...\n"
      "       kronlet --help | --version\n"
      "Kronlet is a stopwatch and lap timer with many measurement windows. Without options it starts,\n"
      "or brings the Kronlet that already runs for this user to the front.\n"
      "\n"
      "Options:\n";
  // Pads the left part so help starts at column 24. "-o, --output OUT" is 16 characters, so 24 -
  // 16 - 2 = 6 spaces follow it. A left part of 22 characters or more gets a single space.
  const auto line = [&text](std::string_view left, std::string_view help) {
    constexpr std::size_t kColumn = 24;
    text += "  ";
    text += left;
    text.append(left.size() + 2 < kColumn ? kColumn - left.size() - 2 : 1, ' ');
    text += help;
    text += '\n';
  };
  for (const OptionSpec& option : kOptions) {
    std::string left;
    if (!option.shortName.empty()) left = std::string(option.shortName) + ", ";
    left += option.name;
    if (!option.valueName.empty()) left += " " + std::string(option.valueName);
    line(left, option.help);
  }
  text += "\nActions (the current measurement window is the active one):\n";
  // Action names use the same padding, so both lists align in one column.
  for (const RemoteActionInfo& action : kActions) line(action.name, action.help);
  text +=
      "\n"
      "\n"
      "--export reads the result files (CSV) and writes one output from their rows with the precisions,\n"
      "layout and print margins of the settings file, which it never changes. It needs no display and\n"
      "leaves a running Kronlet alone. Without --history the rows of all files make one list.\n"
      "png draws the lap times as the graph window does, on 1000 by 1000 pixels.\n"
      "\n"
      "Exit status: 0 on success; 1 for unknown options or actions, when no Kronlet runs to receive\n"
      "an action, or when there is no display to start on; for --export 2 when a result file cannot be\n"
      "read and 3 when the output cannot be written.\n";
  return text;
}

}  // namespace kronlet
