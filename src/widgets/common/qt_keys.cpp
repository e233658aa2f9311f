/*
 * Maps stored virtual-key assignments to Qt keys and back by way of keysyms: the core converts
 * between virtual keys and keysyms, and this file converts between keysyms and Qt keys. Printable
 * ASCII keysyms map straight to Qt keys with letters upper-cased, the F-key range maps by offset,
 * and all other keysyms are looked up in a table whose keypad flag travels as Qt::KeypadModifier.
 * Modifier bits are translated separately in each direction and joined with the key. Key events
 * use the platform's native keysym first and fall back to Qt's key.
 */
#include "widgets/common/qt_keys.h"

#include <QKeyEvent>
#include <array>

#include "core/app/keys.h"

namespace kronlet {
namespace {

// Keysyms outside the printable ASCII range and the Qt key that names them. Printable keysyms
// are their own Qt key (letters in upper case), the F-keys run in parallel.
struct KeysymKey {
  std::uint32_t keysym;
  Qt::Key key;
  // A Qt key may appear twice, once with this flag set; lookups by Qt key must match the flag,
  // lookups by keysym take the first matching entry.
  bool keypad = false;
};

constexpr auto kSpecialKeys = std::to_array<KeysymKey>({
    {0xff08, Qt::Key_Backspace},      {0xff09, Qt::Key_Tab},
    {0xff0b, Qt::Key_Clear},          {0xff0d, Qt::Key_Return},
    {0xffe1, Qt::Key_Shift},          {0xffe3, Qt::Key_Control},
    {0xffe9, Qt::Key_Alt},            {0xff13, Qt::Key_Pause},
    {0xffe5, Qt::Key_CapsLock},       {0xff1b, Qt::Key_Escape},
    {0xff55, Qt::Key_PageUp},         {0xff56, Qt::Key_PageDown},
    {0xff57, Qt::Key_End},            {0xff50, Qt::Key_Home},
    {0xff51, Qt::Key_Left},           {0xff52, Qt::Key_Up},
    {0xff53, Qt::Key_Right},          {0xff54, Qt::Key_Down},
    {0xff61, Qt::Key_Print},          {0xff63, Qt::Key_Insert},
    {0xffff, Qt::Key_Delete},         {0xffeb, Qt::Key_Super_L},
    {0xffec, Qt::Key_Super_R},        {0xff67, Qt::Key_Menu},
    {0xffb0, Qt::Key_0, true},        {0xffb1, Qt::Key_1, true},
    {0xffb2, Qt::Key_2, true},        {0xffb3, Qt::Key_3, true},
    {0xffb4, Qt::Key_4, true},        {0xffb5, Qt::Key_5, true},
    {0xffb6, Qt::Key_6, true},        {0xffb7, Qt::Key_7, true},
    {0xffb8, Qt::Key_8, true},        {0xffb9, Qt::Key_9, true},
    {0xffaa, Qt::Key_Asterisk, true}, {0xffab, Qt::Key_Plus, true},
    {0xffad, Qt::Key_Minus, true},    {0xffae, Qt::Key_Period, true},
    {0xffaf, Qt::Key_Slash, true},    {0xff7f, Qt::Key_NumLock},
    {0xff14, Qt::Key_ScrollLock},
    // Keys Qt reports under names of their own; they only map back.
    {0xfe20, Qt::Key_Backtab},        {0xff8d, Qt::Key_Enter},
    {0xffe7, Qt::Key_Meta},
});

// The F-key keysyms are consecutive, as Qt::Key_F1 .. Key_F24 are: F3 is kKeysymF1 + 2 and maps to
// Qt::Key_F1 + 2.
constexpr std::uint32_t kKeysymF1 = 0xffbe;
constexpr std::uint32_t kKeysymF24 = 0xffd5;

// Space through tilde, whose Qt key codes equal their ASCII values.
bool IsPrintable(std::uint32_t code) { return code >= 0x20 && code <= 0x7e; }

std::int32_t ModifierBits(Qt::KeyboardModifiers modifiers) {
  std::int32_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= kKeyShift;
  if (modifiers & Qt::ControlModifier) bits |= kKeyCtrl;
  if (modifiers & Qt::AltModifier) bits |= kKeyAlt;
  if (modifiers & Qt::MetaModifier) bits |= kKeyWin;
  return bits;
}

Qt::KeyboardModifiers QtModifiers(std::int32_t assignment) {
  Qt::KeyboardModifiers modifiers;
  if (assignment & kKeyShift) modifiers |= Qt::ShiftModifier;
  if (assignment & kKeyCtrl) modifiers |= Qt::ControlModifier;
  if (assignment & kKeyAlt) modifiers |= Qt::AltModifier;
  if (assignment & kKeyWin) modifiers |= Qt::MetaModifier;
  return modifiers;
}

// The keypad flag must match exactly, so a keypad lookup never returns a main-keyboard entry.
const KeysymKey* FindByKey(int qtKey, bool keypad) {
  for (const KeysymKey& k : kSpecialKeys) {
    if (k.key == qtKey && k.keypad == keypad) return &k;
  }
  return nullptr;
}

}  // namespace

QKeyCombination QtKeyOfVirtualKey(int vk) {
  const std::uint32_t keysym = KeysymOfVirtualKey(vk);
  if (IsPrintable(keysym)) {
    // Qt names letter keys by their upper-case code, so keysym 'a' becomes Qt::Key_A; other
    // printable keysyms pass unchanged.
    const auto upper = keysym >= 'a' && keysym <= 'z' ? keysym - ('a' - 'A') : keysym;
    return QKeyCombination(static_cast<Qt::Key>(upper));
  }
  if (keysym >= kKeysymF1 && keysym <= kKeysymF24) {
    return QKeyCombination(static_cast<Qt::Key>(Qt::Key_F1 + static_cast<int>(keysym - kKeysymF1)));
  }
  // A virtual key without a keysym skips the table search and ends as Key_unknown.
  if (keysym != 0) {
    for (const KeysymKey& k : kSpecialKeys) {
      // Keypad entries come back with Qt::KeypadModifier, which keeps keypad digits and operators
      // apart from the main keyboard's.
      if (k.keysym == keysym) return QKeyCombination(k.keypad ? Qt::KeypadModifier : Qt::NoModifier, k.key);
    }
  }
  // KeySequenceOfAssignment tests for Key_unknown and turns it into an empty sequence.
  return QKeyCombination(Qt::Key_unknown);
}

int VirtualKeyOfQtKey(int qtKey, bool keypad) {
  // A keypad key Qt names like a main-keyboard key (Insert, End, ... without Num Lock) is that key.
  const KeysymKey* special = keypad ? FindByKey(qtKey, true) : nullptr;
  // A key without the keypad flag is looked up only among the main-keyboard entries.
  if (!special) special = FindByKey(qtKey, false);
  if (special) return VirtualKeyOfKeysym(special->keysym);
  // Keypad digits and operators were caught by the table; the same Qt keys without the keypad flag
  // fall through to the printable range below.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    return VirtualKeyOfKeysym(kKeysymF1 + static_cast<std::uint32_t>(qtKey - Qt::Key_F1));
  }
  // The sign test guards the unsigned cast; Qt's special keys lie far above the printable range
  // and end at 0 here.
  if (qtKey >= 0 && IsPrintable(static_cast<std::uint32_t>(qtKey))) {
    return VirtualKeyOfKeysym(static_cast<std::uint32_t>(qtKey));
  }
  return 0;
}

