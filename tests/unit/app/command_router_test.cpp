/*
 * Tests how CommandRouter finds a command through a CommandChain of up to four CommandTables:
 * view, window, frame and application, in that order. The fixture's lambda builds a fresh chain on
 * every query. Flipping viewPresent_ or windowPresent_ therefore drops those tables from later
 * lookups. Handlers append their name to ran_, which records which tables ran and in what order.
 */
#include "core/app/command_router.h"

#include <gtest/gtest.h>

#include <string>

namespace kronlet {
namespace {

// Four tables in routing order, each noting in `ran` which one handled a command.
class CommandRouterTest : public ::testing::Test {
 protected:
  CommandRouterTest()
      : router_([this] {
          return CommandChain{viewPresent_ ? &view_ : nullptr, windowPresent_ ? &window_ : nullptr, &frame_,
                              &application_};
        }) {}

  // Entries added here have a fixed enable rule and no check rule. The name is captured by value,
  // so the handler does not depend on the caller's string.
  void Register(CommandTable& table, CommandId id, const std::string& name, bool enabled) {
    table.Add(
        id, [this, name] { ran_ += name; }, [enabled] { return enabled; });
  }

  CommandTable view_, window_, frame_, application_;
  bool viewPresent_ = true;
  bool windowPresent_ = true;
  std::string ran_;
  CommandRouter router_;
};

TEST_F(CommandRouterTest, TheFirstTableInTheChainDecides) {
  Register(view_, CommandId::Copy, "view", true);
  Register(frame_, CommandId::Copy, "frame", false);
  Register(window_, CommandId::Start, "window", false);
  Register(application_, CommandId::Start, "app", true);
  Register(application_, CommandId::About, "app", true);

  EXPECT_TRUE(router_.IsEnabled(CommandId::Copy)) << "the view's rule, not the frame's";
  EXPECT_TRUE(router_.Execute(CommandId::Copy));
  EXPECT_FALSE(router_.IsEnabled(CommandId::Start)) << "the window's rule hides the application's";
  EXPECT_FALSE(router_.Execute(CommandId::Start));
  EXPECT_TRUE(router_.Execute(CommandId::About));
  // Only the view's Copy and the application's About ran; the disabled window Start added nothing.
  EXPECT_EQ(ran_, "viewapp");

  // Without an active window the command falls through to the next table that has it.
  viewPresent_ = windowPresent_ = false;
  // With the view and window gone, Copy resolves to the frame's entry, which is disabled.
  EXPECT_FALSE(router_.IsEnabled(CommandId::Copy));
  EXPECT_TRUE(router_.Execute(CommandId::Start));
  // Start now reaches the application table and runs, appending a third name.
  EXPECT_EQ(ran_, "viewappapp");
}

TEST_F(CommandRouterTest, ACommandNobodyHasIsDisabledAndDoesNothing) {
  EXPECT_FALSE(router_.IsEnabled(CommandId::Options));
  EXPECT_FALSE(router_.IsChecked(CommandId::Options));
  EXPECT_FALSE(router_.Execute(CommandId::Options));
  EXPECT_EQ(router_.Find(CommandId::Options), nullptr);
}

TEST_F(CommandRouterTest, CheckRules) {
  bool onTop = false;
  frame_.Add(
      CommandId::AlwaysOnTop, [&] { onTop = !onTop; }, [] { return true; }, [&] { return onTop; });
  Register(frame_, CommandId::Cascade, "cascade", true);
  EXPECT_FALSE(router_.IsChecked(CommandId::AlwaysOnTop));
  router_.Execute(CommandId::AlwaysOnTop);
  EXPECT_TRUE(router_.IsChecked(CommandId::AlwaysOnTop));
  EXPECT_FALSE(router_.IsChecked(CommandId::Cascade)) << "no check rule: never checked";
}

// A handler that removes its own window (closing it) must not run on a destroyed entry.
TEST_F(CommandRouterTest, AHandlerMayDestroyItsOwnTable) {
  auto table = std::make_unique<CommandTable>();
  bool ran = false;
  table->Add(
      CommandId::Close,
      [&] {
        // Resetting the unique_ptr destroys the table, and with it this entry, while its handler
        // is still running. The router must still report success afterwards.
        table.reset();
        ran = true;
      },
      [] { return true; });
  CommandRouter router([&] { return CommandChain{nullptr, table.get(), nullptr, nullptr}; });
  EXPECT_TRUE(router.Execute(CommandId::Close));
  EXPECT_TRUE(ran);
  // After the reset, table.get() is null, so the chain holds no table and the command reads as
  // disabled.
  EXPECT_FALSE(router.IsEnabled(CommandId::Close));
}

}  // namespace
}  // namespace kronlet
