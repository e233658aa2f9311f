#pragma once
// The main frame's part of event measurement: the companion library loaded once for the frame's
// life, the commands that open the event dialog for the active measurement window and end event
// measurement, and the routing of the library's reports to the window under event measurement.

#include <QObject>

namespace kronlet {

class CEventHook;
class CMainFrame;
class CommandTable;
class OutsideCommandQueue;

class EventMeasureCommands final : public QObject {
  Q_OBJECT

 public:
  // Registers the two commands in `commands`; without the library they stay disabled for the run.
  EventMeasureCommands(CMainFrame& frame, CommandTable& commands);
  CEventHook& Hook() const { return *hook_; }
  // With the library missing on an X11 display, says so (text 221), once.
  void ReportMissingLibrary();

 private:
  bool AnyMeasuring() const;
  void Open();
  void Cancel();

  CMainFrame& frame_;
  CEventHook* hook_;
  OutsideCommandQueue* reports_;
  bool reported_ = false;
};

}  // namespace kronlet
