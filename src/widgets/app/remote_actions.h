#pragma once
// Carries out the actions that `kronlet --action NAME` hands to the running program: through the
// main window's command router, as the menus and keys do, on the current measurement window.

#include <QObject>
#include <deque>

#include "core/app/command_line.h"

namespace kronlet {

class CMainFrame;

class RemoteActions final : public QObject {
  Q_OBJECT

 public:
  explicit RemoteActions(CMainFrame& frame);

  // Carries out the action now, or, while a window waits for its run to stop, right after the
  // wait (as keys and clicks wait). Actions run in the order they arrived.
  void Request(RemoteAction action);

 private:
  void RunPending();
  void Execute(RemoteAction action);
  // Brings the main window to the front, also out of the tray.
  void Show();

  CMainFrame& frame_;
  std::deque<RemoteAction> pending_;
  bool running_ = false;
  bool retryScheduled_ = false;
};

}  // namespace kronlet
