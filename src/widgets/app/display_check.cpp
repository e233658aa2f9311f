/*
 * Decides whether any platform Qt would try has a display that answers. The process environment is
 * read into a DisplayEnvironment, and SystemDisplayProbes supplies real X11 and Wayland connection
 * attempts. NoDisplayReason walks the platforms in order and returns empty at the first one that
 * answers; otherwise it joins the failures into one line. The probes are passed in, so the
 * decision can run with probes other than the system ones.
 */
#include "widgets/app/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace kronlet {
namespace {

// An unset variable and a variable set to an empty value both come out as empty.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Empty parts are dropped: "a;;b" gives {"a", "b"}, "xcb;" gives {"xcb"}, and an empty text gives
// no parts. A missing separator makes find return npos, which min turns into the text's end, so
// end + 1 passes the size and the loop stops.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The platforms Qt tries, in its order, without their arguments ("vnc:size=800x600" is "vnc").
std::vector<std::string> Platforms(const DisplayEnvironment& env) {
  std::vector<std::string> names;
  if (!env.qpaPlatform.empty()) {
    // An entry without ':' is kept whole. A value made only of separators (";") gives no names,
    // which NoDisplayReason reports on its own.
    for (const std::string& entry : Split(env.qpaPlatform, ';')) names.push_back(entry.substr(0, entry.find(':')));
    return names;
  }
  // Wayland is tried first when WAYLAND_DISPLAY is set or the session type says wayland; xcb is
  // always tried last.
  if (!env.waylandDisplay.empty() || env.sessionType == "wayland") names.emplace_back("wayland");
  names.emplace_back("xcb");
  return names;
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
  return {Env("QT_QPA_PLATFORM"), Env("DISPLAY"),          Env("WAYLAND_DISPLAY"),
          Env("WAYLAND_SOCKET"),  Env("XDG_SESSION_TYPE"), Env("XDG_RUNTIME_DIR")};
}

DisplayProbes SystemDisplayProbes() {
  DisplayProbes probes;
  probes.x11 = [](const std::string& display) {
    // xcb_connect returns a connection object even when it fails, so it is disconnected either
    // way.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool usable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return usable;
  };
  probes.wayland = [](const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zero-initialised address supplies the terminating NUL, so the path must be strictly
    // shorter than sun_path.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool usable = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return usable;
  };
  return probes;
}

std::string NoDisplayReason(const DisplayEnvironment& env, const DisplayProbes& probes) {
  std::vector<std::string> failures;
  for (const std::string& platform : Platforms(env)) {
    if (platform == "xcb") {
      if (env.display.empty()) {
        failures.emplace_back("DISPLAY is not set");
      } else if (probes.x11(env.display)) {
        return {};
      } else {
        failures.push_back("cannot open the X display '" + env.display + "'");
      }
    } else if (platform.starts_with("wayland")) {
      // A connection handed over through WAYLAND_SOCKET counts as reachable without a probe.
      if (!env.waylandSocket.empty()) return {};
      // A relative name is looked up under XDG_RUNTIME_DIR; without a runtime directory it fails
      // without any probe.
      const std::string name = env.waylandDisplay.empty() ? "wayland-0" : env.waylandDisplay;
      if (name.starts_with('/')) {
        if (probes.wayland(name)) return {};
      } else if (!env.runtimeDir.empty() && probes.wayland(env.runtimeDir + '/' + name)) {
        return {};
      }
      failures.push_back("cannot reach the Wayland display '" + name + "'");
    } else {
      // offscreen, minimal, vnc, eglfs, ...: Qt itself knows whether they work.
      return {};
    }
  }
  if (failures.empty()) return "no display to start on: QT_QPA_PLATFORM names no platform";
  std::string reason = "no display to start on: ";
  for (std::size_t i = 0; i < failures.size(); ++i) {
    // With WAYLAND_DISPLAY=wayland-1 unreachable and DISPLAY unset, the result is "no display to
    // start on: cannot reach the Wayland display 'wayland-1', and DISPLAY is not set".
    if (i > 0) reason += ", and ";
    reason += failures[i];
  }
  return reason;
}

}  // namespace kronlet
