/*
 * Works out where the per-user state folder lives and makes sure it exists as a private folder of
 * the effective user. ChooseStateFolder decides from the two given strings alone,
 * DefaultStateFolder feeds it XDG_STATE_HOME and the home folder, and EnsurePrivateFolder creates,
 * checks and narrows the chosen path.
 */
#include "platform/state_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace kronlet {
namespace {

constexpr const char* kFolderName = "Kronlet";

std::string HomeFolder() {
  // A set, non-empty HOME wins; otherwise the password entry of the real user id is read.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  // A larger entry makes getpwuid_r fail, and the result is then empty.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

// Returns false, so a caller can return the failure in one line.
bool Fail(std::error_code* error, int code) {
  if (error != nullptr) *error = std::error_code(code, std::generic_category());
  return false;
}

}  // namespace

std::filesystem::path ChooseStateFolder(const std::string& xdgStateHome, const std::string& home) {
  const std::filesystem::path stateHome(xdgStateHome);
  // XDG_STATE_HOME "/s" gives "/s/Kronlet"; a relative "state" is ignored, and a home of "/home/u"
  // then gives "/home/u/.local/state/Kronlet".
  if (stateHome.is_absolute()) return stateHome / kFolderName;
  const std::filesystem::path homePath(home);
  if (homePath.is_absolute()) return homePath / ".local" / "state" / kFolderName;
  return {};
}

std::filesystem::path DefaultStateFolder() {
  const char* stateHome = std::getenv("XDG_STATE_HOME");
  return ChooseStateFolder(stateHome != nullptr ? stateHome : "", HomeFolder());
}

bool EnsurePrivateFolder(const std::filesystem::path& folder, std::error_code* error) {
  if (folder.empty()) return Fail(error, ENOENT);
  // Each missing component is made private as it is created; existing parents are left alone.
  std::filesystem::path partial;
  for (const std::filesystem::path& part : folder.lexically_normal()) {
    // The trailing empty element of a path ending in "/" is skipped.
    if (part.empty()) continue;
    partial /= part;
    // EEXIST also passes for an existing non-folder; the stat below rejects it.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return Fail(error, errno);
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return Fail(error, errno);
  if (!S_ISDIR(info.st_mode)) return Fail(error, ENOTDIR);
  // A folder owned by someone else is refused, never chmod-ed.
  if (info.st_uid != ::geteuid()) return Fail(error, EPERM);
  // Any differing mode bit, setuid or sticky included, triggers the narrowing.
  if ((info.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return Fail(error, errno);
  if (error != nullptr) error->clear();
  return true;
}

}  // namespace kronlet
