// The companion library as the program loads it, against a private Xvfb with other programs'
// windows and real clicks: reports arrive at the notify window as client messages, the clicked
// program still gets its click, and a closed target reports where its check says so.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/hook/hook_exports.h"
#include "platform/hook_library.h"
#include "support/xvfb.h"

namespace kronlet::hook {
namespace {

using test_support::RunningProgram;
using test_support::RunProgram;
using test_support::XvfbServer;

struct Received {
  long report;
  unsigned long window;
  long session;
};

class HookLibraryOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("DISPLAY", server_.Display().c_str(), 1);
    control_ = XOpenDisplay(server_.Display().c_str());
    ASSERT_NE(control_, nullptr);
    notify_ = XCreateSimpleWindow(control_, DefaultRootWindow(control_), 0, 0, 1, 1, 0, 0, 0);
    reportAtom_ = XInternAtom(control_, kReportAtomName, False);
    XSync(control_, False);
    std::string whyNot;
    ASSERT_TRUE(library_.Load(KRONLET_HOOK_LIBRARY, whyNot)) << whyNot;
    setHook_ = library_.SetHook();
    endHook_ = library_.EndHook();
  }
  void TearDown() override {
    if (endHook_ != nullptr) endHook_();
    if (control_ != nullptr) XCloseDisplay(control_);
  }

  unsigned long FindWindow(const std::string& name) {
    const std::string found = RunProgram({"xdotool", "search", "--sync", "--name", name}, server_.Display());
    return std::stoul(found.substr(0, found.find('\n')));
  }
  void ClickOn(unsigned long window) {
    RunProgram({"xdotool", "mousemove", "--window", std::to_string(window), "20", "20", "click", "1"},
               server_.Display());
  }
  // The next report at the notify window, waiting at most 10 s.
  std::optional<Received> NextReport() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      while (XPending(control_) > 0) {
        XEvent event;
        XNextEvent(control_, &event);
        if (event.type == ClientMessage && event.xclient.message_type == reportAtom_) {
          return Received{event.xclient.data.l[0], static_cast<unsigned long>(event.xclient.data.l[1]),
                          event.xclient.data.l[2]};
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }

  XvfbServer server_;
  Display* control_ = nullptr;
  unsigned long notify_ = 0;
  Atom reportAtom_ = 0;
  HookLibrary library_;
  HookLibrary::SetHookFunction setHook_ = nullptr;
  HookLibrary::EndHookFunction endHook_ = nullptr;
};

TEST_F(HookLibraryOnXvfb, ClicksAndAClosedStopTargetReachTheNotifyWindow) {
  RunningProgram xev({"xev", "-geometry", "200x200+10+10"}, server_.Display());
  const unsigned long lap = FindWindow("^Event Tester$");
  auto xmessage = std::make_unique<RunningProgram>(
      std::vector<std::string>{"xmessage", "-geometry", "+400+400", "-title", "stop target", "stop"},
      server_.Display());
  const unsigned long stop = FindWindow("^stop target$");

  const int session = setHook_(notify_, 0, stop, &lap, nullptr, 1, 0, 0, 0, 1);
  ASSERT_NE(session, -1);
  // A second watching is refused while one runs.
  EXPECT_EQ(setHook_(notify_, 0, stop, &lap, nullptr, 1, 0, 0, 0, 1), -1);

  ClickOn(lap);  // into xev's inner window: reported for its top-level window
  std::optional<Received> r = NextReport();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->report, 1044);
  EXPECT_EQ(r->window, lap);
  EXPECT_EQ(r->session, session);
  EXPECT_TRUE(xev.WaitForOutput("ButtonPress event")) << xev.Output();

  xmessage.reset();  // ended by its PID
  r = NextReport();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->report, 1045);
  EXPECT_EQ(r->window, stop);

  endHook_();
  // A new watching is accepted after the end and carries a new session number.
  const int next = setHook_(notify_, lap, 0, nullptr, nullptr, 0, 0, 0, 0, 0);
  EXPECT_NE(next, -1);
  EXPECT_NE(next, session);
}

TEST_F(HookLibraryOnXvfb, BadArgumentsFail) {
  const unsigned long lap = 0x1234;
  EXPECT_EQ(setHook_(0, 0, 0, &lap, nullptr, 1, 0, 0, 0, 0), -1);           // no notify window
  EXPECT_EQ(setHook_(notify_, 0, 0, &lap, nullptr, 101, 0, 0, 0, 0), -1);   // more than 100
  EXPECT_EQ(setHook_(notify_, 0, 0, nullptr, nullptr, -1, 0, 0, 0, 0), -1);  // a negative count
}

// A target id that names no window (it closed before the watching began) costs nothing: the other
// targets are still watched. After the library is unloaded, an X error on another connection still
// finds the error handler the library installed.
int errorsSeen = 0;
int CountError(Display*, XErrorEvent*) {
  ++errorsSeen;
  return 0;
}

TEST_F(HookLibraryOnXvfb, AVanishedTargetIsToleratedAndUnloadingKeepsTheErrorHandler) {
  // Set before the library's own, which hands errors of other connections on to it.
  XSetErrorHandler(CountError);
  RunningProgram xev({"xev", "-geometry", "200x200+10+10"}, server_.Display());
  const unsigned long real = FindWindow("^Event Tester$");
  const unsigned long laps[] = {0x7ffff0, real};
  ASSERT_NE(setHook_(notify_, 0, 0, laps, nullptr, 2, 1, 0, 0, 0), -1);
  ClickOn(real);
  std::optional<Received> r;
  do {
    r = NextReport();  // the vanished target may be reported as destroyed first
    ASSERT_TRUE(r.has_value());
  } while (r->report != 1044);
  EXPECT_EQ(r->window, real);

  endHook_();
  endHook_ = nullptr;
  library_.Unload();
  XWindowAttributes attributes;
  EXPECT_EQ(XGetWindowAttributes(control_, 0x7ffff0, &attributes), 0);
  XSync(control_, False);
  EXPECT_EQ(errorsSeen, 1) << "the error went through the library's handler to the one before it";
}

TEST(HookLibrary, OnlyAnAbsolutePathToACompleteLibraryLoads) {
  const std::filesystem::path built(KRONLET_HOOK_LIBRARY);
  struct Case {
    const char* what;
    std::filesystem::path path;
  };
  const Case cases[] = {
      {"a bare file name, which the library path would resolve", built.filename()},
      {"a missing file", built.parent_path() / "no-such-library.so"},
      {"a library without the two entry points", KRONLET_OTHER_LIBRARY},
  };
  for (const Case& c : cases) {
    HookLibrary library;
    std::string whyNot;
    EXPECT_FALSE(library.Load(c.path, whyNot)) << c.what;
    EXPECT_FALSE(library.Loaded()) << c.what;
    EXPECT_EQ(library.SetHook(), nullptr) << c.what;
    EXPECT_FALSE(whyNot.empty()) << c.what;
  }
}

}  // namespace
}  // namespace kronlet::hook
