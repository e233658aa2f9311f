#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace kronlet {
namespace {

bool Fail(std::error_code* error, int code) {
  if (error != nullptr) *error = std::error_code(code, std::generic_category());
  return false;
}

bool Succeed(std::error_code* error) {
  if (error != nullptr) error->clear();
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

std::optional<AppendFile> AppendFile::Create(const std::filesystem::path& path, std::error_code* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    Fail(error, errno);
    return std::nullopt;
  }
  SyncFolder(FolderOf(path));
  Succeed(error);
  return AppendFile(fd);
}

AppendFile::AppendFile(AppendFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

AppendFile::~AppendFile() { Close(); }

void AppendFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool AppendFile::Append(std::string_view bytes, std::error_code* error) {
  if (fd_ < 0) return Fail(error, EBADF);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(error, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return Succeed(error);
}

bool AppendFile::Sync(std::error_code* error) {
  if (fd_ < 0) return Fail(error, EBADF);
  while (::fdatasync(fd_) != 0) {
    if (errno != EINTR) return Fail(error, errno);
  }
  return Succeed(error);
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool RemoveFileDurably(const std::filesystem::path& path, std::error_code* error) {
  if (::unlink(path.c_str()) != 0) return Fail(error, errno);
  SyncFolder(FolderOf(path));
  return Succeed(error);
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::error_code* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    Fail(error, errno);
    return std::nullopt;
  }
  struct stat info {};
  int code = 0;
  if (::fstat(fd, &info) != 0) {
    code = errno;
  } else if (!S_ISREG(info.st_mode)) {
    code = EINVAL;
  } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    code = EFBIG;
  }
  std::string contents;
  if (code == 0) {
    contents.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // The file may shrink or grow while it is read: stop at its end, and never past the limit.
    for (;;) {
      if (done == contents.size()) {
        if (contents.size() >= maxBytes) break;
        contents.resize(std::min(maxBytes, contents.size() + 65536));
      }
      const ssize_t got = ::read(fd, contents.data() + done, contents.size() - done);
      if (got < 0) {
        if (errno == EINTR) continue;
        code = errno;
        break;
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    contents.resize(done);
  }
  ::close(fd);
  if (code != 0) {
    Fail(error, code);
    return std::nullopt;
  }
  Succeed(error);
  return contents;
}

}  // namespace kronlet
