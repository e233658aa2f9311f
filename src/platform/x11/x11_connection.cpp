#include "platform/x11/x11_connection.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace kronlet {

struct X11ConnectionAccess {
  static void NoteError(X11Connection& c, int code) { c.NoteError(code); }
  static void NoteLost(X11Connection& c) { c.NoteLost(); }
};

namespace {

// Xlib has one error handler for the whole process. Ours answers for our connections and hands
// every other display's errors to the handler that was there before (the toolkit's, or Xlib's).
std::mutex registryMutex;
std::vector<X11Connection*>& Registry() {
  static std::vector<X11Connection*> connections;  // guarded by registryMutex
  return connections;
}
XErrorHandler previousErrorHandler = nullptr;

int TolerantErrorHandler(Display* display, XErrorEvent* error) {
  {
    std::lock_guard lock(registryMutex);
    for (X11Connection* c : Registry()) {
      if (c->display() == display) {
        X11ConnectionAccess::NoteError(*c, error->error_code);
        return 0;
      }
    }
  }
  return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

void InstallErrorHandlerOnce() {
  static std::once_flag once;
  std::call_once(once, [] { previousErrorHandler = XSetErrorHandler(TolerantErrorHandler); });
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
  InstallErrorHandlerOnce();
  Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    whyNot = std::string("cannot connect to the X display ") + name;
    return nullptr;
  }
  std::unique_ptr<X11Connection> connection(new X11Connection(display));
  XSetIOErrorExitHandler(display, ConnectionLost, connection.get());
  {
    std::lock_guard lock(registryMutex);
    Registry().push_back(connection.get());
  }
  return connection;
}

X11Connection::X11Connection(Display* display) : display_(display) {}

X11Connection::~X11Connection() {
  // Errors of the last requests still arrive while closing: stay registered until closed.
  XCloseDisplay(display_);
  std::lock_guard lock(registryMutex);
  auto& connections = Registry();
  connections.erase(std::remove(connections.begin(), connections.end(), this), connections.end());
}

int X11Connection::Fd() const { return ConnectionNumber(display_); }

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
