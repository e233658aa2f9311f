#pragma once
// Mouse measurement in the main window: the pointer and keyboard grab, the rules of the mode, and
// the panel. Presses read on the grab's thread are posted here and carried out on the
// user-interface thread: a command to a measurement window, a new active window, the end.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/app_settings.h"
#include "core/extras/mouse_measure.h"
#include "widgets/extras/race_dlg.h"

class QMdiArea;
class QMdiSubWindow;

namespace kronlet {

class CChildFrame2;


class CMouseMeasure final : public QObject, public IMouseWindows {
  Q_OBJECT

 public:
  // `windows` gives the measurement windows with the active one first, then down the stacking order.
  using WindowList = std::function<std::vector<CChildFrame2*>()>;
  CMouseMeasure(QMdiArea& area, const AppSettings& settings, WindowList windows, QWidget* parent);
  ~CMouseMeasure() override;

  // Whether the mode can work in this session: it needs the X server's pointer and keyboard.
  static bool Supported(QString* whyNot = nullptr);
  // Starts the mode; when it cannot, says why in a message box and stays off.
  void Start();
  bool Active() const { return mode_->Active(); }
  // Only while Active.
  CRaceDlg* Panel() const { return panel_; }
  // Only while Active with MOUSE/WHOLEDISPLAY on.
  CRaceLapWnd* Display() const { return display_; }

  std::optional<RunStateKind> State(WindowId id) const override;

 private:
  CChildFrame2* Find(WindowId id) const;
  void Apply(const MouseDecision& decision);
  void Refill();
  void Finish();
  void OnActivated(QMdiSubWindow* window);
  // The full-screen display follows the chosen window's rows and state.
  void Bind(CChildFrame2* window);
  void RefreshDisplay();
  class RecordWatch;

  QMdiArea& area_;
  const AppSettings& settings_;
  WindowList windows_;
  std::unique_ptr<IInputGrab> grab_;
  std::unique_ptr<MouseMeasureMode> mode_;  // after the grab it uses
  QPointer<CRaceDlg> panel_;
  QPointer<CRaceLapWnd> display_;
  QPointer<CChildFrame2> bound_;
  std::unique_ptr<RecordWatch> watch_;
  std::vector<QMetaObject::Connection> boundConnections_;
};

}  // namespace kronlet
