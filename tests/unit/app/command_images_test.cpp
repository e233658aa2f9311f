#include "core/app/command_images.h"

#include <gtest/gtest.h>

#include <map>

#include "core/app/commands.h"

namespace kronlet {
namespace {

// Every picture of the command strip belongs to exactly one known command; index 0 stays free.
TEST(CommandImages, EachStripPictureBelongsToOneCommand) {
  std::map<int, int> commandOfImage;
  for (const CommandInfo& info : AllCommands()) {
    const int image = CommandImageIndex(info.id);
    if (image < 0) continue;
    EXPECT_LT(image, kCommandImageCount) << info.id;
    EXPECT_TRUE(commandOfImage.emplace(image, info.id).second) << "image " << image << " twice";
  }
  EXPECT_EQ(commandOfImage.size(), static_cast<std::size_t>(kCommandImageCount - 1));
  EXPECT_EQ(commandOfImage.count(0), 0u);
  EXPECT_EQ(CommandImageIndex(kCmdStart), 23);
  EXPECT_EQ(CommandImageIndex(kCmdSuspend), 34);
  EXPECT_EQ(CommandImageIndex(kCmdTrayStart), -1);
}

TEST(CommandImages, TrayAndTabItemsShareThePopupStrip) {
  struct Case {
    int command;
    int image;
  };
  const Case cases[] = {
      {kCmdTrayStart, 0},  {kCmdTabStart, 0},    {kCmdTrayLap, 1},     {kCmdTabLap, 1},
      {kCmdTrayStop, 2},   {kCmdTabStop, 2},     {kCmdTraySuspend, 11}, {kCmdTabSuspend, 11},
      {kCmdAllStart, 3},   {kCmdAllSuspend, 10}, {kCmdExit, 18},       {kCmdTabClose, 17},
      {kCmdTabCloseAll, 22}, {kCmdTabSort, -1},  {kCmdCopy, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PopupImageIndex(c.command), c.image) << c.command;
    EXPECT_LT(PopupImageIndex(c.command), kPopupImageCount);
  }
}

}  // namespace
}  // namespace kronlet
