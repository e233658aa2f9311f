/*
 * Replaces a file on disk so that readers see either the whole old contents or the whole new
 * contents. The AtomicReplacement constructor resolves a symbolic link, creates an exclusive
 * temporary file beside the target and copies the old permission bits onto it. Commit() flushes
 * that file, renames it over the target and flushes the directory. pending_ marks that the
 * temporary file exists and belongs to the object, so the destructor removes it unless Commit ran.
 * WriteFileAtomically follows the same order: construct, check ok(), write through
 * TemporaryPath(), then Commit().
 */
#include "core/app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace kronlet {
namespace {

// Loops because write may accept only part of the buffer. A call interrupted by a signal (EINTR)
// is retried; any other failure returns false and leaves errno for the caller.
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
  // Shared by every call in the process. Together with the process id it keeps names distinct
  // across threads and across processes.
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
    // O_EXCL makes open fail with EEXIST when the name is taken, and only that case tries the next
    // counter value. Any other error returns -1 at once, with errno set.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Flushes the directory so the rename itself survives a crash. Errors are ignored because the new
// file is already in place by then.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Flushes a written file to disk; returns 0 or the error number.
int SyncFile(const std::filesystem::path& file) {
  // Reopens by name because the writer has closed its own descriptor by now. A close error is
  // reported only when fsync succeeded, so the first failure wins.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int code = ::fsync(fd) != 0 ? errno : 0;
  if (::close(fd) != 0 && code == 0) code = errno;
  return code;
}

}  // namespace

AtomicReplacement::AtomicReplacement(const std::filesystem::path& path) {
  const auto fail = [this](int code) { error_ = std::error_code(code, std::generic_category()); };
  std::error_code ignored;
  target_ = path;
  // Only a link is resolved, so the rename replaces the file it points to rather than the link. If
  // resolving fails, the link path itself stays the target.
  if (std::filesystem::is_symlink(path, ignored)) {
    std::filesystem::path resolved = std::filesystem::canonical(path, ignored);
    if (!ignored) target_ = resolved;
  }
  if (!target_.has_filename()) {
    fail(EISDIR);
    return;
  }
  const std::filesystem::path dir = target_.has_parent_path() ? target_.parent_path() : ".";

  struct stat old {};
  // stat follows links. A missing target is not an error; it only means there are no mode bits to
  // copy.
  const bool hadOld = ::stat(target_.c_str(), &old) == 0;
  if (hadOld && S_ISDIR(old.st_mode)) {
    fail(EISDIR);
    return;
  }

  const int fd = CreateTemporaryFile(dir, target_.filename().string(), temporary_);
  if (fd < 0) {
    fail(errno);
    return;
  }
  // Set before fchmod and close, so the destructor removes the file even when close fails below.
  pending_ = true;
  if (hadOld) ::fchmod(fd, old.st_mode & 07777);
  if (::close(fd) != 0) fail(errno);
}

AtomicReplacement::~AtomicReplacement() {
  if (pending_) ::unlink(temporary_.c_str());
}

bool AtomicReplacement::Commit() {
  if (!pending_) return false;
  // A failure kept from the constructor, such as a failed close, skips the flush and is reported
  // here.
  int code = error_ ? error_.value() : SyncFile(temporary_);
  if (code == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) code = errno;
  // Clearing pending_ after the unlink stops the destructor from unlinking again, and makes a
  // second Commit return false.
  if (code != 0) {
    ::unlink(temporary_.c_str());
    pending_ = false;
    error_ = std::error_code(code, std::generic_category());
    return false;
  }
  pending_ = false;
  SyncDirectory(target_.has_parent_path() ? target_.parent_path() : ".");
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::error_code* error) {
  const auto fail = [error](std::error_code code) {
    if (error != nullptr) *error = code;
    return false;
  };
  AtomicReplacement replacement(path);
  if (!replacement.ok()) return fail(replacement.error());
  const int fd = ::open(replacement.TemporaryPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return fail(std::error_code(errno, std::generic_category()));
  int code = WriteAll(fd, contents) ? 0 : errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code != 0) return fail(std::error_code(code, std::generic_category()));
  if (!replacement.Commit()) return fail(replacement.error());
  if (error != nullptr) error->clear();
  return true;
}

}  // namespace kronlet
