/*
 * Provides a small, always-on-top tool window that mirrors one measurement window: start, lap,
 * suspend and stop buttons, boxes for the elapsed and lap times, and the measurement shortcut
 * keys. CMiniLapDlg registers as a times viewer of the window and follows its state, title and
 * closing signals. Each command is checked against the window's current state before it goes to
 * OnCommand. MiniDisplayHost keeps at most one dialog, hides the main window while it is open,
 * remembers where it was closed, and shows the main window again afterwards unless the program is
 * exiting. PlaceOnScreens keeps a remembered position on some screen.
 */
#include "widgets/extras/mini_lap_dlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/keys.h"
#include "core/app/texts.h"
#include "core/measure/time_values.h"
#include "core/measure/window_rules.h"
#include "widgets/app/shortcut_keys.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_keys.h"
#include "widgets/common/qt_text.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/lap_dlg_bar.h"

namespace kronlet {

namespace {

struct MiniButton {
  CommandId command;
  int image;
  int text;
};

// The order here is the index order of buttons_ and of MiniButtonStates; ButtonIndex and
// UpdateButtons rely on it.
constexpr MiniButton kMiniButtons[] = {{CommandId::Start, kMeasureImageStart, kTextStart},
                                       {CommandId::Lap, kMeasureImageLap, kTextLap},
                                       {CommandId::Suspend, kMeasureImageSuspend, kTextSuspend},
                                       {CommandId::Stop, kMeasureImageStop, kTextStop}};

// Returns -1 for commands without a button, such as StartKey, so RunButton ignores them.
int ButtonIndex(CommandId command) {
  for (int i = 0; i < 4; ++i) {
    if (kMiniButtons[i].command == command) return i;
  }
  return -1;
}

// Room around the widest time text in a time box.
constexpr int kBoxMarginX = 12;
constexpr int kBoxMarginY = 8;

}  // namespace

std::array<bool, 4> MiniButtonStates(RunStateKind state) {
  // Entries are in the order Start, Lap, Suspend, Stop. An unlisted state falls through to all
  // disabled.
  switch (state) {
    case RunStateKind::Idle: return {true, false, false, false};
    case RunStateKind::Running: return {false, true, true, true};
    case RunStateKind::Suspended: return {true, true, false, true};
  }
  return {false, false, false, false};
}

QPoint PlaceOnScreens(QPoint position, QSize size, const std::vector<QRect>& screens) {
  // With no screens, the position is kept.
  if (screens.empty()) return position;
  const QRect window(position, size);
  const QRect* best = nullptr;
  long long bestArea = 0;
  for (const QRect& screen : screens) {
    // A window wholly on any screen keeps its position.
    if (screen.contains(window)) return position;
    const QRect common = screen.intersected(window);
    // The overlap's area is computed in long long so large rectangles cannot overflow int.
    const long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
    if (area > bestArea) {
      best = &screen;
      bestArea = area;
    }
  }
  // With no overlap at all, the first screen is used.
  const QRect& screen = best != nullptr ? *best : screens.front();
  // Wider or taller than the screen: its top-left corner stays on it, where the caption is.
  const int x = std::max(screen.left(), std::min(position.x(), screen.right() + 1 - size.width()));
  const int y = std::max(screen.top(), std::min(position.y(), screen.bottom() + 1 - size.height()));
  return {x, y};
}

CMiniDlgCtrl::CMiniDlgCtrl(QWidget* parent) : QWidget(parent) {
  text_ = QString::fromStdString(ZeroDisplayText(0));
  setAttribute(Qt::WA_OpaquePaintEvent);
  FitToText();
}

void CMiniDlgCtrl::FitToText() {
  // The longest text of any precision fits, so the box never changes size during a run.
  const QString widest = QString::fromStdString(ZeroDisplayText(0));
  const QFontMetrics metrics(font());
  // Each side gets a margin: the width is the text advance plus 24, the height the line height
  // plus 16.
  setFixedSize(metrics.horizontalAdvance(widest) + 2 * kBoxMarginX, metrics.height() + 2 * kBoxMarginY);
}

void CMiniDlgCtrl::SetText(const QString& text) {
  // Times arrive often; an unchanged text causes no repaint.
  if (text == text_) return;
  text_ = text;
  update();
}

void CMiniDlgCtrl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

void CMiniDlgCtrl::changeEvent(QEvent* event) {
  // A new font changes the text's size, so the box is resized to fit again.
  if (event->type() == QEvent::FontChange) FitToText();
  QWidget::changeEvent(event);
}

CMiniLapDlg::CMiniLapDlg(CChildFrame2& window, const AppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      window_(&window),
      settings_(settings) {
  // The dialog deletes itself once closed.
  setAttribute(Qt::WA_DeleteOnClose);
  // The main window is hidden meanwhile: closing this window does not end the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(window.Title());

  // Flat buttons with their text under the image, all of the size of the largest one.
  auto* buttonRow = new QHBoxLayout;
  buttonRow->setSpacing(0);
  QSize buttonSize;
  std::array<QToolButton*, 4> toolButtons{};
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const MiniButton& button = kMiniButtons[i];
    auto* action = new QAction(MeasureButtonIcon(button.image), ToQString(LoadText(button.text)), this);
    action->setToolTip(ToQString(ToolTipWithShortcut(button.command, settings.shortcutKey)));
    connect(action, &QAction::triggered, this, [this, command = button.command] { RunButton(command); });
    buttons_[i] = action;
    auto* toolButton = new QToolButton(this);
    toolButton->setDefaultAction(action);
    toolButton->setAutoRaise(true);
    toolButton->setFocusPolicy(Qt::NoFocus);
    toolButton->setIconSize(QSize(kMeasureImageSize, kMeasureImageSize));
    toolButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    buttonSize = buttonSize.expandedTo(toolButton->sizeHint());
    buttonRow->addWidget(toolButton);
    toolButtons[i] = toolButton;
  }
  // Each button takes the largest size hint, so the row is even.
  for (QToolButton* toolButton : toolButtons) toolButton->setFixedSize(buttonSize);
  elapsedBox_ = new CMiniDlgCtrl(this);
  elapsedBox_->setToolTip(ToQString(LoadText(kTextElapsedTime)));
  lapBox_ = new CMiniDlgCtrl(this);
  lapBox_->setToolTip(ToQString(LoadText(kTextLapTime)));

  auto* layout = new QVBoxLayout(this);
  // The window follows the layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addLayout(buttonRow);
  layout->setAlignment(buttonRow, Qt::AlignHCenter);
  auto* boxes = new QHBoxLayout;
  boxes->setSpacing(4);
  boxes->addWidget(elapsedBox_);
  boxes->addWidget(lapBox_);
  layout->addLayout(boxes);

  // The boxes start with the window's current times rather than waiting for the next update.
  elapsedBox_->SetText(window.Bar().ElapsedText());
  lapBox_->SetText(window.Bar().LapText());
  // From now on the window calls OnDisplayTimes; Detach undoes this.
  window.AddTimesViewer(this);
  connect(&window, &CChildFrameBase::RunStateShown, this, &CMiniLapDlg::UpdateButtons);
  connect(&window, &CMdiChild::TitleChanged, this, [this] {
    // After Detach, window_ is null and the title is left as it is.
    if (window_) setWindowTitle(window_->Title());
  });
  connect(&window, &CMdiChild::Closing, this, &CMiniLapDlg::OnWindowClosing);
  CreateShortcuts(settings);
  UpdateButtons();
}

CMiniLapDlg::~CMiniLapDlg() { Detach(); }

void CMiniLapDlg::Detach() {
  // A second call, from the destructor after OnWindowClosing, does nothing.
  if (!window_) return;
  window_->RemoveTimesViewer(this);
  // Drops every connection from the window to this dialog.
  window_->disconnect(this);
  window_ = nullptr;
}

void CMiniLapDlg::CreateShortcuts(const AppSettings& settings) {
  // The measurement keys of the shortcut table; the other keys have no use here.
  for (const Accelerator& entry : ShortcutTable(settings.shortcutKey)) {
    const CommandId command = entry.command;
    // Every entry for these four commands gets its own QShortcut, so one command may have several
    // keys.
    if (command != CommandId::StartKey && command != CommandId::SuspendKey && command != CommandId::Lap &&
        command != CommandId::Stop) {
      continue;
    }
    auto* shortcut = new QShortcut(KeySequenceOfAssignment(entry.key), this);
    // The keys act only while this tool window is the active window.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, command, key = entry.key] {
      if (command == CommandId::StartKey || command == CommandId::SuspendKey) {
        OnStartSuspendKey(key);
      } else {
        RunButton(command);
      }
    });
  }
}

