#pragma once
// How a worker thread hands work to the user-interface thread. The timing thread of a run never
// touches the lap list or the displays itself: it posts the work, and the user-interface thread
// runs it in the order posted.

#include <functional>

namespace kronlet {

class IUiDispatcher {
 public:
  virtual ~IUiDispatcher() = default;

  // From a worker: runs fn on the user-interface thread later, after everything posted before.
  virtual void Post(std::function<void()> fn) = 0;

  // From a worker: runs fn on the user-interface thread after everything posted before and
  // returns once it has run.
  virtual void Send(std::function<void()> fn) = 0;

  // On the user-interface thread: runs posted and sent work (and, in a windowed program, the
  // user's own events) until done() holds. Used to wait for a worker without blocking outright.
  virtual void PumpUntil(const std::function<bool()>& done) = 0;
};

}  // namespace kronlet
