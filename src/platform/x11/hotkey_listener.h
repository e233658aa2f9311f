#pragma once
// Global hotkeys on X11: XInput 2.2 raw key events on the root window, read on a thread with its
// own connection. The listener is passive (no key grab): the program that has the focus still gets
// every key. It matches each press against the current hotkey table and hands on matches alone,
// with the tick read at the press; it keeps and reports nothing else about the keys it sees.

#include <atomic>
#include <memory>
#include <string>

#include "core/app/hotkeys.h"
#include "platform/tick_source.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_event_thread.h"

namespace kronlet {

// Whether global hotkeys can work on `displayName` (the DISPLAY variable's display when empty):
// an X server that speaks XInput 2.2 and shows the keys of other programs. The reason when not.
bool ProbeGlobalHotkeys(std::string& whyNot, const std::string& displayName = {});

class HotkeyListener {
 public:
  // `onHotkey` runs on the listening thread for each matched press; it must only hand the press
  // on (post it to the user-interface thread) and never block.
  HotkeyListener(const TickSource& ticks, HotkeyMatcher::Callback onHotkey);
  ~HotkeyListener();
  HotkeyListener(const HotkeyListener&) = delete;
  HotkeyListener& operator=(const HotkeyListener&) = delete;

  // Connects and starts listening with `table`. False, with the reason, when hotkeys are
  // unavailable; nothing runs then. Starting a running listener only swaps the table.
  bool Start(std::shared_ptr<const HotkeyTable> table, std::string& whyNot, const std::string& displayName = {});
  // Any thread: the presses from now on are matched against `table`.
  void SetTable(std::shared_ptr<const HotkeyTable> table) { matcher_.SetTable(std::move(table)); }
  // Ends listening and closes the connection.
  void Stop();

  bool Running() const { return thread_ != nullptr; }
  // The X server went away; the thread has ended. Stop releases the rest.
  bool Lost() const { return lost_.load(); }

 private:
  void HandleEvent(_XEvent& event);

  HotkeyMatcher matcher_;
  std::unique_ptr<X11Connection> connection_;
  std::unique_ptr<X11EventThread> thread_;
  int xinputOpcode_ = 0;
  std::atomic<bool> lost_{false};
};

}  // namespace kronlet
