#include "core/measure/auto_save.h"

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

// Whatever the title, the file lands in the chosen folder under a name every common file system takes.
TEST(AutoSaveTarget, TitlesBecomeSafeFileNames) {
  struct Case {
    std::string title;
    std::string name;
  };
  const Case cases[] = {
      {"ラップタイム1", "ラップタイム1"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {std::string("tab\tnul\0del\x7F", 12), "tab_nul_del_"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameFromTitle(c.title), c.name) << c.title;
    AutoSaveTarget target;
    target.TakeFolder("/r", c.title);
    EXPECT_EQ(target.NextPath(), "/r/" + c.name + "-1.csv");
    EXPECT_EQ(target.DisplayText(), "/r/" + c.name + "-[連番].csv");
  }
  // A long title is cut at a character boundary, well within 255 bytes with the number.
  std::string longTitle;
  for (int i = 0; i < 100; ++i) longTitle += "あ";
  const std::string cut = FileNameFromTitle(longTitle);
  EXPECT_EQ(cut, longTitle.substr(0, 198));
  AutoSaveTarget target;
  target.TakeFolder("/r", "x");
  target.Retitle("a/b");
  EXPECT_EQ(target.NextPath(), "/r/a_b-1.csv") << "a rename is made safe as well";
}

}  // namespace
}  // namespace kronlet
