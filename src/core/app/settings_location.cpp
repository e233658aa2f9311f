/*
 * Picks the settings file for this process. DefaultSettingsFile gathers three inputs, namely the
 * executable folder read from /proc/self/exe, whether that folder may be used (it must not be an
 * installed program and must be writable), and the XDG_CONFIG_HOME and HOME values. It then passes
 * them to ChooseSettingsFile, which makes the choice from its arguments alone, so it can be tested
 * with made-up inputs.
 */
#include "core/app/settings_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "core/app/install_layout.h"

namespace kronlet {

std::filesystem::path ChooseSettingsFile(const std::optional<std::filesystem::path>& exeDir,
                                         bool exeDirWritable, const SettingsEnvironment& env) {
  if (exeDir && exeDirWritable) return *exeDir / kSettingsFileName;
  std::filesystem::path configHome(env.xdgConfigHome);
  // A relative XDG_CONFIG_HOME such as "cfg" is ignored in favour of HOME, which must be absolute
  // too: HOME "/home/u" gives "/home/u/.config", while an empty or relative HOME leaves configHome
  // empty.
  if (!configHome.is_absolute()) {
    const std::filesystem::path home(env.home);
    configHome = home.is_absolute() ? home / ".config" : std::filesystem::path();
  }
  if (!configHome.empty()) return configHome / "Kronlet" / kSettingsFileName;
  // Reached only without an absolute configuration folder, so here the executable folder is used
  // even when it is read-only or installed.
  return exeDir ? *exeDir / kSettingsFileName : std::filesystem::path(kSettingsFileName);
}

std::optional<std::filesystem::path> ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // Any failure to read the link, such as a system without /proc, leaves the folder unknown
  // instead of guessing one.
  if (error || !exe.has_parent_path()) return std::nullopt;
  return exe.parent_path();
}

bool IsWritableDirectory(const std::filesystem::path& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

SettingsEnvironment CurrentSettingsEnvironment() {
  SettingsEnvironment env;
  if (const char* value = std::getenv("XDG_CONFIG_HOME")) env.xdgConfigHome = value;
  if (const char* value = std::getenv("HOME")) env.home = value;
  // The password database is asked only when HOME is unset or empty; if the lookup fails or the
  // fixed 16384-byte buffer is too small, home stays empty.
  if (env.home.empty()) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
      env.home = found->pw_dir;
    }
  }
  return env;
}

std::filesystem::path DefaultSettingsFile() {
  const std::optional<std::filesystem::path> exeDir = ExecutableDirectory();
  // An installed program never writes into its installation, even where it could (as root).
  const bool besideExecutable =
      exeDir && !IsInstalledProgram(*exeDir, BuiltInstallLayout()) && IsWritableDirectory(*exeDir);
  return ChooseSettingsFile(exeDir, besideExecutable, CurrentSettingsEnvironment());
}

}  // namespace kronlet
