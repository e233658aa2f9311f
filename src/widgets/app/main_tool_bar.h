#pragma once
// The main window's toolbar: the buttons stored in the settings file (or the default ones), with
// the place of the current-time display among them. It can be rebuilt from another button list,
// customised in a dialog and reset to the default buttons; a right click on it opens its menu.

#include <QPointer>
#include <QString>
#include <vector>

#include "core/app/layout_records.h"

class QMainWindow;
class QMenu;
class QToolBar;

namespace kronlet {

class CStaticEx;
class CommandActions;
class SettingsStore;

class MainToolBar {
 public:
  MainToolBar(QMainWindow& frame, CommandActions& actions, const SettingsStore& store);

  QToolBar* Bar() const { return bar_; }
  const std::vector<ToolbarButtonRecord>& Buttons() const { return buttons_; }

  // Replaces the buttons; unknown commands are left out and the clock always keeps its slot.
  void Rebuild(const std::vector<ToolbarButtonRecord>& buttons);
  // The customisation dialog; OK rebuilds the bar with the buttons arranged there.
  void Customize();
  // The default buttons.
  void Reset();
  // Writes the buttons into the settings file; false when it could not be written.
  [[nodiscard]] bool Store() const;

  // The current-time display; it keeps its text when the bar is rebuilt.
  CStaticEx* Clock() const;
  void SetClockText(const QString& text);

 private:
  QMainWindow& frame_;
  CommandActions& actions_;
  const SettingsStore& store_;
  QToolBar* bar_;
  QMenu* menu_;  // the toolbar's pop-up menu, owned by the main window
  std::vector<ToolbarButtonRecord> buttons_;
  QPointer<CStaticEx> clock_;
  QString clockText_;
};

}  // namespace kronlet
