#include "widgets/app/remote_actions.h"

#include <QTimer>

#include "widgets/app/main_frame.h"
#include "widgets/extras/mini_lap_dlg.h"
#include "widgets/measure/qt_ui_dispatcher.h"

namespace kronlet {
namespace {

// How often a waiting action looks whether the wait is over.
constexpr int kRetryMs = 10;

}  // namespace

RemoteActions::RemoteActions(CMainFrame& frame) : QObject(&frame), frame_(frame) {}

void RemoteActions::Request(RemoteAction action) {
  pending_.push_back(action);
  RunPending();
}

void RemoteActions::RunPending() {
  // An action that arrives while another one runs is taken up by the loop below.
  if (running_) return;
  if (QtUiDispatcher::Waiting()) {
    if (!retryScheduled_) {
      retryScheduled_ = true;
      QTimer::singleShot(kRetryMs, this, [this] {
        retryScheduled_ = false;
        RunPending();
      });
    }
    return;
  }
  running_ = true;
  while (!pending_.empty()) {
    const RemoteAction action = pending_.front();
    pending_.pop_front();
    Execute(action);
  }
  running_ = false;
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
