#include "widgets/app/remote_actions.h"

#include "widgets/app/main_frame.h"
#include "widgets/extras/mini_lap_dlg.h"
#include "widgets/measure/qt_ui_dispatcher.h"

namespace kronlet {

RemoteActions::RemoteActions(CMainFrame& frame)
    : QObject(&frame), frame_(frame), queue_(new OutsideCommandQueue(this)) {}

void RemoteActions::Request(RemoteAction action) {
  queue_->Run([this, action] { Execute(action); });
}

void RemoteActions::Execute(RemoteAction action) {
  // A main window that has closed (neither shown nor in the tray nor behind the mini display) takes
  // no more commands.
  if (!frame_.isVisible() && !frame_.InTray() && !frame_.MiniDisplay().IsOpen()) return;
  const RemoteActionInfo& info = RemoteActionOf(action);
  if (action == RemoteAction::Show || action == RemoteAction::NewWindow) Show();
  if (info.command) frame_.OnCommand(*info.command);
}

void RemoteActions::Show() {
  if (frame_.InTray()) frame_.OnCommand(CommandId::FromTray);
  frame_.BringToFront();
}

}  // namespace kronlet
