#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace kronlet {

// Replaces the file with the given contents so that it is either wholly old or wholly new: the
// contents go to a temporary file in the same folder, are flushed to disk, and the temporary file is
// renamed over the target. The old file's permission bits are kept; a symbolic link is followed and
// its target replaced. Returns false on any failure, leaving the old file and no temporary file;
// `error`, when given, then tells why.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                       std::error_code* error = nullptr);

// The same replacement for contents that another library writes by file name: the temporary file is
// created empty beside the target (with the old file's permission bits), the writer fills it through
// TemporaryPath(), and Commit() flushes it and renames it over the target. Without a successful
// Commit() the temporary file is removed when the object goes, and the old file stays untouched.
class AtomicReplacement {
 public:
  explicit AtomicReplacement(const std::filesystem::path& path);
  ~AtomicReplacement();
  AtomicReplacement(const AtomicReplacement&) = delete;
  AtomicReplacement& operator=(const AtomicReplacement&) = delete;

  // False when no temporary file could be created; error() tells why.
  bool ok() const { return !error_; }
  const std::error_code& error() const { return error_; }
  const std::filesystem::path& TemporaryPath() const { return temporary_; }

  // Returns false, with error() set, when flushing or renaming fails; the temporary file is then gone.
  bool Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::error_code error_;
  bool pending_ = false;  // the temporary file exists and is ours to remove
};

}  // namespace kronlet
