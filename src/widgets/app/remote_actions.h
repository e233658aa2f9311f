#pragma once
// Carries out the actions that `kronlet --action NAME` hands to the running program: through the
// main window's command router, as the menus and keys do, on the current measurement window.

#include <QObject>

#include "core/app/command_line.h"

namespace kronlet {

class CMainFrame;
class OutsideCommandQueue;

class RemoteActions final : public QObject {
  Q_OBJECT

 public:
  explicit RemoteActions(CMainFrame& frame);

  // Carries out the action now, or, while a window waits for its run to stop, right after the
  // wait (as keys and clicks wait). Actions run in the order they arrived.
  void Request(RemoteAction action);

 private:
  void Execute(RemoteAction action);
  // Brings the main window to the front, also out of the tray.
  void Show();

  CMainFrame& frame_;
  OutsideCommandQueue* queue_;
};

}  // namespace kronlet
