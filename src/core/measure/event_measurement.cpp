/*
 * Maps the reports of the event measurement to engine actions, and checks and builds the window
 * lists of its dialog. EventReportFromNumber turns a raw number into an EventReport.
 * EventReportActions then chooses the actions from the report, the window it came from, the
 * configured targets and the run state. CheckEventTargets returns the first conflict between the
 * start, stop, lap and suspend targets, and AddEventListEntry keeps a dialog list sorted by text.
 */
#include "core/measure/event_measurement.h"

#include <algorithm>

#include "core/app/texts.h"

namespace kronlet {

namespace {

bool Contains(const std::vector<TargetWindow>& windows, TargetWindow window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

std::optional<std::size_t> IndexOf(const std::vector<TargetWindow>& windows, TargetWindow window) {
  const auto found = std::find(windows.begin(), windows.end(), window);
  if (found == windows.end()) return std::nullopt;
  return static_cast<std::size_t>(found - windows.begin());
}

}  // namespace

// Only the four defined report numbers map to a report; any other number gives nothing.
std::optional<EventReport> EventReportFromNumber(long number) {
  switch (number) {
    case static_cast<long>(EventReport::Click): return EventReport::Click;
    case static_cast<long>(EventReport::Stop): return EventReport::Stop;
    case static_cast<long>(EventReport::Lap): return EventReport::Lap;
    case static_cast<long>(EventReport::Suspend): return EventReport::Suspend;
    default: return std::nullopt;
  }
}

std::vector<EventAction> EventReportActions(EventReport report, TargetWindow window, const EventTargets& targets,
                                            RunStateKind state) {
  const bool running = state != RunStateKind::Idle;  // suspended runs are under way too
  switch (report) {
    case EventReport::Click:
      // An Idle or Suspended window gets Start, whatever targets it belongs to.
      if (state != RunStateKind::Running) return {EventAction::Start};
      // A window id of 0 matches no target. A running window that is no target gets no action.
      if (window != 0 && window == targets.stop) return {EventAction::Stop, EventAction::EndEventMeasurement};
    {
      // A window both a lap and a suspend target (the dialog keeps them apart) would do both.
      std::vector<EventAction> actions;
      if (window != 0 && Contains(targets.laps, window)) actions.push_back(EventAction::Lap);
      if (window != 0 && Contains(targets.suspends, window)) actions.push_back(EventAction::Suspend);
      return actions;
    }
    case EventReport::Stop:
      // A run counts whether it is Running or Suspended. An Idle window still ends the
      // measurement.
      if (running) return {EventAction::Stop, EventAction::EndEventMeasurement};
      return {EventAction::EndEventMeasurement};
    case EventReport::Lap:
      if (running) return {EventAction::Lap};
      return {};
    case EventReport::Suspend:
      if (state == RunStateKind::Running) return {EventAction::Suspend};
      return {};
  }
  // Reached only for a value outside the four named reports.
  return {};
}

EventTargetsCheck CheckEventTargets(const EventTargets& t) {
  using Focus = EventTargetsCheck::Focus;
  EventTargetsCheck check;
  // The checks run in a fixed order and the first conflict found is returned. A check with no
  // failText means the targets are accepted.
  if (t.start == 0 && t.stop == 0 && t.laps.empty() && t.suspends.empty()) {
    check.failText = kTextNoWindowSelected;
    return check;
  }
  if (t.start != 0) {
    if (t.start == t.stop) {
      check.failText = kTextSameStartStop;
      return check;
    }
    if (const auto lap = IndexOf(t.laps, t.start)) {
      check = {kTextSameStartLap, lap, std::nullopt, Focus::LapList};
      return check;
    }
  }
  if (t.stop != 0) {
    if (const auto lap = IndexOf(t.laps, t.stop)) {
      check = {kTextSameStopLap, lap, std::nullopt, Focus::LapList};
      return check;
    }
    if (const auto suspend = IndexOf(t.suspends, t.stop)) {
      check = {kTextSameStopSuspend, std::nullopt, suspend, Focus::SuspendList};
      return check;
    }
  }
  // Lists are searched in lap order, so the first lap window that is also a suspend target gives
  // both indexes.
  for (std::size_t l = 0; l < t.laps.size(); ++l) {
    if (const auto suspend = IndexOf(t.suspends, t.laps[l])) {
      check = {kTextSameLapSuspend, l, suspend, Focus::LapList};
      return check;
    }
  }
  return check;
}

EventListAdd AddEventListEntry(std::vector<std::pair<std::string, TargetWindow>>& entries, const std::string& text,
                               TargetWindow window) {
  EventListAdd result;
  // A full list is reported before looking for a duplicate, so adding an existing text to a full
  // list also reports full.
  if (entries.size() >= static_cast<std::size_t>(kMaxEventTargets)) {
    result.full = true;
    return result;
  }
  // entries must already be sorted by text for lower_bound to find the right place.
  const auto at = std::lower_bound(entries.begin(), entries.end(), text,
                                   [](const auto& entry, const std::string& t) { return entry.first < t; });
  const auto index = static_cast<std::size_t>(at - entries.begin());
  // If the text is already there, the entry and its window are kept and nothing is inserted. For
  // example, adding "B" to ["A","C"] inserts at 1, and adding "C" again selects 2.
  if (at == entries.end() || at->first != text) entries.insert(at, {text, window});
  result.select = index;
  return result;
}

}  // namespace kronlet
