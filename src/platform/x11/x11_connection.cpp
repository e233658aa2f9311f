#include "platform/x11/x11_connection.h"

#include <unistd.h>

#include <X11/Xlib.h>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace kronlet {

struct X11ConnectionAccess {
  static void NoteError(X11Connection& c, int code) { c.NoteError(code); }
  static void NoteLost(X11Connection& c) { c.NoteLost(); }
};

namespace {

// Xlib has one error handler for the whole process. Ours answers for our connections and hands
// every other display's errors to the handler that was there before (the toolkit's, or Xlib's).
struct Registered {
  Display* display;
  X11Connection* connection;
};
std::mutex registryMutex;
std::vector<Registered>& Registry() {
  static std::vector<Registered> connections;  // guarded by registryMutex
  return connections;
}
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIOErrorHandler = nullptr;

X11Connection* Find(Display* display) {
  for (const Registered& r : Registry()) {
    if (r.display == display) return r.connection;
  }
  return nullptr;
}

void Unregister(Display* display) {
  std::lock_guard lock(registryMutex);
  auto& connections = Registry();
  std::erase_if(connections, [display](const Registered& r) { return r.display == display; });
}

int TolerantErrorHandler(Display* display, XErrorEvent* error) {
  {
    std::lock_guard lock(registryMutex);
    if (X11Connection* c = Find(display)) {
      X11ConnectionAccess::NoteError(*c, error->error_code);
      return 0;
    }
  }
  return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

// Xlib's default handler of a broken connection ends the process. For our connections it returns,
// and the connection's exit handler (below) marks it lost instead.
int TolerantIOErrorHandler(Display* display) {
  {
    std::lock_guard lock(registryMutex);
    if (Find(display) != nullptr) return 0;
  }
  return previousIOErrorHandler ? previousIOErrorHandler(display) : 0;
}

void InstallErrorHandlersOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    previousErrorHandler = XSetErrorHandler(TolerantErrorHandler);
    previousIOErrorHandler = XSetIOErrorHandler(TolerantIOErrorHandler);
  });
}

// Called by Xlib after a fatal connection error in place of exiting the process. The connection
// is useless from then on; its thread notices and ends.
void ConnectionLost(Display*, void* user) { X11ConnectionAccess::NoteLost(*static_cast<X11Connection*>(user)); }

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const std::string& displayName, std::string& whyNot) {
  const char* name = displayName.empty() ? std::getenv("DISPLAY") : displayName.c_str();
  if (name == nullptr || *name == '\0') {
    whyNot = "no X display is set (DISPLAY is empty)";
    return nullptr;
  }
  InstallErrorHandlersOnce();
  Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    whyNot = std::string("cannot connect to the X display ") + name;
    return nullptr;
  }
  std::unique_ptr<X11Connection> connection(new X11Connection(display));
  XSetIOErrorExitHandler(display, ConnectionLost, connection.get());
  {
    std::lock_guard lock(registryMutex);
    Registry().push_back({display, connection.get()});
  }
  return connection;
}

X11Connection::X11Connection(Display* display) : display_(display) {}

X11Connection::~X11Connection() {
  if (display_ == nullptr) return;
  // Xlib keeps its display lock with the thread that found the connection broken; closing it from
  // another thread would wait for that lock forever. Such a connection is left as it is.
  const bool closable = !lost_ || lostOn_.load() == std::this_thread::get_id();
  // Errors of the last requests still arrive while closing: stay registered until closed.
  if (closable) XCloseDisplay(display_);
  Unregister(display_);
}

void X11Connection::Abandon() {
  if (display_ == nullptr) return;
  lost_ = true;
  Unregister(display_);
  close(ConnectionNumber(display_));
  display_ = nullptr;
}

void X11Connection::CloseIfLost() {
  if (!lost_ || display_ == nullptr || lostOn_.load() != std::this_thread::get_id()) return;
  XCloseDisplay(display_);
  Unregister(display_);
  display_ = nullptr;
}

int X11Connection::Fd() const { return ConnectionNumber(display_); }

void X11Connection::NoteLost() {
  if (!lost_) lostOn_ = std::this_thread::get_id();
  lost_ = true;
}

void X11Connection::NoteError(int code) {
  ++errorCount_;
  int none = 0;
  firstError_.compare_exchange_strong(none, code);
}

int X11Connection::Checked(const std::function<void()>& requests) {
  XSync(display_, False);
  firstError_ = 0;
  requests();
  XSync(display_, False);
  return firstError_.exchange(0);
}

}  // namespace kronlet
