/*
 * Turns open child windows into saved layout records and stored records back into a restore plan.
 * RecordLayout numbers the windows by ordinal and tab position and joins the measurement titles;
 * PlanRestore reads the same ordinals, links and title order back, fitting each rectangle into the
 * child area through PlannedSize and PlannedOffset. FitsSettingsFile checks a recorded layout
 * against the settings file's text form.
 */
#include "core/app/window_layout.h"

#include <algorithm>
#include <limits>

#include "core/app/ini_file.h"
#include "core/app/settings_store.h"

namespace kronlet {
namespace {

// The window's size along one axis from the stored edges, in 64 bits so that no edge values overflow.
int PlannedSize(std::int64_t stored, int area, int minimum, int fallback) {
  // With area 800, minimum 100 and fallback 400: stored 0 gives 400 and 5000 gives 800; with area
  // 50 both bounds are 100, so 100. highest is raised to lowest so that std::clamp never gets
  // reversed bounds.
  const std::int64_t wanted = stored > 0 ? stored : fallback;
  const std::int64_t lowest = std::max(minimum, 1);
  const std::int64_t highest = std::max<std::int64_t>(area, lowest);
  return static_cast<int>(std::clamp(wanted, lowest, highest));
}

int PlannedOffset(std::int32_t stored, int area, int size) {
  // Area 800, size 300 and stored left 700 give 500; a window as large as the area or larger
  // starts at 0.
  return static_cast<int>(std::clamp<std::int64_t>(stored, 0, std::max(area - size, 0)));
}

PlannedWindow PlanWindow(const WindowPlacement& placement, const ChildArea& area) {
  const Rect32& r = placement.normalPosition;
  PlannedWindow window;
  // Sizes come from edge differences taken in 64 bits; offsets use the stored left and top edges.
  window.rect.width = PlannedSize(std::int64_t{r.right} - r.left, area.width, area.minWidth, area.defaultWidth);
  window.rect.height = PlannedSize(std::int64_t{r.bottom} - r.top, area.height, area.minHeight, area.defaultHeight);
  window.rect.x = PlannedOffset(r.left, area.width, window.rect.width);
  window.rect.y = PlannedOffset(r.top, area.height, window.rect.height);
  window.show = placement.showCmd == kShowMaximized   ? PlannedShow::Maximized
                : placement.showCmd == kShowMinimized ? PlannedShow::Minimized
                                                      : PlannedShow::Normal;
  return window;
}

// A planned window with what orders it.
struct Opened {
  PlannedRef ref;
  std::int32_t ordinal = 0;
  std::int32_t tabPosition = 0;
};

}  // namespace

SavedLayout RecordLayout(std::span<const LayoutWindowState> windows, std::span<const std::size_t> tabOrder) {
  const auto isMeasurement = [&](std::optional<std::size_t> index) {
    return index && *index < windows.size() && !windows[*index].graph;
  };
  // Ordinals 1, 2, ... in walk order; a graph without its measurement window gets none.
  std::vector<std::int32_t> ordinal(windows.size(), 0);
  // Example: a measurement window, its graph and a graph whose source closed get ordinals 1, 2 and
  // 0.
  std::int32_t next = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (!windows[i].graph || isMeasurement(windows[i].source)) ordinal[i] = ++next;
  }
  std::vector<std::int32_t> tabPosition(windows.size(), 0);
  std::int32_t tab = 0;
  for (const std::size_t index : tabOrder) {
    // Indices out of range, windows without an ordinal and repeats are skipped, so positions run
    // 1, 2, ... without gaps; with tabOrder 2, 1, 0 in the example the graph gets 1 and the
    // measurement window 2.
    if (index < windows.size() && ordinal[index] != 0 && tabPosition[index] == 0) tabPosition[index] = ++tab;
  }

