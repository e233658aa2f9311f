/*
 * Tests the lap graph. MakeGraphAxis picks a top value with a fifth of it as the grid step,
 * GraphAxisLabel formats grid values, and CGraphModel holds statistics, plotted points and a
 * layout. A model is used in a fixed order: Rebuild from lap rows with a text measurer, Fit to a
 * client size, then Layout. After that, Points, layout(), TipAt and the painting queries read the
 * result. FixedMeasurer gives fixed character cells, so the pixel positions here can be traced by
 * hand. The free scroll functions keep an offset between 0 and the drawing size less the window
 * size.
 */
#include "core/extras/graph.h"

#include <gtest/gtest.h>

#include "../results/fixed_measurer.h"

namespace kronlet {
namespace {

using testing::FixedMeasurer;

// Milliseconds in a second, a minute and an hour.
constexpr std::uint64_t kS = 1000, kMin = 60000, kH = 3600000;

TEST(GraphAxis, MaximumAndStep) {
  struct Case {
    TimeMs longest;
    LapPrecision mode;
    std::uint64_t maximum, step;
  };
  // In every case the step is a fifth of the maximum, for example 16000 / 5 = 3200. Modes 2 and 3
  // keep the step to whole seconds. A longest lap of 0 gives an axis of 0 with no step.
  const Case cases[] = {
      {15000, 0, 16 * kS, 3200},  // laps 12.34, 15.00 and 9.99 s
      {15000, 1, 16 * kS, 3200},
      {15000, 2, 20 * kS, 4000},  // coarse modes: whole seconds, top raised to five steps
      {15000, 3, 20 * kS, 4000},
      {60000, 0, kMin, 12000},  // exactly a minute stays
      {60000, 2, kMin, 12000},
      {120000, 0, 3 * kMin, 36000},        // two whole minutes move up one
      {5400000, 0, 90 * kMin, 18 * kMin},  // 1:30:00.000 stays
      {5400010, 0, 2 * kH, 24 * kMin},     // 1:30:00.010
      {5399999, 0, 90 * kMin, 18 * kMin},  // 1:29:59.999
      {5400005, 0, 5400005, 1080001},      // half past to the hundredth
      {3600000, 0, kH, 12 * kMin},
      {3600001, 0, 90 * kMin, 18 * kMin},
      {36000000, 0, 10 * kH, 2 * kH},
      {36000001, 0, 11 * kH, 132 * kMin},
      {1000, 0, kS, 200},
      {1001, 0, 2 * kS, 400},
      {999, 0, kS, 200},
      {1, 0, 100, 20},
      {1, 2, 5000, 1000},
      {0, 0, 0, 0},  // every lap 0 ms
      {0, 3, 0, 0},
      // The longest time value: the top passes the 32-bit range.
      {kMaxTimeMs, 0, 1194 * kH, 1194 * kH / 5},
      {kMaxTimeMs, 3, 1194 * kH, 1194 * kH / 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.longest) + " mode " + std::to_string(c.mode));
    const GraphAxis axis = MakeGraphAxis(c.longest, c.mode);
    EXPECT_EQ(axis.maximum, c.maximum);
    EXPECT_EQ(axis.step, c.step);
  }
}

TEST(GraphAxis, LabelsAreOnePrecisionCoarser) {
  const auto labels = [](TimeMs longest, LapPrecision mode) {
    const GraphAxis axis = MakeGraphAxis(longest, mode);
    std::vector<std::string> texts;
    // The first five grid values are labelled, so the fifth is the axis top.
    for (std::uint64_t k = 1; k <= 5; ++k) texts.push_back(GraphAxisLabel(k * axis.step, mode));
    return texts;
  };
  // Mode 0 labels show hundredths, mode 1 tenths and mode 2 whole seconds.
  EXPECT_EQ(labels(15000, 0),
            (std::vector<std::string>{"0:00:03.20", "0:00:06.40", "0:00:09.60", "0:00:12.80", "0:00:16.00"}));
  EXPECT_EQ(labels(15000, 2), (std::vector<std::string>{"0:00:04", "0:00:08", "0:00:12", "0:00:16", "0:00:20"}));
  EXPECT_EQ(labels(15000, 1),
            (std::vector<std::string>{"0:00:03.2", "0:00:06.4", "0:00:09.6", "0:00:12.8", "0:00:16.0"}));
  EXPECT_EQ(GraphAxisLabel(1194 * kH, 0), "1194:00:00.00");
  // Labels round half up at their precision, and the carry reaches the seconds. For example, 9.995
  // s becomes 10.00 in mode 0.
  EXPECT_EQ(GraphAxisLabel(9995, 0), "0:00:10.00");  // 995 ms and more carry
  EXPECT_EQ(GraphAxisLabel(9950, 1), "0:00:10.0");
  EXPECT_EQ(GraphAxisLabel(9500, 3), "0:00:10");
  // Mode 4 has no label format and yields an empty string.
  EXPECT_EQ(GraphAxisLabel(9500, 4), "");
}

// An untimed row leaves its data value unset, which is what the statistics and the layout test
// for.
LapRow Lap(std::string name, TimeMs ms, bool timed = true) {
  LapRow row;
  row.texts[kColumnName] = std::move(name);
  if (timed) row.data.SetValue(ms);
  return row;
}

// The count covers timed rows only. The total is a 64-bit sum, and average is the mean rounded
// half up to 10 ms: 37330 / 3 = 12443.3 gives 12440, and 5 gives 10. The texts use four-digit
// hours, and the mode 0 average text keeps milliseconds.
TEST(GraphStatistics, TimedRowsOnlyAndSixtyFourBitSums) {
  const struct {
    const char* what;
    LapRows rows;
    std::uint64_t count, total, average;
    TimeMs longest;
    const char* averageText;  // mode 0
    const char* totalText;
  } cases[] = {
      {"an untimed row is left out",
       {Lap("a", 10000), Lap("b", 20000), Lap("c", 30000), Lap("d", 0, false)},
       3,
       60000,
       20000,
       30000,
       "0000:00:20.000",
       "0000:01:00.000"},
      {"the mean rounds half up to hundredths",
       {Lap("a", 12340), Lap("b", 15000), Lap("c", 9990)},
       3,
       37330,
       12440,
       15000,
       "0000:00:12.443",
       "0000:00:37.330"},
      {"5 ms goes up", {Lap("a", 5)}, 1, 5, 10, 5, "0000:00:00.005", "0000:00:00.005"},
      {"every lap 0 ms", {Lap("a", 0), Lap("b", 0)}, 2, 0, 0, 0, "0000:00:00.000", "0000:00:00.000"},
      {"nothing timed", {Lap("a", 0, false)}, 0, 0, 0, 0, "0000:00:00.000", "0000:00:00.000"},
      {"laps past 1193 hours together",
       {Lap("a", kMaxTimeMs), Lap("b", kMaxTimeMs)},
       2,
       8589934590ull,
       4294967300ull,
       kMaxTimeMs,
       "1193:02:47.295",
       "2386:05:34.590"},
  };
  FixedMeasurer measurer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CGraphModel model(0);
    model.Rebuild(c.rows, measurer);
    const GraphStatistics& s = model.Statistics();
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.total, c.total);
    EXPECT_EQ(s.average, c.average);
    EXPECT_EQ(s.longest, c.longest);
    EXPECT_EQ(model.AverageText(), c.averageText);
    EXPECT_EQ(model.TotalText(), c.totalText);
  }
  CGraphModel coarse(1);
  // In mode 1 the texts show hundredths. The total 3989 ms is cut to 03.98, while the mean of
  // 1994.5 ms rounds up to 1995 and shows as 02.00.
  coarse.Rebuild({Lap("a", 1994), Lap("b", 1995)}, measurer);
  EXPECT_EQ(coarse.AverageText(), "0000:00:02.00");  // 1995 (1994.5 up) carries
  EXPECT_EQ(coarse.TotalText(), "0000:00:03.98");
}

