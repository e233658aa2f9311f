#pragma once
// Millisecond tick counters: a 32-bit count that wraps after 2^32 ms (about 49.7 days), so time
// spans are always computed as unsigned differences.

#include <atomic>
#include <cstdint>

namespace kronlet {

class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual std::uint32_t Now() const = 0;
};

// Milliseconds of CLOCK_BOOTTIME (keeps counting while the machine sleeps, so a run measured across
// a sleep shows the real elapsed time) plus an offset, wrapping modulo 2^32.
class BootTimeTickSource final : public TickSource {
 public:
  explicit BootTimeTickSource(std::uint32_t offset = 0);
  std::uint32_t Now() const override;

 private:
  std::uint32_t offset_;
};

// A tick source that only moves when told to; for driving timing logic with chosen ticks.
class ManualTickSource final : public TickSource {
 public:
  explicit ManualTickSource(std::uint32_t start = 0) : now_(start) {}
  std::uint32_t Now() const override { return now_.load(); }
  void Set(std::uint32_t tick) { now_.store(tick); }
  void Advance(std::uint32_t milliseconds) { now_.fetch_add(milliseconds); }

 private:
  std::atomic<std::uint32_t> now_;
};

// The process-wide boot-time source.
TickSource& SystemTicks();

}  // namespace kronlet
