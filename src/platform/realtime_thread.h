#pragma once

#include <functional>
#include <thread>

namespace kronlet {

// Starts a thread that runs `body` at the highest scheduling priority the system grants: SCHED_FIFO
// at its top priority when permitted, else at the top priority RLIMIT_RTPRIO allows, else the normal
// policy. A refused priority never fails the start; a failed thread creation throws
// std::system_error like std::thread.
std::thread StartTimeCriticalThread(std::function<void()> body);

}  // namespace kronlet
