/*
 * Tests AtomicReplacement, where a writer fills a temporary file and only Commit puts it in place
 * of the target. The cases check that the target keeps its old content until the commit and its
 * permission bits after it, that dropping the object without a commit leaves the folder as it was,
 * and that failures show in ok(), error() and Commit's result.
 */
#include "core/app/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace kronlet {
namespace {

using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// A writer that fills the temporary file by name, as a library that opens the file itself does.
TEST(AtomicReplacement, CommitReplacesTheTargetKeepingItsMode) {
  TempDir dir;
  WriteBytes(dir / "out.xlsx", "old");
  ::chmod((dir / "out.xlsx").c_str(), 0640);
  {
    AtomicReplacement replacement(dir / "out.xlsx");
    ASSERT_TRUE(replacement.ok());
    // The temporary file must lie in the target's own folder.
    EXPECT_EQ(replacement.TemporaryPath().parent_path(), dir.path());
    WriteBytes(replacement.TemporaryPath(), "new");
    EXPECT_EQ(ReadBytes(dir / "out.xlsx"), "old") << "the target changes only at the commit";
    EXPECT_TRUE(replacement.Commit());
  }
  EXPECT_EQ(ReadBytes(dir / "out.xlsx"), "new");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "out.xlsx").c_str(), &st), 0);
  // The 07777 mask drops the file-type bits of st_mode and keeps the permission, setuid, setgid
  // and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // After the commit the temporary file is gone and only the target remains.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.xlsx"});
}

TEST(AtomicReplacement, WithoutCommitNothingIsLeft) {
  TempDir dir;
  {
    AtomicReplacement replacement(dir / "new.xlsx");
    ASSERT_TRUE(replacement.ok());
    WriteBytes(replacement.TemporaryPath(), "partial");
  }
  // Neither the temporary file nor a target is left behind.
  EXPECT_TRUE(dir.Entries().empty());

  WriteBytes(dir / "kept.xlsx", "old");
  {
    AtomicReplacement replacement(dir / "kept.xlsx");
    WriteBytes(replacement.TemporaryPath(), "partial");
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.xlsx"});
  EXPECT_EQ(ReadBytes(dir / "kept.xlsx"), "old");
}

TEST(AtomicReplacement, FailuresAreReported) {
  TempDir dir;
  // Here the parent folder is missing, so construction fails with ENOENT and a later Commit
  // returns false.
  AtomicReplacement intoMissingFolder(dir / "no" / "such.xlsx");
  EXPECT_FALSE(intoMissingFolder.ok());
  EXPECT_EQ(intoMissingFolder.error(), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(intoMissingFolder.Commit());

  std::filesystem::create_directory(dir / "folder");
  AtomicReplacement overFolder(dir / "folder");
  EXPECT_FALSE(overFolder.ok());
  EXPECT_EQ(overFolder.error(), std::errc::is_a_directory);

  // The temporary file vanished under the writer: the commit fails and the target stays as it was.
  WriteBytes(dir / "target", "old");
  AtomicReplacement replacement(dir / "target");
  ASSERT_TRUE(replacement.ok());
  std::filesystem::remove(replacement.TemporaryPath());
  EXPECT_FALSE(replacement.Commit());
  // An error_code tests true once an error is set.
  EXPECT_TRUE(replacement.error());
  EXPECT_EQ(ReadBytes(dir / "target"), "old");
}

}  // namespace
}  // namespace kronlet
