#pragma once
// The order in which the lap list displays its columns, as every output that follows the display
// takes it.

#include <array>

#include "core/measure/lap_record.h"

namespace kronlet {

// The logical column shown at each display position.
using ColumnOrder = std::array<int, kLapColumnCount>;
inline constexpr ColumnOrder kLogicalColumnOrder{0, 1, 2, 3, 4, 5};

// True when the order shows each of the six columns exactly once.
inline bool IsColumnPermutation(const ColumnOrder& order) {
  std::array<bool, kLapColumnCount> seen{};
  for (const int column : order) {
    if (column < 0 || column >= kLapColumnCount || seen[static_cast<std::size_t>(column)]) return false;
    seen[static_cast<std::size_t>(column)] = true;
  }
  return true;
}

}  // namespace kronlet
