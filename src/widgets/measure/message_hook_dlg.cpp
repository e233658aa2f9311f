/*
 * Implements the event dialog, whose four finders are dragged onto other programs' windows to pick
 * the start, stop, lap and suspend targets. A CFinder grabs the pointer and keyboard on a left
 * press and asks the X11 helpers for the client window under the pointer as it moves. It frames
 * that window with a single shared HighlightFrame and posts Drop queued on release or Enter.
 * CMessageHook turns Hover and Drop into edit texts, the start and stop windows, and lap and
 * suspend list entries. The frame and the highlighted window are file-wide state that rests on one
 * finder dragging at a time; on accept the targets go through CheckEventTargets.
 */
#include "widgets/measure/message_hook_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/commands.h"
#include "core/app/texts.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"
#include "widgets/measure/x11_windows.h"

namespace kronlet {

namespace {

// Ring thickness in Qt's scaled pixels; Frame cuts this much off each side to build the mask.
constexpr int kFrameWidth = 2;

// The finder's picture: a cross hair in a circle, or the empty circle while it drags.
QPixmap FinderPicture(bool empty) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(Qt::white);
  // A circle inset 3 pixels in the 32-pixel picture; the cross lines run from 7 to 25 through the
  // centre at 16.
  painter.drawEllipse(QRectF(3, 3, 26, 26));
  if (!empty) {
    painter.drawLine(16, 7, 16, 25);
    painter.drawLine(7, 16, 25, 16);
  }
  return picture;
}

// The frame around the window under a dragged finder: a window of our own above the others that
// shows a ring of two pixels and lets every click through. Nothing is drawn into the other program.
class HighlightFrame final : public QWidget {
 public:
  // Frameless, on top, outside the window manager and transparent for input, so the frame neither
  // takes clicks nor, with WA_ShowWithoutActivating, focus.
  HighlightFrame()
      : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
                             Qt::WindowTransparentForInput | Qt::ToolTip) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The red window background fills whatever the mask leaves, which is only the ring.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::red);
    setPalette(p);
  }
  // `device` is in the X server's pixels; the widget is placed in Qt's scaled ones.
  void Frame(const QRect& device) {
    // A ratio of zero or less counts as 1. At ratio 2, device rect (200,100) 400x300 becomes
    // (100,50) 200x150.
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    const QRect rect((QPointF(device.topLeft()) / ratio).toPoint(), (QSizeF(device.size()) / ratio).toSize());
    // A rectangle that scales to nothing hides the frame instead of showing an empty window.
    if (rect.width() <= 0 || rect.height() <= 0) {
      hide();
      return;
    }
    setGeometry(rect);
    // The mask is the whole rectangle minus one inset by kFrameWidth on each side; 200x150 leaves
    // a 196x146 hole inside a two-pixel ring.
    const QRect inner = QRect(QPoint(0, 0), rect.size()).adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    setMask(QRegion(QRect(QPoint(0, 0), rect.size())).subtracted(QRegion(inner)));
    show();
    raise();
  }
};

// Created on first use and shared by every finder.
HighlightFrame& Highlight() {
  static HighlightFrame* frame = new HighlightFrame;  // one for all finders: one drags at a time
  return *frame;
}
// The window now framed, or 0 for none; Track compares against it so that moves within one window
// do not re-frame it.
TargetWindow highlighted = 0;

// Hides only when something was framed, and always resets to 0.
void RemoveHighlight() {
  if (highlighted != 0) Highlight().hide();
  highlighted = 0;
}

}  // namespace

// index_ goes out with every signal, so the dialog knows which target this finder picks.
CFinder::CFinder(int index, QDialog* dialog) : QLabel(dialog), index_(index), dialog_(dialog) {
  setPixmap(FinderPicture(false));
  setFixedSize(34, 34);
  setFocusPolicy(Qt::NoFocus);
  // A window of its own on the screen, so that the pointer grab of a drag has a window to belong to
  // and the finder can be found among the dialog's windows.
  setAttribute(Qt::WA_NativeWindow);
}

