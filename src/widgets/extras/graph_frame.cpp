/*
 * A child window that shows a graph of rows taken from a source child window, with a toolbar of
 * refresh, zoom and fit buttons above a graph view. Buttons and menus run the same command table,
 * whose enable rules read the view's model and whether a source is still attached; each zoom, fit
 * or refresh emits CommandStateChanged, which re-evaluates the buttons. The source's title changes
 * retitle the graph, and once the source closes or is destroyed the graph keeps its picture but
 * drops the row callback, which disables Refresh. The run commands are registered as always
 * disabled.
 */
#include "widgets/extras/graph_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/app/commands.h"
#include "core/app/menus.h"
#include "core/app/texts.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"
#include "widgets/extras/graph_view.h"

namespace kronlet {
namespace {

enum class ButtonPicture { Refresh, GrowVertically, GrowHorizontally, ShrinkVertically, ShrinkHorizontally, Fit };

struct GraphButton {
  CommandId command;
  ButtonPicture picture;
  // A text number passed to LoadText for the button's caption.
  int text;
};

// In the toolbar's order.
constexpr GraphButton kGraphButtons[] = {
    {CommandId::GraphRefresh, ButtonPicture::Refresh, kTextGraphRefresh},
    {CommandId::GraphZoomInVertical, ButtonPicture::GrowVertically, kTextGraphZoomInVertical},
    {CommandId::GraphZoomInHorizontal, ButtonPicture::GrowHorizontally, kTextGraphZoomInHorizontal},
    {CommandId::GraphZoomOutVertical, ButtonPicture::ShrinkVertically, kTextGraphZoomOutVertical},
    {CommandId::GraphZoomOutHorizontal, ButtonPicture::ShrinkHorizontally, kTextGraphZoomOutHorizontal},
    {CommandId::GraphFit, ButtonPicture::Fit, kTextGraphFit},
};

// A double-headed arrow across the middle of a 22x22 picture, upright or lying.
void DoubleArrow(QPainter& p, bool upright, bool outwards) {
  // Save and restore keep the rotation from reaching later drawing on the same painter.
  p.save();
  if (!upright) {
    // Translating by 22 and turning 90 degrees maps the upright picture onto the lying one in the
    // same 22x22 square: (11, 4) lands at (18, 11).
    p.translate(22, 0);
    p.rotate(90);
  }
  p.drawLine(QPointF(11, 4), QPointF(11, 18));
  // Outwards, the tips sit at the ends (3 and 19) and the bases 5 px toward the middle; inwards,
  // the bases sit at the ends and the tips 5 px in, so the heads point at each other.
  const qreal tip = outwards ? 0 : 5, base = outwards ? 5 : 0;
  for (const qreal end : {3.0, 19.0}) {
    const qreal dir = end < 11 ? 1 : -1;
    QPainterPath head;
    head.moveTo(11, end + dir * tip);
    head.lineTo(7, end + dir * base);
    head.lineTo(15, end + dir * base);
    head.closeSubpath();
    // The heads take the pen's colour, so the caller's ink sets both line and heads.
    p.fillPath(head, p.pen().color());
  }
  p.restore();
}

QPixmap ButtonImage(ButtonPicture picture) {
  QPixmap pixmap(kMeasureImageSize, kMeasureImageSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(40, 60, 140);
  p.setPen(QPen(ink, 2));
  switch (picture) {
    case ButtonPicture::Refresh: {
      // Angles are in sixteenths of a degree: the arc starts at 60 degrees and sweeps 280, leaving
      // a gap at the upper right where the filled triangle sits at the arc's start.
      p.drawArc(QRectF(4, 4, 14, 14), 60 * 16, 280 * 16);
      QPainterPath head;
      head.moveTo(16, 1.5);
      head.lineTo(19.5, 7.5);
      head.lineTo(12.5, 7.5);
      head.closeSubpath();
      p.fillPath(head, ink);
      break;
    }
    case ButtonPicture::GrowVertically: DoubleArrow(p, true, true); break;
    case ButtonPicture::GrowHorizontally: DoubleArrow(p, false, true); break;
    case ButtonPicture::ShrinkVertically: DoubleArrow(p, true, false); break;
    case ButtonPicture::ShrinkHorizontally: DoubleArrow(p, false, false); break;
    case ButtonPicture::Fit:
      p.setPen(QPen(ink, 1.5));
      p.drawRect(QRectF(3.5, 3.5, 15, 15));
      // A red zigzag inside the frame.
      p.setPen(QPen(QColor(220, 0, 0), 1.5));
      p.drawPolyline(QPolygonF({QPointF(5, 15), QPointF(9, 9), QPointF(13, 12), QPointF(17, 6)}));
      break;
  }
  return pixmap;
}

}  // namespace

CChildGraphFrame::CChildGraphFrame(const AppSettings& settings, LapPrecision mode, CMdiChild* source, RowsOf rows,
                                   QWidget* parent)
    : CMdiChild(parent), settings_(settings), sourceGuard_(source), source_(source), rows_(std::move(rows)) {
  // The window deletes itself once closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(WindowStateIcon(WindowIcon::Graph));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new CChildGraphView(settings_, mode, body);
  // The view must exist before the toolbar, whose handlers use view_; commands are registered
  // before the first UpdateButtons reads their enable rules.
  CreateToolBar();
  layout->addWidget(toolBar_);
  layout->addWidget(view_, 1);
  setWidget(body);
  setFocusProxy(view_);
  RegisterCommands();
  // A fit requested from the view goes through OnCommand, so its enable rule applies and the state
  // change is signalled as for the button.
  connect(view_, &CChildGraphView::FitRequested, this, [this] { OnCommand(CommandId::GraphFit); });
  connect(this, &CMdiChild::CommandStateChanged, this, &CChildGraphFrame::UpdateButtons);
  if (source_ != nullptr) {
    SetTitle(source_->Title());
    connect(source_, &CMdiChild::TitleChanged, this, [this] {
      // The Source() check ignores a title change arriving after the source was detached.
      if (Source() != nullptr) SetTitle(source_->Title());
    });
    // Both signals lead to DetachSource, whose early return makes the second call do nothing.
    connect(source_, &CMdiChild::Closing, this, &CChildGraphFrame::DetachSource);
    connect(source_, &QObject::destroyed, this, &CChildGraphFrame::DetachSource);
  } else {
    // Without a source the title is the graph text alone.
    SetTitle(QString());
  }
  UpdateButtons();
}

int CChildGraphFrame::MenuBarId() const { return kMenuGraph; }

void CChildGraphFrame::SetTitle(const QString& sourceTitle) {
  // The argument is the source's title, not the full one; the graph text is appended to it.
  title_ = sourceTitle + ToQString(LoadText(kTextGraph));
  setWindowTitle(title_);
  Q_EMIT TitleChanged();
}

void CChildGraphFrame::RegisterCommands() {
  const auto always = [] { return true; };
  commands_.Add(
      CommandId::GraphRefresh, [this] { Refresh(); }, [this] { return Source() != nullptr; });
  // Each zoom changes what the shrink commands allow; the main window's routing runs the handlers
  // without passing this window, so the window itself tells.
  const auto zoomed = [this] { Q_EMIT CommandStateChanged(); };
  commands_.Add(
      CommandId::GraphZoomInVertical,
      [this, zoomed] {
        view_->GrowVertically();
        zoomed();
      },
      [this] { return view_->Model().CanGrowVertically(); });
  commands_.Add(
      CommandId::GraphZoomInHorizontal,
      [this, zoomed] {
        view_->GrowHorizontally();
        zoomed();
      },
      [this] { return view_->Model().CanGrowHorizontally(); });
  commands_.Add(
      CommandId::GraphZoomOutVertical,
      [this, zoomed] {
        view_->ShrinkVertically();
        zoomed();
      },
      [this] { return view_->Model().CanShrinkVertically(); });
  commands_.Add(
      CommandId::GraphZoomOutHorizontal,
      [this, zoomed] {
        view_->ShrinkHorizontally();
        zoomed();
      },
      [this] { return view_->Model().CanShrinkHorizontally(); });
  commands_.Add(
      CommandId::GraphFit,
      [this, zoomed] {
        view_->Fit();
        zoomed();
      },
      always);
  // A graph does not measure: the run commands and their keys do nothing while it is active.
  const auto never = [] { return false; };
  for (CommandId id : {CommandId::Start, CommandId::Lap, CommandId::Suspend, CommandId::Stop, CommandId::StartOrSuspend,
                       CommandId::StartKey, CommandId::SuspendKey}) {
    commands_.Add(
        id, [] {}, never);
  }
}

void CChildGraphFrame::CreateToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setIconSize(QSize(kMeasureImageSize, kMeasureImageSize));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // buttons_ holds one action per kGraphButtons entry in the same order; UpdateButtons relies on
  // that pairing.
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const GraphButton& button = kGraphButtons[i];
    // Keyed by position, so each picture is drawn once and shared by every graph window.
    const QIcon icon = LastingIcon(QStringLiteral("graph button %1").arg(i),
                                   [picture = button.picture] { return QIcon(ButtonImage(picture)); });
    QAction* action = toolBar_->addAction(icon, ToQString(LoadText(button.text)));
    // Status and tool tips come only from a command that FindCommand knows.
    if (const CommandInfo* info = FindCommand(button.command)) {
      action->setStatusTip(ToQString(info->prompt()));
      action->setToolTip(ToQString(info->toolTip()));
    }
    connect(action, &QAction::triggered, this, [this, command = button.command] {
      // Focus goes back to the view, away from the clicked toolbar button, before the command
      // runs.
      view_->setFocus();
      OnCommand(command);
    });
    buttons_[i] = action;
  }
}

