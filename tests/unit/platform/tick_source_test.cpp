#include "platform/tick_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace kronlet {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

std::uint32_t ElapsedMs(steady_clock::time_point from, steady_clock::time_point to) {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<milliseconds>(to - from).count());
}

TEST(BootTimeTickSource, DifferencesStayRightAcrossTheWrap) {
  // Start the count 30 ms below 2^32, then read again after the wrap.
  const std::uint32_t raw = BootTimeTickSource().Now();
  const BootTimeTickSource ticks(0U - raw - 30U);

  const auto before = steady_clock::now();
  const std::uint32_t first = ticks.Now();
  std::this_thread::sleep_for(milliseconds(80));
  const std::uint32_t second = ticks.Now();
  const auto after = steady_clock::now();

  EXPECT_GT(first, 0xFFFF0000U) << "count did not start just below 2^32";
  EXPECT_LT(second, first) << "count did not wrap";
  // The unsigned difference is the real span: at least the sleep, at most the bracketing interval
  // (plus one for the millisecond truncation of both readings).
  const std::uint32_t span = second - first;
  EXPECT_GE(span, 80U - 1U);
  EXPECT_LE(span, ElapsedMs(before, after) + 1U);
}

TEST(BootTimeTickSource, OffsetShiftsTheCountAndSystemTicksIsUnshifted) {
  const BootTimeTickSource shifted(5000);
  const std::uint32_t plain = SystemTicks().Now();
  const std::uint32_t moved = shifted.Now();
  const std::uint32_t plainAgain = SystemTicks().Now();
  EXPECT_GE(moved - plain, 5000U);
  EXPECT_LE(moved - plain, 5000U + (plainAgain - plain));
}

TEST(ManualTickSource, MovesOnlyWhenToldAndWraps) {
  ManualTickSource ticks(0xFFFFFFF0U);
  EXPECT_EQ(ticks.Now(), 0xFFFFFFF0U);
  ticks.Advance(0x20);
  EXPECT_EQ(ticks.Now(), 0x10U);
  ticks.Set(7);
  EXPECT_EQ(ticks.Now(), 7U);
}

}  // namespace
}  // namespace kronlet
