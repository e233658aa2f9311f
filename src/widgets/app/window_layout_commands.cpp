#include "widgets/app/window_layout_commands.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "core/app/commands.h"
#include "core/app/ini_file.h"
#include "core/app/texts.h"
#include "core/app/window_layout.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/tab_bar.h"
#include "widgets/common/qt_text.h"
#include "widgets/extras/graph_frame.h"
#include "widgets/measure/child_frame.h"

namespace kronlet {
namespace {

// The child windows still open (a closed window stays in the area until it is deleted), from the
// active one down the stacking order.
std::vector<QMdiSubWindow*> OpenChildren(const QMdiArea& area) {
  const QList<QMdiSubWindow*> history = area.subWindowList(QMdiArea::ActivationHistoryOrder);
  std::vector<QMdiSubWindow*> open;
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (!(*it)->isHidden()) open.push_back(*it);
  }
  return open;
}

ChildArea AreaOf(const QMdiArea& area) {
  const QSize size = area.viewport()->size();
  return {size.width(), size.height(), 1, 1, std::max(size.width() / 2, 1), std::max(size.height() / 2, 1)};
}

WindowPlacement PlacementOf(const QMdiSubWindow& window) {
  WindowPlacement placement;
  placement.showCmd = window.isMaximized() ? kShowMaximized : window.isMinimized() ? kShowMinimized : kShowNormal;
  const QRect r = window.geometry();
  placement.normalPosition = {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
  return placement;
}

void Place(QMdiSubWindow& window, const PlannedWindow& planned, const QSize& area) {
  if (window.isMaximized() || window.isMinimized()) window.showNormal();
  // A window is never smaller than its parts need: one larger than the plan keeps inside the area too.
  const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
  const int width = std::max(planned.rect.width, least.width());
  const int height = std::max(planned.rect.height, least.height());
  window.setGeometry(std::clamp(planned.rect.x, 0, std::max(area.width() - width, 0)),
                     std::clamp(planned.rect.y, 0, std::max(area.height() - height, 0)), width, height);
  if (planned.show == PlannedShow::Maximized) window.showMaximized();
  if (planned.show == PlannedShow::Minimized) window.showMinimized();
}

}  // namespace

WindowLayoutCommands::WindowLayoutCommands(CMainFrame& frame, QMdiArea& area, AppSettings& settings)
    : QObject(&frame), frame_(frame), area_(area), settings_(settings) {}

bool WindowLayoutCommands::CanSave() const { return !frame_.MeasurementWindowsInVisitOrder().empty(); }

bool WindowLayoutCommands::CanRestore() const { return settings_.childWindow.count > 0; }

void WindowLayoutCommands::Save() {
  const std::vector<QMdiSubWindow*> walk = OpenChildren(area_);
  std::vector<QMdiSubWindow*> kept;
  std::vector<LayoutWindowState> windows;
  for (QMdiSubWindow* window : walk) {
    if (auto* measurement = qobject_cast<CChildFrame2*>(window)) {
      windows.push_back({false, std::nullopt, PlacementOf(*window), measurement->Title().toStdString()});
    } else if (qobject_cast<CChildGraphFrame*>(window) != nullptr) {
      windows.push_back({true, std::nullopt, PlacementOf(*window), {}});
    } else {
      continue;  // other kinds of child window are not part of a layout
    }
    kept.push_back(window);
  }
  const auto indexOf = [&](const QObject* window) -> std::optional<std::size_t> {
    const auto it = std::find(kept.begin(), kept.end(), window);
    if (window == nullptr || it == kept.end()) return std::nullopt;
    return static_cast<std::size_t>(it - kept.begin());
  };
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (auto* graph = qobject_cast<CChildGraphFrame*>(kept[i])) windows[i].source = indexOf(graph->Source());
  }
  std::vector<std::size_t> tabs;
  for (QMdiSubWindow* window : TabOrder()) {
    if (const auto index = indexOf(window)) tabs.push_back(*index);
  }

