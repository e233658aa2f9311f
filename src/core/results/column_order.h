#pragma once
// The order in which the lap list displays its columns, as every output that follows the display
// takes it.

#include <array>
#include <cstdint>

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

// The order the COLUMN settings ask for: they hold the display position of each logical column. A
// damaged setting (not a permutation of 0..5) gives the logical order.
inline ColumnOrder ColumnOrderFromPositions(const std::array<std::int32_t, kLapColumnCount>& positions) {
  ColumnOrder order{};
  std::array<bool, kLapColumnCount> taken{};
  for (int column = 0; column < kLapColumnCount; ++column) {
    const std::int32_t position = positions[static_cast<std::size_t>(column)];
    if (position < 0 || position >= kLapColumnCount || taken[static_cast<std::size_t>(position)]) {
      return kLogicalColumnOrder;
    }
    taken[static_cast<std::size_t>(position)] = true;
    order[static_cast<std::size_t>(position)] = column;
  }
  return order;
}

}  // namespace kronlet
