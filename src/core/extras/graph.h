#pragma once
// The graph of a measurement window's lap times: one point per lap row from left to right, its height
// proportional to the lap time, with an axis scaled to the longest lap, labels, a grid, the average
// line and the lap names written downwards under the points. This is the whole arithmetic of the
// graph window: statistics, axis, geometry, zoom, scrolling and hit tests. The window draws what the
// layout gives and paints only the part in view.
//
// Coordinates are pixels of the drawing (the scrollable area, not the window), x to the right and y
// downwards from its top-left corner. Rectangles are half-open: [left, right) x [top, bottom).

#include <cstdint>
#include <string>
#include <vector>

#include "core/measure/lap_record.h"
#include "core/measure/time_values.h"
#include "core/results/text_measurer.h"

namespace kronlet {

struct GraphRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(std::int32_t x, std::int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const GraphRect&) const = default;
};

// One plotted lap row.
struct CGraphData {
  std::string name;  // the row's lap name
  CLapData lap;      // lap time and its parts; measured rows are "timed"
  bool timed = false;
  std::int32_t nameLength = 0;     // the name's length in the vertical name font
  std::int32_t nameThickness = 0;  // and its line height
  // Placed by the layout.
  std::int32_t x = 0, y = 0;
  GraphRect marker;    // the point's circle
  GraphRect nameRect;  // where the name stands, for tool tips
};

// Over the timed points only. Sums are 64-bit: a few long laps pass the 32-bit range of one value.
struct GraphStatistics {
  std::int32_t count = 0;
  TimeSumMs total = 0;        // ms
  TimeMs longest = 0;         // ms
  std::uint64_t average = 0;  // ms: the mean rounded half up to hundredths of a second; 0 without points
};
GraphStatistics ComputeGraphStatistics(const std::vector<CGraphData>& points);

// The vertical axis: its top value and the distance between its five labels, in ms.
struct GraphAxis {
  std::uint64_t maximum = 0;
  std::uint64_t step = 0;
};
// The axis top for the longest lap: the next whole tenth of a second, second, minute or half hour
// (whole hour from ten hours on) above it; the exact values 0, 1 s, 1 min, 1 h and 10 h stay.
std::uint64_t GraphAxisMaximum(TimeMs longest);
// The axis for a precision mode (the window's lap precision): at the two coarse modes the step is a
// whole number of seconds and the top is raised to five steps.
GraphAxis MakeGraphAxis(TimeMs longest, LapPrecision mode);
// An axis label: the value one precision coarser than the mode, rounded.
std::string GraphAxisLabel(std::uint64_t ms, LapPrecision mode);

// The smallest drawing, and the largest a zoom reaches.
inline constexpr std::int32_t kGraphMinSize = 65;
inline constexpr std::int32_t kGraphMaxSize = 1000000;
inline constexpr std::int32_t kGraphZoomStep = 50;

struct GraphLabel {
  std::string text;
  GraphRect box;  // drawn right-aligned and vertically centred
};

// Where everything stands for the current drawing size.
struct GraphLayout {
  std::int32_t width = 1000, height = 1000;  // the drawing
  // The plot area: outlined on its edge pixels and filled inside.
  GraphRect plot;
  std::int32_t baseline = 0;  // y of a lap time of 0 (and of untimed rows)
  GraphAxis axis;
  std::vector<std::int32_t> gridY;  // dotted lines across the plot; none without points or axis
  std::vector<GraphLabel> labels;   // the five axis labels, bottom up
  bool hasAverage = false;          // the average line across the plot at averageY
  std::int32_t averageY = 0;
  std::int32_t nameTop = 0;  // names are written downwards from here, centred on their point's x
};

// Indexes [first, end) of points.
struct GraphPointRange {
  std::size_t first = 0, end = 0;
};

// What a tool tip shows for a pointer position.
struct GraphTip {
  enum class Kind { None, Point, Name };
  Kind kind = Kind::None;  // None: hide the tip
  std::size_t index = 0;
  std::string text;          // may be empty for a hit (an untimed point, an unnamed row)
  bool nameColours = false;  // a name's tip stands on light green
};

// The graph view's state: the points, the precision mode taken when the graph was opened, the
// drawing size with its shrink flags, and the layout.
class CGraphModel {
 public:
  explicit CGraphModel(LapPrecision mode) : mode_(mode) {}

  LapPrecision mode() const { return mode_; }

  // New points from the lap list (names measured once here); the caller then fits.
  void Rebuild(const LapRows& rows, const TextMeasurer& measurer);
  const std::vector<CGraphData>& Points() const { return points_; }
  const GraphStatistics& Statistics() const { return statistics_; }

  // --- Drawing size ---
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  bool CanShrinkHorizontally() const { return canShrinkH_; }
  bool CanShrinkVertically() const { return canShrinkV_; }
  bool CanGrowHorizontally() const { return width_ < kGraphMaxSize; }
  bool CanGrowVertically() const { return height_ < kGraphMaxSize; }
  void GrowHorizontally();
  void ShrinkHorizontally();
  void GrowVertically();
  void ShrinkVertically();
  // The drawing takes the view's client size; scroll bars that are showing count as client area.
  void Fit(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t verticalBarWidth = 0,
           std::int32_t horizontalBarHeight = 0);

  // Places everything for the current size (after a rebuild, a zoom, a fit, new colours).
  void Layout(const TextMeasurer& measurer);
  const GraphLayout& layout() const { return layout_; }

  // --- Painting a part of the drawing ---
  // The points whose marker, name or grid line reaches into the columns [left, right), with one
  // more on each side so that the line enters and leaves the part.
  GraphPointRange PointsIn(std::int32_t left, std::int32_t right) const;
  // The line through the points of a range, with every run of points on one column reduced to its
  // first, lowest, highest and last point: the same pixels at any number of points.
  std::vector<std::size_t> LinePoints(GraphPointRange range) const;
  // The markers of a range, each spot once.
  std::vector<std::size_t> MarkerPoints(GraphPointRange range) const;
  // The first point of each column of a range: one grid line a column is the same line drawn once,
  // and names that share a column would only be written over each other.
  std::vector<std::size_t> ColumnStarts(GraphPointRange range) const;

  // --- Pointer ---
  // The tip for a position in the drawing (the pointer plus the scroll position).
  GraphTip TipAt(std::int32_t x, std::int32_t y) const;

  // --- Status bar ---
  std::string AverageText() const;  // pane 1
  std::string TotalText() const;    // pane 2

 private:
  LapPrecision mode_;
  std::vector<CGraphData> points_;
  GraphStatistics statistics_;
  std::int32_t width_ = 1000, height_ = 1000;
  bool canShrinkH_ = true, canShrinkV_ = true;
  GraphLayout layout_;
  std::int32_t reach_ = 3;  // how far a marker or name reaches left and right of its point
};

// --- Scrolling: a position never passes the drawing ---

// The largest scroll position: the drawing less the client area, at least 0.
std::int32_t GraphScrollLimit(std::int32_t drawing, std::int32_t client);
std::int32_t ClampGraphScroll(std::int64_t position, std::int32_t drawing, std::int32_t client);
// An arrow key: a tenth of a page of a tenth of the drawing (at least one pixel) back (-1) or on (+1).
std::int32_t GraphArrowScroll(std::int32_t position, int direction, std::int32_t drawing, std::int32_t client);
// Dragging: the drawing follows the pointer, which moved by `moved` pixels.
std::int32_t GraphDragScroll(std::int32_t position, std::int32_t moved, std::int32_t drawing, std::int32_t client);

}  // namespace kronlet
