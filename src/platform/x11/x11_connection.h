#pragma once
// A connection of its own to the X server for each user of the X11 input layer (hotkeys, event
// measurement, mouse measurement), so none of them shares the toolkit's connection or another
// thread's.
//
// Errors the server reports for requests on these connections never end the program (Xlib's
// default would): a window may vanish between an event that names it and a request about it.
// A broken connection (the server went away) marks the connection lost instead of exiting.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Xlib's own names, declared here so that users of this header do not take in Xlib's macros.
typedef struct _XDisplay Display;

namespace kronlet {

class X11Connection {
 public:
  // Connects to `displayName`, or to the DISPLAY variable's display when it is empty. Nothing,
  // and the reason in `whyNot`, when there is no X server to connect to.
  static std::unique_ptr<X11Connection> Open(const std::string& displayName, std::string& whyNot);

  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  Display* display() const { return display_; }
  // The socket, for poll.
  int Fd() const;

  // The server went away or the connection broke; Xlib does nothing more on it then.
  bool Lost() const { return lost_.load(); }
  // Gives up a connection whose server hung up before Xlib noticed: marks it lost and closes its
  // socket without another Xlib call (Xlib would try to send on the dead socket). Xlib's memory of
  // the connection is left behind. Call it on the thread that uses the connection.
  void Abandon();
  // Closes a lost connection. Call it on the thread that found the connection broken (Xlib leaves
  // its display lock with that thread); anywhere else, and for a connection not lost, it does
  // nothing. The display is gone afterwards.
  void CloseIfLost();

  // Sends `requests` and waits for the server to have handled them; returns the first error code
  // they caused (0: none). Call it on the thread that uses the connection.
  int Checked(const std::function<void()>& requests);

  // Errors seen on this connection so far.
  int ErrorCount() const { return errorCount_.load(); }

 private:
  explicit X11Connection(Display* display);

  friend struct X11ConnectionAccess;
  void NoteError(int code);
  void NoteLost();

  Display* display_;
  std::atomic<bool> lost_{false};
  std::atomic<std::thread::id> lostOn_{};
  std::atomic<int> errorCount_{0};
  std::atomic<int> firstError_{0};  // since the last Checked began
};

}  // namespace kronlet
