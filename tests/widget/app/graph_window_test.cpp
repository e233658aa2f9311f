// Graph windows opened from measurement windows, driven through the main window's commands as the
// menus, keys and tool buttons drive them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include "core/app/commands.h"
#include "support/main_frame_fixture.h"
#include "widgets/extras/graph_frame.h"
#include "widgets/extras/graph_view.h"

namespace kronlet {
namespace {

LapRow Row(const std::string& name, std::optional<TimeMs> lap) {
  LapRow row;
  row.texts[kColumnName] = name;
  if (lap) {
    row.data.SetValue(*lap);
    row.texts[kColumnLap] = FormatLapText(*lap, 0);
  }
  return row;
}

class GraphWindowTest : public test_support::MainFrameFixture {
 protected:
  // A shown main window with one measurement window holding three timed laps and an untimed row.
  CChildFrame2* SourceWindow() {
    ShownFrame(900, 700);
    Frame().OnCommand(CommandId::New);
    CChildFrame2* source = Child(0);
    source->Record().ReplaceRows({Row("一", 10000), Row("二", 20000), Row("三", std::nullopt), Row("四", 30000)});
    QApplication::processEvents();
    return source;
  }
  CChildGraphFrame* ActiveGraph() { return qobject_cast<CChildGraphFrame*>(Frame().CurrentChild()); }
  QString PaneTexts() {
    QStringList texts;
    for (QLabel* label : Frame().statusBar()->findChildren<QLabel*>()) texts << label->text();
    return texts.join(QLatin1Char('|'));
  }
};

TEST_F(GraphWindowTest, OneGraphPerWindowWithItsTitleRefreshAndPanes) {
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Graph)) << "no measurement window";
  CChildFrame2* source = SourceWindow();
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::GraphRefresh)) << "the window has no graph yet";
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::GraphRefreshAll));
  ASSERT_TRUE(Frame().IsCommandEnabled(CommandId::Graph));
  Frame().OnCommand(CommandId::Graph);
  CChildGraphFrame* graph = ActiveGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->windowTitle(), QStringLiteral("ラップタイム1グラフ"));
  EXPECT_EQ(graph->Source(), source);
  const CGraphModel& model = graph->View().Model();
  EXPECT_EQ(model.Points().size(), 4u);
  // Fitted: the drawing is the view's client area, without scroll bars.
  QApplication::processEvents();
  EXPECT_EQ(model.Width(), graph->View().viewport()->width());
  EXPECT_EQ(model.Height(), graph->View().viewport()->height());
  // Panes 1 and 2: the mean and total of the three timed laps.
  QApplication::processEvents();
  EXPECT_TRUE(PaneTexts().contains(QStringLiteral("0000:00:20.000"))) << PaneTexts().toStdString();
  EXPECT_TRUE(PaneTexts().contains(QStringLiteral("0000:01:00.000"))) << PaneTexts().toStdString();
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Graph)) << "the graph is active, not a measurement window";
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Start)) << "a graph does not measure";

  // Ctrl+G on the measurement window only brings its graph to the front.
  Frame().findChild<QMdiArea*>()->setActiveSubWindow(source);
  ASSERT_EQ(Frame().CurrentChild(), source);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::GraphRefresh)) << "the window has a graph";
  Frame().OnCommand(CommandId::Graph);
  EXPECT_EQ(ActiveGraph(), graph);
  EXPECT_EQ(Frame().GraphWindows().size(), 1u);

  // A snapshot: new laps appear at a refresh, from either window, and the title follows.
  source->Record().ReplaceRows({Row("一", 10000), Row("二", 50000)});
  EXPECT_EQ(model.Points().size(), 4u);
  Frame().findChild<QMdiArea*>()->setActiveSubWindow(source);
  Frame().OnCommand(CommandId::GraphRefresh);
  EXPECT_EQ(model.Points().size(), 2u);
  EXPECT_EQ(model.Statistics().longest, 50000u);
  source->Record().ReplaceRows({Row("一", 10000)});
  Frame().OnCommand(CommandId::GraphRefreshAll);
  EXPECT_EQ(model.Points().size(), 1u);
  source->SetTitle(QStringLiteral("決勝"));
  EXPECT_EQ(graph->Title(), QStringLiteral("決勝グラフ"));
}

