/*
 * Applies one all-window command to each window in the order given, all with the same instant. It
 * also answers whether each command has anything to act on. The enable rules read only each
 * window's run state.
 */
#include "core/measure/all_windows.h"

#include <algorithm>

namespace kronlet {

void AllWindowCommands::Start(MeasurementWindows windows, const SharedInstant& at) {
  for (IMeasurement* window : windows) window->StartShared(at);
}

void AllWindowCommands::Lap(MeasurementWindows windows, const SharedInstant& at) {
  for (IMeasurement* window : windows) window->LapShared(at);
}

void AllWindowCommands::Suspend(MeasurementWindows windows, const SharedInstant& at) {
  for (IMeasurement* window : windows) window->SuspendShared(at);
}

void AllWindowCommands::Stop(MeasurementWindows windows, const SharedInstant& at) {
  for (IMeasurement* window : windows) window->StopShared(at);
}

void AllWindowCommands::ClearAll(MeasurementWindows windows) const {
  for (IMeasurement* window : windows) {
    // A running or suspended window keeps its results.
    if (!window->IsMeasuring()) window->ClearResults();
  }
}

bool AllWindowCommands::CanStart(MeasurementWindows windows) {
  // True when some window is idle or suspended, since Start either begins or resumes such a
  // window.
  return std::any_of(windows.begin(), windows.end(),
                     [](const IMeasurement* w) { return w->State() != RunStateKind::Running; });
}

bool AllWindowCommands::CanLapOrStop(MeasurementWindows windows) {
  return std::any_of(windows.begin(), windows.end(), [](const IMeasurement* w) { return w->IsMeasuring(); });
}

bool AllWindowCommands::CanSuspend(MeasurementWindows windows) {
  return std::any_of(windows.begin(), windows.end(),
                     [](const IMeasurement* w) { return w->State() == RunStateKind::Running; });
}

bool AllWindowCommands::CanClearAll(MeasurementWindows windows) {
  // No windows means nothing to clear; otherwise every window must be idle.
  return !windows.empty() && !CanLapOrStop(windows);
}

}  // namespace kronlet
