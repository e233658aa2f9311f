#pragma once
// The commands that belong to the program as a whole rather than to a window: the about box, the
// home page, the desktop's date and time settings, and the version check.

#include <QString>

#include "core/app/command_router.h"

class QWidget;

namespace kronlet {

class ApplicationCommands {
 public:
  // Dialogs open over `dialogParent`, which must outlive this object.
  explicit ApplicationCommands(QWidget* dialogParent);

  const CommandTable& Table() const { return table_; }

 private:
  CommandTable table_;
};

// The desktop's own date and time settings program; empty when none is installed.
QString DateTimeSettingsProgram();

}  // namespace kronlet
