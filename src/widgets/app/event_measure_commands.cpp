#include "widgets/app/event_measure_commands.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "core/app/command_router.h"
#include "core/app/texts.h"
#include "widgets/app/main_frame.h"
#include "widgets/common/qt_text.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/event_hook.h"
#include "widgets/measure/message_hook_dlg.h"

namespace kronlet {

EventMeasureCommands::EventMeasureCommands(CMainFrame& frame, CommandTable& commands)
    : QObject(&frame), frame_(frame), hook_(new CEventHook(&frame)) {
  hook_->setParent(this);
  // Off X11 the feature cannot work whether the library is there or not; there is nothing to say.
  if (!hook_->LibraryLoaded() && QGuiApplication::platformName() == QStringLiteral("xcb")) {
    QMessageBox::information(&frame, ToQString(LoadText(kTextAppTitle)), ToQString(LoadText(kTextHookLibraryMissing)));
  }
  commands.Add(
      CommandId::EventMeasure, [this] { Open(); },
      [this] {
        return hook_->Available() && qobject_cast<CChildFrame2*>(frame_.CurrentChild()) != nullptr && !AnyMeasuring();
      });
  commands.Add(CommandId::EventMeasureCancel, [this] { Cancel(); }, [this] { return AnyMeasuring(); });
  connect(hook_, &CEventHook::Reported, this, [this](EventReport report, TargetWindow window, long session) {
    for (CChildFrame2* child : frame_.MeasurementFramesInVisitOrder()) {
      if (child->EventMeasuring()) child->OnEventReport(report, window, session);
    }
  });
}

bool EventMeasureCommands::AnyMeasuring() const {
  for (CChildFrame2* child : frame_.MeasurementFramesInVisitOrder()) {
    if (child->EventMeasuring()) return true;
  }
  return false;
}

void EventMeasureCommands::Open() {
  auto* child = qobject_cast<CChildFrame2*>(frame_.CurrentChild());
  if (child == nullptr) return;
  CMessageHook dialog(&frame_);
  if (dialog.exec() != QDialog::Accepted) return;
  // The window may have closed while the dialog was open.
  if (qobject_cast<CChildFrame2*>(frame_.CurrentChild()) != child) return;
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
