#pragma once
// The companion library of event measurement as the program uses it: loaded once from the
// program's own library folder by its absolute path, with the main window's X window as the notify
// window. The library's reports arrive as client messages on Qt's own X connection and leave here
// as a signal on the user-interface thread.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>
#include <filesystem>

#include "core/measure/event_measurement.h"
#include "platform/hook_library.h"

class QWidget;

namespace kronlet {

class CEventHook final : public QObject, public IEventHook, private QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  // Loads the library at `libraryPath` (the program's own folder when empty); `notifyWindow` is
  // the window whose X window receives the reports.
  explicit CEventHook(QWidget* notifyWindow, std::filesystem::path libraryPath = {});
  ~CEventHook() override;

  // The library loaded on an X11 display; else why not.
  bool Available() const { return library_.Loaded() && reportAtom_ != 0; }
  bool LibraryLoaded() const { return library_.Loaded(); }
  QString UnavailableReason() const { return whyNot_; }
  // Where the program looks for the library.
  static std::filesystem::path DefaultLibraryPath();

  long SetHook(const EventTargets& targets) override;
  void EndHook() override;

 Q_SIGNALS:
  void Reported(kronlet::EventReport report, kronlet::TargetWindow window, long session);

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  QWidget* notifyWindow_;
  HookLibrary library_;
  QString whyNot_;
  unsigned int reportAtom_ = 0;
  bool watching_ = false;
};

}  // namespace kronlet
