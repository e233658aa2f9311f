#pragma once
// Files that are only ever written at their end and made durable with fdatasync, and the few other
// file operations a journal needs: durable removal and a bounded read of a whole file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace kronlet {

class AppendFile {
 public:
  AppendFile() = default;
  // Creates a new file (mode 0600, never through a symbolic link, failing when the name exists) and
  // makes its name durable by syncing the folder.
  static std::optional<AppendFile> Create(const std::filesystem::path& path, std::error_code* error = nullptr);

  AppendFile(AppendFile&& other) noexcept;
  AppendFile& operator=(AppendFile&& other) noexcept;
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  ~AppendFile();

  bool IsOpen() const { return fd_ >= 0; }
  // Writes all bytes at the end of the file.
  bool Append(std::string_view bytes, std::error_code* error = nullptr);
  // Waits until the data written so far (and the file's size) is on the disk.
  bool Sync(std::error_code* error = nullptr);
  void Close();

 private:
  explicit AppendFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Flushes a folder's entries (new, renamed or removed names) to the disk.
void SyncFolder(const std::filesystem::path& folder);

// Removes the file and syncs its folder, so the removal survives a power loss.
bool RemoveFileDurably(const std::filesystem::path& path, std::error_code* error = nullptr);

// The contents of a regular file, read without following a symbolic link. Nothing when it cannot be
// read or is larger than maxBytes (error = file_too_large).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::error_code* error = nullptr);

}  // namespace kronlet
