/*
 * Takes an active grab of the pointer and keyboard on the root window, with a crosshair cursor, on
 * a connection of its own, and reports presses, keys and the loss of the grab through handlers_
 * from the event thread. Take grabs the pointer first and undoes it if the keyboard grab fails;
 * Release posts the ungrab to the event thread and then stops it. releasing_ and lostReported_ let
 * onLost run at most once per take, and never for a requested release.
 */
#include "platform/x11/input_grab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include "core/app/keys.h"

namespace kronlet {

namespace {

// Statuses other than the four named ones get the generic reason.
std::string GrabFailure(const char* what, int status) {
  const char* reason = "the X server refused it";
  switch (status) {
    case AlreadyGrabbed: reason = "another program holds it"; break;
    case GrabFrozen: reason = "another program froze it"; break;
    case GrabNotViewable: reason = "the screen is not viewable"; break;
    case GrabInvalidTime: reason = "the request came too late"; break;
    default: break;
  }
  return std::string("cannot take the ") + what + ": " + reason;
}

// Only Shift, Control, Mod1 and Mod4 count: ShiftMask with Mod2Mask (Num Lock on many layouts)
// gives kKeyShift alone.
std::int32_t ModifiersOf(unsigned int state) {
  std::int32_t modifiers = 0;
  if ((state & ShiftMask) != 0) modifiers |= kKeyShift;
  if ((state & ControlMask) != 0) modifiers |= kKeyCtrl;
  if ((state & Mod1Mask) != 0) modifiers |= kKeyAlt;
  if ((state & Mod4Mask) != 0) modifiers |= kKeyWin;
  return modifiers;
}

}  // namespace

bool X11InputGrab::Take(std::string& whyNot) {
  // An existing grab is kept; no second one is taken.
  if (thread_) return true;
  std::unique_ptr<X11Connection> connection = X11Connection::Open(displayName_, whyNot);
  if (!connection) return false;
  Display* display = connection->display();
  const Window root = DefaultRootWindow(display);
  const Cursor cursor = XCreateFontCursor(display, XC_crosshair);
  // Focus events on the root tell when the keyboard grab ends (mode NotifyUngrab).
  XSelectInput(display, root, FocusChangeMask);
  // With owner_events False, every button press on the screen comes to this connection instead of
  // the program under the pointer.
  const int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, cursor,
                                   CurrentTime);
  if (pointer != GrabSuccess) {
    whyNot = GrabFailure("pointer", pointer);
    return false;
  }
  const int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (keyboard != GrabSuccess) {
    XUngrabPointer(display, CurrentTime);
    // The sync makes the server process the ungrab before the failure is reported.
    XSync(display, False);
    whyNot = GrabFailure("keyboard", keyboard);
    return false;
  }
  // Both grabs are confirmed by the server before the event thread starts reading.
  XSync(display, False);

  // Reset before the thread starts, so a new take can report its own loss.
  releasing_ = false;
  lostReported_ = false;
  cursor_ = cursor;
  connection_ = std::move(connection);
  // Time-critical: the press's instant is what the measurement records.
  thread_ = X11EventThread::Launch(
      *connection_, [this](XEvent& event) { HandleEvent(event); }, [this] { ReportLost(); }, true, whyNot);
  if (!thread_) connection_.reset();  // closing the connection releases its grabs
  return thread_ != nullptr;
}

void X11InputGrab::Release() {
  if (!thread_) return;
  // Set before the ungrab, so the focus change or connection end it causes is not reported as a
  // loss.
  releasing_ = true;
  // The ungrab is made on the thread that owns the connection, before it ends.
  thread_->Post([this] {
    // After the server is gone no request is sent.
    if (connection_->Lost()) return;
    Display* display = connection_->display();
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XFreeCursor(display, cursor_);
    XSync(display, False);
  });
  thread_->Stop();
  // The posted task uses connection_ and cursor_, so both stay until Stop returns.
  thread_.reset();
  connection_.reset();
}

void X11InputGrab::ReportLost() {
  // The exchange lets only the first report through when both the connection-lost callback and a
  // focus change call here.
  if (releasing_.load() || lostReported_.exchange(true)) return;
  if (handlers_.onLost) handlers_.onLost();
}

void X11InputGrab::HandleEvent(XEvent& event) {
  switch (event.type) {
    case ButtonPress:
      if (handlers_.onPress) {
        // The press carries the server's millisecond time stamp and root-window coordinates.
        handlers_.onPress(PointerPress{static_cast<int>(event.xbutton.button), static_cast<std::uint32_t>(event.xbutton.time),
                                       event.xbutton.x_root, event.xbutton.y_root});
      }
      break;
    case KeyPress: {
      KeySym keysym = NoSymbol;
      char text[8];
      // The keysym with Shift and Num Lock applied: keypad digits only with Num Lock on.
      XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
      const int vk = VirtualKeyOfKeysym(static_cast<std::uint32_t>(keysym));
      // Keys with no virtual key, or a modifier pressed alone, are dropped; A pressed with Ctrl
      // held gives the A code ORed with kKeyCtrl.
      if (vk != 0 && ModifierOfVirtualKey(vk) == 0 && handlers_.onKey) {
        handlers_.onKey(vk | ModifiersOf(event.xkey.state));
      }
      break;
    }
    case FocusOut:
      // Only a focus-out of mode NotifyUngrab means the grab was taken away; other focus changes
      // are ignored.
      if (event.xfocus.mode == NotifyUngrab) ReportLost();
      break;
    default: break;
  }
}

}  // namespace kronlet
