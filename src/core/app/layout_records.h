#pragma once
// The binary records of the saved window layout and toolbar, little-endian as stored in the
// settings file. Decoding a sequence uses only the complete records present, so a short value never
// leads past its bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kronlet {

struct Point32 {
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const Point32&) const = default;
};

struct Rect32 {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  bool operator==(const Rect32&) const = default;
};

inline constexpr std::uint32_t kShowNormal = 1;
inline constexpr std::uint32_t kShowMinimized = 2;
inline constexpr std::uint32_t kShowMaximized = 3;

// A window's placement: show state and the positions of its minimised, maximised and normal forms.
struct WindowPlacement {
  static constexpr std::size_t kSize = 44;

  std::uint32_t length = kSize;
  std::uint32_t flags = 0;
  std::uint32_t showCmd = kShowNormal;
  Point32 minPosition;
  Point32 maxPosition;
  Rect32 normalPosition;

  bool operator==(const WindowPlacement&) const = default;
};

inline constexpr std::int32_t kLayoutMeasurementWindow = 0;
inline constexpr std::int32_t kLayoutGraphWindow = 1;

// One saved child window of the window layout.
struct ChildLayoutRecord {
  static constexpr std::size_t kSize = 60;

  std::int32_t kind = kLayoutMeasurementWindow;
  std::int32_t ordinal = 0;      // 1-based, from the active window down the stacking order
  std::int32_t graphLink = 0;    // ordinal of a measurement window's graph window, 0 for none
  std::int32_t tabPosition = 0;  // 1-based tab position, 0 for no tab
  WindowPlacement placement;     // in the coordinates of the main window's child-window area

  bool operator==(const ChildLayoutRecord&) const = default;
};

// One toolbar button; command 0 is a separator.
struct ToolbarButtonRecord {
  static constexpr std::size_t kSize = 24;

  std::int32_t command = 0;
  std::int32_t image = 0;
  std::uint8_t style = 0;
  std::int64_t stringIndex = 0;

  bool operator==(const ToolbarButtonRecord&) const = default;
};

std::vector<std::uint8_t> EncodeWindowPlacement(const WindowPlacement& placement);
// The placement in the first 44 bytes; nothing when fewer bytes are given.
std::optional<WindowPlacement> DecodeWindowPlacement(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeChildLayout(std::span<const ChildLayoutRecord> records);
// Up to count records (none for a count below 1), bounded by the complete records in bytes.
std::vector<ChildLayoutRecord> DecodeChildLayout(std::span<const std::uint8_t> bytes, std::int32_t count);

// The seven padding bytes of each record are written as zeros.
std::vector<std::uint8_t> EncodeToolbarButtons(std::span<const ToolbarButtonRecord> buttons);
// Up to count records (none for a count below 1), bounded by the complete records in bytes; padding is
// ignored.
std::vector<ToolbarButtonRecord> DecodeToolbarButtons(std::span<const std::uint8_t> bytes,
                                                      std::int32_t count);

// The number of complete records of recordSize in bytes that a count allows.
std::size_t CompleteRecords(std::size_t byteCount, std::size_t recordSize, std::int32_t count);

}  // namespace kronlet