void CMiniLapDlg::OnStartSuspendKey(std::int32_t pressed) {
  if (!window_) return;
  switch (
      DecideStartSuspendKey(pressed, settings_.shortcutKey.start, settings_.shortcutKey.suspend, window_->State())) {
    case KeyAction::Start: RunButton(CommandId::Start); break;
    case KeyAction::Suspend: RunButton(CommandId::Suspend); break;
    case KeyAction::None: break;
  }
}

void CMiniLapDlg::RunButton(CommandId command) {
  const int index = ButtonIndex(command);
  // Commands without a button, or any command after Detach, are ignored.
  if (index < 0 || !window_) return;
  // The state the window is in now decides, not what the buttons showed a moment ago.
  if (!MiniButtonStates(window_->State())[static_cast<std::size_t>(index)]) return;
  window_->OnCommand(command);
}

void CMiniLapDlg::UpdateButtons() {
  if (!window_) return;
  const std::array<bool, 4> states = MiniButtonStates(window_->State());
  // buttons_ and states share the index order of kMiniButtons.
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(states[i]);
}

void CMiniLapDlg::OnDisplayTimes(const std::string& elapsed, const std::string& lap) {
  elapsedBox_->SetText(ToQString(elapsed));
  lapBox_->SetText(ToQString(lap));
}