TEST_F(GraphWindowTest, ZoomStepsShrinkLimitsAndFit) {
  SourceWindow();
  Frame().OnCommand(CommandId::Graph);
  CChildGraphFrame* graph = ActiveGraph();
  ASSERT_NE(graph, nullptr);
  const CGraphModel& model = graph->View().Model();
  const int fittedWidth = model.Width(), fittedHeight = model.Height();
  Frame().OnCommand(CommandId::GraphZoomInVertical);
  Frame().OnCommand(CommandId::GraphZoomInHorizontal);
  Frame().OnCommand(CommandId::GraphZoomInHorizontal);
  EXPECT_EQ(model.Height(), fittedHeight + 50);
  EXPECT_EQ(model.Width(), fittedWidth + 100);
  // The drawing is larger than the view now: it scrolls, and no further than its edge.
  QScrollBar* horizontal = graph->View().horizontalScrollBar();
  EXPECT_EQ(horizontal->maximum(), model.Width() - graph->View().viewport()->width());

  // Shrinking goes down by steps and ends at 65, where the command is disabled.
  for (const CommandId command : {CommandId::GraphZoomOutHorizontal, CommandId::GraphZoomOutVertical}) {
    int steps = 0;
    while (Frame().IsCommandEnabled(command) && steps < 100) {
      Frame().OnCommand(command);
      ++steps;
    }
    EXPECT_LT(steps, 100) << command;
  }
  EXPECT_EQ(model.Width(), 65);
  EXPECT_EQ(model.Height(), 65);
  // The tiny drawing keeps its plot above the names' band, with every point inside.
  const GraphLayout& tiny = model.layout();
  EXPECT_LE(tiny.plot.top, tiny.baseline);
  for (const CGraphData& point : model.Points()) {
    EXPECT_TRUE(point.y >= tiny.plot.top && point.y <= tiny.baseline) << point.y;
    EXPECT_TRUE(point.x >= tiny.plot.left && point.x < tiny.plot.right) << point.x;
  }
  // The tool buttons follow the same rules.
  QApplication::processEvents();
  const QList<QAction*> buttons = graph->ToolBar()->actions();
  ASSERT_EQ(buttons.size(), 6);
  EXPECT_FALSE(buttons[3]->isEnabled());
  EXPECT_TRUE(buttons[1]->isEnabled());

  buttons[5]->trigger();  // fit
  QApplication::processEvents();
  EXPECT_EQ(model.Width(), graph->View().viewport()->width());
  EXPECT_EQ(model.Height(), graph->View().viewport()->height());
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::GraphZoomOutVertical));
  EXPECT_EQ(horizontal->maximum(), 0);
}

TEST_F(GraphWindowTest, ClosingTheSourceFreezesTheGraph) {
  CChildFrame2* source = SourceWindow();
  Frame().OnCommand(CommandId::Graph);
  CChildGraphFrame* graph = ActiveGraph();
  ASSERT_NE(graph, nullptr);
  const GraphLayout before = graph->View().Model().layout();
  source->close();
  QApplication::processEvents();
  ASSERT_EQ(Frame().GraphWindows().size(), 1u) << "the graph stays open";
  Frame().findChild<QMdiArea*>()->setActiveSubWindow(graph);
  EXPECT_EQ(graph->Source(), nullptr);
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::GraphRefresh));
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::GraphRefreshAll));
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Graph));
  EXPECT_FALSE(graph->ToolBar()->actions()[0]->isEnabled());
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::GraphZoomInVertical)) << "the drawing can still be zoomed";
  Frame().OnCommand(CommandId::GraphFit);
  EXPECT_EQ(graph->View().Model().layout().averageY, before.averageY) << "the points stay as they were";
  EXPECT_EQ(graph->View().Model().Points().size(), 4u);
  // A new window and its own graph: the frozen one is not taken for it.
  Frame().OnCommand(CommandId::New);
  Frame().OnCommand(CommandId::Graph);
  EXPECT_EQ(Frame().GraphWindows().size(), 2u);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::GraphRefreshAll));
}

}  // namespace
}  // namespace kronlet
