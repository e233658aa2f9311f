#include "platform/tick_source.h"

#include <ctime>

namespace kronlet {

BootTimeTickSource::BootTimeTickSource(std::uint32_t offset) : offset_(offset) {}

std::uint32_t BootTimeTickSource::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  // Unsigned arithmetic wraps modulo 2^32 exactly like the 64-bit count truncated to 32 bits.
  const auto milliseconds = static_cast<std::uint64_t>(ts.tv_sec) * 1000U +
                            static_cast<std::uint64_t>(ts.tv_nsec) / 1000000U;
  return static_cast<std::uint32_t>(milliseconds) + offset_;
}

TickSource& SystemTicks() {
  static BootTimeTickSource source;
  return source;
}

}  // namespace kronlet
