// A measurement window under event measurement, driven by the reports the companion library would
// post, with a fake library that counts its calls.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/app/commands.h"
#include "support/main_frame_fixture.h"
#include "support/process_until.h"
#include "widgets/app/main_frame.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/indicator.h"

namespace kronlet {
namespace {

using test_support::ProcessUntil;

// Implements IEventHook by counting calls: SetHook keeps the targets and returns result, whose
// default 7 equals Report's default session, so reports sent without a session belong to the
// current watching.
class FakeHook final : public IEventHook {
 public:
  long SetHook(const EventTargets& targets) override {
    ++setCalls;
    lastTargets = targets;
    return result;
  }
  void EndHook() override { ++endCalls; }

  long result = 7;
  int setCalls = 0;
  int endCalls = 0;
  EventTargets lastTargets;
};

// Distinct handle values, so each click can be told apart by its target.
constexpr TargetWindow kStart = 0x10, kStop = 0x20, kLap = 0x30, kSuspend = 0x40;

class EventMeasurementTest : public test_support::MainFrameFixture {
 protected:
  CChildFrame2* Window() {
    // The first call opens a measurement window with New; later calls reuse Child(0).
    if (Frame().MeasurementWindowsInVisitOrder().empty()) Frame().OnCommand(CommandId::New);
    return Child(0);
  }
  // A failed ASSERT here ends only the helper, and the test carries on.
  void Begin(EventTargets targets) { ASSERT_TRUE(Window()->BeginEventMeasurement(hook_, std::move(targets))); }
  void Report(EventReport report, TargetWindow window = 0, long session = 7) {
    Window()->OnEventReport(report, window, session);
  }
  void Click(TargetWindow window) { Report(EventReport::Click, window); }
  RunStateKind State() { return Window()->Engine().State(); }
  // The laps taken: the rows of the run, less the running one.
  int Laps() { return Window()->Record().RowCount() - (State() == RunStateKind::Idle ? 0 : 1); }

