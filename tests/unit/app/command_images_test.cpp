/*
 * Checks the two image-index lookups for commands. CommandImageIndex maps each command of
 * AllCommands to a picture of the command strip, or to -1 when it has none. PopupImageIndex maps
 * tray and tab popup commands to the popup strip, where a tray item and its tab twin share one
 * picture.
 */
#include "core/app/command_images.h"

#include <gtest/gtest.h>

#include <map>

#include "core/app/commands.h"

namespace kronlet {
namespace {

// Every picture of the command strip belongs to exactly one known command; index 0 stays free.
TEST(CommandImages, EachStripPictureBelongsToOneCommand) {
  std::map<int, CommandId> commandOfImage;
  for (const CommandInfo& info : AllCommands()) {
    const int image = CommandImageIndex(info.id);
    if (image < 0) continue;
    EXPECT_LT(image, kCommandImageCount) << info.id;
    EXPECT_TRUE(commandOfImage.emplace(image, info.id).second) << "image " << image << " twice";
  }
  // With index 0 left free, kCommandImageCount pictures give exactly kCommandImageCount - 1
  // distinct commands, so a missing picture shows up here and a shared one in the emplace check
  // above.
  EXPECT_EQ(commandOfImage.size(), static_cast<std::size_t>(kCommandImageCount - 1));
  EXPECT_EQ(commandOfImage.count(0), 0u);
  EXPECT_EQ(CommandImageIndex(CommandId::Start), 23);
  EXPECT_EQ(CommandImageIndex(CommandId::Suspend), 34);
  EXPECT_EQ(CommandImageIndex(CommandId::TrayStart), -1);
}

TEST(CommandImages, TrayAndTabItemsShareThePopupStrip) {
  struct Case {
    CommandId command;
    int image;
  };
  const Case cases[] = {
      {CommandId::TrayStart, 0},  {CommandId::TabStart, 0},    {CommandId::TrayLap, 1},     {CommandId::TabLap, 1},
      {CommandId::TrayStop, 2},   {CommandId::TabStop, 2},     {CommandId::TraySuspend, 11}, {CommandId::TabSuspend, 11},
      {CommandId::AllStart, 3},   {CommandId::AllSuspend, 10}, {CommandId::Exit, 18},       {CommandId::TabClose, 17},
      {CommandId::TabCloseAll, 22}, {CommandId::TabSort, -1},  {CommandId::Copy, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PopupImageIndex(c.command), c.image) << c.command;
    EXPECT_LT(PopupImageIndex(c.command), kPopupImageCount);
  }
}

}  // namespace
}  // namespace kronlet
