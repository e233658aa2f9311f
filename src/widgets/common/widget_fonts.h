#pragma once
// Fonts named by the settings or the layouts, with fallbacks to installed Japanese fonts.

#include <QFont>
#include <QString>

#include "core/app/app_settings.h"

namespace kronlet {

// A font of the given family at `points` points; a family that is not installed falls back to a
// Japanese monospace font and then to the system's monospace font.
QFont FontWithFallback(const QString& family, double points);

// "ＭＳ ゴシック" at the given size.
QFont GothicFont(double points);

// The lap-list font from LAP/FONTNAME, FONTHEIGHT (negative: character height in pixels),
// FONTWEIGHT and FONTITALIC.
QFont ListFont(const AppSettings& settings);

}  // namespace kronlet
