/*
 * Finds out whether the executable runs from an installation by looking for its desktop entry
 * under the data folder beside it. The private library folder is then the installation's, or else
 * the executable's own folder.
 */
#include "core/app/install_layout.h"

#include <system_error>

namespace kronlet {

InstallLayout BuiltInstallLayout() {
  return {KRONLET_APP_ID, KRONLET_DATADIR_FROM_BIN, KRONLET_PRIVATELIBDIR_FROM_BIN};
}

bool IsInstalledProgram(const std::filesystem::path& exeDir, const InstallLayout& layout) {
  std::error_code error;
  const std::filesystem::path entry = exeDir / layout.dataDirFromBin / "applications" / (layout.appId + ".desktop");
  return std::filesystem::is_regular_file(entry, error);
}

std::filesystem::path PrivateLibraryDirectory(const std::filesystem::path& exeDir, const InstallLayout& layout) {
  if (!IsInstalledProgram(exeDir, layout)) return exeDir;
  // lexically_normal folds any ".." in the relative part, so the folder comes back without
  // "bin/.." steps.
  return (exeDir / layout.privateLibFromBin).lexically_normal();
}

}  // namespace kronlet