// Laps of 12.34, 15.00 and 9.99 seconds in a 400 x 300 drawing, labels 6 pixels a character and
// 11 high, names 8 a character and 12 high.
CGraphModel ThreeLapGraph(const FixedMeasurer& measurer,
                          LapRows rows = {Lap("ラップ1", 12340), Lap("ラップ2", 15000), Lap("ラップ3", 9990)}) {
  CGraphModel model(0);
  model.Rebuild(rows, measurer);
  model.Fit(400, 300);
  model.Layout(measurer);
  return model;
}

// GraphRect is left, top, right and bottom. The plot top of 5 is half the 11-pixel label height.
// Point heights run over 240 - 5 = 235 pixels above the baseline: 12340 ms gives 235 * 12340 /
// 16000 = 181, so y = 240 - 181 = 59.
TEST(GraphLayout, PlotPointsGridAndAverage) {
  FixedMeasurer measurer;
  const CGraphModel model = ThreeLapGraph(measurer);
  const GraphLayout& g = model.layout();
  // The top label "0:00:16.00" is 60 wide: the plot starts at 1 + 60 + 3, half a label below the top,
  // and ends 60 above the bottom (its lower edge on the 59th row up).
  EXPECT_EQ(g.plot, (GraphRect{64, 5, 400, 242}));
  EXPECT_EQ(g.baseline, 240);
  EXPECT_EQ(g.nameTop, 243);
  // Points every (400 - 64) / 3 = 112 pixels; heights 235 * t / 16000, truncated.
  const std::int32_t xs[] = {64, 176, 288}, ys[] = {59, 20, 94};
  ASSERT_EQ(model.Points().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(model.Points()[i].x, xs[i]);
    EXPECT_EQ(model.Points()[i].y, ys[i]);
  }
  // The marker spans 3 pixels left and up and 4 right and down, 61..68 by 56..63 around 64, 59.
  // Names stand vertically under the baseline, centred on the point's x.
  EXPECT_EQ(model.Points()[0].marker, (GraphRect{61, 56, 68, 63}));
  EXPECT_EQ(model.Points()[0].nameRect, (GraphRect{58, 240, 70, 296}));  // 7 characters of 8, 12 thick
  // The grid lines lie 47 pixels apart, a fifth of 235. The top line is the plot edge and is not
  // listed.
  EXPECT_EQ(g.gridY, (std::vector<std::int32_t>{193, 146, 99, 52}));
  ASSERT_EQ(g.labels.size(), 5u);
  EXPECT_EQ(g.labels[0].text, "0:00:03.20");
  // Each label box is centred on its grid line: 193 - 5 = 188 to 188 + 11 = 199.
  EXPECT_EQ(g.labels[0].box, (GraphRect{1, 188, 61, 199}));
  EXPECT_EQ(g.labels[4].text, "0:00:16.00");
  EXPECT_EQ(g.labels[4].box.top, 0);
  EXPECT_TRUE(g.hasAverage);
  // The average line uses the rounded average, 12440 ms: 235 * 12440 / 16000 = 182, so y = 240 -
  // 182 = 58.
  EXPECT_EQ(g.averageY, 58);  // 12440 ms
}

