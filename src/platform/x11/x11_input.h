#pragma once
// XInput 2 raw events and the keyboard state, for the users of an X11Connection. Raw events
// selected on the root window report every key and button of the master devices, whichever window
// has the focus, and never take the event from the program it goes to.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace kronlet {

// The XInput extension's opcode when the server speaks XInput 2.2 and sees the input of other
// programs; nothing and the reason otherwise. An XWayland server only shows an X client the keys
// typed into X clients, so global input does not work there.
std::optional<int> XInput22Opcode(X11Connection& connection, std::string& whyNot);

// Selects raw events of the given types (XI_RawKeyPress, XI_RawButtonPress, ...) on the root
// window for all master devices. Returns false when the server refused.
bool SelectRawEvents(X11Connection& connection, std::initializer_list<int> eventTypes);

// Asks for MappingNotify whenever the keyboard mapping changes. Xlib turns XKB on for every
// connection, and the server sends an XKB client no MappingNotify unless it selected XKB's own map
// notification for the parts that changed.
void SelectKeyboardMappingNotify(X11Connection& connection);

// The keysyms of every key code, in the layout of XGetKeyboardMapping.
struct KeyboardMapping {
  int minKeyCode = 0;
  int keysymsPerKeyCode = 0;
  std::vector<std::uint32_t> keysyms;
};
KeyboardMapping LoadKeyboardMapping(X11Connection& connection);

// The keys held now: bit k of the 32 bytes set while key code k is down.
std::array<std::uint8_t, 32> QueryHeldKeys(X11Connection& connection);

}  // namespace kronlet
