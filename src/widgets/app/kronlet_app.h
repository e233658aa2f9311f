#pragma once
// The application object: one running instance per user, the settings loaded before the main
// window and saved after it has closed, the start-up of the main window, and the commands of the
// program as a whole.

#include <QTimer>
#include <memory>
#include <optional>

#include "core/app/app_settings.h"
#include "core/app/command_line.h"
#include "core/app/settings_store.h"

namespace kronlet {

class ApplicationCommands;
class CMainFrame;
class RemoteActions;
class RunJournals;
class SingleInstance;
class TerminationSignals;

class CKronletApp {
 public:
  // `startAction` is an action of the command line that starts the program when none runs; it is
  // carried out once the program has started (or handed to the instance that runs after all).
  explicit CKronletApp(std::optional<RemoteAction> startAction = std::nullopt);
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
  // Outlives the main window, whose measurement windows record into it.
  std::unique_ptr<RunJournals> journals_;
  std::unique_ptr<CMainFrame> mainFrame_;
  std::unique_ptr<ApplicationCommands> commands_;
  RemoteActions* remoteActions_ = nullptr;  // owned by the main window
  std::optional<RemoteAction> startAction_;
  std::unique_ptr<TerminationSignals> termination_;
  // Now and then hands what closed windows and dialogs freed back to the system.
  QTimer memoryReturn_;
  bool endedBySignal_ = false;
};

}  // namespace kronlet
