/*
 * Tests ChooseSettingsFile, which picks the settings file from the executable folder, whether that
 * folder is writable, and the xdgConfigHome and home values.
 */
#include "core/app/settings_location.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kronlet {
namespace {

TEST(SettingsLocation, BesideTheExecutableElseInTheUserConfigurationFolder) {
  const struct {
    std::optional<std::string> exeDir;
    bool writable;
    SettingsEnvironment env;
    std::string expected;
  } cases[] = {
      {"/home/u/kronlet", true, {"/home/u/.cfg", "/home/u"}, "/home/u/kronlet/Kronlet.ini"},
      {"/opt/kronlet", false, {"/home/u/.cfg", "/home/u"}, "/home/u/.cfg/Kronlet/Kronlet.ini"},
      {"/opt/kronlet", false, {"", "/home/u"}, "/home/u/.config/Kronlet/Kronlet.ini"},
      {"/opt/kronlet", false, {"relative/cfg", "/home/u"}, "/home/u/.config/Kronlet/Kronlet.ini"},
      {std::nullopt, true, {"", "/home/u"}, "/home/u/.config/Kronlet/Kronlet.ini"},
      {"/opt/kronlet", false, {"", ""}, "/opt/kronlet/Kronlet.ini"},
      {std::nullopt, false, {"", "relative"}, "Kronlet.ini"},
  };
  for (const auto& c : cases) {
    const std::optional<std::filesystem::path> exeDir =
        c.exeDir ? std::optional<std::filesystem::path>(*c.exeDir) : std::nullopt;
    EXPECT_EQ(ChooseSettingsFile(exeDir, c.writable, c.env), c.expected)
        << c.exeDir.value_or("(none)") << " writable " << c.writable << " xdg '" << c.env.xdgConfigHome
        << "' home '" << c.env.home << "'";
  }
}

}  // namespace
}  // namespace kronlet
