/*
 * Hides the main window behind a tray icon and brings it back. The icon and its menu are created
 * on the first successful Enter and reused after that. A click on the icon calls Leave, and
 * ShowMeasuring swaps the icon's image.
 */
#include "widgets/app/task_tray.h"

#include <QMainWindow>
#include <QSystemTrayIcon>

#include "core/app/menus.h"
#include "core/app/texts.h"
#include "widgets/app/menu_builder.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"

namespace kronlet {

TaskTray::TaskTray(QMainWindow& frame, CommandActions& actions) : QObject(&frame), frame_(frame), actions_(actions) {}

bool TaskTray::Enter(bool measuring) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  if (icon_ == nullptr) {
    icon_ = new QSystemTrayIcon(this);
    icon_->setToolTip(ToQString(LoadText(kTextAppTitle)));
    icon_->setContextMenu(BuildPopupMenu(kMenuTray, actions_, &frame_));
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      // Only a plain click restores the window; other activations, such as a context-menu request,
      // leave it in the tray.
      if (reason == QSystemTrayIcon::Trigger) Leave();
    });
  }
  ShowMeasuring(measuring);
  hiddenFrame_.Hide(frame_);
  icon_->show();
  inTray_ = true;
  return true;
}

void TaskTray::Leave() {
  if (icon_ != nullptr) icon_->hide();
  hiddenFrame_.ShowAgain(frame_);
  inTray_ = false;
}

void TaskTray::ShowMeasuring(bool measuring) {
  if (icon_ != nullptr) icon_->setIcon(TrayIcon(measuring));
}

}  // namespace kronlet
