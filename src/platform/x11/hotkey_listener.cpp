/*
 * Ties a HotkeyMatcher to X11: Start opens a connection of its own, requires XInput 2.2, selects
 * raw key presses and releases plus keyboard mapping changes, loads the key code map, seeds the
 * held keys, then launches an event thread that feeds HandleEvent. HandleEvent reloads the map
 * after a mapping change and passes raw key codes to the matcher. Stop ends the thread before
 * closing the connection it reads.
 */
#include "platform/x11/hotkey_listener.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "platform/x11/x11_input.h"

namespace kronlet {

namespace {

// Built from the server's current mapping at the start and after every keyboard or modifier
// mapping change.
KeyCodeMap LoadKeyCodeMap(X11Connection& connection) {
  const KeyboardMapping mapping = LoadKeyboardMapping(connection);
  return KeyCodeMap::FromKeysyms(mapping.minKeyCode, mapping.keysymsPerKeyCode, mapping.keysyms);
}

}  // namespace

bool ProbeGlobalHotkeys(std::string& whyNot, const std::string& displayName) {
  const std::unique_ptr<X11Connection> connection = X11Connection::Open(displayName, whyNot);
  // The probe's connection is closed on return; nothing is kept.
  return connection && XInput22Opcode(*connection, whyNot).has_value();
}

HotkeyListener::HotkeyListener(const TickSource& ticks, HotkeyMatcher::Callback onHotkey)
    : matcher_(ticks, std::move(onHotkey)) {}

HotkeyListener::~HotkeyListener() { Stop(); }

bool HotkeyListener::Start(std::shared_ptr<const HotkeyTable> table, std::string& whyNot,
                           const std::string& displayName) {
  // Set before the running check, so a second Start still swaps the table.
  matcher_.SetTable(std::move(table));
  if (thread_) return true;

  std::unique_ptr<X11Connection> connection = X11Connection::Open(displayName, whyNot);
  if (!connection) return false;
  const std::optional<int> opcode = XInput22Opcode(*connection, whyNot);
  if (!opcode) return false;
  if (!SelectRawEvents(*connection, {XI_RawKeyPress, XI_RawKeyRelease})) {
    whyNot = "the X server refused raw key events";
    return false;
  }
  SelectKeyboardMappingNotify(*connection);
  // Keys held now are read after the selection: a press in between shows up in both, and the
  // keyboard state takes the second one for a repeat.
  matcher_.SetMap(LoadKeyCodeMap(*connection));
  matcher_.Seed(QueryHeldKeys(*connection));

  xinputOpcode_ = *opcode;
  // Cleared so that a restart after a loss does not report the old loss.
  lost_ = false;
  connection_ = std::move(connection);
  thread_ = X11EventThread::Launch(
      *connection_, [this](XEvent& event) { HandleEvent(event); }, [this] { lost_ = true; }, true, whyNot);
  // Without a thread the connection is closed too, so Running is false and whyNot holds the reason
  // from Launch.
  if (!thread_) connection_.reset();
  return thread_ != nullptr;
}

void HotkeyListener::Stop() {
  // The thread is stopped before the connection it reads from is closed.
  if (thread_) thread_->Stop();
  thread_.reset();
  connection_.reset();
}

void HotkeyListener::HandleEvent(XEvent& event) {
  if (event.type == MappingNotify) {
    // Xlib's cached mapping is refreshed for every kind of change; the matcher's map is reloaded
    // only for keyboard or modifier changes, not pointer ones.
    XRefreshKeyboardMapping(&event.xmapping);
    if (event.xmapping.request == MappingKeyboard || event.xmapping.request == MappingModifier) {
      matcher_.SetMap(LoadKeyCodeMap(*connection_));
    }
    return;
  }
  const XGenericEventCookie& cookie = event.xcookie;
  // Events of other extensions, or whose data was not fetched, are ignored.
  if (cookie.type != GenericEvent || cookie.extension != xinputOpcode_ || cookie.data == nullptr) return;
  const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
  if (cookie.evtype == XI_RawKeyPress) {
    matcher_.KeyPressed(raw->detail);
  } else if (cookie.evtype == XI_RawKeyRelease) {
    matcher_.KeyReleased(raw->detail);
  }
}

}  // namespace kronlet
