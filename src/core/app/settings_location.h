#pragma once
// Where the settings file lives: "Kronlet.ini" beside the executable, or, for an installed program
// and when that folder cannot be written, in the user's configuration folder.

#include <filesystem>
#include <optional>
#include <string>

namespace kronlet {

inline constexpr const char* kSettingsFileName = "Kronlet.ini";

// The environment values the choice depends on.
struct SettingsEnvironment {
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME
  std::string home;           // $HOME, or the home folder of the user when it is unset
};

// The settings file for an executable folder (nothing when unknown) that is or is not writable:
// <exeDir>/Kronlet.ini, else $XDG_CONFIG_HOME/Kronlet/Kronlet.ini (only an absolute XDG_CONFIG_HOME
// counts), else ~/.config/Kronlet/Kronlet.ini. With neither an executable folder nor a home folder, the
// file name alone (the current folder) is left.
std::filesystem::path ChooseSettingsFile(const std::optional<std::filesystem::path>& exeDir,
                                         bool exeDirWritable, const SettingsEnvironment& env);

// The folder of the running executable, from /proc/self/exe.
std::optional<std::filesystem::path> ExecutableDirectory();
// True when files can be created and renamed in the folder by this process.
bool IsWritableDirectory(const std::filesystem::path& dir);
SettingsEnvironment CurrentSettingsEnvironment();

// The settings file of this process: an installed program (see IsInstalledProgram) counts as one
// whose folder cannot be written.
std::filesystem::path DefaultSettingsFile();

}  // namespace kronlet
