#pragma once
// Whether the program has a display to start on, decided before the Qt application object exists:
// without one Qt prints its own messages and aborts. The platforms are taken in the order Qt tries
// them (QT_QPA_PLATFORM, else Wayland in a Wayland session, then X11); a platform without a display
// of its own (offscreen, for instance) is left to Qt.

#include <functional>
#include <string>

namespace kronlet {

// The environment the choice depends on; an unset variable is empty.
struct DisplayEnvironment {
  std::string qpaPlatform;     // QT_QPA_PLATFORM
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string waylandSocket;   // WAYLAND_SOCKET (a connection handed over by the compositor)
  std::string sessionType;     // XDG_SESSION_TYPE
  std::string runtimeDir;      // XDG_RUNTIME_DIR
};

DisplayEnvironment CurrentDisplayEnvironment();

// Tries a display: an X11 display name, or the path of a Wayland compositor's socket.
struct DisplayProbes {
  std::function<bool(const std::string& display)> x11;
  std::function<bool(const std::string& socketPath)> wayland;
};

// Connects to the X server (as Qt's xcb platform does) and to the Wayland socket.
DisplayProbes SystemDisplayProbes();

// Empty when some platform Qt would try has a display that answers; else one line that says why
// not, without the program's name.
std::string NoDisplayReason(const DisplayEnvironment& env, const DisplayProbes& probes);

}  // namespace kronlet
