// Without an X server the hotkey listener says why and runs nothing; it never ends the program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/x11/hotkey_listener.h"

namespace kronlet {
namespace {

// A display nobody serves: the socket of display 59999 does not exist.
constexpr const char* kNoServer = ":59999";

TEST(HotkeysWithoutX, SayWhyAndRunNothing) {
  std::string whyNot;
  EXPECT_FALSE(ProbeGlobalHotkeys(whyNot, kNoServer));
  EXPECT_EQ(whyNot, "cannot connect to the X display :59999");

  KeyAssignments keys;
  keys.lap = 0x78;
  bool called = false;
  HotkeyListener listener(SystemTicks(), [&](const HotkeyPress&) { called = true; });
  whyNot.clear();
  EXPECT_FALSE(listener.Start(std::make_shared<HotkeyTable>(keys), whyNot, kNoServer));
  EXPECT_FALSE(whyNot.empty());
  EXPECT_FALSE(listener.Running());
  listener.Stop();
  EXPECT_FALSE(called);
}

TEST(HotkeysWithoutX, NoDisplaySetIsNamedAsSuch) {
  const char* display = std::getenv("DISPLAY");
  const std::optional<std::string> saved = display ? std::optional<std::string>(display) : std::nullopt;
  unsetenv("DISPLAY");
  std::string whyNot;
  const bool available = ProbeGlobalHotkeys(whyNot);
  if (saved) setenv("DISPLAY", saved->c_str(), 1);
  EXPECT_FALSE(available);
  EXPECT_EQ(whyNot, "no X display is set (DISPLAY is empty)");
}

}  // namespace
}  // namespace kronlet
