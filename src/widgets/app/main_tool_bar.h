#pragma once
// The main window's toolbar: the buttons stored in the settings file (or the default ones), with
// the place of the current-time display among them. It can be rebuilt from another button list.

#include <QPointer>
#include <QString>
#include <vector>

#include "core/app/layout_records.h"

class QMainWindow;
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
  // Writes the buttons into the settings file; false when it could not be written.
  [[nodiscard]] bool Store() const;

  // The current-time display; it keeps its text when the bar is rebuilt.
  CStaticEx* Clock() const;
  void SetClockText(const QString& text);

 private:
  CommandActions& actions_;
  const SettingsStore& store_;
  QToolBar* bar_;
  std::vector<ToolbarButtonRecord> buttons_;
  QPointer<CStaticEx> clock_;
  QString clockText_;
};

}  // namespace kronlet
