#pragma once
// A single-line edit driven by a mask: only the characters a position allows can be typed, the
// separators stay in place, and keys and clicks move from field to field. The rules live in the
// core's MaskedEdit; this widget feeds it the events and shows its text and selection.

#include <QLineEdit>

#include "core/results/masked_edit.h"

namespace kronlet {

class CmEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CmEdit(QWidget* parent = nullptr);

  // Positions are counted in characters.
  void SetMask(const QString& pattern);
  void SetPlaceholder(char32_t c);
  void SetDisplayChar(char32_t c);
  void SetLowerCase(bool on);
  void SetUpperCase(bool on);
  void SetFullText(bool on);
  void SetRawText(const QString& chars);
  void PutChars(const QString& chars);
  QString GetMaskedText() const;
  void SelectField(int position);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Copies the widget's selection (or caret) into the rules.
  void TakeSelection();
  // Shows the rules' text and selection.
  void ShowState();
  void TypeChars(const QString& chars);

  MaskedEdit edit_;
  bool dragging_ = false;  // the left button moved while down
};

}  // namespace kronlet
