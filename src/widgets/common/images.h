#pragma once
// The program's pictures, drawn in code: the command strip and the pop-up strip of 16x16 images,
// the window-state, tray and application icons, and the 22x22 images of the measurement buttons.
// Backgrounds are transparent.

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <functional>

class QPainter;

#include "core/app/commands.h"

namespace kronlet {

// The icon kept under key, drawn by draw on first use and kept for the program's life. Qt's global
// pixmap cache holds on to the pixmaps of every icon that has been painted, so icons drawn anew for
// each window or dialog would pile up there as copies of the same pictures.
QIcon LastingIcon(const QString& key, const std::function<QIcon()>& draw);

// One picture of the command strip (index 0 .. kCommandImageCount - 1) at size x size pixels.
QPixmap CommandStripImage(int index, int size = 16);
// The whole command strip: kCommandImageCount images of 16x16 side by side.
QPixmap CommandStrip();
// One picture of the tray and window-tab strip; transparent for an index without a picture.
QPixmap PopupStripImage(int index, int size = 16);

// The icon of a command: its command-strip picture, else its pop-up-strip picture; a null icon
// for a command without either.
QIcon CommandIcon(CommandId command);

// The icons of measurement and graph windows in their tabs and captions.
enum class WindowIcon { Stopped, Running, Suspended, Graph };
QIcon WindowStateIcon(WindowIcon kind);

// The tray icon while idle (the application icon) and while the active window measures.
QIcon TrayIcon(bool measuring);
QIcon AppIcon();
// Draws the application icon's picture into a 16x16 unit space (the painter scaled to the target
// size), for the icons the desktop shows of the installed program.
void DrawAppIcon(QPainter& painter);

// The 22x22 images of the measurement buttons; the disabled mode holds the greyed picture.
inline constexpr int kMeasureImageStart = 0;
inline constexpr int kMeasureImageStop = 1;
inline constexpr int kMeasureImageLap = 2;
inline constexpr int kMeasureImageSuspend = 3;
inline constexpr int kMeasureImageSize = 22;
QPixmap MeasureButtonImage(int index, bool greyed);
QIcon MeasureButtonIcon(int index);

}  // namespace kronlet
