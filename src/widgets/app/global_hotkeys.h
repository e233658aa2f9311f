#pragma once
// The global hotkeys of the program: a listener on the X server's raw key events that runs while
// any HOTKEY value is set, and hands each matching press to the user-interface thread. Without an
// X11 display (Wayland, the offscreen platform) hotkeys are unavailable and nothing runs.

#include <QObject>
#include <QString>
#include <memory>

#include "core/app/app_settings.h"
#include "core/app/hotkeys.h"

namespace kronlet {

class HotkeyListener;

class GlobalHotkeys final : public QObject {
  Q_OBJECT

 public:
  explicit GlobalHotkeys(QObject* parent = nullptr);
  ~GlobalHotkeys() override;

  // Listens for the given keys, or stops listening when none is set. Returns false when hotkeys
  // are set but cannot work here (UnavailableReason says why).
  bool Apply(const KeyAssignments& hotKeys);
  // While the key page of the options is open, no hotkey may act: keys typed there are entries.
  void Pause();
  void Resume();

  bool Listening() const;
  // Empty while hotkeys can work (or none was asked for yet).
  QString UnavailableReason() const { return whyNot_; }
  // Whether global hotkeys can work in this session at all.
  static bool Supported(QString* whyNot = nullptr);
  // Whether a window of this program has the keyboard now: then a key goes to it, and a hotkey
  // must not act besides. Asks the X server, which knows it at once, where Qt learns of a focus
  // leaving only after a delay.
  static bool ProgramHasKeyboard();

 Q_SIGNALS:
  // A press matched a hotkey; on the user-interface thread.
  void Pressed(kronlet::CommandId command, kronlet::SharedInstant at);

 private:
  bool Listen();

  KeyAssignments keys_{};
  bool paused_ = false;
  QString whyNot_;
  std::unique_ptr<HotkeyListener> listener_;
};

}  // namespace kronlet