  const SavedLayout layout = RecordLayout(windows, tabs);
  if (!FitsSettingsFile(layout)) {
    QMessageBox::warning(&frame_, ToQString(LoadText(kTextAppTitle)),
                         QStringLiteral("レイアウトが大きすぎるため保存できません。\n"
                                        "保存できるのはウィンドウ %1 個まで、タイトルは合わせて %2 文字までです。\n"
                                        "レイアウトは保存されませんでした。")
                             .arg(MaxLayoutWindows())
                             .arg(IniFile::kMaxStringChars));
    return;
  }
  settings_.childWindow.count = static_cast<std::int32_t>(layout.records.size());
  settings_.childWindow.placement = EncodeChildLayout(layout.records);
  settings_.childWindow.title = layout.titles;
}

std::vector<QMdiSubWindow*> WindowLayoutCommands::TabOrder() const {
  if (const CTabBar* bar = frame_.TabBar()) return bar->Windows();
  const QList<QMdiSubWindow*> windows = area_.subWindowList(QMdiArea::CreationOrder);
  return {windows.begin(), windows.end()};
}

int WindowLayoutCommands::Restore() {
  if (!OpenChildren(area_).empty()) frame_.OnCommand(CommandId::CloseAll);
  if (!OpenChildren(area_).empty()) return -1;
  const std::vector<ChildLayoutRecord> records =
      DecodeChildLayout(settings_.childWindow.placement, settings_.childWindow.count);
  const int opened = CarryOut(records);
  // New windows of a restore do not start one by one; with the setting on they start together.
  if (settings_.child.autoStart != 0 && opened > 0) frame_.OnCommand(CommandId::AllStart);
  return opened;
}

int WindowLayoutCommands::CarryOut(const std::vector<ChildLayoutRecord>& records) {
  const std::string& titles = settings_.childWindow.title;
  RestorePlan plan = PlanRestore(records, titles, AreaOf(area_));
  // New windows go where the area finds room, possibly beyond its edges for a moment: no scroll bars
  // while the windows open, so that the area keeps the size the places are planned for.
  const Qt::ScrollBarPolicy horizontal = area_.horizontalScrollBarPolicy();
  const Qt::ScrollBarPolicy vertical = area_.verticalScrollBarPolicy();
  area_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Every window opens before any is placed: a window opened while others fill the area would be
  // put beyond its edge.
  std::vector<QPointer<QMdiSubWindow>> measurements;
  std::vector<QPointer<QMdiSubWindow>> graphs;
  for (const PlannedMeasurement& planned : plan.measurements) {
    CChildFrame2* window = frame_.NewMeasurementWindow();
    if (planned.title) window->SetTitle(QString::fromStdString(*planned.title));
    measurements.emplace_back(window);
    graphs.emplace_back(planned.graph ? frame_.OpenGraph() : nullptr);
  }
  // The status bar takes its height from the texts of the active window, so the child area may
  // have changed its size with the first window: the places are planned for the size it has now
  // (each layout passes its change on to the one around it).
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const QSize size = area_.viewport()->size();
  plan = PlanRestore(records, titles, AreaOf(area_));
  for (std::size_t i = 0; i < plan.measurements.size(); ++i) {
    if (measurements[i] != nullptr) Place(*measurements[i], plan.measurements[i].window, size);
    if (graphs[i] != nullptr) Place(*graphs[i], *plan.measurements[i].graph, size);
  }
  area_.setHorizontalScrollBarPolicy(horizontal);
  area_.setVerticalScrollBarPolicy(vertical);
  for (const PlannedRef& ref : plan.activation) {
    QMdiSubWindow* window = ref.graph ? graphs[ref.measurement] : measurements[ref.measurement];
    if (window == nullptr) continue;
    // The stacking order follows the activations also while the area holds activations back (while
    // the main window is not the active window).
    window->raise();
    area_.setActiveSubWindow(window);
  }
  if (CTabBar* bar = frame_.TabBar()) {
    std::vector<QMdiSubWindow*> tabs;
    for (const PlannedRef& ref : plan.tabs) {
      if (QMdiSubWindow* window = ref.graph ? graphs[ref.measurement] : measurements[ref.measurement]) {
        tabs.push_back(window);
      }
    }
    bar->Reorder(tabs);
  }
  return static_cast<int>(plan.tabs.size());
}

}  // namespace kronlet
