/*
 * Joins a QLineEdit to a MaskedEdit that owns the text, caret and selection. Each event handler
 * first copies the widget's selection into the rules with TakeSelection and passes the event on as
 * a key, characters or a mouse action. ShowState then writes the rules' display text and selection
 * back into the widget, so the widget keeps no text of its own. Positions cross between the two
 * through Utf16Index and CharIndex, because the rules count characters while Qt counts UTF-16
 * units. Events the rules do not handle fall through to QLineEdit.
 */
#include "widgets/results/cm_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace kronlet {
namespace {

using Key = MaskedEdit::Key;
using KeyResult = MaskedEdit::KeyResult;

// Only keys the rules know are mapped; every other key, printable ones included, is Other and is
// handled by its text in keyPressEvent.
Key KeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift: return Key::Shift;
    case Qt::Key_Control: return Key::Control;
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    default: return Key::Other;
  }
}

bool IsSurrogatePairAt(const QString& text, qsizetype i) {
  // A high surrogate at the very end has no partner and counts as a character of its own.
  return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

// Qt counts positions in UTF-16 units, the rules in characters.
qsizetype Utf16Index(const QString& text, int charIndex) {
  qsizetype i = 0;
  // Example: in "a😀b" character 2 starts at UTF-16 index 3, because the emoji takes two units. A
  // character index past the end stops at text.size().
  for (int c = 0; c < charIndex && i < text.size(); ++c) i += IsSurrogatePairAt(text, i) ? 2 : 1;
  return i;
}

int CharIndex(const QString& text, qsizetype utf16Index) {
  int c = 0;
  // The reverse walk. An index that falls inside a pair rounds up: index 2 in "a😀b" gives
  // character 2.
  for (qsizetype i = 0; i < utf16Index && i < text.size(); ++c) i += IsSurrogatePairAt(text, i) ? 2 : 1;
  return c;
}

bool IsPrintable(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    // Surrogates are let through so that characters outside the basic plane count as printable;
    // empty text, as a bare modifier key gives, does not.
    return c.isPrint() || c.isSurrogate();
  });
}

}  // namespace

CmEdit::CmEdit(QWidget* parent) : QLineEdit(parent) {
  // With no context menu and no drops, neither can change the text outside the rules.
  setContextMenuPolicy(Qt::PreventContextMenu);
  setAcceptDrops(false);
  // Whatever the line edit changes by itself (a middle-button paste, its own editing keys) is put
  // back: only the mask rules change the text.
  connect(this, &QLineEdit::textEdited, this, &CmEdit::ShowState);
  ShowState();
}

void CmEdit::SetMask(const QString& pattern) {
  edit_.SetMask(pattern.toStdString());
  ShowState();
}

void CmEdit::SetPlaceholder(char32_t c) {
  edit_.SetPlaceholder(c);
  ShowState();
}

void CmEdit::SetDisplayChar(char32_t c) {
  edit_.SetDisplayChar(c);
  ShowState();
}

// These three change only how later input is treated, so the shown text is not refreshed.
void CmEdit::SetLowerCase(bool on) { edit_.SetLowerCase(on); }
void CmEdit::SetUpperCase(bool on) { edit_.SetUpperCase(on); }
void CmEdit::SetFullText(bool on) { edit_.SetFullText(on); }

void CmEdit::SetRawText(const QString& chars) {
  edit_.SetRawText(chars.toStdString());
  ShowState();
}

void CmEdit::PutChars(const QString& chars) {
  // The characters go in at the widget's current selection or caret.
  TakeSelection();
  edit_.PutChars(chars.toStdString());
  ShowState();
}

QString CmEdit::GetMaskedText() const { return QString::fromStdString(edit_.GetMaskedText()); }

void CmEdit::SelectField(int position) {
  edit_.SelectField(position);
  ShowState();
}

void CmEdit::TakeSelection() {
  const QString shown = text();
  if (hasSelectedText()) {
    edit_.SetSelection(CharIndex(shown, selectionStart()), CharIndex(shown, selectionEnd()));
  } else {
    const int caret = CharIndex(shown, cursorPosition());
    edit_.SetSelection(caret, caret);
  }
}

