#pragma once
// A graph window: the lap times of one measurement window drawn as a line chart, with its own
// toolbar (refresh, zoom in and out in each direction, fit). The graph is a snapshot of the list,
// rebuilt when it is refreshed. When its measurement window closes, the graph stays as it was and
// can no longer be refreshed.

#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "core/app/app_settings.h"
#include "core/measure/lap_record.h"
#include "widgets/common/mdi_child.h"

class QAction;
class QToolBar;

namespace kronlet {

class CChildGraphView;

class CChildGraphFrame final : public CMdiChild {
  Q_OBJECT

 public:
  // The rows of `source`, read at every refresh while the source is open.
  using RowsOf = std::function<const LapRows&()>;

  CChildGraphFrame(const AppSettings& settings, LapPrecision mode, CMdiChild* source, RowsOf rows,
                   QWidget* parent = nullptr);

  // CMdiChild: the view has no commands of its own; the window answers them all.
  const CommandTable* ViewCommands() const override { return nullptr; }
  const CommandTable& WindowCommands() const override { return commands_; }
  int MenuBarId() const override;
  QString Title() const override { return title_; }
  // The graph's title is the given text (its measurement window's title) followed by "グラフ".
  void SetTitle(const QString& sourceTitle) override;

  // The measurement window drawn; nullptr once it has closed.
  CMdiChild* Source() const { return sourceGuard_ != nullptr ? source_ : nullptr; }
  // Rebuilds from the source and fits (nothing without a source).
  void Refresh();
  // New colours: the layout again at the same size, repainted.
  void ApplyColours();

  // Status-bar panes while the window is active: 1, the mean of the timed laps; 2, their total.
  QString AverageText() const;
  QString TotalText() const;

  CChildGraphView& View() { return *view_; }
  QToolBar* ToolBar() const { return toolBar_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RegisterCommands();
  void CreateToolBar();
  void UpdateButtons();
  void DetachSource();

  const AppSettings& settings_;
  // Watched as a QObject: while it is being destroyed it is no longer a CMdiChild.
  QPointer<QObject> sourceGuard_;
  CMdiChild* source_ = nullptr;
  RowsOf rows_;
  QString title_;
  CommandTable commands_;
  CChildGraphView* view_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  std::array<QAction*, 6> buttons_{};
};

}  // namespace kronlet
