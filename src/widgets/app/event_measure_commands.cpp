#include "widgets/app/event_measure_commands.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>

#include "core/app/command_router.h"
#include "core/app/texts.h"
#include "widgets/app/main_frame.h"
#include "widgets/common/qt_text.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/event_hook.h"
#include "widgets/measure/message_hook_dlg.h"
#include "widgets/measure/qt_ui_dispatcher.h"

namespace kronlet {

EventMeasureCommands::EventMeasureCommands(CMainFrame& frame, CommandTable& commands)
    : QObject(&frame), frame_(frame), hook_(new CEventHook(&frame)), reports_(new OutsideCommandQueue(this)) {
  hook_->setParent(this);
  commands.Add(
      CommandId::EventMeasure, [this] { Open(); },
      [this] {
        return hook_->Available() && qobject_cast<CChildFrame2*>(frame_.CurrentChild()) != nullptr && !AnyMeasuring();
      });
  commands.Add(CommandId::EventMeasureCancel, [this] { Cancel(); }, [this] { return AnyMeasuring(); });
  // Reports are taken up from the event loop, not inside the native event filter, and wait while
  // a window waits for its run to stop, as keys and clicks do.
  connect(
      hook_, &CEventHook::Reported, this,
      [this](EventReport report, TargetWindow window, long session) {
        reports_->Run([this, report, window, session] {
          for (CChildFrame2* child : frame_.MeasurementFramesInVisitOrder()) {
            if (child->EventMeasuring()) child->OnEventReport(report, window, session);
          }
        });
      },
      Qt::QueuedConnection);
}

void EventMeasureCommands::ReportMissingLibrary() {
  // Off X11 the feature cannot work whether the library is there or not; there is nothing to say.
  if (reported_ || hook_->LibraryLoaded() || QGuiApplication::platformName() != QStringLiteral("xcb")) return;
  reported_ = true;
  QMessageBox::information(&frame_, ToQString(LoadText(kTextAppTitle)), ToQString(LoadText(kTextHookLibraryMissing)));
}

bool EventMeasureCommands::AnyMeasuring() const {
  for (CChildFrame2* child : frame_.MeasurementFramesInVisitOrder()) {
    if (child->EventMeasuring()) return true;
  }
  return false;
}

void EventMeasureCommands::Open() {
  const QPointer<CChildFrame2> child = qobject_cast<CChildFrame2*>(frame_.CurrentChild());
  if (child == nullptr) return;
  CMessageHook dialog(&frame_);
  if (dialog.exec() != QDialog::Accepted) return;
  // The window may have closed, or another become active, while the dialog was open.
  if (child == nullptr || qobject_cast<CChildFrame2*>(frame_.CurrentChild()) != child) return;
  if (!child->BeginEventMeasurement(*hook_, dialog.Targets())) {
    QMessageBox::critical(&frame_, ToQString(LoadText(kTextEventMeasure)), ToQString(LoadText(kTextEventMeasureFailed)));
  }
}

void EventMeasureCommands::Cancel() {
  // The first window from the active one down the stacking order.
  for (CChildFrame2* child : frame_.MeasurementFramesInVisitOrder()) {
    if (child->EventMeasuring()) {
      child->CancelEventMeasurement();
      return;
    }
  }
}

}  // namespace kronlet
