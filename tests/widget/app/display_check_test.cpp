/*
 * Tests NoDisplayReason, which takes a display environment and two probes, one for X displays and
 * one for Wayland socket paths, and returns an empty string when the start may go on or a reason
 * otherwise. A table of environments runs through it with fake probes that record each call, so
 * every case checks both the reason and exactly which displays were probed, in which order.
 */
#include "widgets/app/display_check.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kronlet {
namespace {

// An environment from "NAME=value" words; the names not given are unset.
DisplayEnvironment Environment(const std::string& words) {
  DisplayEnvironment env;
  // Maps each variable name to a pointer to the matching member, and env.* assigns through it;
  // at() throws on a name outside this table.
  const std::map<std::string, std::string DisplayEnvironment::*> fields{
      {"QT_QPA_PLATFORM", &DisplayEnvironment::qpaPlatform},    {"DISPLAY", &DisplayEnvironment::display},
      {"WAYLAND_DISPLAY", &DisplayEnvironment::waylandDisplay}, {"WAYLAND_SOCKET", &DisplayEnvironment::waylandSocket},
      {"XDG_SESSION_TYPE", &DisplayEnvironment::sessionType},   {"XDG_RUNTIME_DIR", &DisplayEnvironment::runtimeDir}};
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    const std::size_t equals = word.find('=');
    // Only the first '=' splits, so QT_QPA_PLATFORM=vnc:size=800x600 keeps vnc:size=800x600 as its
    // value.
    env.*fields.at(word.substr(0, equals)) = word.substr(equals + 1);
  }
  return env;
}

TEST(DisplayCheck, APlatformQtWouldTryMustHaveADisplayThatAnswers) {
  // The fake X server answers on ":1" only, the fake compositor at /run/user/1/wayland-0 only.
  std::vector<std::string> tried;
  // The first probe answers X displays and the second Wayland socket paths; both log their
  // argument to tried before answering.
  const DisplayProbes probes{[&](const std::string& display) {
                               tried.push_back("x11 " + display);
                               return display == ":1";
                             },
                             [&](const std::string& path) {
                               tried.push_back("wayland " + path);
                               return path == "/run/user/1/wayland-0";
                             }};
  // A relative WAYLAND_DISPLAY is joined to XDG_RUNTIME_DIR (wayland-0 with /run/user/1 gives
  // /run/user/1/wayland-0), an absolute one is probed as given, and without XDG_RUNTIME_DIR
  // nothing is probed; XDG_SESSION_TYPE=wayland alone means wayland-0, WAYLAND_SOCKET passes with
  // no probe, and in xcb;offscreen a failing :7 falls through to offscreen.
  const struct {
    std::string env;
    std::string reason;  // a part of the reason; empty when the start may go on
    std::vector<std::string> tried;
  } cases[] = {
      {"DISPLAY=:1", "", {"x11 :1"}},
      {"", "DISPLAY is not set", {}},
      {"DISPLAY=:7", "cannot open the X display ':7'", {"x11 :7"}},
      // A Wayland session tries Wayland first and X11 (XWayland) after it.
      {"DISPLAY=:1 WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR=/run/user/1", "", {"wayland /run/user/1/wayland-0"}},
      {"DISPLAY=:1 WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR=/run/user/1",
       "",
       {"wayland /run/user/1/wayland-9", "x11 :1"}},
      {"XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR=/run/user/1", "", {"wayland /run/user/1/wayland-0"}},
      {"WAYLAND_DISPLAY=/run/user/1/wayland-0", "", {"wayland /run/user/1/wayland-0"}},
      {"WAYLAND_DISPLAY=wayland-0", "cannot reach the Wayland display 'wayland-0', and DISPLAY is not set", {}},
      {"WAYLAND_SOCKET=5 XDG_SESSION_TYPE=wayland", "", {}},
      // QT_QPA_PLATFORM decides alone, in its own order, arguments and all.
      {"QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=/run/user/1/wayland-0", "DISPLAY is not set", {}},
      {"QT_QPA_PLATFORM=wayland;xcb:nomitshm DISPLAY=:1", "", {"x11 :1"}},
      {"QT_QPA_PLATFORM=offscreen", "", {}},
      {"QT_QPA_PLATFORM=vnc:size=800x600", "", {}},
      {"QT_QPA_PLATFORM=xcb;offscreen DISPLAY=:7", "", {"x11 :7"}},
      {"QT_QPA_PLATFORM=;", "names no platform", {}},
  };
  for (const auto& c : cases) {
    // tried is cleared so that each case sees only its own probes.
    tried.clear();
    const std::string reason = NoDisplayReason(Environment(c.env), probes);
    const std::string shown = "[" + c.env + "]";
    if (c.reason.empty()) {
      EXPECT_EQ(reason, "") << shown;
    } else {
      // A non-empty expected reason need only appear somewhere in the result, but the result must
      // fit on one line.
      EXPECT_NE(reason.find(c.reason), std::string::npos) << shown << " gave '" << reason << "'";
      EXPECT_EQ(reason.find('\n'), std::string::npos) << "one line: " << reason;
    }
    EXPECT_EQ(tried, c.tried) << shown;
  }
}

}  // namespace
}  // namespace kronlet
