/*
 * Gives each test a folder of its own, created with mkdtemp, plus helpers that write and read
 * whole files as raw bytes. The path is fixed at construction and copying is deleted, so only one
 * object removes the folder.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace kronlet::test_support {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so after the call `pattern` holds the name of
    // the folder it created.
    std::string pattern = (std::filesystem::temp_directory_path() / "kronlet-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // Adds the owner's permissions first, so that remove_all can enter and empty a folder a test
    // made unreadable or unwritable; errors are only collected, so the destructor does not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Names of the entries in the folder.
  std::vector<std::string> Entries() const {
    // Names come in the directory iterator's order, which is not sorted.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  // trunc replaces any earlier content, and binary keeps the bytes unchanged.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Root is not held back by file permissions, so a test that depends on a denied permission can
// check this first.
inline bool RunningAsRoot() { return ::geteuid() == 0; }

}  // namespace kronlet::test_support