TEST(GraphLayout, UntimedRowsZeroLapsAndEmptyLists) {
  FixedMeasurer measurer;
  // An untimed row stands on the baseline and takes its place in the spacing.
  const CGraphModel untimed = ThreeLapGraph(measurer, {Lap("a", 10000), Lap("b", 0, false), Lap("c", 30000)});
  EXPECT_EQ(untimed.Points()[1].y, untimed.layout().baseline);
  EXPECT_EQ(untimed.Points()[2].x - untimed.Points()[1].x, untimed.Points()[1].x - untimed.Points()[0].x);

  // Every lap 0 ms: an axis of 0, no grid or labels, all points and the average on the baseline.
  const CGraphModel zero = ThreeLapGraph(measurer, {Lap("a", 0), Lap("b", 0)});
  EXPECT_EQ(zero.layout().axis.maximum, 0u);
  EXPECT_TRUE(zero.layout().gridY.empty());
  EXPECT_TRUE(zero.layout().labels.empty());
  EXPECT_TRUE(zero.layout().hasAverage);
  EXPECT_EQ(zero.layout().averageY, zero.layout().baseline);
  for (const CGraphData& p : zero.Points()) EXPECT_EQ(p.y, zero.layout().baseline);

  // An empty list: the plot frame alone.
  const CGraphModel empty = ThreeLapGraph(measurer, {});
  EXPECT_TRUE(empty.layout().gridY.empty());
  EXPECT_TRUE(empty.layout().labels.empty());
  EXPECT_FALSE(empty.layout().hasAverage);
  // With no points, the plot still runs to the drawing's right edge.
  EXPECT_EQ(empty.layout().plot.right, 400);
}

