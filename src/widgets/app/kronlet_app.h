#pragma once
// The application object: one running instance per user, the settings loaded before the main
// window and saved after it has closed, the start-up of the main window, and the commands of the
// program as a whole.

#include <memory>

#include "core/app/app_settings.h"
#include "core/app/settings_store.h"

namespace kronlet {

class ApplicationCommands;
class CMainFrame;
class SingleInstance;
class TerminationSignals;

class CKronletApp {
 public:
  CKronletApp();
  ~CKronletApp();

  // Runs the program; returns the process exit status. A second start hands over to the first
  // instance and returns at once.
  int Run();

 private:
  void StartUp();
  // Tells the user, at the end, what could not be written.
  void ReportUnsavedSettings(bool toolbarStored, bool settingsStored) const;

  std::unique_ptr<SingleInstance> instance_;
  std::unique_ptr<SettingsStore> store_;
  AppSettings settings_;
  std::unique_ptr<CMainFrame> mainFrame_;
  std::unique_ptr<ApplicationCommands> commands_;
  std::unique_ptr<TerminationSignals> termination_;
  bool endedBySignal_ = false;
};

}  // namespace kronlet
