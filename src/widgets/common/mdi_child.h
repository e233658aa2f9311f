#pragma once
// What every child window of the main window's child area offers the main window: its commands
// (for the window's view and the window itself), the menu bar shown while it is active, and its
// title. Measurement windows are such children; so will be other kinds of child window.

#include <QMdiSubWindow>
#include <QString>

#include "core/app/command_router.h"

namespace kronlet {

class CMdiChild : public QMdiSubWindow {
  Q_OBJECT

 public:
  using QMdiSubWindow::QMdiSubWindow;

  // The commands of the window's view; nullptr for a window without one.
  virtual const CommandTable* ViewCommands() const = 0;
  virtual const CommandTable& WindowCommands() const = 0;
  // The number of the menu bar shown while this window is active.
  virtual int MenuBarId() const = 0;

  virtual QString Title() const = 0;
  virtual void SetTitle(const QString& title) = 0;

  // Runs a command of the view or the window as the menus would; false when neither has it or it
  // is disabled now.
  bool OnCommand(CommandId command);
  // Whether the view or the window enables the command now; false when neither has it.
  bool IsCommandEnabled(CommandId command) const;

  // Set by the main window's "close all" after it asked once: no question of the window's own.
  void SetClosingConfirmed(bool confirmed) { closingConfirmed_ = confirmed; }

 Q_SIGNALS:
  void TitleChanged();
  // Something an enable rule or a status pane depends on has changed.
  void CommandStateChanged();
  void ContextMenuRequested(const QPoint& globalPos);
  // Something the user should learn of without being interrupted (a failed auto-save).
  void StatusNotice(const QString& text);
  // The window has agreed to close and is about to go.
  void Closing();

 protected:
  bool closingConfirmed_ = false;

 private:
  CommandRouter OwnRouter() const;
};

}  // namespace kronlet
