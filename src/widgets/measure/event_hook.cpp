/*
 * Wraps the companion library for event measurement on X11. The constructor needs Qt's X
 * connection, loads the library, interns the report atom and only then installs itself as a native
 * event filter. Any failure leaves a reason in whyNot_, and Available() then stays false. SetHook
 * hands the notify window and the target handles to the library and records whether watching
 * began; EndHook and the destructor end it. Client messages carrying the report atom in 32-bit
 * format become the Reported signal.
 */
#include "widgets/measure/event_hook.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <vector>

#include "core/app/install_layout.h"
#include "core/app/settings_location.h"
#include "core/app/texts.h"
#include "platform/hook/hook_exports.h"
#include "widgets/common/qt_text.h"
#include "widgets/measure/x11_windows.h"

namespace kronlet {

namespace {

// Copies the target windows into the unsigned long array the library takes.
std::vector<unsigned long> Handles(const std::vector<TargetWindow>& windows) {
  return {windows.begin(), windows.end()};
}

}  // namespace

std::filesystem::path CEventHook::DefaultLibraryPath() {
  const std::optional<std::filesystem::path> exeDir = ExecutableDirectory();
  // Without the executable's directory the path is empty.
  if (!exeDir) return {};
  return PrivateLibraryDirectory(*exeDir, BuiltInstallLayout()) / hook::kLibraryFileName;
}

CEventHook::CEventHook(QWidget* notifyWindow, std::filesystem::path libraryPath) : notifyWindow_(notifyWindow) {
  xcb_connection_t* connection = QtX11Connection();
  if (connection == nullptr) {
    whyNot_ = QStringLiteral("イベント計測にはX11のディスプレイが必要です");
    return;
  }
  // An empty argument falls back to the program's own library folder.
  if (libraryPath.empty()) libraryPath = DefaultLibraryPath();
  if (std::string why; !library_.Load(libraryPath, why)) {
    // The detailed reason goes only to the log; the user sees the loaded text.
    qWarning("event measurement is unavailable: %s", why.c_str());
    whyNot_ = ToQString(LoadText(kTextHookLibraryMissing));
    return;
  }
  reportAtom_ = InternAtom(connection, hook::kReportAtomName);
  if (reportAtom_ == 0) {
    whyNot_ = QStringLiteral("X サーバーが応答しないため、イベント計測は使用できません");
    // The library is unloaded again, so LibraryLoaded() also reports false after this failure.
    library_.Unload();
    return;
  }
  // The filter is installed only after every step succeeded, so messages are inspected only while
  // the atom is valid.
  QCoreApplication::instance()->installNativeEventFilter(this);
}

CEventHook::~CEventHook() {
  // Watching ends before the filter is removed. The application may already be gone, hence the
  // null check.
  if (watching_) EndHook();
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

long CEventHook::SetHook(const EventTargets& targets) {
  // Being unavailable or already watching gives -1, the same value the library returns on failure.
  if (!Available() || watching_) return -1;
  const std::vector<unsigned long> laps = Handles(targets.laps);
  const std::vector<unsigned long> suspends = Handles(targets.suspends);
  // An empty list is passed as no array.
  const int result = library_.SetHook()(
      static_cast<unsigned long>(notifyWindow_->winId()), targets.start, targets.stop,
      laps.empty() ? nullptr : laps.data(), suspends.empty() ? nullptr : suspends.data(), static_cast<int>(laps.size()),
      targets.lapAlsoOnDestroy ? 1 : 0, static_cast<int>(suspends.size()), targets.suspendAlsoOnDestroy ? 1 : 0,
      targets.stopAlsoOnDestroy ? 1 : 0);
  // Any result other than -1 counts as watching and is passed back to the caller.
  watching_ = result != -1;
  return result;
}

void CEventHook::EndHook() {
  if (!watching_) return;
  library_.EndHook()();
  watching_ = false;
}

bool CEventHook::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by another client, which is how these client messages arrive,
  // so it is masked off.
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  // Other client messages return false so that Qt still handles them.
  if (client->type != reportAtom_ || client->format != 32) return false;
  // The words carry, in order, the report number, the window and the value passed on as the
  // session. An unknown number emits nothing, but the message is still consumed.
  const std::optional<EventReport> report = EventReportFromNumber(static_cast<std::int32_t>(client->data.data32[0]));
  if (report) {
    Q_EMIT Reported(*report, client->data.data32[1], static_cast<std::int32_t>(client->data.data32[2]));
  }
  return true;
}

}  // namespace kronlet
