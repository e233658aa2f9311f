#pragma once
// An exclusive advisory lock (flock) on a file, held while the object lives. Locks of separate
// opens conflict even inside one process, so a holder is recognised however it was taken.

#include <filesystem>
#include <optional>
#include <system_error>

namespace kronlet {

class FileLock {
 public:
  // Opens the file, creating it when missing, and takes the lock without waiting. Nothing when
  // another holder has it (error = resource_unavailable_try_again) or the file cannot be opened.
  static std::optional<FileLock> TryAcquire(const std::filesystem::path& path, std::error_code* error = nullptr);

  // Creates a new lock file that appears under its name already locked: it is locked under a
  // temporary name and then renamed, so nobody can take it in between. Fails when the name exists.
  static std::optional<FileLock> CreateLocked(const std::filesystem::path& path, std::error_code* error = nullptr);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  const std::filesystem::path& Path() const { return path_; }

  // Removes the file while the lock is still held, then releases it: whoever opens the name later
  // gets a new file.
  void RemoveAndRelease();

 private:
  FileLock(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  void Release();

  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace kronlet
