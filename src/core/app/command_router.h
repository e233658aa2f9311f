#pragma once
// Command routing. Each part of the program that answers commands keeps a table: per command the
// handler, the enable rule and, for the items that show a check mark, the check rule. A command
// goes to the first table of the chain that has it: the active window's view, the active window,
// the main frame, the application. A command that no table has is disabled and does nothing, so a
// command whose feature is missing can never look usable.

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "core/app/commands.h"

namespace kronlet {

class CommandTable {
 public:
  using Action = std::function<void()>;
  using Rule = std::function<bool()>;

  struct Entry {
    Action run;
    Rule enabled;
    Rule checked;  // empty for items without a check mark
  };

  // Registers the command; a second registration of the same command replaces the first.
  void Add(CommandId id, Action run, Rule enabled, Rule checked = {});
  // nullptr when the table does not have the command.
  const Entry* Find(CommandId id) const;
  std::vector<CommandId> Ids() const;

 private:
  std::map<CommandId, Entry> entries_;
};

// The tables a command passes, in routing order: view, window, frame, application. A part that is
// not there (no active window, a window without a view) is nullptr.
using CommandChain = std::array<const CommandTable*, 4>;

class CommandRouter {
 public:
  explicit CommandRouter(std::function<CommandChain()> chain) : chain_(std::move(chain)) {}

  // The entry of the first table that has the command; nullptr when none has it.
  const CommandTable::Entry* Find(CommandId id) const;
  bool IsEnabled(CommandId id) const;
  // False for a command without a check rule.
  bool IsChecked(CommandId id) const;
  // Runs the command when it is enabled now; returns whether it ran. Keys, tool buttons and other
  // callers that bypass the menus thus obey the same enable rules.
  bool Execute(CommandId id) const;

 private:
  std::function<CommandChain()> chain_;
};

}  // namespace kronlet