TEST(GraphLayout, TinyDrawingsKeepASanePlot) {
  FixedMeasurer measurer;
  // A 30-pixel label font forces the half-label margins to overlap on the smallest drawing.
  measurer.label = {6, 30};  // a label font taller than half the smallest drawing's plot
  for (const TimeMs longest : {15000u, kMaxTimeMs}) {
    CGraphModel model(0);
    model.Rebuild({Lap("a", longest), Lap("b", longest / 2), Lap("c", 0, false)}, measurer);
    // Fitting to 1 x 1 raises the drawing to kGraphMinSize. The longest possible lap checks that
    // the scaling does not overflow.
    model.Fit(1, 1);
    model.Layout(measurer);
    const GraphLayout& g = model.layout();
    EXPECT_EQ(g.width, kGraphMinSize);
    EXPECT_EQ(g.height, kGraphMinSize);
    EXPECT_GE(g.plot.left, 0);
    EXPECT_LT(g.plot.left, g.plot.right) << "the plot keeps a column";
    EXPECT_GE(g.plot.top, 0);
    EXPECT_LE(g.plot.top, g.baseline) << "the plot is never upside down";
    for (const CGraphData& p : model.Points()) {
      EXPECT_GE(p.x, 0);
      EXPECT_LT(p.x, g.width);
      EXPECT_GE(p.y, g.plot.top);
      EXPECT_LE(p.y, g.baseline);
    }
    for (const std::int32_t y : g.gridY) {
      EXPECT_GE(y, g.plot.top);
      EXPECT_LE(y, g.baseline);
    }
  }
}

// Zoom steps and fits interact. Width and height each step separately, and the Can* queries report
// whether a further step would change anything.
TEST(GraphZoom, StepsFitsAndCaps) {
  CGraphModel model(0);
  model.Fit(115, 115);
  EXPECT_TRUE(model.CanShrinkHorizontally());
  model.ShrinkHorizontally();  // at most 115 across goes to the smallest width at once
  EXPECT_EQ(model.Width(), 65);
  EXPECT_FALSE(model.CanShrinkHorizontally());
  model.ShrinkHorizontally();
  EXPECT_EQ(model.Width(), 65);
  model.ShrinkVertically();  // 115 down shrinks a step and may shrink once more
  EXPECT_EQ(model.Height(), 65);
  EXPECT_TRUE(model.CanShrinkVertically());
  model.ShrinkVertically();
  EXPECT_FALSE(model.CanShrinkVertically());
  model.GrowHorizontally();
  model.GrowVertically();
  EXPECT_EQ(model.Width(), 115);
  EXPECT_EQ(model.Height(), 115);
  EXPECT_TRUE(model.CanShrinkHorizontally());
  EXPECT_TRUE(model.CanShrinkVertically());
  model.GrowVertically();
  model.ShrinkVertically();
  EXPECT_EQ(model.Height(), 115);

  // A fit counts the scroll bars that are showing as client area; below 66 it keeps the smallest size.
  model.Fit(300, 200, 17, 0);
  EXPECT_EQ(model.Width(), 317);
  EXPECT_EQ(model.Height(), 200);
  model.Fit(65, 66);
  EXPECT_FALSE(model.CanShrinkHorizontally());
  EXPECT_TRUE(model.CanShrinkVertically());
  // A negative or zero client size falls back to the 65-pixel minimum.
  model.Fit(-5, 0);
  EXPECT_EQ(model.Width(), 65);
  EXPECT_EQ(model.Height(), 65);

  // Zooming stops at the largest drawing.
  model.Fit(kGraphMaxSize - 20, 2147483647, 0, 2147483647);
  EXPECT_EQ(model.Height(), kGraphMaxSize);
  EXPECT_FALSE(model.CanGrowVertically());
  EXPECT_TRUE(model.CanGrowHorizontally());
  model.GrowHorizontally();
  EXPECT_EQ(model.Width(), kGraphMaxSize);
  EXPECT_FALSE(model.CanGrowHorizontally());
  model.GrowHorizontally();
  EXPECT_EQ(model.Width(), kGraphMaxSize);
}

