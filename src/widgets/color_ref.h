#pragma once
// Colours are stored in the settings as 32-bit values 0x00BBGGRR.

#include <QColor>
#include <cstdint>

namespace kronlet {

inline QColor ColorFromColorRef(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return QColor(static_cast<int>(v & 0xFFu), static_cast<int>((v >> 8) & 0xFFu),
                static_cast<int>((v >> 16) & 0xFFu));
}

}  // namespace kronlet