// A finder destroyed during a drag ends it without dropping, releasing its grabs and the frame.
CFinder::~CFinder() {
  if (dragging_) EndDrag(false);
}

void CFinder::mousePressEvent(QMouseEvent* event) {
  // Only a left press starts a drag, and not while one is already running.
  if (event->button() != Qt::LeftButton || dragging_) return;
  setPixmap(FinderPicture(true));
  dragging_ = true;
  // The pointer and the keyboard both: under focus-follows-pointer Esc and Enter would otherwise
  // reach the window under the pointer.
  grabMouse(Qt::CrossCursor);
  grabKeyboard();
}

void CFinder::mouseMoveEvent(QMouseEvent* event) {
  // The mouse grab brings moves here even while the pointer is over other programs' windows.
  if (dragging_) Track(event->globalPosition().toPoint());
}

void CFinder::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ && event->button() == Qt::LeftButton) EndDrag(true);
}

// Outside a drag, keys take the usual way; during one, keys other than Esc and Enter are
// swallowed.
void CFinder::keyPressEvent(QKeyEvent* event) {
  if (!dragging_) {
    QLabel::keyPressEvent(event);
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    EndDrag(false);
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter first tracks the present pointer position, since no move may have arrived after the
    // last frame.
    Track(QCursor::pos());
    EndDrag(true);
    // Enter then presses the default button.
    QMetaObject::invokeMethod(dialog_, &QDialog::accept, Qt::QueuedConnection);
  }
}

// Over the dialog itself, nothing is framed, and Hover with 0 brings back the prompt. Elsewhere, a
// new window replaces the frame and is reported. A window of 0 only clears the frame, so no Hover
// is sent and the edit keeps its last text.
void CFinder::Track(const QPoint& global) {
  if (dialog_->frameGeometry().contains(global)) {
    RemoveHighlight();
    Q_EMIT Hover(0, index_);
    return;
  }
  const TargetWindow window = ClientWindowUnderPointer();
  if (window == highlighted) return;
  RemoveHighlight();
  highlighted = window;
  if (window != 0) {
    Highlight().Frame(WindowScreenRect(window));
    Q_EMIT Hover(window, index_);
  }
}

// The window is read before RemoveHighlight resets it, and Esc drops 0. Drop is queued, so it
// arrives after the grabs are released and the event handler has returned.
void CFinder::EndDrag(bool drop) {
  setPixmap(FinderPicture(false));
  releaseKeyboard();
  releaseMouse();
  dragging_ = false;
  const TargetWindow window = drop ? highlighted : 0;
  RemoveHighlight();
  QMetaObject::invokeMethod(
      this, [this, window] { Q_EMIT Drop(window, index_); }, Qt::QueuedConnection);
}

