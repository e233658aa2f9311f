/*
 * Builds a router over the view's command table and the window's own table on each call, and
 * signals a possible change of enable states after a command has run.
 */
#include "widgets/common/mdi_child.h"

namespace kronlet {

CommandRouter CMdiChild::OwnRouter() const {
  return CommandRouter([this] { return CommandChain{ViewCommands(), &WindowCommands(), nullptr, nullptr}; });
}

bool CMdiChild::OnCommand(CommandId command) {
  const bool ran = OwnRouter().Execute(command);
  if (ran) Q_EMIT CommandStateChanged();
  return ran;
}

bool CMdiChild::IsCommandEnabled(CommandId command) const { return OwnRouter().IsEnabled(command); }

}  // namespace kronlet
