/*
 * Links the mouse-measurement rules to the main window's measurement windows. Input read by the
 * grab (the X11 grab when built with it, otherwise one that always refuses) is posted to this
 * object's thread, handed to the mode, and the resulting decision is carried out by Apply: refill
 * the panel, activate a window, send a run command, or tear everything down once the mode is no
 * longer active. Start opens the panel and, with the whole-display setting on, a full-screen lap
 * display. Bind ties that display to one window, and RecordWatch and the window's signals keep it
 * current. Finish unbinds and deletes both, and runs both when the mode ends and in the
 * destructor.
 */
#include "widgets/extras/mouse_measure_mode.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QScreen>
#include <QStyleHints>

#include "core/measure/lap_record.h"
#include "widgets/common/qt_text.h"
#include "widgets/extras/race_dlg.h"
#include "widgets/measure/child_frame.h"

#ifdef KRONLET_HAVE_X11
#include "platform/x11/input_grab.h"
#endif

namespace kronlet {

namespace {

// Stands in where the program has no X11 input layer: the grab is never available.
class NoGrab final : public IInputGrab {
 public:
  // Always refuses, so mode_->Start fails with this reason and Start shows it in its warning box.
  bool Take(std::string& whyNot) override {
    whyNot = "this session has no X11 display";
    return false;
  }
  void Release() override {}
};

const QString kCaption = QStringLiteral("マウス計測");

}  // namespace

// Passes every finished change of the bound window's rows on to the display.
class CMouseMeasure::RecordWatch final : public LapRecordObserver {
 public:
  explicit RecordWatch(CMouseMeasure& owner) : owner_(owner) {}
  void OnRowsInserted(int, int) override { owner_.RefreshDisplay(); }
  void OnRowsRemoved(int, int) override { owner_.RefreshDisplay(); }
  void OnReset() override { owner_.RefreshDisplay(); }
  void OnRowsChanged(int, int) override { owner_.RefreshDisplay(); }

 private:
  CMouseMeasure& owner_;
};

// True only when built with X11 support and Qt runs on the xcb platform; otherwise fills `whyNot`
// when one is given.
bool CMouseMeasure::Supported(QString* whyNot) {
#ifdef KRONLET_HAVE_X11
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) return true;
#endif
  if (whyNot != nullptr) *whyNot = QStringLiteral("マウス計測にはX11のディスプレイが必要です");
  return false;
}

CMouseMeasure::CMouseMeasure(QMdiArea& area, const AppSettings& settings, WindowList windows, QWidget* parent)
    : QObject(parent), area_(area), settings_(settings), windows_(std::move(windows)) {
#ifdef KRONLET_HAVE_X11
  // Inputs arrive on the grab's thread and are carried out here; a post to an object already
  // destroyed is dropped by Qt.
  auto post = [this](std::function<void()> task) { QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection); };
  // Each handler runs on the grab's thread and only queues a task; the task calls the mode and
  // Apply on this object's thread, so the mode and the widgets are used from that thread alone.
  X11InputGrab::Handlers handlers{
      [this, post](const PointerPress& p) { post([this, p] { Apply(mode_->Handle(p)); }); },
      [this, post](std::int32_t key) { post([this, key] { Apply(mode_->HandleKey(key)); }); },
      [this, post] { post([this] { Apply(mode_->HandleGrabLost()); }); }};
  grab_ = std::make_unique<X11InputGrab>(std::move(handlers));
#else
  grab_ = std::make_unique<NoGrab>();
#endif
  mode_ = std::make_unique<MouseMeasureMode>(*this, *grab_);
  watch_ = std::make_unique<RecordWatch>(*this);
  // Keeps the rules' active window in step with windows the user activates in the area.
  connect(&area_, &QMdiArea::subWindowActivated, this, &CMouseMeasure::OnActivated);
}

// Ends the mode first, then deletes the panel and display; Finish does this whatever state the
// mode is in.
CMouseMeasure::~CMouseMeasure() {
  mode_->End();
  Finish();
}

// nullopt when the id matches none of the windows listed right now.
std::optional<RunStateKind> CMouseMeasure::State(WindowId id) const {
  const CChildFrame2* window = Find(id);
  return window != nullptr ? std::optional(window->State()) : std::nullopt;
}

// Asks for a fresh list on each call and returns the first window with the id.
CChildFrame2* CMouseMeasure::Find(WindowId id) const {
  for (CChildFrame2* window : windows_()) {
    if (window->Id() == id) return window;
  }
  return nullptr;
}

