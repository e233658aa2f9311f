#include "measure/auto_save.h"

#include <gtest/gtest.h>

namespace kronlet {
namespace {

TEST(AutoSaveTarget, FolderGetsOneTrailingSeparator) {
  struct Case {
    const char* chosen;
    const char* folder;
    const char* display;
  };
  for (const Case c :
       {Case{"/home/user/計測", "/home/user/計測/", "/home/user/計測/ラップタイム1-[連番].csv"},
        Case{"/", "/", "/ラップタイム1-[連番].csv"},
        Case{"/data/", "/data/", "/data/ラップタイム1-[連番].csv"}}) {
    AutoSaveTarget target;
    target.TakeFolder(c.chosen, "ラップタイム1");
    EXPECT_EQ(target.Folder(), c.folder);
    EXPECT_EQ(target.DisplayText(), c.display);
  }
}

TEST(AutoSaveTarget, NothingBeforeAFolderIsTaken) {
  AutoSaveTarget target;
  target.Retitle("A");
  target.TakeFolder("", "B");
  EXPECT_FALSE(target.HasFolder());
  EXPECT_EQ(target.Title(), "");
  EXPECT_EQ(target.DisplayText(), "");
}

// Numbers run on across a rename; a new folder keeps the count too.
TEST(AutoSaveTarget, NumbersGrowAndRenamingChangesLaterNames) {
  AutoSaveTarget target;
  target.TakeFolder("/r", "ラップタイム1");
  EXPECT_EQ(target.NextPath(), "/r/ラップタイム1-1.csv");
  EXPECT_EQ(target.NextPath(), "/r/ラップタイム1-2.csv");
  target.Retitle("予選");
  EXPECT_EQ(target.DisplayText(), "/r/予選-[連番].csv");
  EXPECT_EQ(target.NextPath(), "/r/予選-3.csv");
  target.TakeFolder("/s/", "決勝");
  EXPECT_EQ(target.NextPath(), "/s/決勝-4.csv");
}

}  // namespace
}  // namespace kronlet
