/*
 * Checks three pure rules of the measurement window: which commands are enabled for a given window
 * state, which action a pressed key triggers, and how window titles are cleaned.
 * MeasurementCommandEnabled takes a CommandId and a MeasurementWindowState and returns an optional
 * bool, which is empty for commands it does not judge. Each test builds a default state, sets only
 * the fields the case needs, and compares the result with a table or a fixed expectation.
 * DecideStartSuspendKey is driven by a table of pressed key, the assigned start and suspend keys,
 * and the run state.
 */
#include "core/measure/window_rules.h"

#include <gtest/gtest.h>

#include "core/app/app_settings.h"
#include "core/app/commands.h"

namespace kronlet {
namespace {

// Start counts as resume in Suspended, so it is enabled there as well as in Idle. Clear is enabled
// only in Idle, and Lap and Stop are enabled in both Running and Suspended.
TEST(MeasurementCommandEnabled, RunCommandsFollowTheRunState) {
  const struct {
    RunStateKind run;
    bool start, lap, suspend, stop, clear;
  } cases[] = {
      {RunStateKind::Idle, true, false, false, false, true},
      {RunStateKind::Running, false, true, true, true, false},
      {RunStateKind::Suspended, true, true, false, true, false},
  };
  for (const auto& c : cases) {
    MeasurementWindowState s;
    s.run = c.run;
    EXPECT_EQ(MeasurementCommandEnabled(CommandId::Start, s), c.start);
    EXPECT_EQ(MeasurementCommandEnabled(CommandId::Lap, s), c.lap);
    EXPECT_EQ(MeasurementCommandEnabled(CommandId::Suspend, s), c.suspend);
    EXPECT_EQ(MeasurementCommandEnabled(CommandId::Stop, s), c.stop);
    EXPECT_EQ(MeasurementCommandEnabled(CommandId::Clear, s), c.clear);
  }
  // About is outside the measurement rules, so the result holds no value at all rather than false.
  EXPECT_FALSE(MeasurementCommandEnabled(CommandId::About, MeasurementWindowState{}).has_value());
}

TEST(MeasurementCommandEnabled, RowCommands) {
  MeasurementWindowState s;
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::Recalculate, s), false) << "no rows, nothing to recalculate";
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::StartFromHere, s), false);
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::Print, s), false) << "no checked row";
  // A default state has no rows, no selection and no check marks; these four fields together
  // satisfy every row command below.
  s.rowCount = 3;
  s.selectedCount = 1;
  s.hasFocusedSelectedRow = true;
  s.anyRowChecked = true;
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::Recalculate, s), true);
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::StartFromHere, s), true);
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::DeleteLap, s), true);
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::Print, s), true);

  // Only the run state changes from the block above. Recalculate stays enabled, while DeleteLap
  // and Print are turned off during a run.
  s.run = RunStateKind::Running;
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::Recalculate, s), true) << "also during a run";
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::DeleteLap, s), false);
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::Print, s), false);
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::EditLapTime, s), true) << "another row than the running one";
  // The edit commands depend on whether the focused row is the one being timed, not on the run
  // state alone.
  s.focusedRowIsRunning = true;
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::EditLapTime, s), false) << "never the running row";
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::EditClockTime, s), false);
  // Setting editingName brings DeleteLap back even though the state is still Running.
  s.editingName = true;
  EXPECT_EQ(MeasurementCommandEnabled(CommandId::DeleteLap, s), true) << "Delete works inside the name editor";
}

TEST(DecideStartSuspendKey, SeparateAndSharedKeys) {
  // A modifier is ORed onto the base key code, so AltF5 and CtrlF5 are different values from F5,
  // and a plain equality test tells them apart.
  constexpr std::int32_t F5 = 116, F7 = 118, AltF5 = kKeyAlt | 116, CtrlF5 = kKeyCtrl | 116;
  const struct {
    std::int32_t pressed, start, suspend;
    RunStateKind state;
    KeyAction action;
  } cases[] = {
      {F5, F5, F7, RunStateKind::Idle, KeyAction::Start},
      {F5, F5, F7, RunStateKind::Suspended, KeyAction::Start},
      {F5, F5, F7, RunStateKind::Running, KeyAction::None},
      {F7, F5, F7, RunStateKind::Running, KeyAction::Suspend},
      {F7, F5, F7, RunStateKind::Idle, KeyAction::None},
      // One key for both: it starts, suspends and resumes in turn.
      {F5, F5, F5, RunStateKind::Idle, KeyAction::Start},
      {F5, F5, F5, RunStateKind::Running, KeyAction::Suspend},
      {F5, F5, F5, RunStateKind::Suspended, KeyAction::Start},
      // Modifiers must match exactly.
      {AltF5, F5, F7, RunStateKind::Idle, KeyAction::None},
      {CtrlF5, CtrlF5, F7, RunStateKind::Idle, KeyAction::Start},
      {F5, CtrlF5, F7, RunStateKind::Idle, KeyAction::None},
      // No key assigned never matches.
      {F5, 0, 0, RunStateKind::Idle, KeyAction::None},
  };
  // The streamed codes name the failing row of the table, because the loop itself gives no case
  // label.
  for (const auto& c : cases) {
    EXPECT_EQ(DecideStartSuspendKey(c.pressed, c.start, c.suspend, c.state), c.action)
        << c.pressed << " start " << c.start << " suspend " << c.suspend;
  }
}

TEST(WindowTitle, ControlCharactersBecomeSpacesAndDefaultsCount) {
  // Tab, CR, LF and DEL each become one space, so the length stays the same. The CR LF pair
  // becomes two spaces.
  EXPECT_EQ(SanitizeWindowTitle("a\tb\r\nc\x7F"), "a b  c ");
  // The two bytes C2 85 encode the C1 control U+0085 and collapse into a single space; the
  // Japanese characters around them pass through unchanged.
  EXPECT_EQ(SanitizeWindowTitle("計測\xC2\x85終了"), "計測 終了");
  EXPECT_EQ(SanitizeWindowTitle("ラップタイム1"), "ラップタイム1");
  // The default title is the fixed prefix followed by the number given.
  EXPECT_EQ(DefaultWindowTitle(3), "ラップタイム3");
}

}  // namespace
}  // namespace kronlet
