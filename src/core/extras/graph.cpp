/*
 * Turns lap rows into the lap-time graph: statistics over the timed points, an axis top rounded up
 * from the longest lap, and pixel places for points, names, grid lines and labels. Rebuild fills
 * the points and statistics, Fit or the zoom methods set the drawing size, and Layout must run
 * after either before PointsIn, LinePoints, MarkerPoints, ColumnStarts or TipAt, which read the x,
 * y, marker, nameRect and reach_ it sets. Those painting helpers rely on x never decreasing with
 * the index, which Layout's even spacing from plotLeft gives. The scroll helpers keep a position
 * within [0, drawing - client].
 */
#include "core/extras/graph.h"

#include <algorithm>
#include <unordered_set>

namespace kronlet {
namespace {

constexpr std::uint64_t kSecond = 1000;
constexpr std::uint64_t kMinute = 60 * kSecond;
constexpr std::uint64_t kHour = 60 * kMinute;

// The lowest 60 pixels of the drawing hold the names; a lap time of 0 stands just above them.
constexpr std::int32_t kNameBand = 60;
constexpr std::int32_t kMarkerRadius = 3;

}  // namespace

GraphStatistics ComputeGraphStatistics(const std::vector<CGraphData>& points) {
  GraphStatistics s;
  for (const CGraphData& point : points) {
    if (!point.timed) continue;
    ++s.count;
    s.total += point.lap.Value();
    s.longest = std::max(s.longest, point.lap.Value());
  }
  // The truncated mean is rounded half up to 10 ms: a total of 12345 over 2 gives 6172, then 6177
  // / 10 * 10 = 6170, while a mean of 6175 gives 6180.
  if (s.count > 0) s.average = (s.total / s.count + 5) / 10 * 10;
  return s;
}

std::uint64_t GraphAxisMaximum(TimeMs longest) {
  const std::uint64_t v = longest;
  const std::uint64_t hours = v / kHour;
  // Past ten hours the axis takes the next whole hour, so 10 h plus 1 ms gives 11 h.
  if (v > 10 * kHour) return (hours + 1) * kHour;
  if (v == 10 * kHour || v == kHour || v == kMinute || v == kSecond || v == 0) return v;
  if (v > kHour) {
    const std::uint64_t minutes = v % kHour / kMinute;
    // Under half past, the top is half past the same hour: 1 h 10 min gives 1 h 30 min.
    if (minutes < 30) return hours * kHour + 30 * kMinute;
    // Exactly half past (to the hundredth) stays.
    if (minutes == 30 && v % kMinute / 10 == 0) return v;
    return (hours + 1) * kHour;
  }
  // Any other value, even an exact multiple, moves to the next unit: 90 s and 120 s give 120 s and
  // 180 s.
  if (v > kMinute) return (v / kMinute + 1) * kMinute;
  if (v > kSecond) return (v / kSecond + 1) * kSecond;
  // Below a second the top is the next tenth: 250 ms gives 300 ms and 900 ms gives 1000 ms.
  return (v / 100 + 1) * 100;
}

GraphAxis MakeGraphAxis(TimeMs longest, LapPrecision mode) {
  GraphAxis axis{GraphAxisMaximum(longest), 0};
  // From mode 2 on, a top that is not a multiple of 5 s is replaced: 7000 ms gives a step of 2000
  // and a top of 10000, and 300 ms a step of 1000 and a top of 5000. A top of 0 takes the else
  // branch and keeps a step of 0.
  if (mode >= 2 && axis.maximum % 5000 != 0) {
    axis.step = (axis.maximum / 5000 + 1) * 1000;
    axis.maximum = 5 * axis.step;
  } else {
    axis.step = axis.maximum / 5;
  }
  return axis;
}

std::string GraphAxisLabel(std::uint64_t ms, LapPrecision mode) {
  // The label precision is capped at 3; a mode that is not a lap precision gives empty labels.
  return IsLapPrecision(mode) ? FormatAverageText(ms, std::min(mode + 1, 3)) : std::string();
}

// --- Model ---

void CGraphModel::Rebuild(const LapRows& rows, const TextMeasurer& measurer) {
  points_.clear();
  points_.reserve(rows.size());
  // All names share one line height, so it is measured once for the whole list.
  const std::int32_t thickness = measurer.LineHeight(LayoutFont::GraphName);
  for (const LapRow& row : rows) {
    CGraphData& point = points_.emplace_back();
    point.name = row.texts[kColumnName];
    point.timed = row.data.IsMeasured();
    // Untimed rows keep a default lap and never count in the statistics.
    if (point.timed) point.lap = row.data;
    point.nameLength = point.name.empty() ? 0 : measurer.Width(LayoutFont::GraphName, point.name);
    point.nameThickness = thickness;
  }
  statistics_ = ComputeGraphStatistics(points_);
}

void CGraphModel::GrowHorizontally() {
  width_ = std::min(kGraphMaxSize, width_ + kGraphZoomStep);
  // Any growth leaves room to shrink again.
  canShrinkH_ = true;
}

void CGraphModel::ShrinkHorizontally() {
  if (!canShrinkH_) return;
  // A width at or below 115 drops straight to 65 and shrinking stops there.
  if (width_ <= kGraphMinSize + kGraphZoomStep) {
    width_ = kGraphMinSize;
    canShrinkH_ = false;
  } else {
    width_ -= kGraphZoomStep;
  }
}

void CGraphModel::GrowVertically() {
  height_ = std::min(kGraphMaxSize, height_ + kGraphZoomStep);
  canShrinkV_ = true;
}

void CGraphModel::ShrinkVertically() {
  if (!canShrinkV_) return;
  // Unlike the width, a height of exactly 115 still shrinks by a step and may shrink once more.
  if (height_ < kGraphMinSize + kGraphZoomStep) {
    height_ = kGraphMinSize;
    canShrinkV_ = false;
  } else {
    height_ -= kGraphZoomStep;
  }
}

void CGraphModel::Fit(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t verticalBarWidth,
                      std::int32_t horizontalBarHeight) {
  // The sizes are summed in 64 bits so a large client plus a bar cannot overflow. Negative bar
  // sizes count as 0, and shrinking is allowed only above the minimum.
  const auto fit = [](std::int64_t size, std::int32_t& out, bool& canShrink) {
    canShrink = size > kGraphMinSize;
    out = static_cast<std::int32_t>(std::clamp<std::int64_t>(size, kGraphMinSize, kGraphMaxSize));
  };
  fit(static_cast<std::int64_t>(clientWidth) + std::max(0, verticalBarWidth), width_, canShrinkH_);
  fit(static_cast<std::int64_t>(clientHeight) + std::max(0, horizontalBarHeight), height_, canShrinkV_);
}

void CGraphModel::Layout(const TextMeasurer& measurer) {
  GraphLayout g;
  const std::int32_t w = width_, h = height_;
  g.width = w;
  g.height = h;
  g.axis = MakeGraphAxis(statistics_.longest, mode_);
  const std::uint64_t top = g.axis.maximum;
  const std::int32_t labelWidth = measurer.Width(LayoutFont::GraphLabel, GraphAxisLabel(top, mode_));
  const std::int32_t labelHeight = measurer.LineHeight(LayoutFont::GraphLabel);

  // Heights count upwards from the drawing's bottom edge as `up`; the drawing's y is h - up. The plot
  // keeps at least one column, and its top never falls below its bottom in a small drawing.
  const std::int32_t plotLeft = std::clamp(1 + labelWidth + 3, 0, w - 1);
  // Half a label height is left above the plot so the top label is not cut off; the plot top never
  // sinks below the name band.
  const std::int32_t plotUp = std::max(kNameBand, h - labelHeight / 2);
  const std::int64_t plotHeight = plotUp - kNameBand;
  const auto yOf = [h](std::int64_t up) { return static_cast<std::int32_t>(h - up); };
  // The plot reaches two pixels below the baseline, and names start three pixels below it.
  g.plot = {plotLeft, yOf(plotUp), w, yOf(kNameBand - 2)};
  g.baseline = yOf(kNameBand);
  g.nameTop = yOf(kNameBand - 3);

  const auto n = static_cast<std::int64_t>(points_.size());
  // Integer spacing: a width of 1000, plotLeft 50 and 3 points give 316, so x is 50, 366 and 682.
  // With more points than columns the spacing is 0 and every point shares plotLeft.
  const std::int64_t spacing = n > 0 ? (w - plotLeft) / n : 0;
  const auto heightOf = [&](std::uint64_t ms) -> std::int64_t {
    if (top == 0) return 0;
    const auto up =
        static_cast<std::int64_t>(static_cast<double>(plotHeight) * static_cast<double>(ms) / static_cast<double>(top));
    return std::clamp<std::int64_t>(up, 0, plotHeight);
  };
  std::int32_t halfThickness = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    CGraphData& p = points_[static_cast<std::size_t>(i)];
    p.x = static_cast<std::int32_t>(spacing * i + plotLeft);
    p.y = yOf(kNameBand + (p.timed ? heightOf(p.lap.Value()) : 0));
    // The marker is the 7 by 7 square centred on the point, half-open like every rectangle.
    p.marker = {p.x - kMarkerRadius, p.y - kMarkerRadius, p.x + kMarkerRadius + 1, p.y + kMarkerRadius + 1};
    const std::int32_t half = p.nameThickness / 2;
    halfThickness = std::max(halfThickness, half);
    // The name box runs from the baseline down by the name length, cut at the drawing's bottom
    // edge.
    p.nameRect = {p.x - half, g.baseline, p.x - half + p.nameThickness,
                  std::min(h, g.baseline + std::max(0, p.nameLength))};
  }
  // PointsIn widens its search by this, so a point just outside a painted part whose marker or
  // name reaches into it is still found.
  reach_ = std::max(kMarkerRadius, halfThickness) + 1;

