#pragma once
// The mini display: a small window that stays above all others and drives one measurement window
// with its four run buttons and shows its elapsed and lap times, while the main window is hidden.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/commands.h"
#include "core/measure/engine.h"
#include "widgets/common/hidden_window.h"
#include "widgets/measure/child_frame.h"

class QAction;

namespace kronlet {

// Which of the buttons スタート, ラップ, 一時停止, ストップ can be used in a run state.
std::array<bool, 4> MiniButtonStates(RunStateKind state);

// Where a window of `size` remembered at `position` is shown: where it was, when it lies wholly on
// one of the screens' free areas; otherwise moved onto the screen it overlaps most (the first
// screen when it overlaps none) as little as makes it whole there.
QPoint PlaceOnScreens(QPoint position, QSize size, const std::vector<QRect>& screens);

// A time box of the mini display: one line of text centred on the button face, in a box of fixed
// size, so that a new text costs one repaint of the box only.
class CMiniDlgCtrl final : public QWidget {
  Q_OBJECT

 public:
  explicit CMiniDlgCtrl(QWidget* parent = nullptr);

  const QString& Text() const { return text_; }
  void SetText(const QString& text);

  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FitToText();

  QString text_;
};

class CMiniLapDlg final : public QWidget, public IDisplayTimesListener {
  Q_OBJECT

 public:
  // Opens for `window`, showing its title, its times and the buttons of its run state. The keys of
  // the shortcut settings act as in the main window, through the buttons' rules.
  CMiniLapDlg(CChildFrame2& window, const AppSettings& settings, QWidget* parent = nullptr);
  ~CMiniLapDlg() override;

  // The measurement window served; nullptr once it has closed.
  CChildFrame2* Window() const { return window_; }
  // The buttons in the order スタート, ラップ, 一時停止, ストップ.
  QAction* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  const CMiniDlgCtrl& ElapsedBox() const { return *elapsedBox_; }
  const CMiniDlgCtrl& LapBox() const { return *lapBox_; }

  // A run command from a button or a key: carried out by the window when its button can be used.
  void RunButton(CommandId command);

  void OnDisplayTimes(const std::string& elapsed, const std::string& lap) override;

 Q_SIGNALS:
  // The display is closing; `frame` is where it was on the screen, its frame included.
  void Closed(const QRect& frame);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Esc closes the display.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateShortcuts(const AppSettings& settings);
  // The buttons follow the run state the window is in now.
  void UpdateButtons();
  // The Start or Suspend shortcut key: the window's key rule decides which button it stands for.
  void OnStartSuspendKey(std::int32_t pressed);
  // The window is closing: the display lets go of it and closes too.
  void OnWindowClosing();
  void Detach();

  QPointer<CChildFrame2> window_;
  const AppSettings& settings_;
  std::array<QAction*, 4> buttons_{};
  CMiniDlgCtrl* elapsedBox_ = nullptr;
  CMiniDlgCtrl* lapBox_ = nullptr;
};

// The main window's part of the mini display: at most one is open; the main window is hidden
// while it is, and comes back in front when it closes. Its last position is kept for the run.
class MiniDisplayHost final : public QObject {
  Q_OBJECT

 public:
  MiniDisplayHost(QWidget& mainWindow, const AppSettings& settings);
  ~MiniDisplayHost() override;

  // Opens the mini display for `window` and hides the main window.
  CMiniLapDlg* Open(CChildFrame2& window);
  CMiniLapDlg* Dialog() const { return dialog_; }
  bool IsOpen() const { return dialog_ != nullptr; }
  // Brings an open mini display to the front; false when none is open.
  bool Raise();
  // The program ends: an open mini display closes without bringing the main window back.
  void CloseForExit();
  const std::optional<QPoint>& RememberedPosition() const { return position_; }

 private:
  void OnClosed(const QRect& frame);

  QWidget& mainWindow_;
  HiddenWindow hiddenMain_;
  const AppSettings& settings_;
  QPointer<CMiniLapDlg> dialog_;
  std::optional<QPoint> position_;
  QSize frameSize_;  // the size of the last one, its frame included
  bool exiting_ = false;
};

}  // namespace kronlet
