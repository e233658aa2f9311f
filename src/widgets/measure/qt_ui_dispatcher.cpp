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

void QtUiDispatcher::PumpUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace kronlet
