#include "widgets/app/window_layout_commands.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <algorithm>
#include <vector>

#include "core/app/commands.h"
#include "core/app/ini_file.h"
#include "core/app/texts.h"
#include "core/app/window_layout.h"
#include "widgets/app/main_frame.h"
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

WindowPlacement PlacementOf(const QMdiSubWindow& window) {
  WindowPlacement placement;
  placement.showCmd = window.isMaximized() ? kShowMaximized : window.isMinimized() ? kShowMinimized : kShowNormal;
  const QRect r = window.geometry();
  placement.normalPosition = {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
  return placement;
}

void Place(QMdiSubWindow& window, const PlannedWindow& planned, const QSize& area) {
  if (window.isMaximized() || window.isMinimized()) window.showNormal();
  window.setGeometry(planned.rect.x, planned.rect.y, planned.rect.width, planned.rect.height);
  // A window is never smaller than its parts need: one that grew beyond the plan moves back inside.
  window.move(std::clamp(window.x(), 0, std::max(area.width() - window.width(), 0)),
              std::clamp(window.y(), 0, std::max(area.height() - window.height(), 0)));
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
    } else if (auto* graph = qobject_cast<CChildGraphFrame*>(window)) {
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
  for (QMdiSubWindow* window : area_.subWindowList(QMdiArea::CreationOrder)) {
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

int WindowLayoutCommands::Restore() {
  if (!OpenChildren(area_).empty()) frame_.OnCommand(CommandId::CloseAll);
  if (!OpenChildren(area_).empty()) return -1;
  const std::vector<ChildLayoutRecord> records =
      DecodeChildLayout(settings_.childWindow.placement, settings_.childWindow.count);
  const QSize size = area_.viewport()->size();
  const ChildArea childArea{size.width(), size.height(), 1, 1, std::max(size.width() / 2, 1),
                            std::max(size.height() / 2, 1)};
  const RestorePlan plan = PlanRestore(records, settings_.childWindow.title, childArea);
  CarryOut(plan);
  // New windows of a restore do not start one by one; with the setting on they start together.
  if (settings_.child.autoStart != 0 && !plan.measurements.empty()) frame_.OnCommand(CommandId::AllStart);
  return static_cast<int>(plan.tabs.size());
}

void WindowLayoutCommands::CarryOut(const RestorePlan& plan) {
  const QSize size = area_.viewport()->size();
  std::vector<QMdiSubWindow*> measurements;
  std::vector<QMdiSubWindow*> graphs;
  for (const PlannedMeasurement& planned : plan.measurements) {
    CChildFrame2* window = frame_.NewMeasurementWindow();
    if (planned.title) window->SetTitle(QString::fromStdString(*planned.title));
    Place(*window, planned.window, size);
    measurements.push_back(window);
    CChildGraphFrame* graph = planned.graph ? frame_.OpenGraph() : nullptr;
    if (graph != nullptr) Place(*graph, *planned.graph, size);
    graphs.push_back(graph);
  }
  const auto windowOf = [&](const PlannedRef& ref) {
    return ref.graph ? graphs[ref.measurement] : measurements[ref.measurement];
  };
  for (const PlannedRef& ref : plan.activation) {
    if (QMdiSubWindow* window = windowOf(ref)) area_.setActiveSubWindow(window);
  }
}

}  // namespace kronlet
