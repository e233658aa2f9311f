// The state folder, lock files and journal files of the platform layer.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/append_file.h"
#include "platform/file_lock.h"
#include "platform/state_folder.h"
#include "support/temp_dir.h"

namespace kronlet {
namespace {

using test_support::TempDir;

// lstat reports a symbolic link's own mode rather than its target's. Masking with 07777 keeps only
// the permission, setuid, setgid and sticky bits, so results compare directly with 0700 or 0600.
unsigned ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// ChooseStateFolder prefers the state-home value when it is absolute, and falls back to home plus
// .local/state. An empty path means that neither value gives an absolute base.
TEST(StateFolder, ChosenFromTheEnvironment) {
  struct Case {
    const char* xdgStateHome;
    const char* home;
    const char* folder;
  };
  // Row three shows that a relative state home is ignored in favour of the home folder. The last
  // two rows show that an empty or relative home yields an empty path.
  const Case cases[] = {
      {"/x/state", "/home/u", "/x/state/Kronlet"},
      {"", "/home/u", "/home/u/.local/state/Kronlet"},
      {"relative/state", "/home/u", "/home/u/.local/state/Kronlet"},  // only an absolute one counts
      {"", "", ""},
      {"", "home-relative", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseStateFolder(c.xdgStateHome, c.home), std::filesystem::path(c.folder))
        << c.xdgStateHome << " | " << c.home;
  }
}

TEST(StateFolder, MadePrivateWithItsMissingParents) {
  TempDir dir;
  const std::filesystem::path folder = dir / "a" / "b" / "Kronlet";
  std::error_code error;
  ASSERT_TRUE(EnsurePrivateFolder(folder, &error)) << error.message();
  // Every folder created on the way, not only the last one, gets mode 0700.
  for (const auto& made : {dir / "a", dir / "a" / "b", folder}) EXPECT_EQ(ModeOf(made), 0700u) << made;

  // An existing folder that others can read is narrowed; its parents are left as they are.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  // The parent is widened too, so the next call can show that only the target folder is narrowed
  // back.
  ASSERT_EQ(::chmod((dir / "a").c_str(), 0755), 0);
  ASSERT_TRUE(EnsurePrivateFolder(folder, &error));
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(dir / "a"), 0755u);

  test_support::WriteBytes(dir / "file", "x");
  // A regular file in the target's place is an error, not something to replace.
  EXPECT_FALSE(EnsurePrivateFolder(dir / "file", &error));
  EXPECT_EQ(error, std::errc::not_a_directory);
  // A path that runs through a regular file fails, and so does an empty path.
  EXPECT_FALSE(EnsurePrivateFolder(dir / "file" / "below", &error));
  EXPECT_FALSE(EnsurePrivateFolder("", &error));
}

// The lock is exclusive even between two acquisitions in the same process. The second attempt
// reports resource_unavailable_try_again instead of blocking.
TEST(FileLock, OneHolderAtATimeEvenInOneProcess) {
  TempDir dir;
  const std::filesystem::path path = dir / "s.lock";
  std::optional<FileLock> first = FileLock::TryAcquire(path);
  ASSERT_TRUE(first);
  std::error_code error;
  EXPECT_FALSE(FileLock::TryAcquire(path, &error));
  EXPECT_EQ(error, std::errc::resource_unavailable_try_again);
  // Destroying the FileLock releases it but leaves the file, which is why the next TryAcquire
  // succeeds on the same path.
  first.reset();
  std::optional<FileLock> second = FileLock::TryAcquire(path);
  ASSERT_TRUE(second);
  // RemoveAndRelease deletes the file as well as releasing it.
  second->RemoveAndRelease();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FileLock, ACreatedLockAppearsLockedAndNeverReplacesAName) {
  TempDir dir;
  const std::filesystem::path path = dir / "s.lock";
  std::optional<FileLock> created = FileLock::CreateLocked(path);
  ASSERT_TRUE(created);
  // Only the final name is left in the folder, so no intermediate file remains after CreateLocked.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"s.lock"});  // no temporary left
  EXPECT_EQ(ModeOf(path), 0600u);
  // A freshly created lock is already held, so a later acquire fails.
  EXPECT_FALSE(FileLock::TryAcquire(path));

  std::error_code error;
  test_support::WriteBytes(dir / "taken.lock", "someone else's");
  // An existing name is refused with file_exists, and the file's contents are left untouched.
  EXPECT_FALSE(FileLock::CreateLocked(dir / "taken.lock", &error));
  EXPECT_EQ(error, std::errc::file_exists);
  EXPECT_EQ(test_support::ReadBytes(dir / "taken.lock"), "someone else's");
}

TEST(AppendFile, NewPrivateFilesWrittenAtTheEnd) {
  TempDir dir;
  const std::filesystem::path path = dir / "j";
  std::optional<AppendFile> file = AppendFile::Create(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_TRUE(file->Append("abc"));
  // A 100000-byte append checks that a large write lands completely and in order after the first
  // one.
  EXPECT_TRUE(file->Append(std::string(100000, 'd')));
  EXPECT_TRUE(file->Sync());
  EXPECT_EQ(test_support::ReadBytes(path), "abc" + std::string(100000, 'd'));

  std::error_code error;
  // Create never opens an existing file; it reports file_exists.
  EXPECT_FALSE(AppendFile::Create(path, &error));
  EXPECT_EQ(error, std::errc::file_exists);
  ASSERT_TRUE(RemoveFileDurably(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  // Removing a file that is no longer there is reported as a failure.
  EXPECT_FALSE(RemoveFileDurably(path, &error));
}

TEST(ReadRegularFile, OnlyRegularFilesWithinTheLimit) {
  TempDir dir;
  test_support::WriteBytes(dir / "f", "0123456789");
  // The limit is inclusive: a file of 10 bytes is read with a limit of 10 and refused with a limit
  // of 9.
  EXPECT_EQ(ReadRegularFile(dir / "f", 10), "0123456789");
  std::error_code error;
  EXPECT_FALSE(ReadRegularFile(dir / "f", 9, &error));
  EXPECT_EQ(error, std::errc::file_too_large);

  std::filesystem::create_symlink(dir / "f", dir / "link");
  // A symbolic link to a regular file is refused rather than followed.
  EXPECT_FALSE(ReadRegularFile(dir / "link", 100, &error));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(ReadRegularFile(dir / "fifo", 100, &error));  // and does not wait for a writer
  EXPECT_FALSE(ReadRegularFile(dir / "missing", 100, &error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace kronlet
