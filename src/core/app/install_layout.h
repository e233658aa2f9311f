#pragma once
// Where an installed Kronlet finds its own files, from the folder of its executable: the folders of
// an installation are fixed relative to each other (bin, share, the private library folder), so a
// program moved together with its prefix still finds them.

#include <filesystem>
#include <string>

namespace kronlet {

struct InstallLayout {
  std::string appId;              // the desktop entry's name without ".desktop"
  std::string dataDirFromBin;     // the shared data folder, relative to the executable's folder
  std::string privateLibFromBin;  // the private library folder, relative to the executable's folder
};

// The layout this build installs.
InstallLayout BuiltInstallLayout();

// True when the executable runs from an installation: its desktop entry lies in the data folder
// beside it. A program run from its build folder or copied into a folder of its own is not installed.
bool IsInstalledProgram(const std::filesystem::path& exeDir, const InstallLayout& layout);

// The folder of the program's own libraries: the private library folder of an installation, else
// the executable's folder (where the build puts them).
std::filesystem::path PrivateLibraryDirectory(const std::filesystem::path& exeDir, const InstallLayout& layout);

}  // namespace kronlet