// Markers are hit-tested before names, and the row order decides ties. An untimed row still gives
// a point tip, with empty text. An empty name gives no name tip.
TEST(GraphTips, MarkersFirstThenNamesInRowOrder) {
  FixedMeasurer measurer;
  const CGraphModel model =
      ThreeLapGraph(measurer, {Lap("ラップ1", 12340), Lap("", 15000), Lap("ラップ3", 0, false), Lap("x", 9990)});
  const auto& p = model.Points();
  const struct {
    const char* what;
    std::int32_t x, y;
    GraphTip::Kind kind;
    std::size_t index;
    const char* text;
    bool green;
  } cases[] = {
      {"a timed point", p[0].x, p[0].y, GraphTip::Kind::Point, 0, "0:00:12.340", false},
      {"a marker's edge", p[0].x + 3, p[0].y - 3, GraphTip::Kind::Point, 0, "0:00:12.340", false},
      {"just past it", p[0].x + 4, p[0].y, GraphTip::Kind::None, 0, "", false},
      {"a name", p[0].x, p[0].nameRect.bottom - 1, GraphTip::Kind::Name, 0, "ラップ1", true},
      {"an untimed point", p[2].x, p[2].y, GraphTip::Kind::Point, 2, "", false},
      {"under an unnamed point", p[1].x, p[1].nameRect.top + 2, GraphTip::Kind::None, 0, "", false},
      {"the plot between points", p[1].x + 20, p[1].y + 20, GraphTip::Kind::None, 0, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GraphTip tip = model.TipAt(c.x, c.y);
    EXPECT_EQ(tip.kind, c.kind);
    if (c.kind == GraphTip::Kind::None) continue;
    EXPECT_EQ(tip.index, c.index);
    EXPECT_EQ(tip.text, c.text);
    EXPECT_EQ(tip.nameColours, c.green);
  }
  // Points on one column: the first in row order decides, whatever the others.
  CGraphModel crowded(2);
  LapRows rows;
  for (int i = 0; i < 500; ++i) rows.push_back(Lap("n" + std::to_string(i), 1000));
  crowded.Rebuild(rows, measurer);
  crowded.Fit(200, 200);
  crowded.Layout(measurer);
  // 500 laps in 200 pixels all land on one column, so the tip for the last point reports row 0.
  const GraphTip tip = crowded.TipAt(crowded.Points()[499].x, crowded.Points()[499].y);
  EXPECT_EQ(tip.index, 0u);
  EXPECT_EQ(tip.text, "0:00:01.0");
}

TEST(GraphPainting, PartsOfTheDrawingAndCrowdedColumns) {
  FixedMeasurer measurer;
  CGraphModel model(0);
  LapRows rows;
  for (int i = 0; i < 100; ++i) rows.push_back(Lap("n", static_cast<TimeMs>(1000 + (i * 37) % 500)));
  model.Rebuild(rows, measurer);
  // (1064 - 64) / 100 = 10 pixels per point.
  model.Fit(1064, 300);  // label "0:00:02.00" 60 wide: points from 64, every 10 pixels
  model.Layout(measurer);
  ASSERT_EQ(model.Points()[1].x - model.Points()[0].x, 10);
  // Columns 300 to 400 need the points from 294 to 404 (a reach of 7) and one more on each side.
  const GraphPointRange part = model.PointsIn(300, 400);
  EXPECT_EQ(model.Points()[part.first].x, 284);
  EXPECT_EQ(model.Points()[part.end - 1].x, 414);
  const GraphPointRange all = model.PointsIn(0, 1064);
  EXPECT_EQ(all.first, 0u);
  EXPECT_EQ(all.end, 100u);
  EXPECT_EQ(model.LinePoints(all).size(), 100u) << "one point a column: nothing to drop";
  EXPECT_EQ(model.MarkerPoints(all).size(), 100u);
  EXPECT_EQ(model.ColumnStarts(all).size(), 100u);
  EXPECT_EQ(model.ColumnStarts(part),
            (std::vector<std::size_t>{22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}));
  const GraphPointRange none = model.PointsIn(2000, 2100);
  EXPECT_EQ(none.end - none.first, 1u) << "only the last point, whose line could enter";

  // All on one column (fitted to a window narrower than the points): the line keeps the column's
  // first, lowest, highest and last point; each marker spot is drawn once.
  CGraphModel crowded(0);
  LapRows many;
  // 10000 varied laps in a 400-pixel drawing all land on the column of row 0, so they test the
  // line and marker thinning.
  for (int i = 0; i < 10000; ++i) many.push_back(Lap("n", static_cast<TimeMs>(1000 + (i * 7919) % 9000)));
  crowded.Rebuild(many, measurer);
  crowded.Fit(400, 300);
  crowded.Layout(measurer);
  const auto& p = crowded.Points();
  ASSERT_EQ(p.front().x, p.back().x);
  const std::vector<std::size_t> line = crowded.LinePoints(crowded.PointsIn(0, 400));
  ASSERT_LE(line.size(), 4u);
  EXPECT_EQ(line.front(), 0u);
  EXPECT_EQ(line.back(), p.size() - 1);
  std::int32_t lowest = p[0].y, highest = p[0].y, shownLowest = p[0].y, shownHighest = p[0].y;
  for (const CGraphData& point : p) lowest = std::max(lowest, point.y), highest = std::min(highest, point.y);
  for (const std::size_t i : line)
    shownLowest = std::max(shownLowest, p[i].y), shownHighest = std::min(shownHighest, p[i].y);
  EXPECT_EQ(shownLowest, lowest);
  EXPECT_EQ(shownHighest, highest);
  const std::vector<std::size_t> markers = crowded.MarkerPoints(crowded.PointsIn(0, 400));
  // Markers are kept at one per distinct pixel height in the column, and every height between the
  // extremes appears.
  EXPECT_EQ(static_cast<std::int32_t>(markers.size()), lowest - highest + 1) << "every height in between is taken";
  EXPECT_EQ(crowded.ColumnStarts(crowded.PointsIn(0, 400)), std::vector<std::size_t>{0});
}

TEST(GraphScroll, NeverPassesTheDrawing) {
  const struct {
    const char* what;
    std::int32_t got, expected;
  } cases[] = {
      {"limit", GraphScrollLimit(1000, 300), 700},
      {"limit of a drawing inside the window", GraphScrollLimit(200, 300), 0},
      {"clamp below", ClampGraphScroll(-5, 1000, 300), 0},
      {"clamp above", ClampGraphScroll(5000000000LL, 1000, 300), 700},
      {"arrow on: a hundredth of the drawing", GraphArrowScroll(0, 1, 1000, 300), 10},
      {"arrow back stops at 0", GraphArrowScroll(5, -1, 1000, 300), 0},
      {"arrow on stops at the end", GraphArrowScroll(695, 1, 1000, 300), 700},
      {"arrow on a small drawing: a pixel", GraphArrowScroll(0, 1, 99, 50), 1},
      {"arrow when all is in view", GraphArrowScroll(0, 1, 200, 300), 0},
      {"drag left moves on", GraphDragScroll(100, -30, 1000, 300), 130},
      {"drag right moves back", GraphDragScroll(100, 30, 1000, 300), 70},
      {"drag past the end", GraphDragScroll(690, -30, 1000, 300), 700},
      {"drag past the start", GraphDragScroll(10, 30, 1000, 300), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

}  // namespace
}  // namespace kronlet