void CmEdit::ShowState() {
  const QString shown = QString::fromStdU32String(edit_.DisplayChars());
  // setText is called only when the text differs; either way the caret and selection are set
  // afresh below.
  if (text() != shown) setText(shown);
  const qsizetype start = Utf16Index(shown, edit_.SelectionStart());
  const qsizetype end = Utf16Index(shown, edit_.SelectionEnd());
  if (start == end) {
    deselect();
    setCursorPosition(static_cast<int>(start));
  } else {
    setSelection(static_cast<int>(start), static_cast<int>(end - start));
  }
}

void CmEdit::TypeChars(const QString& chars) {
  TakeSelection();
  // The characters are given to the rules one at a time, as if each had been typed.
  for (const char32_t c : chars.toStdU32String()) edit_.Char(c);
  ShowState();
}

void CmEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  edit_.FocusIn();
  ShowState();
}

void CmEdit::keyPressEvent(QKeyEvent* event) {
  TakeSelection();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // The rules learn which of Shift and Control are held before the key is interpreted.
  edit_.SetHeldKeys(modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
  if (event->matches(QKeySequence::Paste)) {
    // The clipboard is read as plain text and goes in through the rules, never through the line
    // edit's own paste.
    edit_.PutChars(QGuiApplication::clipboard()->text().toStdString());
    ShowState();
    return;
  }
  if (event->matches(QKeySequence::Cut)) {
    // Cut without a selection does nothing. With one, copy() puts the selected text on the
    // clipboard, and then a Delete key lets the rules remove it.
    if (hasSelectedText()) {
      copy();
      edit_.KeyDown(Key::Delete);
      ShowState();
    }
    return;
  }
  // The line edit's undo history would bring back texts the rules never made.
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) return;

  const Key key = KeyOf(event->key());
  if (key != Key::Other) {
    if (edit_.KeyDown(key) == KeyResult::Handled) {
      ShowState();
    } else {
      // A mapped key the rules leave alone gets the line edit's default handling; any text that
      // handling changes is put back through textEdited.
      QLineEdit::keyPressEvent(event);
    }
    return;
  }
  // With Control or Meta held the key is a shortcut, not typing, and goes to the line edit.
  if (!(modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && IsPrintable(event->text())) {
    TypeChars(event->text());
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CmEdit::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeated releases are not passed to the rules; only the real release is.
  if (event->isAutoRepeat()) {
    QLineEdit::keyReleaseEvent(event);
    return;
  }
  TakeSelection();
  switch (edit_.KeyUp(KeyOf(event->key()))) {
    case KeyResult::Handled:
      ShowState();
      break;
    case KeyResult::FocusNext:
      ShowState();
      // With no other control to go to, the focus stays here on the first field.
      focusNextChild();
      break;
    case KeyResult::Default:
      QLineEdit::keyReleaseEvent(event);
      break;
  }
}

void CmEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Composed text arrives as typed characters; text still being composed is not shown.
  if (!event->commitString().isEmpty()) TypeChars(event->commitString());
  // Accepting the event keeps the line edit from inserting the committed text a second time.
  event->accept();
}

void CmEdit::mousePressEvent(QMouseEvent* event) {
  // The base class moves the caret first, so TakeSelection reads the clicked position.
  QLineEdit::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // Reset on each left press, so only moves made during this press count as a drag.
  dragging_ = false;
  TakeSelection();
  edit_.AfterLeftButtonDown();
  ShowState();
}

void CmEdit::mouseMoveEvent(QMouseEvent* event) {
  QLineEdit::mouseMoveEvent(event);
  if (event->buttons() & Qt::LeftButton) dragging_ = true;
}

void CmEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // A click without movement was handled at the press; only a drag has its selection adjusted
  // here.
  if (dragging_) {
    TakeSelection();
    edit_.AfterLeftDrag();
    ShowState();
  }
  dragging_ = false;
}

void CmEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  // A left double click is not passed to QLineEdit, so its own word selection never replaces the
  // rules' selection.
  if (event->button() != Qt::LeftButton) {
    QLineEdit::mouseDoubleClickEvent(event);
    return;
  }
  TakeSelection();
  edit_.LeftDoubleClick();
  ShowState();
}

}  // namespace kronlet
