#pragma once

#include <cstdint>

namespace kronlet {

// Names a measurement window for as long as the program runs; never reused, 0 for none. Schedules,
// countdowns and open dialogs hold windows by this id, so a window closed meanwhile is simply not
// found again.
using WindowId = std::uint64_t;

}  // namespace kronlet