// Does nothing while already active. On failure only a warning is shown; no panel or display is
// created.
void CMouseMeasure::Start() {
  if (mode_->Active()) return;
  std::vector<MouseWindow> stacked;
  for (CChildFrame2* window : windows_()) stacked.push_back({window->Id(), window->Title().toStdString()});
  MouseMeasureOptions options;
  options.ignoreRightDouble = settings_.mouse.rDouble != 0;
  options.doubleClickMs = static_cast<std::uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  std::string whyNot;
  if (!mode_->Start(stacked, options, whyNot)) {
    QMessageBox::warning(qobject_cast<QWidget*>(parent()), kCaption,
                         QStringLiteral("マウス計測を開始できません: ") + ToQString(whyNot));
    return;
  }
  // This activation happens before display_ exists, so the Bind it triggers through OnActivated
  // binds nothing; the explicit Bind below makes up for it once the display is open.
  if (CChildFrame2* first = Find(mode_->Rules().Active())) area_.setActiveSubWindow(first);
  panel_ = new CRaceDlg(qobject_cast<QWidget*>(parent()));
  Refill();
  panel_->show();
  if (settings_.mouse.wholeDisplay != 0) {
    // The display receives the panel's frame rectangle so that its bands stay left of the panel.
    display_ = new CRaceLapWnd(panel_->frameGeometry(), qobject_cast<QWidget*>(parent()));
    // The whole work area also where no window manager maximizes windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) display_->setGeometry(screen->availableGeometry());
    display_->showMaximized();
    // Raised again because showing the maximized display would otherwise cover the panel.
    panel_->raise();
    Bind(Find(mode_->Rules().Active()));
  }
}

// Rows follow the rules' order; a window still open shows its current title, one since gone shows
// the title captured at Start. With no selected row, -1 clears the selection.
void CMouseMeasure::Refill() {
  if (!panel_ || !mode_->Active()) return;
  std::vector<QString> titles;
  for (const MouseWindow& w : mode_->Rules().Windows()) {
    const CChildFrame2* window = Find(w.id);
    titles.push_back(window != nullptr ? window->Title() : QString::fromStdString(w.title));
  }
  panel_->Fill(titles);
  panel_->Select(mode_->Rules().SelectedRow().value_or(-1));
}

// Once the mode has gone inactive, any decision only tears down. Otherwise steps run in a fixed
// order: list, activation, then the command. The command goes to `target` even when nothing is
// activated, and a target that no longer exists is skipped.
void CMouseMeasure::Apply(const MouseDecision& decision) {
  if (!mode_->Active()) {
    Finish();
    return;
  }
  if (decision.listChanged) Refill();
  if (decision.activate) {
    if (CChildFrame2* window = Find(decision.target)) {
      area_.setActiveSubWindow(window);
      Bind(window);
    }
    if (panel_) panel_->Select(mode_->Rules().SelectedRow().value_or(-1));
  }
  if (decision.command) {
    if (CChildFrame2* window = Find(decision.target)) window->OnCommand(*decision.command);
  }
}

// Unbinds before deleting. Deleting through null QPointers does nothing, so Finish may run twice,
// from Apply and again from the destructor.
void CMouseMeasure::Finish() {
  Bind(nullptr);
  delete display_;
  delete panel_;
}

// Binds only while a display exists and ignores a repeat of the bound window. The old window's
// observer and connections are removed before the new ones are added, so at most one window feeds
// the display.
void CMouseMeasure::Bind(CChildFrame2* window) {
  if (!display_) window = nullptr;
  if (window == bound_) return;
  if (bound_) bound_->Record().RemoveObserver(watch_.get());
  for (const QMetaObject::Connection& c : boundConnections_) disconnect(c);
  boundConnections_.clear();
  bound_ = window;
  if (window == nullptr) return;
  window->Record().AddObserver(watch_.get());
  boundConnections_.push_back(connect(window, &CChildFrameBase::RunStateShown, this, &CMouseMeasure::RefreshDisplay));
  // A closing window's rows go with it: the display lets go of them first.
  boundConnections_.push_back(connect(window, &CMdiChild::Closing, this, [this] { Bind(nullptr); }));
  RefreshDisplay();
}

// LapDisplayRows picks two row indexes from the row count, whether the window measures, and its
// current row. An index outside the record yields empty text, and paintEvent leaves that band
// blank.
void CMouseMeasure::RefreshDisplay() {
  if (!display_ || !bound_) return;
  const CLapRecord& record = bound_->Record();
  const bool measuring = bound_->State() != RunStateKind::Idle;
  const auto [first, second] = LapDisplayRows(record.RowCount(), measuring, record.runState().current);
  const auto text = [&record](int row, int column) {
    return row >= 0 && row < record.RowCount() ? ToQString(record.Row(row).texts[static_cast<std::size_t>(column)])
                                               : QString();
  };
  constexpr int kName = 0, kLap = 4;
  display_->SetLaps(measuring, text(first, kName), text(first, kLap), text(second, kName), text(second, kLap));
}

// A sub-window that is not a measurement window, or none, sets the active id to 0. The display is
// rebound only when the rules then have a selected row; otherwise it keeps its old window.
void CMouseMeasure::OnActivated(QMdiSubWindow* window) {
  if (!mode_->Active()) return;
  auto* measurement = qobject_cast<CChildFrame2*>(window);
  mode_->Rules().SetActive(measurement != nullptr ? measurement->Id() : 0);
  if (mode_->Rules().SelectedRow()) Bind(measurement);
  if (panel_) panel_->Select(mode_->Rules().SelectedRow().value_or(-1));
}

}  // namespace kronlet
