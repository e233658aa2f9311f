#pragma once
// The pointer and keyboard grab of mouse measurement: while it is held, every button press, wheel
// step and key press on the display comes to this grab (no other program gets them), read on a
// thread with its own connection. Nothing is injected: a press the mode does not use is simply
// not passed on.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "core/extras/mouse_measure.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_event_thread.h"

namespace kronlet {

class X11InputGrab : public IInputGrab {
 public:
  // Each runs on the grab's thread and must only hand the input on (post it to the user-interface
  // thread). `onKey` gets the virtual key with the settings' modifier bits; `onLost` runs once when
  // the grab ends without Release (the server broke it or went away).
  struct Handlers {
    std::function<void(const PointerPress&)> onPress;
    std::function<void(std::int32_t assignment)> onKey;
    std::function<void()> onLost;
  };

  explicit X11InputGrab(Handlers handlers, std::string displayName = {})
      : handlers_(std::move(handlers)), displayName_(std::move(displayName)) {}
  ~X11InputGrab() override { Release(); }
  X11InputGrab(const X11InputGrab&) = delete;
  X11InputGrab& operator=(const X11InputGrab&) = delete;

  // Connects and grabs pointer and keyboard on the root window; false with the reason when there is
  // no X server or another program holds either. Nothing is left held on failure.
  bool Take(std::string& whyNot) override;
  void Release() override;
  bool Held() const { return thread_ != nullptr; }

 private:
  void HandleEvent(_XEvent& event);
  void ReportLost();

  Handlers handlers_;
  std::string displayName_;
  std::unique_ptr<X11Connection> connection_;
  std::unique_ptr<X11EventThread> thread_;
  unsigned long cursor_ = 0;
  std::atomic<bool> releasing_{false};
  std::atomic<bool> lostReported_{false};
};

}  // namespace kronlet