  if (n > 0 && top != 0) {
    for (std::uint64_t k = 1; k <= 5; ++k) {
      // With a step of 2000, a top of 10000 and a plot height of 900, k = 1 lies 180 pixels up.
      // Only the first four heights get grid lines; all five get labels.
      const auto up = static_cast<std::int64_t>(k * g.axis.step * static_cast<std::uint64_t>(plotHeight) / top);
      const std::int32_t y = yOf(kNameBand + std::min(up, plotHeight));
      if (k <= 4) g.gridY.push_back(y);
      g.labels.push_back({GraphAxisLabel(k * g.axis.step, mode_),
                          {1, y - labelHeight / 2, 1 + labelWidth, y - labelHeight / 2 + labelHeight}});
    }
  }
  // Every lap of 0 ms leaves an axis of 0: the average line then lies on the baseline.
  g.hasAverage = statistics_.count > 0;
  // Without timed points the average is 0, so averageY is the baseline and hasAverage stays false.
  g.averageY = yOf(kNameBand + heightOf(statistics_.average));
  layout_ = std::move(g);
}

GraphPointRange CGraphModel::PointsIn(std::int32_t left, std::int32_t right) const {
  const auto byX = [](const CGraphData& p, std::int64_t x) { return p.x < x; };
  // The x bounds go to 64 bits before the reach is subtracted or added, so values near the int32
  // limits cannot overflow.
  auto first = std::lower_bound(points_.begin(), points_.end(), static_cast<std::int64_t>(left) - reach_, byX);
  auto end = std::lower_bound(first, points_.end(), static_cast<std::int64_t>(right) + reach_, byX);
  GraphPointRange range{static_cast<std::size_t>(first - points_.begin()),
                        static_cast<std::size_t>(end - points_.begin())};
  // One more point on each side lets the line segments enter and leave the part.
  if (range.first > 0) --range.first;
  if (range.end < points_.size()) ++range.end;
  return range;
}

