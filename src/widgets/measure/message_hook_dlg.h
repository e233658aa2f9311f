#pragma once
// The event dialog: four finders that are dragged onto other programs' windows to pick the start
// target, the stop target and the lists of lap and suspend targets, the three "also when destroyed"
// checks, and the checks of the picked targets before event measurement starts.

#include <QDialog>
#include <QLabel>
#include <functional>

#include "core/measure/event_measurement.h"
#include "widgets/common/hidden_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace kronlet {

// A finder: pressed and dragged, it follows the pointer over the screen (with the pointer and the
// keyboard grabbed, so no other program reacts to the drag or its keys), frames the window under
// it and reports it; released, it drops that window. Esc drops nothing; Enter drops the window under
// the pointer and goes on to the dialog.
class CFinder final : public QLabel {
  Q_OBJECT

 public:
  CFinder(int index, QDialog* dialog);
  ~CFinder() override;
  int Index() const { return index_; }
  bool Dragging() const { return dragging_; }

 Q_SIGNALS:
  void Hover(kronlet::TargetWindow window, int index);
  void Drop(kronlet::TargetWindow window, int index);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Track(const QPoint& global);
  void EndDrag(bool drop);

  int index_;
  QDialog* dialog_;
  bool dragging_ = false;
};

class CMessageHook final : public QDialog {
  Q_OBJECT

 public:
  using Describe = std::function<QString(TargetWindow)>;
  // `mainWindow` is hidden while the dialog is open; `describe` names a window (the X11
  // description when empty).
  explicit CMessageHook(QWidget* mainWindow, Describe describe = {});

  EventTargets Targets() const;

  // What the finders report (index 0 start, 1 stop, 2 lap, 3 suspend).
  void OnFinderHover(TargetWindow window, int index);
  void OnFinderDrop(TargetWindow window, int index);
  void DeleteLapEntry();
  void DeleteSuspendEntry();

  QLineEdit* Edit(int index) const { return edits_[static_cast<std::size_t>(index)]; }
  QComboBox* LapList() const { return lapList_; }
  QComboBox* SuspendList() const { return suspendList_; }
  QToolButton* LapDelete() const { return lapDelete_; }
  QToolButton* SuspendDelete() const { return suspendDelete_; }
  QCheckBox* StopCheck() const { return stopCheck_; }
  QCheckBox* LapCheck() const { return lapCheck_; }
  QCheckBox* SuspendCheck() const { return suspendCheck_; }
  CFinder* Finder(int index) const { return finders_[static_cast<std::size_t>(index)]; }

  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString Text(TargetWindow window) const;
  void AddToList(QComboBox* list, QToolButton* deleteButton, TargetWindow window);
  void DeleteEntry(QComboBox* list, QToolButton* deleteButton);
  void Warn(int text);

  QWidget* mainWindow_;
  HiddenWindow hiddenMain_;
  Describe describe_;
  TargetWindow start_ = 0;
  TargetWindow stop_ = 0;
  std::array<QLineEdit*, 4> edits_{};
  std::array<CFinder*, 4> finders_{};
  QComboBox* lapList_ = nullptr;
  QComboBox* suspendList_ = nullptr;
  QToolButton* lapDelete_ = nullptr;
  QToolButton* suspendDelete_ = nullptr;
  QCheckBox* stopCheck_ = nullptr;
  QCheckBox* lapCheck_ = nullptr;
  QCheckBox* suspendCheck_ = nullptr;
};

}  // namespace kronlet
