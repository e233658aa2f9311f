/*
 * Checks that StartTimeCriticalThread runs its body under SCHED_FIFO at the highest priority the
 * system will grant, and under SCHED_OTHER when real-time scheduling is refused. The expected
 * result is not fixed in advance: FifoGranted asks the system directly, in a throwaway thread,
 * whether a given FIFO priority would be allowed. ScheduleOfBody reads the policy actually in
 * force from inside the started body. The second test removes the real-time allowance inside one
 * thread only, then restores the process limit.
 */
#include "platform/realtime_thread.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace kronlet {
namespace {

// The -1 defaults show that the body never ran or never filled in the fields.
struct Scheduling {
  int policy = -1;
  int priority = -1;
};

Scheduling ScheduleOfBody() {
  Scheduling seen;
  bool ran = false;
  std::thread thread = StartTimeCriticalThread([&] {
    sched_param param{};
    pthread_getschedparam(pthread_self(), &seen.policy, &param);
    seen.priority = param.sched_priority;
    ran = true;
  });
  thread.join();
  EXPECT_TRUE(ran);
  return seen;
}

// What the system grants a thread of this process right now, found by asking it directly.
bool FifoGranted(int priority) {
  bool granted = false;
  std::thread probe([&] {
    sched_param param{};
    param.sched_priority = priority;
    granted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
  });
  probe.join();
  return granted;
}

TEST(StartTimeCriticalThread, RunsTheBodyAtTheHighestGrantedPriority) {
  const int highest = sched_get_priority_max(SCHED_FIFO);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_RTPRIO, &limit), 0);
  const Scheduling seen = ScheduleOfBody();
  // The maximum priority is granted outright, for example with CAP_SYS_NICE.
  if (FifoGranted(highest)) {
    EXPECT_EQ(seen.policy, SCHED_FIFO);
    EXPECT_EQ(seen.priority, highest);
  } else if (limit.rlim_cur > 0 && FifoGranted(static_cast<int>(std::min<rlim_t>(limit.rlim_cur, highest)))) {
    EXPECT_EQ(seen.policy, SCHED_FIFO);
    EXPECT_EQ(seen.priority, static_cast<int>(std::min<rlim_t>(limit.rlim_cur, highest)));
  } else {
    EXPECT_EQ(seen.policy, SCHED_OTHER);
  }
}

// Takes real-time scheduling away from the calling thread (and threads it creates): no
// CAP_SYS_NICE in its effective set and no real-time allowance.
void DenyRealtimeToThisThread() {
  // Version 3 of the capability interface uses two 32-bit data words. CAP_SYS_NICE / 32 selects
  // the word and CAP_SYS_NICE % 32 selects the bit to clear from the effective set.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
  data[CAP_SYS_NICE / 32].effective &= ~(1U << (CAP_SYS_NICE % 32));
  ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
}

TEST(StartTimeCriticalThread, FallsBackToTheNormalPolicyWhenRealtimeIsRefused) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_RTPRIO, &saved), 0);
  rlimit none = saved;
  none.rlim_cur = 0;
  // A soft RTPRIO limit of 0 allows no FIFO priority without the capability.
  ASSERT_EQ(setrlimit(RLIMIT_RTPRIO, &none), 0);

  Scheduling seen;
  bool refused = false;
  // The capability is dropped only in this thread. The thread that ScheduleOfBody starts from
  // inside it inherits the restriction, while the test's main thread keeps its own.
  std::thread restricted([&] {
    DenyRealtimeToThisThread();
    sched_param param{};
    param.sched_priority = 1;
    refused = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0;
    seen = ScheduleOfBody();
  });
  restricted.join();
  // The limit is restored before any ASSERT can return early, so a failure does not leave the
  // process restricted.
  ASSERT_EQ(setrlimit(RLIMIT_RTPRIO, &saved), 0);

  // If FIFO was still granted, the fallback cannot be observed, and the test stops here instead of
  // checking the policy.
  ASSERT_TRUE(refused) << "could not take real-time scheduling away for the test";
  EXPECT_EQ(seen.policy, SCHED_OTHER);
}

}  // namespace
}  // namespace kronlet
