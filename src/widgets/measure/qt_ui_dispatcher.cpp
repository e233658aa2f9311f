#include "widgets/measure/qt_ui_dispatcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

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

}  // namespace kronlet