std::vector<std::size_t> CGraphModel::LinePoints(GraphPointRange range) const {
  std::vector<std::size_t> line;
  range.end = std::min(range.end, points_.size());
  for (std::size_t i = range.first; i < range.end;) {
    std::size_t j = i, upper = i, lower = i;  // the smallest and the largest y of the column
    for (; j < range.end && points_[j].x == points_[i].x; ++j) {
      if (points_[j].y < points_[upper].y) upper = j;
      if (points_[j].y > points_[lower].y) lower = j;
    }
    // Per column: first, lowest on screen, highest, last, dropping a repeat of the index just
    // pushed, so a one-point column adds one index.
    for (const std::size_t k : {i, lower, upper, j - 1}) {
      if (line.empty() || line.back() != k) line.push_back(k);
    }
    i = j;
  }
  return line;
}

std::vector<std::size_t> CGraphModel::MarkerPoints(GraphPointRange range) const {
  std::vector<std::size_t> markers;
  std::unordered_set<std::int32_t> ys;
  range.end = std::min(range.end, points_.size());
  for (std::size_t i = range.first; i < range.end; ++i) {
    // The set of y values is cleared at each new column, so equal heights in different columns
    // each get a marker.
    if (i == range.first || points_[i].x != points_[i - 1].x) ys.clear();
    if (ys.insert(points_[i].y).second) markers.push_back(i);
  }
  return markers;
}

