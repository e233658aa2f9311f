// The companion library's exports: SetHook starts watching the targets on a connection and thread
// of its own, EndHook ends it. Presses are read as XInput 2.2 raw events on the root window, which
// never take the click from the program it goes to; destroyed targets come as DestroyNotify. Each
// report is posted to the notify window as a client message, so the watching thread never waits
// for the program.

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "platform/hook/hook_rules.h"
#include "platform/hook/hook_exports.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_event_thread.h"
#include "platform/x11/x11_input.h"

namespace kronlet::hook {

namespace {

class XDisplay final : public hook::Display {
 public:
  XDisplay(X11Connection& connection, WindowId notify, long session)
      : connection_(connection),
        notify_(notify),
        session_(session),
        reportAtom_(XInternAtom(connection.display(), kReportAtomName, False)) {}

  std::vector<WindowId> PointerPath() override {
    ::Display* display = connection_.display();
    std::vector<WindowId> path;
    Window at = DefaultRootWindow(display);
    for (;;) {
      Window root = 0;
      Window child = 0;
      int rootX = 0, rootY = 0, x = 0, y = 0;
      unsigned int mask = 0;
      // A window that vanished in between ends the descent; the error is tolerated.
      if (!XQueryPointer(display, at, &root, &child, &rootX, &rootY, &x, &y, &mask) || child == None) break;
      path.push_back(child);
      at = child;
    }
    std::reverse(path.begin(), path.end());
    return path;
  }

  bool WatchDestroy(WindowId window) override {
    ::Display* display = connection_.display();
    return connection_.Checked([&] { XSelectInput(display, window, StructureNotifyMask); }) == 0;
  }

  void Post(const Posted& posted) override {
    ::Display* display = connection_.display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = notify_;
    event.xclient.message_type = reportAtom_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(posted.report);
    event.xclient.data.l[1] = static_cast<long>(posted.window);
    event.xclient.data.l[2] = session_;
    XSendEvent(display, notify_, False, NoEventMask, &event);
    XFlush(display);
  }

 private:
  X11Connection& connection_;
  const WindowId notify_;
  const long session_;
  const Atom reportAtom_;
};

struct Watch {
  std::unique_ptr<X11Connection> connection;
  std::unique_ptr<XDisplay> display;
  std::unique_ptr<Rules> rules;
  std::unique_ptr<X11EventThread> thread;
  int xinputOpcode = 0;
};

std::mutex mutex;
std::unique_ptr<Watch> watch;  // guarded by mutex
long lastSession = 0;          // guarded by mutex

void HandleEvent(Watch& w, XEvent& event) {
  if (event.type == DestroyNotify) {
    w.rules->OnDestroyed(event.xdestroywindow.window);
    return;
  }
  const XGenericEventCookie& cookie = event.xcookie;
  if (cookie.type != GenericEvent || cookie.extension != w.xinputOpcode || cookie.data == nullptr) return;
  if (cookie.evtype == XI_RawButtonPress) w.rules->OnButtonPress(static_cast<const XIRawEvent*>(cookie.data)->detail);
}

Targets ReadTargets(WindowId start, WindowId stop, const WindowId* laps, const WindowId* suspends, int lapCount,
                    int lapAlsoOnDestroy, int suspendCount, int suspendAlsoOnDestroy, int stopAlsoOnDestroy) {
  Targets targets;
  targets.start = start;
  targets.stop = stop;
  // The arrays are copied: nothing of the caller's is read after SetHook returns.
  if (laps != nullptr && lapCount > 0) targets.laps.assign(laps, laps + lapCount);
  if (suspends != nullptr && suspendCount > 0) targets.suspends.assign(suspends, suspends + suspendCount);
  targets.lapAlsoOnDestroy = lapAlsoOnDestroy != 0;
  targets.suspendAlsoOnDestroy = suspendAlsoOnDestroy != 0;
  targets.stopAlsoOnDestroy = stopAlsoOnDestroy != 0;
  return targets;
}

void EndLocked() {
  if (!watch) return;
  if (watch->thread) watch->thread->Stop();
  watch.reset();
}

}  // namespace

}  // namespace kronlet::hook

using namespace kronlet;
using namespace kronlet::hook;

extern "C" KRONLET_HOOK_EXPORT int SetHook(WindowId notify, WindowId start, WindowId stop, const WindowId* laps,
                                           const WindowId* suspends, int lapCount, int lapAlsoOnDestroy,
                                           int suspendCount, int suspendAlsoOnDestroy, int stopAlsoOnDestroy) {
  if (notify == 0 || lapCount < 0 || lapCount > kMaxTargets || suspendCount < 0 || suspendCount > kMaxTargets) {
    return -1;
  }
  std::lock_guard lock(mutex);
  // One watching at a time: a second SetHook without EndHook fails rather than leave one unended.
  if (watch) return -1;

  auto w = std::make_unique<Watch>();
  std::string whyNot;
  w->connection = X11Connection::Open({}, whyNot);
  if (!w->connection) return -1;
  const std::optional<int> opcode = XInput22Opcode(*w->connection, whyNot);
  if (!opcode || !SelectRawEvents(*w->connection, {XI_RawButtonPress})) return -1;
  w->xinputOpcode = *opcode;

  const long session = lastSession == kMaxSession ? 1 : lastSession + 1;
  w->display = std::make_unique<XDisplay>(*w->connection, notify, session);
  w->rules = std::make_unique<Rules>(
      *w->display, ReadTargets(start, stop, laps, suspends, lapCount, lapAlsoOnDestroy, suspendCount,
                               suspendAlsoOnDestroy, stopAlsoOnDestroy));
  Watch* raw = w.get();
  w->thread = X11EventThread::Launch(
      *w->connection, [raw](XEvent& event) { HandleEvent(*raw, event); }, {}, true, whyNot);
  if (!w->thread) return -1;
  // The destruction watches are set on the thread that owns the connection from now on.
  w->thread->Post([raw] { raw->rules->Begin(); });
  lastSession = session;
  watch = std::move(w);
  return static_cast<int>(session);
}

extern "C" KRONLET_HOOK_EXPORT int EndHook() {
  std::lock_guard lock(mutex);
  EndLocked();
  return 0;
}
