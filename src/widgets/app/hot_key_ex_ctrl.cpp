/*
 * A read-only line edit that passes each key press and release to a KeyCaptureState and shows that
 * state's text. It emits Changed whenever the state reports that a combination has finished, on a
 * key or on a focus change. event() takes shortcut-override and key events before QLineEdit can
 * act on them. The only keys let through are Tab and Shift+Tab.
 */
#include "widgets/app/hot_key_ex_ctrl.h"

#include <QKeyEvent>

#include "widgets/common/qt_keys.h"
#include "widgets/common/qt_text.h"

namespace kronlet {

// winAllowed goes to the capture state, which decides whether the Windows keys count.
CHotKeyExCtrl::CHotKeyExCtrl(bool winAllowed, QWidget* parent) : QLineEdit(parent), state_(winAllowed) {
  setReadOnly(true);
  setContextMenuPolicy(Qt::NoContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  Show();
}

void CHotKeyExCtrl::SetKey(std::int32_t assignment) {
  state_.SetKey(assignment);
  Show();
}

void CHotKeyExCtrl::Show() {
  setText(ToQString(state_.Text()));
  // The cursor goes to the end, so the end of a long combination's text stays in view.
  setCursorPosition(text().size());
}

bool CHotKeyExCtrl::event(QEvent* event) {
  // Keys that are shortcuts elsewhere (Ctrl+C, the dialog's Enter and Escape) are entries here.
  // Tab and Shift+Tab still move the focus, so the page stays usable by keyboard.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // Shift is allowed with Tab because Backtab arrives with it; Ctrl+Tab or Alt+Tab is captured
    // as an entry.
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (!tab || others != Qt::NoModifier) {
      if (event->type() == QEvent::KeyPress) {
        keyPressEvent(key);
      } else {
        keyReleaseEvent(key);
      }
      return true;
    }
  }
  return QLineEdit::event(event);
}

void CHotKeyExCtrl::keyPressEvent(QKeyEvent* event) {
  event->accept();
  // Auto-repeat is ignored, so a held key is not counted again.
  if (event->isAutoRepeat()) return;
  const int vk = VirtualKeyOfKeyEvent(*event);
  // A key with no virtual key (0) is dropped without touching the state or the text.
  if (vk == 0) return;
  const bool finished = state_.KeyDown(vk);
  Show();
  if (finished) Q_EMIT Changed();
}

void CHotKeyExCtrl::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  if (event->isAutoRepeat()) return;
  const int vk = VirtualKeyOfKeyEvent(*event);
  if (vk == 0) return;
  const bool finished = state_.KeyUp(vk);
  Show();
  if (finished) Q_EMIT Changed();
}

void CHotKeyExCtrl::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Keys held when the focus came belong to what happened before.
  if (state_.FocusChanged()) Q_EMIT Changed();
  Show();
}

void CHotKeyExCtrl::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Losing the focus can finish a combination while keys are still held.
  const bool finished = state_.FocusChanged();
  Show();
  if (finished) Q_EMIT Changed();
}

}  // namespace kronlet
