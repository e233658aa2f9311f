#pragma once
// Runs the work of timing threads on the Qt event loop of the user-interface thread.

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

#include "core/measure/ui_dispatcher.h"

namespace kronlet {

class QtUiDispatcher final : public IUiDispatcher {
 public:
  // Work is delivered to `context`; work still queued when it is destroyed is dropped.
  explicit QtUiDispatcher(QObject* context) : context_(context) {}

  void Post(std::function<void()> fn) override;
  void Send(std::function<void()> fn) override;
  // Processes events, the user's included, until done() holds.
  void PumpUntil(const std::function<bool()>& done) override;
  // True while some window's PumpUntil processes events on the user-interface thread: commands
  // from outside the program wait for the end of it, as keys and clicks do.
  static bool Waiting();

 private:
  QPointer<QObject> context_;
};

// Commands from outside the program (actions of a second start, reports of event measurement):
// each is carried out now or, while a window waits for its run to stop, right after the wait, in
// the order they arrived.
class OutsideCommandQueue final : public QObject {
 public:
  explicit OutsideCommandQueue(QObject* parent) : QObject(parent) {}
  void Run(std::function<void()> command);

 private:
  void RunPending();

  std::deque<std::function<void()>> pending_;
  bool running_ = false;
  bool retryScheduled_ = false;
};

}  // namespace kronlet