  FakeHook hook_;
};

TEST_F(EventMeasurementTest, LapTargetsStartThenLapAndAToolbarStopEndsTheWatchingOnce) {
  EventTargets targets;
  targets.laps = {kLap};
  Begin(targets);
  EXPECT_EQ(hook_.setCalls, 1);
  EXPECT_EQ(hook_.lastTargets.laps, std::vector<TargetWindow>{kLap});
  EXPECT_TRUE(Window()->EventIndicator()->IsOn());
  EXPECT_EQ(State(), RunStateKind::Idle) << "the run waits for the first click";

  // The first click on a lap target starts the run instead of taking a lap.
  Click(kLap);
  EXPECT_EQ(State(), RunStateKind::Running);
  // The second click comes only once the run's rows exist, and the record then reaches two rows.
  test_support::MainFrameFixture::AwaitRunRows(Window());
  Click(kLap);
  ProcessUntil([&] { return Window()->Record().RowCount() == 2; });

  // The window's stop ends both the run and the watching, with one EndHook call.
  Window()->OnCommand(CommandId::Stop);
  EXPECT_EQ(State(), RunStateKind::Idle);
  EXPECT_EQ(hook_.endCalls, 1);
  EXPECT_FALSE(Window()->EventMeasuring());
  EXPECT_FALSE(Window()->EventIndicator()->IsOn());

  // A click queued before the end does not start a new run.
  const int rows = Window()->Record().RowCount();
  Click(kLap);
  QApplication::processEvents();
  EXPECT_EQ(State(), RunStateKind::Idle);
  EXPECT_EQ(Window()->Record().RowCount(), rows);
  EXPECT_EQ(hook_.endCalls, 1);
}

TEST_F(EventMeasurementTest, SuspendTargetSuspendsAndResumesAndTheStopTargetStops) {
  EventTargets targets;
  targets.start = kStart;
  targets.stop = kStop;
  targets.suspends = {kSuspend, kStart};
  Begin(targets);

  // kStart is also a suspend target, so its first click starts and its second suspends.
  Click(kStart);
  EXPECT_EQ(State(), RunStateKind::Running);
  Click(kStart);  // the start is also a suspend target
  EXPECT_EQ(State(), RunStateKind::Suspended);
  Click(kSuspend);  // resumes
  EXPECT_EQ(State(), RunStateKind::Running);
  Click(kSuspend);
  EXPECT_EQ(State(), RunStateKind::Suspended);
  Click(kStop);  // a click while suspended resumes, whichever target it is
  EXPECT_EQ(State(), RunStateKind::Running);
  Click(kStop);
  // From Running, the stop target ends the run and the watching together.
  EXPECT_EQ(State(), RunStateKind::Idle);
  EXPECT_EQ(hook_.endCalls, 1);
  EXPECT_FALSE(Window()->EventIndicator()->IsOn());
  Click(kStop);  // a second press of a double click
  EXPECT_EQ(State(), RunStateKind::Idle);
}

TEST_F(EventMeasurementTest, DestroyedTargetReportsAndOtherSessionsReports) {
  EventTargets targets;
  targets.laps = {kLap};
  targets.stop = kStop;
  Begin(targets);
  Report(EventReport::Click, kLap, 6);  // an earlier watching's report
  EXPECT_EQ(State(), RunStateKind::Idle);
  // With no run going, a Lap report has no effect.
  Report(EventReport::Lap);  // nothing runs: no lap, no start
  EXPECT_EQ(State(), RunStateKind::Idle);

  Click(kLap);
  test_support::MainFrameFixture::AwaitRunRows(Window());
  // Lap and Stop reports act with window 0, without naming a target.
  Report(EventReport::Lap);
  ProcessUntil([&] { return Window()->Record().RowCount() == 2; });
  Report(EventReport::Stop);
  EXPECT_EQ(State(), RunStateKind::Idle);
  EXPECT_EQ(hook_.endCalls, 1);
}

TEST_F(EventMeasurementTest, AStopReportWithoutARunEndsTheWatching) {
  EventTargets targets;
  targets.stop = kStop;
  Begin(targets);
  // A Stop report ends the watching even when no run has started.
  Report(EventReport::Stop);
  EXPECT_EQ(hook_.endCalls, 1);
  EXPECT_FALSE(Window()->EventMeasuring());
}

TEST_F(EventMeasurementTest, AFailedSetHookLeavesTheWindowOff) {
  // SetHook returns -1, which BeginEventMeasurement treats as failure.
  hook_.result = -1;
  EventTargets targets;
  targets.laps = {kLap};
  EXPECT_FALSE(Window()->BeginEventMeasurement(hook_, targets));
  EXPECT_FALSE(Window()->EventMeasuring());
  EXPECT_FALSE(Window()->EventIndicator()->IsOn());
  // A report carrying the failed session's -1 is ignored.
  Report(EventReport::Click, kLap, -1);
  EXPECT_EQ(State(), RunStateKind::Idle);
  // Start and stop still work with no watching, and neither may reach EndHook.
  Window()->OnCommand(CommandId::Start);
  Window()->OnCommand(CommandId::Stop);
  EXPECT_EQ(hook_.endCalls, 0) << "EndHook only follows a successful SetHook";
}

TEST_F(EventMeasurementTest, ClosingTheWindowEndsTheWatching) {
  EventTargets targets;
  targets.laps = {kLap};
  Begin(targets);
  Window()->close();
  EXPECT_EQ(hook_.endCalls, 1) << "the watching ends when the window closes";
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::EventMeasureCancel));
  // Flushing deferred deletes destroys the closed window; the count staying at 1 shows that
  // destruction does not end the watching again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame().MeasurementWindowsInVisitOrder().empty());
  EXPECT_EQ(hook_.endCalls, 1);
}

// イベント計測の中止 ends the watching of the window under event measurement and leaves its run going.
TEST_F(EventMeasurementTest, CancelEndsTheWatchingButNotTheRun) {
  EventTargets targets;
  targets.laps = {kLap};
  Begin(targets);
  Click(kLap);
  ASSERT_EQ(State(), RunStateKind::Running);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::EventMeasureCancel));
  // Cancel ends only the watching, so the run stays Running and the cancel command becomes
  // disabled.
  Frame().OnCommand(CommandId::EventMeasureCancel);
  EXPECT_EQ(hook_.endCalls, 1);
  EXPECT_EQ(State(), RunStateKind::Running);
  EXPECT_FALSE(Window()->EventIndicator()->IsOn());
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::EventMeasureCancel));
  Window()->OnCommand(CommandId::Stop);
  EXPECT_EQ(hook_.endCalls, 1) << "a stop after the end does not end it again";
}

}  // namespace
}  // namespace kronlet
