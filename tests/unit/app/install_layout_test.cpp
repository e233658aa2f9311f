#include "core/app/install_layout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace kronlet {
namespace {

namespace fs = std::filesystem;

TEST(InstallLayout, AProgramIsInstalledWhenItsDesktopEntryLiesBesideIt) {
  test_support::TempDir prefix;
  const InstallLayout layout{"example.test.App", "../share", "../lib/app"};
  const fs::path bin = prefix.path() / "bin";
  fs::create_directories(bin);

  // A copy in a folder of its own (or in a build folder) keeps to its folder.
  EXPECT_FALSE(IsInstalledProgram(bin, layout));
  EXPECT_EQ(PrivateLibraryDirectory(bin, layout), bin);

  // Another program's entry, or a folder in the entry's place, does not count.
  fs::create_directories(prefix.path() / "share/applications/example.test.App.desktop");
  std::ofstream(prefix.path() / "share/applications/other.desktop") << "[Desktop Entry]\n";
  EXPECT_FALSE(IsInstalledProgram(bin, layout));
  fs::remove(prefix.path() / "share/applications/example.test.App.desktop");

  std::ofstream(prefix.path() / "share/applications/example.test.App.desktop") << "[Desktop Entry]\n";
  EXPECT_TRUE(IsInstalledProgram(bin, layout));
  EXPECT_EQ(PrivateLibraryDirectory(bin, layout), (prefix.path() / "lib/app").lexically_normal());
}

TEST(InstallLayout, TheBuiltLayoutIsRelativeToTheExecutable) {
  const InstallLayout layout = BuiltInstallLayout();
  EXPECT_FALSE(layout.appId.empty());
  EXPECT_TRUE(fs::path(layout.dataDirFromBin).is_relative()) << layout.dataDirFromBin;
  EXPECT_TRUE(fs::path(layout.privateLibFromBin).is_relative()) << layout.privateLibFromBin;
}

}  // namespace
}  // namespace kronlet
