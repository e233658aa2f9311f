#include "platform/realtime_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>

namespace kronlet {

namespace {

bool TrySetFifo(int priority) {
  sched_param param{};
  param.sched_priority = priority;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

// Raises the calling thread as far as allowed; leaves it unchanged when nothing is granted.
void RaiseCurrentThread() {
  const int highest = sched_get_priority_max(SCHED_FIFO);
  if (highest > 0 && TrySetFifo(highest)) return;
  // Without the privilege, an unprivileged thread may still use real-time priorities up to its limit.
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur > 0) {
    const int allowed = limit.rlim_cur == RLIM_INFINITY
                            ? highest
                            : static_cast<int>(std::min<rlim_t>(limit.rlim_cur, static_cast<rlim_t>(highest)));
    TrySetFifo(allowed);
  }
}

}  // namespace

std::thread StartTimeCriticalThread(std::function<void()> body) {
  // The thread raises itself before running the body, so the body never runs at the lower priority.
  return std::thread([body = std::move(body)] {
    RaiseCurrentThread();
    body();
  });
}

}  // namespace kronlet
