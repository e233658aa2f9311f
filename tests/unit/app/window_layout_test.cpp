/*
 * Tests how the child window layout is saved and restored. RecordLayout turns a walk of open
 * windows plus a tab order into numbered records and a tab-joined title string, and
 * FitsSettingsFile checks that result against the settings file's limits. PlanRestore turns
 * records and titles back into a RestorePlan for a child area: measurement windows with optional
 * graphs, a tab order and an activation order. Entries in both orders are PlannedRef pairs of a
 * measurement index and a graph flag. ExpectEveryWindowOnce states the invariant every plan must
 * keep.
 */
#include "core/app/window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace kronlet {
namespace {

// The extremes of the 32-bit range probe overflow in rectangle sizes and in ordinal comparisons.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Only the show command and the normal rectangle are set, and the other placement fields keep
// their defaults.
WindowPlacement Placement(Rect32 rect, std::uint32_t show = kShowNormal) {
  WindowPlacement placement;
  placement.showCmd = show;
  placement.normalPosition = rect;
  return placement;
}

// The fields go in record order: kind, ordinal, the ordinal of a linked record, tab position,
// placement.
ChildLayoutRecord Record(std::int32_t kind, std::int32_t ordinal, std::int32_t link, std::int32_t tab,
                         Rect32 rect = {0, 0, 200, 150}) {
  return {kind, ordinal, link, tab, Placement(rect)};
}

ChildLayoutRecord Measurement(std::int32_t ordinal, std::int32_t link = 0, std::int32_t tab = 0,
                              Rect32 rect = {0, 0, 200, 150}) {
  return Record(kLayoutMeasurementWindow, ordinal, link, tab, rect);
}

ChildLayoutRecord Graph(std::int32_t ordinal, std::int32_t tab = 0, Rect32 rect = {0, 0, 200, 150}) {
  return Record(kLayoutGraphWindow, ordinal, 0, tab, rect);
}

// The clamping cases below show the area as 800 x 600, the minimum window as 100 x 80 and the
// default size as 400 x 300. For example, an empty stored rectangle becomes 400 x 300 in place.
const ChildArea kArea{800, 600, 100, 80, 400, 300};

// M and G name a planned measurement window or its graph by the measurement's index in the plan.
constexpr PlannedRef M(std::size_t index) { return {index, false}; }
constexpr PlannedRef G(std::size_t index) { return {index, true}; }

// Every window the plan opens is activated once and has exactly one tab.
void ExpectEveryWindowOnce(const RestorePlan& plan) {
  // Build the expected window set: each measurement window, followed by its graph when the plan
  // opens one.
  std::vector<PlannedRef> windows;
  for (std::size_t i = 0; i < plan.measurements.size(); ++i) {
    windows.push_back(M(i));
    if (plan.measurements[i].graph) windows.push_back(G(i));
  }
  // Tabs and activation must each be a permutation of that set, with nothing missing and nothing
  // doubled.
  for (const auto* order : {&plan.tabs, &plan.activation}) {
    ASSERT_EQ(order->size(), windows.size());
    for (const PlannedRef& window : windows) {
      EXPECT_EQ(std::count(order->begin(), order->end(), window), 1)
          << "window " << window.measurement << (window.graph ? " (graph)" : "");
    }
  }
}

// Walk entries are the graph flag, the walk index of a graph's owner, the placement and the title.
// The kept windows are numbered 1, 2 and 3 in walk order, the measurement window links to its
// graph's ordinal 2, and the placement is kept as is, maximised state included. Tab positions are
// 1-based: walk 3, walk 0, walk 1.
TEST(RecordLayout, NumbersFromTheActiveWindowLinksGraphsAndClosesUpTabPositions) {
  const std::vector<LayoutWindowState> walk{
      {false, std::nullopt, Placement({10, 20, 310, 220}), "A"},
      {true, 0, Placement({30, 40, 330, 240}), ""},
      {true, std::nullopt, Placement({0, 0, 100, 100}), ""},  // its measurement window has closed
      {false, std::nullopt, Placement({50, 60, 450, 360}, kShowMaximized), "B\tC"},
  };
  // The orphaned graph's tab is dropped and the positions after it close up.
  const std::vector<std::size_t> tabs{3, 2, 0, 1};
  const SavedLayout layout = RecordLayout(walk, tabs);
  const std::vector<ChildLayoutRecord> expected{
      {kLayoutMeasurementWindow, 1, 2, 2, walk[0].placement},
      {kLayoutGraphWindow, 2, 0, 3, walk[1].placement},
      {kLayoutMeasurementWindow, 3, 0, 1, walk[3].placement},
  };
  EXPECT_EQ(layout.records, expected);
  // A tab inside a title becomes a space, since the titles of measurement windows are joined with
  // tabs and graphs add no field.
  EXPECT_EQ(layout.titles, "A\tB C");
}

TEST(RecordLayout, WindowsMissingFromTheTabOrderHaveNoPosition) {
  const std::vector<LayoutWindowState> walk{{false, std::nullopt, {}, "A"}, {false, std::nullopt, {}, "B"}};
  // Tab position 0 means none. Walk entry 1 is listed first, so it gets position 1.
  const std::vector<std::size_t> tabs{1, 1, 7};  // a repeated and an unknown index count once, or not at all
  const SavedLayout layout = RecordLayout(walk, tabs);
  ASSERT_EQ(layout.records.size(), 2u);
  EXPECT_EQ(layout.records[0].tabPosition, 0);
  EXPECT_EQ(layout.records[1].tabPosition, 1);
}

TEST(RecordLayout, FitsTheSettingsFileUpToItsReadLimit) {
  const auto windows = [](std::size_t count, const std::string& title) {
    return std::vector<LayoutWindowState>(count, LayoutWindowState{false, std::nullopt, {}, title});
  };
  // The 35th window fails the limit even with short titles.
  EXPECT_EQ(MaxLayoutWindows(), 34u);
  EXPECT_TRUE(FitsSettingsFile(RecordLayout(windows(34, "計測"), {})));
  EXPECT_FALSE(FitsSettingsFile(RecordLayout(windows(35, "計測"), {})));
  // The title limit counts characters, not bytes: 4095 of them in all, the tabs included.
  std::string half;
  // Two titles of 2047 characters plus one joining tab make 4095 characters. One more character
  // each gives 4097, which fails, although each character takes three bytes in UTF-8.
  for (int i = 0; i < 2047; ++i) half += "あ";
  EXPECT_TRUE(FitsSettingsFile(RecordLayout(windows(2, half), {})));
  EXPECT_FALSE(FitsSettingsFile(RecordLayout(windows(2, half + "あ"), {})));
}

// PlannedRect is left, top, width and height. An oversized rectangle is moved, not shrunk, until
// it fits. For example, 700..1000 across is 300 wide and goes to 800 - 300 = 500.
TEST(PlanRestore, PlacesEveryRectangleInsideTheChildArea) {
  const struct {
    Rect32 stored;
    PlannedRect planned;
  } cases[] = {
      {{10, 20, 310, 220}, {10, 20, 300, 200}},
      {{700, 550, 1000, 850}, {500, 300, 300, 300}},  // partly beyond the right and bottom edges
      {{-50, -40, 250, 160}, {0, 0, 300, 200}},       // beyond the left and top edges
      {{5000, 5000, 5300, 5200}, {500, 400, 300, 200}},
      {{kMin, kMin, kMax, kMax}, {0, 0, 800, 600}},   // a size beyond 32 bits
      {{kMax, kMax, kMin, kMin}, {400, 300, 400, 300}},  // negative size: the default size
      {{100, 100, 100, 100}, {100, 100, 400, 300}},   // empty
      {{10, 10, 20, 20}, {10, 10, 100, 80}},          // below the minimum
      {{kMax - 10, kMin, kMax, kMin + 10}, {700, 0, 100, 80}},
      {{0, 0, 5000, 90}, {0, 0, 800, 90}},
  };
  // Each stored rectangle is tried alone as one measurement record with no link and no tab.
  for (const auto& c : cases) {
    const std::vector<ChildLayoutRecord> records{Measurement(1, 0, 0, c.stored)};
    const RestorePlan plan = PlanRestore(records, "", kArea);
    ASSERT_EQ(plan.measurements.size(), 1u);
    EXPECT_EQ(plan.measurements[0].window.rect, c.planned)
        << c.stored.left << "," << c.stored.top << "," << c.stored.right << "," << c.stored.bottom;
  }
}

TEST(PlanRestore, AnAreaSmallerThanTheMinimumGivesTheMinimumAtTheOrigin) {
  const std::vector<ChildLayoutRecord> records{Measurement(1, 0, 0, {30, 30, 530, 430})};
  // A zero-sized area is covered too. The minimum wins over the area, and the position is pinned
  // to 0, 0.
  for (const ChildArea area : {ChildArea{50, 40, 100, 80, 400, 300}, ChildArea{0, 0, 100, 80, 400, 300}}) {
    EXPECT_EQ(PlanRestore(records, "", area).measurements.at(0).window.rect, (PlannedRect{0, 0, 100, 80}));
  }
}

TEST(PlanRestore, TakesOverOnlyTheMaximisedAndMinimisedStates) {
  const struct {
    std::uint32_t stored;
    PlannedShow planned;
  } cases[] = {{kShowNormal, PlannedShow::Normal},
               {kShowMinimized, PlannedShow::Minimized},
               {kShowMaximized, PlannedShow::Maximized},
               {0, PlannedShow::Normal},
               {0xFFFFFFFF, PlannedShow::Normal}};
  for (const auto& c : cases) {
    ChildLayoutRecord record = Measurement(1);
    record.placement.showCmd = c.stored;
    EXPECT_EQ(PlanRestore(std::vector{record}, "", kArea).measurements.at(0).window.show, c.planned) << c.stored;
  }
}

// A measurement record's link is matched against the ordinals of graph records, wherever they are
// stored. Each graph record serves at most one measurement window, so a second link finds it used
// unless another graph shares the ordinal.
TEST(PlanRestore, OpensAGraphOnlyForALinkToAGraphRecordNotYetUsed) {
  const struct {
    const char* what;
    std::vector<ChildLayoutRecord> records;
    std::vector<bool> graphs;  // per measurement window
  } cases[] = {
      {"a graph record", {Measurement(1, 2), Graph(2)}, {true}},
      {"a graph record stored first", {Graph(2), Measurement(1, 2)}, {true}},
      {"no record", {Measurement(1, 5)}, {false}},
      {"itself", {Measurement(1, 1)}, {false}},
      {"another measurement record", {Measurement(1, 2), Measurement(2)}, {false, false}},
      {"a graph already used", {Measurement(1, 3), Measurement(2, 3), Graph(3)}, {true, false}},
      {"the second of two graphs with one ordinal", {Measurement(1, 3), Measurement(2, 3), Graph(3), Graph(3)},
       {true, true}},
      {"a negative ordinal", {Measurement(1, -1), Graph(-1)}, {true}},
      {"a graph of an unknown kind", {Measurement(1, 2), Record(7, 2, 0, 0)}, {false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RestorePlan plan = PlanRestore(c.records, "", kArea);
    ASSERT_EQ(plan.measurements.size(), c.graphs.size());
    // The graph flags are compared per measurement window in opening order.
    for (std::size_t i = 0; i < c.graphs.size(); ++i) EXPECT_EQ(plan.measurements[i].graph.has_value(), c.graphs[i]);
    ExpectEveryWindowOnce(plan);
  }
}

TEST(PlanRestore, GivesTheGraphItsOwnRecordsPlace) {
  const std::vector<ChildLayoutRecord> records{Measurement(1, 2, 0, {0, 0, 300, 200}),
                                               Graph(2, 0, {100, 50, 500, 350})};
  const RestorePlan plan = PlanRestore(records, "", kArea);
  ASSERT_TRUE(plan.measurements.at(0).graph);
  // The graph is placed from its own record's rectangle, here 100..500 by 50..350, giving 400 x
  // 300 at 100, 50.
  EXPECT_EQ(plan.measurements[0].graph->rect, (PlannedRect{100, 50, 400, 300}));
}

TEST(PlanRestore, SkipsRecordsOfUnknownKindsAndTitlesTheMeasurementWindowsInOrder) {
  // Kinds 2 and -1 are unknown and skipped. The graph record with ordinal 5 is linked by no one,
  // so it opens nothing.
  const std::vector<ChildLayoutRecord> records{Measurement(1), Record(2, 2, 0, 0), Record(-1, 3, 0, 0),
                                               Measurement(4), Graph(5), Measurement(6), Measurement(7)};
  // Title fields go to the measurement windows in opening order. The empty middle field and the
  // missing fourth field both leave the default title.
  const RestorePlan plan = PlanRestore(records, "A\t\tC", kArea);
  ASSERT_EQ(plan.measurements.size(), 4u);
  EXPECT_EQ(plan.measurements[0].title, "A");
  EXPECT_EQ(plan.measurements[1].title, std::nullopt);  // an empty field: the default title
  EXPECT_EQ(plan.measurements[2].title, "C");
  EXPECT_EQ(plan.measurements[3].title, std::nullopt);  // no field
  EXPECT_FALSE(std::any_of(plan.measurements.begin(), plan.measurements.end(),
                           [](const PlannedMeasurement& m) { return m.graph.has_value(); }));
  ExpectEveryWindowOnce(plan);
}

// Windows with a position from 1 to the record count are sorted by it, with ties kept in opening
// order. All other windows follow in opening order, a graph right after its measurement window.
TEST(PlanRestore, OrdersTabsByValidPositionsAndAppendsTheRest) {
  const struct {
    const char* what;
    std::vector<ChildLayoutRecord> records;
    std::vector<PlannedRef> tabs;
  } cases[] = {
      {"distinct positions", {Measurement(1, 2, 3), Graph(2, 1), Measurement(3, 0, 2)}, {G(0), M(1), M(0)}},
      {"duplicates in opening order", {Measurement(1, 0, 2), Measurement(2, 0, 1), Measurement(3, 0, 1)},
       {M(1), M(2), M(0)}},
      {"out of range appended",
       {Measurement(1, 0, 0), Measurement(2, 0, 4), Measurement(3, 0, -1), Measurement(4, 0, kMax),
        Measurement(5, 0, 3)},
       {M(4), M(1), M(0), M(2), M(3)}},
      {"a position beyond the records", {Measurement(1, 0, 3), Measurement(2, 0, 2)}, {M(1), M(0)}},
      {"none", {Measurement(1, 2), Graph(2)}, {M(0), G(0)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RestorePlan plan = PlanRestore(c.records, "", kArea);
    EXPECT_EQ(plan.tabs, c.tabs);
    ExpectEveryWindowOnce(plan);
  }
}

// Activation runs from the highest ordinal down, so the window with the lowest ordinal is
// activated last and ends on top. Among equal ordinals the later-stored record is activated first.
// The extreme case shows the ordering does not overflow on kMax and kMin.
TEST(PlanRestore, ActivatesFromTheHighestOrdinalSoTheLowestEndsUpActive) {
  const struct {
    const char* what;
    std::vector<ChildLayoutRecord> records;
    std::vector<PlannedRef> activation;
  } cases[] = {
      {"as recorded", {Measurement(1, 2), Graph(2), Measurement(3)}, {M(1), G(0), M(0)}},
      {"stored out of order", {Measurement(3), Measurement(1), Measurement(2)}, {M(0), M(2), M(1)}},
      {"equal ordinals: the first stored above the other", {Measurement(1), Measurement(1), Measurement(0)},
       {M(1), M(0), M(2)}},
      {"extreme ordinals", {Measurement(kMin), Measurement(kMax), Measurement(0)}, {M(1), M(2), M(0)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RestorePlan plan = PlanRestore(c.records, "", kArea);
    EXPECT_EQ(plan.activation, c.activation);
    ExpectEveryWindowOnce(plan);
  }
}

// The graph has ordinal 1 and an owner at walk index 2. The two measurement windows get ordinals 2
// and 3. The plan opens them in record order, so the second walk entry becomes measurement 0.
TEST(PlanRestore, BringsBackARecordedLayout) {
  const std::vector<LayoutWindowState> walk{
      {true, 2, Placement({30, 40, 330, 240}), ""},
      {false, std::nullopt, Placement({400, 10, 700, 300}), "二"},
      {false, std::nullopt, Placement({10, 20, 310, 220}), "一"},
  };
  const std::vector<std::size_t> tabs{2, 1, 0};
  const SavedLayout saved = RecordLayout(walk, tabs);
  const RestorePlan plan = PlanRestore(saved.records, saved.titles, kArea);
  ASSERT_EQ(plan.measurements.size(), 2u);
  EXPECT_EQ(plan.measurements[0].title, "二");
  // The stored 400..700 by 10..300 gives 300 x 290 unchanged, since it already lies inside the
  // area.
  EXPECT_EQ(plan.measurements[0].window.rect, (PlannedRect{400, 10, 300, 290}));
  EXPECT_FALSE(plan.measurements[0].graph);
  EXPECT_EQ(plan.measurements[1].title, "一");
  ASSERT_TRUE(plan.measurements[1].graph);
  EXPECT_EQ(plan.measurements[1].graph->rect, (PlannedRect{30, 40, 300, 200}));
  // Tab order {2, 1, 0} lists walk entry 2 first. That entry is measurement 1, then comes
  // measurement 0, then the graph from walk entry 0.
  EXPECT_EQ(plan.tabs, (std::vector{M(1), M(0), G(1)}));
  // The graph was active: it ends up on top again, its measurement window below it.
  EXPECT_EQ(plan.activation, (std::vector{M(1), M(0), G(1)}));
}

TEST(PlanRestore, NoRecordsNoWindows) {
  // Titles without records are ignored.
  const RestorePlan plan = PlanRestore({}, "A\tB", kArea);
  EXPECT_TRUE(plan.measurements.empty());
  EXPECT_TRUE(plan.tabs.empty());
  EXPECT_TRUE(plan.activation.empty());
}

}  // namespace
}  // namespace kronlet