CMessageHook::CMessageHook(QWidget* mainWindow, Describe describe)
    : QDialog(mainWindow), mainWindow_(mainWindow), describe_(std::move(describe)) {
  // Without a describe function, the X11 DescribeWindow names the windows.
  if (!describe_) describe_ = DescribeWindow;
  setWindowTitle(ToQString(LoadText(kTextEventMeasure)));
  setWindowIcon(CommandIcon(CommandId::EventMeasure));
  const QString checkText = QStringLiteral("ウィンドウ・コントロール破棄でも計測する");
  auto* layout = new QVBoxLayout(this);
  const char* groups[] = {"スタート", "ストップ", "ラップ", "一時停止"};
  // Groups 0 to 3 are start, stop, lap and suspend, matching the finder indexes; lap and suspend
  // also get a list and a delete button.
  for (int i = 0; i < 4; ++i) {
    auto* group = new QGroupBox(QString::fromUtf8(groups[i]), this);
    auto* grid = new QGridLayout(group);
    finders_[i] = new CFinder(i, this);
    edits_[i] = new QLineEdit(group);
    edits_[i]->setReadOnly(true);
    edits_[i]->setText(ToQString(LoadText(kTextDropOnTarget)));
    edits_[i]->setMinimumWidth(360);
    grid->addWidget(finders_[i], 0, 0, 2, 1);
    grid->addWidget(edits_[i], 0, 1, 1, 2);
    connect(finders_[i], &CFinder::Hover, this, &CMessageHook::OnFinderHover);
    connect(finders_[i], &CFinder::Drop, this, &CMessageHook::OnFinderDrop);
    QCheckBox* check = new QCheckBox(checkText, group);
    if (i >= 2) {
      auto* list = new QComboBox(group);
      auto* remove = new QToolButton(group);
      remove->setText(QStringLiteral("×"));
      remove->setToolTip(ToQString(LoadText(kTextDelete)));
      remove->setAutoRaise(true);
      remove->setFixedSize(23, 23);
      remove->setEnabled(false);
      grid->addWidget(list, 1, 1);
      grid->addWidget(remove, 1, 2);
      grid->addWidget(check, 2, 1, 1, 2);
      if (i == 2) {
        lapList_ = list, lapDelete_ = remove, lapCheck_ = check;
        connect(remove, &QToolButton::clicked, this, &CMessageHook::DeleteLapEntry);
      } else {
        suspendList_ = list, suspendDelete_ = remove, suspendCheck_ = check;
        connect(remove, &QToolButton::clicked, this, &CMessageHook::DeleteSuspendEntry);
      }
    } else if (i == 1) {
      stopCheck_ = check;
      grid->addWidget(check, 1, 1, 1, 2);
    } else {
      // Start has no "also when destroyed" option, so its check is deleted again.
      delete check;
    }
    layout->addWidget(group);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("開始"), this);
  auto* cancel = new QPushButton(QStringLiteral("中止"), this);
  // As the default button, OK is pressed by Enter in the dialog.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &CMessageHook::accept);
  connect(cancel, &QPushButton::clicked, this, &CMessageHook::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

// HiddenWindow brings the main window back in accept or reject. QRect right and bottom are last
// pixels, hence +1: on a 1920x1080 screen, a frame 400 wide starts at x 1520 and ends at 1919.
void CMessageHook::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The other programs' windows must be reachable: the main window steps aside, and the dialog
  // goes to the bottom-right corner of the screen.
  if (mainWindow_ != nullptr && mainWindow_->isVisible()) hiddenMain_.Hide(*mainWindow_);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.right() - frameGeometry().width() + 1, area.bottom() - frameGeometry().height() + 1);
  }
}

// During a drag, keys reaching the dialog are dropped, so Esc or Enter cannot also reject or
// accept it.
void CMessageHook::keyPressEvent(QKeyEvent* event) {
  // Keys of a dragging finder are its own.
  for (CFinder* finder : finders_) {
    if (finder->Dragging()) return;
  }
  QDialog::keyPressEvent(event);
}

// Window 0 shows the drop prompt.
QString CMessageHook::Text(TargetWindow window) const {
  return window != 0 ? describe_(window) : ToQString(LoadText(kTextDropOnTarget));
}

// Lap and suspend hovers only change the edit text. For start and stop, the final Drop decides,
// because a cancelled drag sends 0 and clears the target hovered last.
void CMessageHook::OnFinderHover(TargetWindow window, int index) {
  if (index == 0) start_ = window;
  if (index == 1) stop_ = window;
  if (index >= 0 && index < 4) edits_[static_cast<std::size_t>(index)]->setText(Text(window));
}

// For lap and suspend, the edit returns to the prompt and a dropped window joins the list; a drop
// of 0 adds nothing, and indexes outside 0 to 3 are ignored.
void CMessageHook::OnFinderDrop(TargetWindow window, int index) {
  if (index == 0 || index == 1) {
    OnFinderHover(window, index);
    return;
  }
  if (index != 2 && index != 3) return;
  edits_[static_cast<std::size_t>(index)]->setText(Text(0));
  if (window == 0) return;
  if (index == 2) {
    AddToList(lapList_, lapDelete_, window);
  } else {
    AddToList(suspendList_, suspendDelete_, window);
  }
}

