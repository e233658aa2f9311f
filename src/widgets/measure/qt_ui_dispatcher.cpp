#include "widgets/measure/qt_ui_dispatcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

namespace kronlet {

void QtUiDispatcher::Post(std::function<void()> fn) {
  QMetaObject::invokeMethod(context_, std::move(fn), Qt::QueuedConnection);
}

void QtUiDispatcher::Send(std::function<void()> fn) {
  QMetaObject::invokeMethod(context_, std::move(fn), Qt::BlockingQueuedConnection);
}

namespace {
// Waits in progress; only the user-interface thread waits.
int waitDepth = 0;
// How often a waiting command looks whether the wait is over.
constexpr int kRetryMs = 10;
}  // namespace

void QtUiDispatcher::PumpUntil(const std::function<bool()>& done) {
  struct Depth {
    Depth() { ++waitDepth; }
    ~Depth() { --waitDepth; }
  } depth;
  // Keys and clicks wait until the wait is over: a command given now would act on a window that
  // is half way through stopping (a dialog opened here would even hold the stop up).
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

bool QtUiDispatcher::Waiting() { return waitDepth > 0; }

void OutsideCommandQueue::Run(std::function<void()> command) {
  pending_.push_back(std::move(command));
  RunPending();
}

void OutsideCommandQueue::RunPending() {
  // A command that arrives while another one runs is taken up by the loop below.
  if (running_) return;
  if (QtUiDispatcher::Waiting()) {
    if (!retryScheduled_) {
      retryScheduled_ = true;
      QTimer::singleShot(kRetryMs, this, [this] {
        retryScheduled_ = false;
        RunPending();
      });
    }
    return;
  }
  running_ = true;
  while (!pending_.empty()) {
    const std::function<void()> command = std::move(pending_.front());
    pending_.pop_front();
    command();
  }
  running_ = false;
}

}  // namespace kronlet
