#pragma once
// The one thread pattern of the X11 input layer: a thread that reads the events of its own
// connection (poll on the connection's socket and on an eventfd that wakes it for tasks and to
// quit) and hands each to a handler. Requests on the connection (selecting events, grabs, queries)
// are made on this thread too, through Post, so the connection is only ever used by one thread.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/x11/x11_connection.h"

union _XEvent;

namespace kronlet {

class X11EventThread {
 public:
  // Runs on the thread for every event. An XInput 2 event arrives with its data fetched.
  using Handler = std::function<void(_XEvent& event)>;

  // The connection must outlive the thread. `onLost` runs on the thread when the connection breaks,
  // after which the thread ends. Throws std::system_error when no eventfd can be made.
  X11EventThread(X11Connection& connection, Handler handler, std::function<void()> onLost = {});
  // Stops the thread.
  ~X11EventThread();
  X11EventThread(const X11EventThread&) = delete;
  X11EventThread& operator=(const X11EventThread&) = delete;

  // Starts reading, at time-critical priority when asked (an input whose instant is measured).
  // Throws std::system_error when the thread cannot be made.
  void Start(bool timeCritical);
  // Makes and starts a thread; nullptr, with the reason in `whyNot`, when either step fails.
  static std::unique_ptr<X11EventThread> Launch(X11Connection& connection, Handler handler,
                                                std::function<void()> onLost, bool timeCritical,
                                                std::string& whyNot);
  // Runs `task` on the thread, between events.
  void Post(std::function<void()> task);
  // Wakes the thread, lets it finish the event at hand and joins it. Tasks not yet run are dropped.
  void Stop();
  bool Running() const { return thread_.joinable(); }

 private:
  void Run();
  void Wake();
  // Returns false when the thread must end.
  bool RunTasks();

  X11Connection& connection_;
  Handler handler_;
  std::function<void()> onLost_;
  const int wakeFd_;
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;  // guarded by mutex_
  bool quit_ = false;                        // guarded by mutex_
  std::thread thread_;
};

}  // namespace kronlet
