#pragma once
// The digit strips of the digital displays: twelve 14 x 22 glyphs "0123456789:." side by side,
// either drawn by the program or read from an image file the user chose.

#include <QColor>
#include <QImage>
#include <QString>

#include "core/app/app_settings.h"

namespace kronlet {

// The program's own strip: bright seven-segment glyphs on black, 168 x 22.
QImage BuiltInDigitStrip();

// An image file usable as a strip: it decodes and is exactly 168 x 22. A null image otherwise.
QImage LoadDigitStripFile(const QString& path);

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
