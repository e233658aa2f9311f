#include "platform/file_lock.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace kronlet {
namespace {

void SetError(std::error_code* error, int code) {
  if (error == nullptr) return;
  if (code == 0) {
    error->clear();
  } else {
    *error = std::error_code(code, std::generic_category());
  }
}

bool Lock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::optional<FileLock> FileLock::TryAcquire(const std::filesystem::path& path, std::error_code* error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    SetError(error, errno);
    return std::nullopt;
  }
  if (!Lock(fd)) {
    const int code = errno == EWOULDBLOCK ? EAGAIN : errno;
    ::close(fd);
    SetError(error, code);
    return std::nullopt;
  }
  SetError(error, 0);
  return FileLock(path, fd);
}

std::optional<FileLock> FileLock::CreateLocked(const std::filesystem::path& path, std::error_code* error) {
  std::filesystem::path temporary = path;
  temporary += ".new-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    SetError(error, errno);
    return std::nullopt;
  }
  int code = 0;
  if (!Lock(fd)) {
    code = errno;
  } else if (::link(temporary.c_str(), path.c_str()) != 0) {
    // link, unlike rename, refuses to replace an existing name; file systems without hard links
    // may still offer a rename that refuses it.
    code = errno;
    if ((code == EPERM || code == EOPNOTSUPP) &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
      code = 0;
    }
  }
  ::unlink(temporary.c_str());
  if (code != 0) {
    ::close(fd);
    SetError(error, code);
    return std::nullopt;
  }
  SetError(error, 0);
  return FileLock(path, fd);
}

FileLock::FileLock(FileLock&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void FileLock::RemoveAndRelease() {
  if (fd_ >= 0) ::unlink(path_.c_str());
  Release();
}

}  // namespace kronlet
