#pragma once
// Settings colours (0x00BBGGRR) as Qt colours.

#include <QColor>

#include "core/app/color_ref.h"

namespace kronlet {

inline QColor ColorFromColorRef(std::int32_t value) {
  const RgbColor rgb = RgbFromColorRef(value);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

}  // namespace kronlet
