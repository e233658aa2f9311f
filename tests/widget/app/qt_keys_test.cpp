/*
 * Tests the conversions between stored key assignments and Qt's key types. An assignment is an
 * integer that joins a virtual-key code with modifier flags such as kKeyCtrl and kKeyShift.
 * Sequences and assignments must convert in both directions, while keys without a Qt counterpart,
 * or modifiers held alone, give an empty sequence or 0. Every named virtual key must round-trip
 * through Qt's key and keypad flag. Key events built with and without a platform keysym must give
 * their assignment.
 */
#include "widgets/common/qt_keys.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "core/app/keys.h"

namespace kronlet {
namespace {

TEST(QtKeys, AssignmentsConvertToKeySequencesAndBack) {
  struct Case {
    std::int32_t assignment;
    QKeySequence sequence;
  };
  const Case cases[] = {
      {116, QKeySequence(Qt::Key_F5)},
      {65652, QKeySequence(Qt::ALT | Qt::Key_F5)},
      {kKeyCtrl | kKeyShift | 'A', QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
      {kKeyWin | 'E', QKeySequence(Qt::META | Qt::Key_E)},
      {kKeyCtrl | kVkTab, QKeySequence(Qt::CTRL | Qt::Key_Tab)},
      {kKeyShift | kVkInsert, QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
      {kVkDelete, QKeySequence(Qt::Key_Delete)},
      {kVkNumpad0, QKeySequence(Qt::KeypadModifier | Qt::Key_0)},
      {'0', QKeySequence(Qt::Key_0)},
      {0x6B, QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},  // Num +
      {0xBA, QKeySequence(Qt::Key_Semicolon)},
      {0xDC, QKeySequence(Qt::Key_Backslash)},
      {0x87, QKeySequence(Qt::Key_F24)},
      {kVkApps, QKeySequence(Qt::Key_Menu)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeySequenceOfAssignment(c.assignment), c.sequence) << std::hex << c.assignment;
    // Each case is checked in both directions, so every pair also round-trips.
    EXPECT_EQ(AssignmentOfKeySequence(c.sequence), c.assignment) << c.sequence.toString().toStdString();
  }
  // The sequence must also print in Qt's own text form, as it does in tooltips.
  EXPECT_EQ(KeySequenceOfAssignment(65652).toString(), QStringLiteral("Alt+F5"));
}

TEST(QtKeys, NoKeyGivesAnEmptySequence) {
  EXPECT_TRUE(KeySequenceOfAssignment(0).isEmpty());
  // Modifier flags without a key code have no sequence.
  EXPECT_TRUE(KeySequenceOfAssignment(kKeyCtrl | kKeyAlt).isEmpty());  // modifiers alone
  EXPECT_TRUE(KeySequenceOfAssignment(0xE9).isEmpty());                // no Qt name
  EXPECT_EQ(AssignmentOfKeySequence(QKeySequence()), 0);
  EXPECT_EQ(AssignmentOfKeySequence(QKeySequence(Qt::Key_Launch0)), 0);
}

// Every virtual key Qt can name comes back as itself, so no two keys share a Qt key.
TEST(QtKeys, EveryNamedVirtualKeyRoundTrips) {
  int named = 0;
  for (const VirtualKey& key : VirtualKeys()) {
    const QKeyCombination qt = QtKeyOfVirtualKey(key.vk);
    // This skip is only a guard, since the count check below needs every table entry to have a Qt
    // name.
    if (qt.key() == Qt::Key_unknown) continue;
    ++named;
    // The keypad flag is passed back, so keypad 0 and the main 0 return as different virtual keys.
    EXPECT_EQ(VirtualKeyOfQtKey(qt.key(), qt.keyboardModifiers().testFlag(Qt::KeypadModifier)), key.vk)
        << key.name;
  }
  EXPECT_EQ(named, static_cast<int>(VirtualKeys().size()));
}

TEST(QtKeys, KeyEventsGiveTheirAssignment) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    quint32 keysym;  // 0: the platform reports none
    std::int32_t assignment;
  };
  const Case cases[] = {
      {Qt::Key_F5, Qt::NoModifier, 0, 116},
      {Qt::Key_F5, Qt::AltModifier, 0, 65652},
      {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 0, kKeyCtrl | kKeyShift | 'A'},
      {Qt::Key_Exclam, Qt::ShiftModifier, 0, kKeyShift | '1'},       // Shift+1 on a US layout
      {Qt::Key_Backtab, Qt::ShiftModifier, 0, kKeyShift | kVkTab},  // Shift+Tab
      {Qt::Key_Enter, Qt::KeypadModifier, 0, kVkReturn},
      {Qt::Key_0, Qt::KeypadModifier, 0, kVkNumpad0},
      {Qt::Key_End, Qt::KeypadModifier, 0, 0x23},  // keypad 1 without Num Lock
      {Qt::Key_Super_L, Qt::MetaModifier, 0, kKeyWin | kVkLeftWin},
      // A modifier key reports itself as held (Qt completes the state of its own press).
      {Qt::Key_Control, Qt::NoModifier, 0, kKeyCtrl | kVkControl},
      {Qt::Key_Launch0, Qt::NoModifier, 0, 0},
      // With a keysym from the platform, the keysym decides.
      {Qt::Key_0, Qt::KeypadModifier, 0xffb0, kVkNumpad0},
      {Qt::Key_A, Qt::ShiftModifier, 0x41, kKeyShift | 'A'},
      {Qt::Key_Colon, Qt::ShiftModifier, 0x3a, kKeyShift | 0xBA},
      {Qt::Key_Insert, Qt::KeypadModifier, 0xff9e, kVkInsert},
  };
  for (const Case& c : cases) {
    // The keysym is passed as Qt's native virtual key, with the scan code and native modifiers
    // left at 0.
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, 0, c.keysym, 0);
    // With keysym 0x3a, Shift+Colon gives the same code, 0xBA, that Key_Semicolon gives alone,
    // plus Shift.
    EXPECT_EQ(AssignmentOfKeyEvent(event), c.assignment) << std::hex << c.key << " " << c.keysym;
  }
}

}  // namespace
}  // namespace kronlet
