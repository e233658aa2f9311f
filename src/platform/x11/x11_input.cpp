/*
 * Wraps the Xlib and XInput 2 calls that the X11 input layer makes on one of its own connections:
 * checking that the server can deliver global raw input, selecting raw events and keyboard-mapping
 * notices on the root window, and reading the keysym table and the keys held now. Each function
 * uses the connection's display directly, and only SelectRawEvents waits for the server's answer,
 * through Checked.
 */
#include "platform/x11/x11_input.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <algorithm>

namespace kronlet {

std::optional<int> XInput22Opcode(X11Connection& connection, std::string& whyNot) {
  Display* display = connection.display();
  int opcode = 0;
  int event = 0;
  int error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
    whyNot = "the X server has no XInput extension";
    return std::nullopt;
  }
  int major = 2;
  int minor = 2;
  // major and minor go in as the version asked for and come back as the server's answer, so a
  // server that answers 2.1 is refused and one that answers 2.2 passes.
  if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
    whyNot = "the X server does not speak XInput 2.2";
    return std::nullopt;
  }
  // Only the presence of the XWAYLAND extension matters here; the codes it returns are not used.
  if (XQueryExtension(display, "XWAYLAND", &error, &event, &error)) {
    whyNot = "a Wayland session: keys typed into other programs do not reach X clients";
    return std::nullopt;
  }
  return opcode;
}

bool SelectRawEvents(X11Connection& connection, std::initializer_list<int> eventTypes) {
  // One bit per event type: passing XI_RawKeyPress and XI_RawButtonPress sets just those two bits.
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  for (const int type : eventTypes) XISetMask(bits, type);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  Display* display = connection.display();
  // Checked syncs before and after the selection, so a refusal comes back here as a nonzero code
  // rather than as a later error.
  return connection.Checked([&] { XISelectEvents(display, DefaultRootWindow(display), &mask, 1); }) == 0;
}

void SelectKeyboardMappingNotify(X11Connection& connection) {
  // Without XKB the server sends MappingNotify to everyone anyway.
  constexpr unsigned long kParts = XkbKeySymsMask | XkbModifierMapMask;
  XkbSelectEventDetails(connection.display(), XkbUseCoreKbd, XkbMapNotify, kParts, kParts);
}

KeyboardMapping LoadKeyboardMapping(X11Connection& connection) {
  Display* display = connection.display();
  KeyboardMapping mapping;
  int minKeyCode = 0;
  int maxKeyCode = 0;
  XDisplayKeycodes(display, &minKeyCode, &maxKeyCode);
  int perKeyCode = 0;
  KeySym* keysyms =
      XGetKeyboardMapping(display, static_cast<KeyCode>(minKeyCode), maxKeyCode - minKeyCode + 1, &perKeyCode);
  // On failure the mapping stays empty, with keysymsPerKeyCode 0.
  if (keysyms == nullptr) return mapping;
  mapping.minKeyCode = minKeyCode;
  mapping.keysymsPerKeyCode = perKeyCode;
  // For key codes 8 to 255 with 7 keysyms each, this is 248 × 7 = 1736 entries; key code k's
  // keysyms start at (k − minKeyCode) × keysymsPerKeyCode.
  const auto count = static_cast<std::size_t>(maxKeyCode - minKeyCode + 1) * static_cast<std::size_t>(perKeyCode);
  mapping.keysyms.resize(count);
  std::transform(keysyms, keysyms + count, mapping.keysyms.begin(),
                 [](KeySym k) { return static_cast<std::uint32_t>(k); });
  XFree(keysyms);
  return mapping;
}

std::array<std::uint8_t, 32> QueryHeldKeys(X11Connection& connection) {
  char bits[32] = {};
  // The 32 bytes hold 256 bits, one per key code: key code 38 is bit 6 of byte 4.
  XQueryKeymap(connection.display(), bits);
  std::array<std::uint8_t, 32> held{};
  std::copy(std::begin(bits), std::end(bits), held.begin());
  return held;
}

}  // namespace kronlet
