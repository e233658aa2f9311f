#pragma once
// The main window in the task tray: while it sits there the window is hidden and the tray icon
// shows whether the active measurement window measures; its pop-up menu drives that window.

#include <QObject>

#include "widgets/common/hidden_window.h"

class QMainWindow;
class QSystemTrayIcon;

namespace kronlet {

class CommandActions;

class TaskTray : public QObject {
  Q_OBJECT

 public:
  TaskTray(QMainWindow& frame, CommandActions& actions);

  bool InTray() const { return inTray_; }
  // Hides the window behind the tray icon. Without a tray on the desktop nothing happens and
  // false is returned: the window stays visible.
  bool Enter(bool measuring);
  // Shows the window again and removes the icon.
  void Leave();
  // The icon while in the tray: measuring or not.
  void ShowMeasuring(bool measuring);

 private:
  QMainWindow& frame_;
  HiddenWindow hiddenFrame_;
  CommandActions& actions_;
  QSystemTrayIcon* icon_ = nullptr;
  bool inTray_ = false;
};

}  // namespace kronlet
