/*
 * Resolves a command by calling the chain function afresh on every lookup and taking the entry of
 * the first non-null table that has it. IsEnabled, IsChecked and Execute all go through that one
 * lookup, so a change of active window or view takes effect at the next query without
 * re-registering anything.
 */
#include "core/app/command_router.h"

namespace kronlet {

void CommandTable::Add(CommandId id, Action run, Rule enabled, Rule checked) {
  entries_[id] = Entry{std::move(run), std::move(enabled), std::move(checked)};
}

const CommandTable::Entry* CommandTable::Find(CommandId id) const {
  const auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<CommandId> CommandTable::Ids() const {
  std::vector<CommandId> ids;
  ids.reserve(entries_.size());
  // The ids come out in ascending CommandId order, because the entries are kept in a std::map.
  for (const auto& [id, entry] : entries_) ids.push_back(id);
  return ids;
}

const CommandTable::Entry* CommandRouter::Find(CommandId id) const {
  for (const CommandTable* table : chain_()) {
    if (table == nullptr) continue;
    if (const CommandTable::Entry* entry = table->Find(id)) return entry;
  }
  return nullptr;
}

bool CommandRouter::IsEnabled(CommandId id) const {
  const CommandTable::Entry* entry = Find(id);
  return entry != nullptr && entry->enabled();
}

bool CommandRouter::IsChecked(CommandId id) const {
  const CommandTable::Entry* entry = Find(id);
  // The emptiness test on the check rule comes first, so an entry registered without one reads as
  // unchecked instead of calling an empty function.
  return entry != nullptr && entry->checked && entry->checked();
}

bool CommandRouter::Execute(CommandId id) const {
  const CommandTable::Entry* entry = Find(id);
  if (entry == nullptr || !entry->enabled()) return false;
  // The handler may close the window whose table holds it: run a copy.
  const CommandTable::Action run = entry->run;
  run();
  return true;
}

}  // namespace kronlet
