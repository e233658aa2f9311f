/*
 * Builds the main window's keyboard shortcuts from the default accelerator table, giving the eight
 * measurement commands the keys from the settings. Each entry is bound as a QShortcut on the
 * window, and activating it calls the routing function given at construction. Apply throws away
 * the previous shortcuts and rebuilds them all, so it can run again whenever the key settings
 * change.
 */
#include "widgets/app/shortcut_keys.h"

#include <QShortcut>
#include <QWidget>
#include <set>

#include "widgets/common/qt_keys.h"

namespace kronlet {

std::vector<Accelerator> ShortcutTable(const KeyAssignments& keys) {
  std::vector<Accelerator> table;
  std::set<std::int32_t> seen;
  for (Accelerator entry : DefaultAccelerators()) {
    switch (entry.command) {
      case CommandId::StartKey: entry.key = keys.start; break;
      case CommandId::Lap: entry.key = keys.lap; break;
      case CommandId::SuspendKey: entry.key = keys.suspend; break;
      case CommandId::Stop: entry.key = keys.stop; break;
      case CommandId::AllStart: entry.key = keys.allStart; break;
      case CommandId::AllLap: entry.key = keys.allLap; break;
      case CommandId::AllSuspend: entry.key = keys.allSuspend; break;
      case CommandId::AllStop: entry.key = keys.allStop; break;
      default: break;
    }
    // The Win bit is cleared before the duplicate check, so two keys that differ only by Win fall
    // together and the earlier entry keeps the key.
    entry.key &= ~kKeyWin;
    // An entry with nothing in its low 16 bits is skipped, and so is one whose key the set already
    // holds, because insert reports false for it.
    if ((entry.key & 0xFFFF) == 0 || !seen.insert(entry.key).second) continue;
    table.push_back(entry);
  }
  return table;
}

ShortcutKeys::ShortcutKeys(QWidget& window, std::function<void(CommandId)> run)
    : QObject(&window), window_(window), run_(std::move(run)) {}

void ShortcutKeys::Add(const QKeySequence& key, CommandId command) {
  auto* shortcut = new QShortcut(key, &window_);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this, command] { run_(command); });
  shortcuts_.push_back(shortcut);
}

void ShortcutKeys::Apply(const KeyAssignments& keys) {
  // deleteLater defers the deletion to the event loop, so Apply can also run from inside the
  // activated signal of one of these shortcuts.
  for (QShortcut* shortcut : shortcuts_) shortcut->deleteLater();
  shortcuts_.clear();
  for (const Accelerator& entry : ShortcutTable(keys)) Add(KeySequenceOfAssignment(entry.key), entry.command);
  // The window-manager keys of the close and exit items, for desktops that do not provide them.
  Add(QKeySequence(Qt::CTRL | Qt::Key_F4), CommandId::Close);
  Add(QKeySequence(Qt::ALT | Qt::Key_F4), CommandId::Exit);
}

}  // namespace kronlet