void CMiniLapDlg::OnWindowClosing() {
  // Detaching first means the closing dialog no longer touches the window.
  Detach();
  close();
}

void CMiniLapDlg::keyPressEvent(QKeyEvent* event) {
  // Escape closes only without modifiers; with modifiers it goes to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CMiniLapDlg::closeEvent(QCloseEvent* event) {
  event->accept();
  // The frame geometry, which includes the decorations, is what the host remembers for the next
  // Open.
  Q_EMIT Closed(frameGeometry());
}

MiniDisplayHost::MiniDisplayHost(QWidget& mainWindow, const AppSettings& settings)
    : QObject(&mainWindow), mainWindow_(mainWindow), settings_(settings) {}

MiniDisplayHost::~MiniDisplayHost() {
  // The dialog is disconnected first, so its Closed signal does not reach a host being destroyed.
  if (dialog_) {
    dialog_->disconnect(this);
    delete dialog_.data();
  }
}

CMiniLapDlg* MiniDisplayHost::Open(CChildFrame2& window) {
  // A second Open returns the dialog already open.
  if (dialog_) return dialog_;  // one at a time; the main window is hidden while it is open
  auto* dialog = new CMiniLapDlg(window, settings_);
  dialog_ = dialog;
  connect(dialog, &CMiniLapDlg::Closed, this, &MiniDisplayHost::OnClosed);
  // The size is settled before placement uses it.
  dialog->adjustSize();
  std::vector<QRect> screens;
  for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
  // The frame size is valid only after a first close; until then the dialog's own size is used.
  const QSize size = frameSize_.isValid() ? frameSize_ : dialog->size();
  // The first time over the middle of the main window; later where it was last closed, as long as
  // that is still on a screen.
  const QPoint wanted =
      position_ ? *position_ : mainWindow_.geometry().center() - QPoint(size.width() / 2, size.height() / 2);
  dialog->move(PlaceOnScreens(wanted, size, screens));
  // The main window is hidden only after its geometry has been read for the centre.
  hiddenMain_.Hide(mainWindow_);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return dialog;
}

bool MiniDisplayHost::Raise() {
  if (!dialog_) return false;
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
  return true;
}

void MiniDisplayHost::CloseForExit() {
  if (!dialog_) return;
  // Set before close, so OnClosed leaves the main window hidden.
  exiting_ = true;
  // The main window, hidden since the mini display opened, does not count as the last window
  // closed: the mini display is it now, so that the program ends.
  dialog_->setAttribute(Qt::WA_QuitOnClose, true);
  dialog_->close();
}

void MiniDisplayHost::OnClosed(const QRect& frame) {
  position_ = frame.topLeft();
  // The position and size are kept for the next Open.
  frameSize_ = frame.size();
  // The dialog deletes itself on close, so the host drops it here.
  dialog_ = nullptr;
  if (exiting_) return;
  // Back as it was (maximised stays maximised), in front of the other windows.
  hiddenMain_.ShowAgain(mainWindow_);
}

}  // namespace kronlet
