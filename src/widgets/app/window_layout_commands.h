#pragma once
// Saving and restoring the window layout: which measurement and graph windows are open, their
// places, titles and tab order, and the active window. Saving keeps the layout in the settings
// record (written to the file at exit); restoring closes every child window and opens the saved ones
// from a plan that has checked the stored values.

#include <QObject>

#include <vector>

#include "core/app/app_settings.h"
#include "core/app/window_layout.h"

class QMdiArea;
class QMdiSubWindow;

namespace kronlet {

class CMainFrame;

class WindowLayoutCommands final : public QObject {
  Q_OBJECT

 public:
  WindowLayoutCommands(CMainFrame& frame, QMdiArea& area, AppSettings& settings);

  // Records the open windows; a layout the settings file could not give back whole is refused with a
  // warning and the layout saved before stays.
  void Save();
  bool CanSave() const;
  // Closes every child window (asking first when a window measures and the settings ask for it)
  // and opens the saved windows; with new windows starting by themselves, all start together.
  // Returns the number of windows opened, or -1 when windows stayed open.
  int Restore();
  bool CanRestore() const;

 private:
  // The child windows in the order of their tabs.
  std::vector<QMdiSubWindow*> TabOrder() const;
  // Opens, places and activates the windows of the records; returns the number opened.
  int CarryOut(const std::vector<ChildLayoutRecord>& records);

  CMainFrame& frame_;
  QMdiArea& area_;
  AppSettings& settings_;
};

}  // namespace kronlet
