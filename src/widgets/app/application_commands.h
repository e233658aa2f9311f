#pragma once
// The commands that belong to the program as a whole rather than to a window: the about box, the
// home page, the desktop's date and time settings, and the version check.

#include <QSize>
#include <QString>

#include "core/app/app_settings.h"
#include "core/app/command_router.h"

class QWidget;

namespace kronlet {

class ApplicationCommands {
 public:
  // Dialogs open over `dialogParent`; it and `settings` must outlive this object.
  ApplicationCommands(QWidget* dialogParent, const AppSettings& settings);
  ApplicationCommands(const ApplicationCommands&) = delete;
  ApplicationCommands& operator=(const ApplicationCommands&) = delete;

  const CommandTable& Table() const { return table_; }

 private:
  CommandTable table_;
  // The update-notes window's size, kept for the rest of the run.
  QSize versionNotesSize_;
};

// The desktop's own date and time settings program; empty when none is installed.
QString DateTimeSettingsProgram();

}  // namespace kronlet