void CChildGraphFrame::UpdateButtons() {
  // Each button follows the enable rule of its command in the table.
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(IsCommandEnabled(kGraphButtons[i].command));
}

void CChildGraphFrame::Refresh() {
  // Nothing happens once DetachSource has cleared the source and rows_.
  if (Source() == nullptr || !rows_) return;
  // The callback yields the source's current rows; the view rebuilds from them and the shrink and
  // grow rules may change.
  view_->Rebuild(rows_());
  Q_EMIT CommandStateChanged();
}

void CChildGraphFrame::ApplyColours() { view_->Relayout(); }

void CChildGraphFrame::DetachSource() {
  // Closing and destroyed can both arrive; the second call returns here without signalling again.
  if (source_ == nullptr && !rows_) return;
  source_ = nullptr;
  sourceGuard_ = nullptr;
  // The view keeps its last rows; only Refresh loses its data.
  rows_ = nullptr;
  Q_EMIT CommandStateChanged();
}

QString CChildGraphFrame::AverageText() const { return ToQString(view_->Model().AverageText()); }

QString CChildGraphFrame::TotalText() const { return ToQString(view_->Model().TotalText()); }

void CChildGraphFrame::closeEvent(QCloseEvent* event) {
  // Closing is emitted before the close goes on, so a graph window watching this one as its source
  // can detach first.
  Q_EMIT Closing();
  event->accept();
  CMdiChild::closeEvent(event);
}

}  // namespace kronlet
