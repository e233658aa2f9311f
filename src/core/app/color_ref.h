#pragma once
// Colours as stored in the settings: 32-bit values 0x00BBGGRR.

#include <cstdint>

namespace kronlet {

struct RgbColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend constexpr bool operator==(const RgbColor&, const RgbColor&) = default;
};

// The top byte is ignored.
constexpr RgbColor RgbFromColorRef(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
          static_cast<std::uint8_t>((v >> 16) & 0xFF)};
}

}  // namespace kronlet
