#include "core/app/command_line.h"

#include <algorithm>
#include <array>

namespace kronlet {
namespace {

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
});

constexpr std::size_t kHelpOption = 0;
constexpr std::size_t kVersionOption = 1;
constexpr std::size_t kActionOption = 2;

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (name == option.name || (!option.shortName.empty() && name == option.shortName)) return &option;
  }
  return nullptr;
}

}  // namespace

std::span<const RemoteActionInfo> AllRemoteActions() { return kActions; }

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
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
      parsed.error = "unexpected argument '" + std::string(arg) + "'";
      return parsed;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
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
      value = args[++i];
    }
    const auto index = static_cast<std::size_t>(option - kOptions.data());
    if (std::string error = option->apply(parsed.line, seen[index], value.value_or("")); !error.empty()) {
      parsed.error = std::move(error);
      return parsed;
    }
  }
  if (seen[kHelpOption]) {
    parsed.line.mode = CommandLine::Mode::Help;
  } else if (seen[kVersionOption]) {
    parsed.line.mode = CommandLine::Mode::Version;
  } else if (seen[kActionOption]) {
    parsed.line.mode = CommandLine::Mode::Action;
  }
  return parsed;
}

std::string UsageText() {
  std::string text =
      "Usage: kronlet [--action NAME]\n"
      "       kronlet --help | --version\n"
      "Kronlet is a stopwatch and lap timer with many measurement windows. Without options it starts,\n"
      "or brings the Kronlet that already runs for this user to the front.\n"
      "\n"
      "Options:\n";
  const auto line = [&text](std::string_view left, std::string_view help) {
    constexpr std::size_t kColumn = 22;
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
  for (const RemoteActionInfo& action : kActions) line(action.name, action.help);
  text +=
      "\n"
      "Exit status: 0 on success; 1 for unknown options or actions, when no Kronlet runs to receive\n"
      "an action, or when there is no display to start on.\n";
  return text;
}

}  // namespace kronlet
