#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/app/commands.h"
#include "core/app/hotkeys.h"
#include "fake_keyboard.h"

namespace kronlet {
namespace {

using namespace kronlet::test_support;

// The user-interface thread swaps the table while the listening thread matches presses: every press
// is matched against one whole table, the old or the new one.
TEST(HotkeyMatcher, TableSwapsWhileMatchingOnAnotherThread) {
  KeyAssignments lapOnF9;
  lapOnF9.lap = 0x78;
  KeyAssignments stopOnF9;
  stopOnF9.stop = 0x78;
  const auto lapTable = std::make_shared<const HotkeyTable>(lapOnF9);
  const auto stopTable = std::make_shared<const HotkeyTable>(stopOnF9);

  ManualTickSource ticks;
  std::vector<CommandId> commands;  // listening thread only, read after the join
  HotkeyMatcher matcher(ticks, [&](const HotkeyPress& p) { commands.push_back(p.command); });
  matcher.SetMap(FakeUsKeyCodeMap());
  matcher.Seed(std::array<std::uint8_t, 32>{});
  matcher.SetTable(lapTable);

  constexpr int kPresses = 20000;
  std::atomic<bool> done{false};
  std::thread listening([&] {
    for (int i = 0; i < kPresses; ++i) {
      matcher.KeyPressed(kKeyF9);
      matcher.KeyReleased(kKeyF9);
    }
    done = true;
  });
  int swaps = 0;
  while (!done) {
    matcher.SetTable(swaps % 2 == 0 ? stopTable : lapTable);
    ++swaps;
  }
  listening.join();

  ASSERT_EQ(commands.size(), static_cast<std::size_t>(kPresses));
  for (const CommandId c : commands) ASSERT_TRUE(c == CommandId::Lap || c == CommandId::Stop) << c;
}

}  // namespace
}  // namespace kronlet