QKeySequence KeySequenceOfAssignment(std::int32_t assignment) {
  // The low bits hold the virtual key; QtModifiers reads the modifier bits of the same value.
  const int vk = assignment & kKeyCodeMask;
  if (vk == 0) return {};
  const QKeyCombination key = QtKeyOfVirtualKey(vk);
  if (key.key() == Qt::Key_unknown) return {};
  // The keypad modifier from the lookup is kept beside the assigned modifiers: a Ctrl assignment
  // whose keysym is the table's keypad 5 gives Key_5 with KeypadModifier and ControlModifier.
  return QKeySequence(QKeyCombination(key.keyboardModifiers() | QtModifiers(assignment), key.key()));
}

std::int32_t AssignmentOfKeySequence(const QKeySequence& sequence) {
  if (sequence.isEmpty()) return 0;
  // Only the first combination counts; further keys of a multi-key sequence are dropped.
  const QKeyCombination key = sequence[0];
  const int vk = VirtualKeyOfQtKey(key.key(), key.keyboardModifiers().testFlag(Qt::KeypadModifier));
  // ModifierBits ignores KeypadModifier, so the keypad state lives only in the virtual key; an
  // unknown key gives exactly 0 with no modifier bits.
  return vk == 0 ? 0 : vk | ModifierBits(key.keyboardModifiers());
}

int VirtualKeyOfKeyEvent(const QKeyEvent& event) {
  // X11 and Wayland report the keysym, which tells the keypad and the shifted symbols apart.
  if (const quint32 keysym = event.nativeVirtualKey(); keysym != 0) {
    // A keysym the core has no virtual key for falls back to Qt's key instead of giving 0.
    if (const int vk = VirtualKeyOfKeysym(keysym)) return vk;
  }
  return VirtualKeyOfQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

std::int32_t AssignmentOfKeyEvent(const QKeyEvent& event) {
  const int vk = VirtualKeyOfKeyEvent(event);
  return vk == 0 ? 0 : vk | ModifierBits(event.modifiers());
}

}  // namespace kronlet