// Copies the items into (text, window) pairs so that AddEventListEntry decides placement. A full
// list warns and changes nothing. The item is inserted only when the entry count grew; otherwise
// the index in select is just selected.
void CMessageHook::AddToList(QComboBox* list, QToolButton* deleteButton, TargetWindow window) {
  std::vector<std::pair<std::string, TargetWindow>> entries;
  for (int i = 0; i < list->count(); ++i) {
    entries.emplace_back(list->itemText(i).toStdString(), list->itemData(i).toULongLong());
  }
  const QString text = Text(window);
  const std::size_t before = entries.size();
  const EventListAdd added = AddEventListEntry(entries, text.toStdString(), window);
  if (added.full) {
    Warn(kTextTooManyTargets);
    return;
  }
  const int at = static_cast<int>(*added.select);
  if (entries.size() > before) list->insertItem(at, text, QVariant::fromValue<qulonglong>(window));
  list->setCurrentIndex(at);
  deleteButton->setEnabled(true);
}

// Selects the item now at the same index, or the last one: deleting index 2 of 3 selects the new
// index 1. An empty list greys its delete button.
void CMessageHook::DeleteEntry(QComboBox* list, QToolButton* deleteButton) {
  const int at = list->currentIndex();
  if (at < 0) return;
  list->removeItem(at);
  if (list->count() == 0) {
    list->setCurrentIndex(-1);
    deleteButton->setEnabled(false);
  } else {
    list->setCurrentIndex(std::min(at, list->count() - 1));
  }
}

void CMessageHook::DeleteLapEntry() { DeleteEntry(lapList_, lapDelete_); }
void CMessageHook::DeleteSuspendEntry() { DeleteEntry(suspendList_, suspendDelete_); }

// Lap and suspend windows come from the items' data, in list order.
EventTargets CMessageHook::Targets() const {
  EventTargets targets;
  targets.start = start_;
  targets.stop = stop_;
  for (int i = 0; i < lapList_->count(); ++i) targets.laps.push_back(lapList_->itemData(i).toULongLong());
  for (int i = 0; i < suspendList_->count(); ++i) targets.suspends.push_back(suspendList_->itemData(i).toULongLong());
  targets.stopAlsoOnDestroy = stopCheck_->isChecked();
  targets.lapAlsoOnDestroy = lapCheck_->isChecked();
  targets.suspendAlsoOnDestroy = suspendCheck_->isChecked();
  return targets;
}

void CMessageHook::Warn(int text) {
  QMessageBox::warning(this, ToQString(LoadText(kTextEventMeasure)), ToQString(LoadText(text)));
}

// failText 0 means the targets passed. A failed check selects the offending entry, warns, focuses
// the list and keeps the dialog open with the main window still hidden.
void CMessageHook::accept() {
  const EventTargetsCheck check = CheckEventTargets(Targets());
  if (check.failText != 0) {
    if (check.lapEntry) lapList_->setCurrentIndex(static_cast<int>(*check.lapEntry));
    if (check.suspendEntry) suspendList_->setCurrentIndex(static_cast<int>(*check.suspendEntry));
    Warn(check.failText);
    if (check.focus == EventTargetsCheck::Focus::LapList) lapList_->setFocus();
    if (check.focus == EventTargetsCheck::Focus::SuspendList) suspendList_->setFocus();
    return;
  }
  if (mainWindow_ != nullptr) hiddenMain_.ShowAgain(*mainWindow_);
  QDialog::accept();
}

// Refused while any finder drags; otherwise the main window is shown again before the dialog
// closes.
void CMessageHook::reject() {
  for (CFinder* finder : finders_) {
    if (finder->Dragging()) return;
  }
  if (mainWindow_ != nullptr) hiddenMain_.ShowAgain(*mainWindow_);
  QDialog::reject();
}

}  // namespace kronlet
