#pragma once
// The digit strips of the digital displays: twelve 14 x 22 glyphs "0123456789:." side by side,
// either drawn by the program or read from an image file the user chose.

#include <QColor>
#include <QImage>
#include <QString>

#include "core/app/app_settings.h"
#include "core/app/options_pages.h"

namespace kronlet {

// The program's own strip: bright seven-segment glyphs on black, 168 x 22.
QImage BuiltInDigitStrip();

// An image file read as a strip: the image when it is a regular file that decodes to exactly
// 168 x 22, else a null image and why. A file whose header already tells another size is not
// decoded at all, and nothing but a regular file is opened (a pipe or device would block).
struct DigitStripFile {
  DigitImageStatus status = DigitImageStatus::NoFile;
  QImage image;
};
DigitStripFile ReadDigitStripFile(const QString& path);

// The strips of the elapsed and the lap displays with their background colours, prepared once
// for the whole program.
struct DigitStrips {
  QImage elapsed;
  QColor elapsedBackground;
  QImage lap;
  QColor lapBackground;
};

// Each strip comes from its file when its switch is on, the path is set and the file is usable,
// with the background colour of the settings; otherwise it is the built-in strip on black.
DigitStrips LoadDigitStrips(const AppSettings& settings);

}  // namespace kronlet
