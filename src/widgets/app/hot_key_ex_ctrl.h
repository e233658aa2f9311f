#pragma once
// The key-capture field of the key page: while it has the focus, the keys typed are the entry
// (Ctrl+C included) and reach nothing else; a combination ends when every key is released.

#include <QLineEdit>
#include <cstdint>

#include "core/app/key_capture.h"

namespace kronlet {

class CHotKeyExCtrl final : public QLineEdit {
  Q_OBJECT

 public:
  // `winAllowed`: the Windows keys count as a modifier (hotkeys); else they are ignored.
  explicit CHotKeyExCtrl(bool winAllowed, QWidget* parent = nullptr);

  // Shows a stored assignment (0: empty); the next press starts a new combination.
  void SetKey(std::int32_t assignment);
  std::int32_t Assignment() const { return state_.Assignment(); }

 Q_SIGNALS:
  // The user finished a combination that shows something.
  void Changed();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Show();

  KeyCaptureState state_;
};

}  // namespace kronlet
