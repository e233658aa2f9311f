#pragma once
// The saved window layout: which child windows are open, where, under which titles, in which tab
// order and which one is active. Recording turns the open windows into layout records; restoring
// turns stored records into a plan of windows to open. The records come from the settings file,
// which anyone can edit, so the plan trusts none of their numbers: every link, position and
// rectangle is checked, and whatever does not fit is dropped, appended or moved into the child area.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/layout_records.h"

namespace kronlet {

// One open child window, as recording takes it.
struct LayoutWindowState {
  bool graph = false;
  // For a graph window: the index, in the same list, of the measurement window it draws; none once
  // that window has closed (such a graph is not part of the layout).
  std::optional<std::size_t> source;
  WindowPlacement placement;
  std::string title;  // measurement windows only
};

struct SavedLayout {
  std::vector<ChildLayoutRecord> records;
  std::string titles;  // CHILDWINDOW/TITLE: the measurement windows' titles in record order, tab-joined
};

// The records of the windows given from the active window down the stacking order. tabOrder holds
// indices into windows in tab order; a window left out of it, or out of the layout, has no tab
// position, and the positions of the others close up.
SavedLayout RecordLayout(std::span<const LayoutWindowState> windows, std::span<const std::size_t> tabOrder);

// The most windows whose records the settings file gives back whole: its read limit cuts longer values.
std::size_t MaxLayoutWindows();
// Whether the layout's values would be read back from the settings file as they were written.
bool FitsSettingsFile(const SavedLayout& layout);

enum class PlannedShow { Normal, Minimized, Maximized };

// A rectangle in the child area, its size at least 1 by 1.
struct PlannedRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const PlannedRect&) const = default;
};

struct PlannedWindow {
  PlannedRect rect;
  PlannedShow show = PlannedShow::Normal;

  bool operator==(const PlannedWindow&) const = default;
};

struct PlannedMeasurement {
  PlannedWindow window;
  std::optional<std::string> title;  // none: the window keeps its default title
  std::optional<PlannedWindow> graph;
};

// A window of the plan: the measurement window of that index, or its graph window.
struct PlannedRef {
  std::size_t measurement = 0;
  bool graph = false;

  bool operator==(const PlannedRef&) const = default;
};

struct RestorePlan {
  std::vector<PlannedMeasurement> measurements;  // in the order they open
  std::vector<PlannedRef> activation;            // activated in this order: the last ends up active
  std::vector<PlannedRef> tabs;                  // every planned window exactly once, in tab order
};

// The child area the windows are placed in, with the smallest size a window takes and the size given
// to a window whose stored size is not usable.
struct ChildArea {
  int width = 0;
  int height = 0;
  int minWidth = 1;
  int minHeight = 1;
  int defaultWidth = 400;
  int defaultHeight = 300;
};

// The plan for the stored records and titles:
// - Records of the measurement kind open a window each, in stored order; graph records are used only
//   through a measurement record's link; records of any other kind are skipped.
// - A link opens a graph window when it names the ordinal of a graph record not yet taken by another
//   link; a link to no record, to a measurement record or to a graph record already used opens none.
// - The n-th title field names the n-th measurement window; a missing or empty field (a title cannot
//   be empty) leaves the default title.
// - Windows are activated from the highest ordinal down, so the lowest ends up active; among equal
//   ordinals the one stored first ends up above.
// - Tab positions 1 to the number of records order the tabs, equal positions in opening order; the
//   windows without such a position follow in opening order.
// - Each rectangle is moved and cut into the area: a size of 0 or less takes the default size, a size
//   is at least the minimum and at most the area (or the minimum when that is larger), and the window
//   lies inside the area as far as its size allows. Only the maximised and minimised states are taken
//   over; any other state is the normal one.
RestorePlan PlanRestore(std::span<const ChildLayoutRecord> records, std::string_view titles, const ChildArea& area);

}  // namespace kronlet