std::vector<std::size_t> CGraphModel::ColumnStarts(GraphPointRange range) const {
  std::vector<std::size_t> starts;
  range.end = std::min(range.end, points_.size());
  for (std::size_t i = range.first; i < range.end; ++i) {
    if (i == range.first || points_[i].x != points_[i - 1].x) starts.push_back(i);
  }
  return starts;
}

GraphTip CGraphModel::TipAt(std::int32_t x, std::int32_t y) const {
  // Only points near column x are tested; a marker is tested before its name box and the first hit
  // in index order wins.
  const GraphPointRange range = PointsIn(x, x + 1);
  for (std::size_t i = range.first; i < range.end; ++i) {
    const CGraphData& p = points_[i];
    if (p.marker.Contains(x, y)) {
      return {GraphTip::Kind::Point, i, p.timed ? FormatLapText(p.lap.Value(), mode_) : std::string(), false};
    }
    if (p.nameRect.Contains(x, y)) return {GraphTip::Kind::Name, i, p.name, !p.name.empty()};
  }
  return {};
}

std::string CGraphModel::AverageText() const {
  return FormatMeanDisplayText(statistics_.total, statistics_.count, mode_);
}

std::string CGraphModel::TotalText() const { return FormatDisplayText(statistics_.total, mode_); }

// --- Scrolling ---

std::int32_t GraphScrollLimit(std::int32_t drawing, std::int32_t client) { return std::max(0, drawing - client); }

std::int32_t ClampGraphScroll(std::int64_t position, std::int32_t drawing, std::int32_t client) {
  // Clamped in 64 bits before narrowing, so an overshooting position cannot wrap.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, 0, GraphScrollLimit(drawing, client)));
}

std::int32_t GraphArrowScroll(std::int32_t position, int direction, std::int32_t drawing, std::int32_t client) {
  // A drawing of 1000 pixels moves 10 per arrow press; any direction not below 0 moves forward.
  const std::int64_t step = std::max(1, drawing / 100);
  return ClampGraphScroll(position + (direction < 0 ? -step : step), drawing, client);
}

std::int32_t GraphDragScroll(std::int32_t position, std::int32_t moved, std::int32_t drawing, std::int32_t client) {
  // Moving the pointer 20 pixels right lowers the position by 20, so the drawing follows the
  // pointer.
  return ClampGraphScroll(static_cast<std::int64_t>(position) - moved, drawing, client);
}

}  // namespace kronlet
