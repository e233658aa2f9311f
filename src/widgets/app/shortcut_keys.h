#pragma once
// The shortcut keys of the main window: the fixed accelerators with the eight measurement keys
// taken from the settings, and the window-manager keys of the close and exit items. Each key runs
// its command through the given function, which routes it like a menu item.

#include <QObject>
#include <functional>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/commands.h"

class QShortcut;
class QWidget;

namespace kronlet {

// The accelerators in force for the shortcut settings: the default table with the measurement
// keys rewritten. A key bound twice keeps its first entry, as an accelerator table does, and the
// Win modifier cannot be part of an accelerator.
std::vector<Accelerator> ShortcutTable(const KeyAssignments& keys);

class ShortcutKeys : public QObject {
  Q_OBJECT

 public:
  ShortcutKeys(QWidget& window, std::function<void(CommandId)> run);

  // Binds the keys of `keys` anew.
  void Apply(const KeyAssignments& keys);

 private:
  void Add(const QKeySequence& key, CommandId command);

  QWidget& window_;
  std::function<void(CommandId)> run_;
  std::vector<QShortcut*> shortcuts_;
};

}  // namespace kronlet
