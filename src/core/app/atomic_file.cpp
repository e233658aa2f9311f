#include "core/app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace kronlet {
namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Creates a new file in dir whose name no other writer uses; returns its descriptor or -1.
int CreateTemporaryFile(const std::filesystem::path& dir, const std::string& baseName,
                        std::filesystem::path& created) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The base name is cut so that the temporary name stays within 255 bytes as well.
    std::string name(".");
    name.append(baseName, 0, 200);
    for (const std::string& part : {std::to_string(::getpid()), std::to_string(counter.fetch_add(1))}) {
      name += '.';
      name += part;
    }
    name += ".tmp";
    created = dir / name;
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::error_code* error) {
  const auto fail = [error](int code) {
    if (error != nullptr) *error = std::error_code(code, std::generic_category());
    return false;
  };
  std::error_code ignored;
  std::filesystem::path target = path;
  if (std::filesystem::is_symlink(path, ignored)) {
    std::filesystem::path resolved = std::filesystem::canonical(path, ignored);
    if (!ignored) target = resolved;
  }
  if (!target.has_filename()) return fail(EISDIR);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";

  struct stat old {};
  const bool hadOld = ::stat(target.c_str(), &old) == 0;
  if (hadOld && S_ISDIR(old.st_mode)) return fail(EISDIR);

  std::filesystem::path temporary;
  const int fd = CreateTemporaryFile(dir, target.filename().string(), temporary);
  if (fd < 0) return fail(errno);
  if (hadOld) ::fchmod(fd, old.st_mode & 07777);
  int code = 0;
  if (!WriteAll(fd, contents) || ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(temporary.c_str());
    return fail(code);
  }
  SyncDirectory(dir);
  if (error != nullptr) error->clear();
  return true;
}

}  // namespace kronlet
