#pragma once
// Converts between stored key assignments (virtual key in bits 0..15, kKeyAlt / kKeyCtrl /
// kKeyShift / kKeyWin) and Qt's key sequences and key events.

#include <QKeySequence>
#include <cstdint>

class QKeyEvent;

namespace kronlet {

// The Qt key of a virtual key (keypad keys come with Qt::KeypadModifier); an empty combination
// for 0 or a key Qt cannot name.
QKeyCombination QtKeyOfVirtualKey(int vk);

// The virtual key of a Qt key; `keypad` tells that the key lies on the numeric keypad.
// 0 when unknown.
int VirtualKeyOfQtKey(int qtKey, bool keypad);

// The key sequence of an assignment: empty when no key is assigned or the key has no Qt name.
// Win is Qt's Meta modifier.
QKeySequence KeySequenceOfAssignment(std::int32_t assignment);

// The assignment of the first key of a sequence; 0 for an empty sequence or an unknown key.
std::int32_t AssignmentOfKeySequence(const QKeySequence& sequence);

// The virtual key of a key event, from the keysym the platform reports when there is one,
// else from Qt's key. A modifier key pressed alone gives its own virtual key (kVkShift, ...).
int VirtualKeyOfKeyEvent(const QKeyEvent& event);

// The assignment a key event stands for: its virtual key and the modifiers held with it.
// 0 when the key is unknown.
std::int32_t AssignmentOfKeyEvent(const QKeyEvent& event);

}  // namespace kronlet