  SavedLayout layout;
  std::vector<std::string> titles;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (ordinal[i] == 0) continue;
    ChildLayoutRecord record;
    record.kind = windows[i].graph ? kLayoutGraphWindow : kLayoutMeasurementWindow;
    record.ordinal = ordinal[i];
    record.tabPosition = tabPosition[i];
    record.placement = windows[i].placement;
    if (!windows[i].graph) {
      // A measurement window has at most one graph window; the first found is the one.
      for (std::size_t g = 0; g < windows.size(); ++g) {
        if (windows[g].graph && windows[g].source == i) {
          record.graphLink = ordinal[g];
          break;
        }
      }
      // Titles are pushed only for measurement windows, in record order, matching the measurement
      // count PlanRestore uses as the title index.
      titles.push_back(windows[i].title);
    }
    layout.records.push_back(record);
  }
  layout.titles = JoinTitles(titles);
  return layout;
}

// The read limit divided by the record size, rounded down.
std::size_t MaxLayoutWindows() { return IniFile::kMaxBinaryBytes / ChildLayoutRecord::kSize; }

bool FitsSettingsFile(const SavedLayout& layout) {
  // Written and read back as the settings file would be.
  const std::vector<std::uint8_t> bytes = EncodeChildLayout(layout.records);
  IniFile written;
  written.SetBinary("CHILDWINDOW", "PLACEMENT", bytes);
  written.SetString("CHILDWINDOW", "TITLE", layout.titles);
  IniFile read;
  // Parsing the written text back shows any value the text form cuts or alters.
  read.Parse(written.ToText());
  return read.GetBinary("CHILDWINDOW", "PLACEMENT") == bytes &&
         read.GetString("CHILDWINDOW", "TITLE", "") == layout.titles;
}

RestorePlan PlanRestore(std::span<const ChildLayoutRecord> records, std::string_view titles, const ChildArea& area) {
  RestorePlan plan;
  const std::vector<std::string> fields = SplitTitles(titles);
  // Marks graph records taken by a link, so two links to one ordinal open one graph.
  std::vector<bool> used(records.size(), false);
  std::vector<Opened> opened;
  for (const ChildLayoutRecord& record : records) {
    if (record.kind != kLayoutMeasurementWindow) continue;
    const std::size_t index = plan.measurements.size();
    PlannedMeasurement measurement;
    measurement.window = PlanWindow(record.placement, area);
    // The field index counts measurement records only, so graph records between them do not shift
    // the titles.
    if (index < fields.size() && !fields[index].empty()) measurement.title = fields[index];
    opened.push_back({{index, false}, record.ordinal, record.tabPosition});
    if (record.graphLink != 0) {
      for (std::size_t g = 0; g < records.size(); ++g) {
        if (used[g] || records[g].kind != kLayoutGraphWindow || records[g].ordinal != record.graphLink) continue;
        used[g] = true;
        measurement.graph = PlanWindow(records[g].placement, area);
        opened.push_back({{index, true}, records[g].ordinal, records[g].tabPosition});
        break;
      }
    }
    plan.measurements.push_back(std::move(measurement));
  }

  // Highest ordinal first; among equals the later opened first, so that the earlier one ends up above.
  std::vector<Opened> byOrdinal(opened.rbegin(), opened.rend());
  std::stable_sort(byOrdinal.begin(), byOrdinal.end(),
                   [](const Opened& a, const Opened& b) { return a.ordinal > b.ordinal; });
  for (const Opened& window : byOrdinal) plan.activation.push_back(window.ref);

  const auto positioned = [&](const Opened& window) {
    return window.tabPosition >= 1 && static_cast<std::size_t>(window.tabPosition) <= records.size();
  };
  std::vector<Opened> byTab = opened;
  std::stable_sort(byTab.begin(), byTab.end(), [&](const Opened& a, const Opened& b) {
    // Positions outside 1 to the record count sort as the largest value, after every positioned
    // window, and the stable sort keeps opening order among equals.
    const std::int64_t left = positioned(a) ? a.tabPosition : std::numeric_limits<std::int64_t>::max();
    const std::int64_t right = positioned(b) ? b.tabPosition : std::numeric_limits<std::int64_t>::max();
    return left < right;
  });
  for (const Opened& window : byTab) plan.tabs.push_back(window.ref);
  return plan;
}

}  // namespace kronlet
