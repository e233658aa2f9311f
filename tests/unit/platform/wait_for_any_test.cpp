/*
 * Checks WaitForAny over a list of Waitable objects, here AutoResetEvent and PeriodicTimer. It
 * returns the index of the first signalled object in list order, consuming only that object's
 * signal. It returns nullopt on timeout and throws on an empty list or a null entry. It allows
 * only one thread at a time to wait on an object. A zero timeout acts as a poll, and
 * DrainByPolling repeats polls to reveal everything that was signalled. The later tests use a
 * second thread to show wake-ups from Set and from Start, and finish with a loop shaped like the
 * measurement thread.
 */
#include "platform/wait_for_any.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/auto_reset_event.h"
#include "platform/periodic_timer.h"

namespace kronlet {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A zero timeout makes WaitForAny check once and return without blocking.
constexpr milliseconds kPoll{0};

// Everything taken by successive polls, in the order taken.
std::vector<std::size_t> DrainByPolling(std::span<Waitable* const> objects) {
  std::vector<std::size_t> taken;
  while (const auto index = WaitForAny(objects, kPoll)) taken.push_back(*index);
  return taken;
}

TEST(WaitForAny, TakesTheFirstSignalledObjectInListOrderAndLeavesTheOthersSignalled) {
  struct Case {
    std::vector<std::size_t> setOrder;  // which of the four events are set, in this order
    std::vector<std::size_t> expected;  // what successive waits take
  };
  // Set order does not matter, only list position does. In the last case, index 3 is set twice but
  // is taken once, giving {1, 3}.
  const Case cases[] = {
      {{2, 0, 3}, {0, 2, 3}},
      {{3, 2, 1, 0}, {0, 1, 2, 3}},
      {{1}, {1}},
      {{3, 3, 1}, {1, 3}},
  };
  for (const Case& c : cases) {
    AutoResetEvent events[4];
    Waitable* const objects[] = {&events[0], &events[1], &events[2], &events[3]};
    for (std::size_t i : c.setOrder) events[i].Set();
    EXPECT_EQ(DrainByPolling(objects), c.expected);
  }
}

TEST(WaitForAny, TimerComesBeforeEventsWhenBothAreSignalled) {
  PeriodicTimer timer;
  AutoResetEvent stop, lap;
  lap.Set();
  stop.Set();
  // Start signals the timer at once, so with a one-hour period it is signalled exactly once here
  // and wins as index 0.
  timer.Start(hours(1));
  Waitable* const objects[] = {&timer, &stop, &lap};
  EXPECT_EQ(DrainByPolling(objects), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(AutoResetEvent, TwoSetsBeforeAWaitAreTakenOnce) {
  AutoResetEvent event;
  event.Set();
  event.Set();
  // Two Sets before a wait count as one signal, because an auto-reset event is either signalled or
  // not.
  EXPECT_EQ(WaitForAny({&event}), 0U);
  EXPECT_EQ(WaitForAny({&event}, kPoll), std::nullopt);
  event.Set();
  EXPECT_EQ(WaitForAny({&event}, kPoll), 0U);
}

TEST(WaitForAny, TimeoutReturnsNothingAndTakesNothing) {
  AutoResetEvent quiet, other;
  EXPECT_EQ(WaitForAny({&quiet, &other}, milliseconds(20)), std::nullopt);
  EXPECT_EQ(WaitForAny({&quiet, &other}, kPoll), std::nullopt);
  // A negative timeout behaves like a poll.
  EXPECT_EQ(WaitForAny({&quiet}, milliseconds(-5)), std::nullopt);
  // An effectively endless timeout still returns the signalled object.
  other.Set();
  // The maximum timeout still returns the signalled object immediately, so it is not treated as an
  // error.
  EXPECT_EQ(WaitForAny({&quiet, &other}, milliseconds::max()), 1U);
}

TEST(WaitForAny, RejectsAnEmptyListAndNullObjects) {
  AutoResetEvent event;
  EXPECT_THROW(WaitForAny({}), std::invalid_argument);
  // The null entry is rejected even though the other object in the list is valid.
  EXPECT_THROW(WaitForAny({&event, nullptr}, kPoll), std::invalid_argument);
}

TEST(PeriodicTimer, IsSignalledAtOnceAfterStartThenWaitsForThePeriod) {
  PeriodicTimer timer;
  EXPECT_EQ(WaitForAny({&timer}, kPoll), std::nullopt) << "a timer never started is not signalled";
  timer.Start(hours(1));
  EXPECT_EQ(WaitForAny({&timer}, kPoll), 0U);
  // The immediate signal from Start is taken once; the next signal waits for the full hour.
  EXPECT_EQ(WaitForAny({&timer}, kPoll), std::nullopt);
}

TEST(PeriodicTimer, FiresRepeatedlyWhileWaitedOn) {
  PeriodicTimer timer;
  AutoResetEvent never;
  timer.Start(milliseconds(2));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(WaitForAny({&never, &timer}), 1U);
}

TEST(PeriodicTimer, ExpiriesNobodyTookCoalesceIntoOne) {
  constexpr milliseconds kPeriod(10);
  PeriodicTimer timer;
  timer.Start(kPeriod);
  // Takes the immediate signal from Start, so the count below sees only expiries that happen after
  // this point.
  ASSERT_EQ(WaitForAny({&timer}, kPoll), 0U);
  std::this_thread::sleep_for(kPeriod * 10);  // at least ten expiries pass untaken

  const auto from = steady_clock::now();
  int taken = 0;
  for (int i = 0; i < 5; ++i) taken += WaitForAny({&timer}, kPoll).has_value();
  const auto burst = steady_clock::now() - from;

  // The missed expiries give one signal; more can only come from expiries during the burst itself.
  EXPECT_GE(taken, 1);
  // One signal stands for all the expiries missed during the sleep. At most one more can come from
  // a period that ends during the burst, plus one per whole period the burst lasts. For example, a
  // burst shorter than 10 ms allows at most 2.
  EXPECT_LE(taken, 2 + burst / kPeriod);
}

TEST(PeriodicTimer, StopDropsThePendingExpiry) {
  PeriodicTimer timer;
  timer.Start(milliseconds(10));
  timer.Stop();
  EXPECT_EQ(WaitForAny({&timer}, milliseconds(30)), std::nullopt);
  // A zero period is rejected with invalid_argument.
  EXPECT_THROW(timer.Start(milliseconds(0)), std::invalid_argument);
}

TEST(WaitForAny, SetOnAnotherThreadWakesTheWaiter) {
  AutoResetEvent stop, lap;
  std::optional<std::size_t> woke;
  std::thread waiter([&] { woke = WaitForAny({&stop, &lap}); });
  // The 20 ms delay only makes it likely that the waiter is already blocked. If Set comes first,
  // the waiter still finds the signal.
  std::this_thread::sleep_for(milliseconds(20));  // usually blocked by now; correct either way
  lap.Set();
  waiter.join();
  EXPECT_EQ(woke, 1U);
  // The wait that woke consumed the lap signal.
  EXPECT_EQ(WaitForAny({&stop, &lap}, kPoll), std::nullopt);
}

TEST(WaitForAny, StartingATimerWakesAWaiterThatHadNoDeadline) {
  PeriodicTimer timer;
  std::optional<std::size_t> woke;
  std::thread waiter([&] { woke = WaitForAny({&timer}); });
  std::this_thread::sleep_for(milliseconds(20));
  // Starting the timer signals it at once, which wakes a waiter that had no timeout.
  timer.Start(hours(1));
  waiter.join();
  EXPECT_EQ(woke, 0U);
}

TEST(WaitForAny, RefusesASecondThreadWaitingOnTheSameObject) {
  AutoResetEvent event;
  std::thread waiter([&] { WaitForAny({&event}); });
  bool refused = false;
  while (!refused) {
    try {
      // Until the other thread has begun its wait, this poll is allowed and finds nothing.
      EXPECT_EQ(WaitForAny({&event}, kPoll), std::nullopt);
      std::this_thread::yield();
    } catch (const std::logic_error&) {
      refused = true;
    }
  }
  // Releases the blocked waiter so that join can return.
  event.Set();
  waiter.join();
}

// A loop shaped like a measurement thread: refreshes on the timer, counts laps, ends on stop.
TEST(WaitForAny, TimingLoopSeesEveryAcknowledgedLapAndEndsOnStop) {
  PeriodicTimer timer;
  AutoResetEvent stop, lap, ack;
  std::atomic<int> laps{0};
  int refreshes = 0;
  std::thread loop([&] {
    timer.Start(milliseconds(1));
    for (;;) {
      const std::size_t which = WaitForAny({&timer, &stop, &lap});
      if (which == 0) ++refreshes;
      if (which == 1) break;
      if (which == 2) {
        ++laps;
        ack.Set();
      }
    }
    timer.Stop();
  });
  // Each lap waits for its acknowledgement before the next Set. This keeps two laps from merging
  // into one signal, so all 200 must be counted.
  for (int i = 0; i < 200; ++i) {
    lap.Set();
    ASSERT_EQ(WaitForAny({&ack}), 0U);
  }
  stop.Set();
  loop.join();
  EXPECT_EQ(laps.load(), 200);
  // Timer index 0 comes before stop and lap, so at least its immediate first signal is seen as a
  // refresh.
  EXPECT_GE(refreshes, 1);
}

}  // namespace
}  // namespace kronlet
