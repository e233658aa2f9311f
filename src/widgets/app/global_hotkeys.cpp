#include "widgets/app/global_hotkeys.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <set>

#include "core/app/options_pages.h"
#include "platform/tick_source.h"
#include "widgets/common/qt_text.h"

#ifdef KRONLET_HAVE_X11
#include "platform/x11/hotkey_listener.h"
#endif

namespace kronlet {

#ifndef KRONLET_HAVE_X11
// Built without the X11 input layer: a listener that never starts.
class HotkeyListener {};
#endif

GlobalHotkeys::GlobalHotkeys(QObject* parent) : QObject(parent) {}

GlobalHotkeys::~GlobalHotkeys() {
  // The listening thread ends before this object goes, so no press is posted to it afterwards.
  listener_.reset();
}

bool GlobalHotkeys::Supported(QString* whyNot) {
  // Only Qt's X11 platform shares its display with the listener; the offscreen and Wayland
  // platforms have no keys of other programs to offer.
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    if (whyNot != nullptr) *whyNot = ToQString(HotkeysUnavailableText());
    return false;
  }
#ifdef KRONLET_HAVE_X11
  return true;
#else
  if (whyNot != nullptr) *whyNot = ToQString(HotkeysUnavailableText());
  return false;
#endif
}

namespace {

// The parent of an X window; 0 at the root or when the window has gone.
xcb_window_t ParentOf(xcb_connection_t* connection, xcb_window_t window) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
  if (tree == nullptr) return 0;
  const xcb_window_t parent = tree->parent == tree->root ? 0 : tree->parent;
  free(tree);
  return parent;
}

// The window that receives keys now: the focus window, or with the focus following the pointer,
// the top-level window under the pointer.
xcb_window_t KeyboardWindow(xcb_connection_t* connection) {
  xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  if (focus == nullptr) return 0;
  xcb_window_t window = focus->focus;
  free(focus);
  if (window != XCB_INPUT_FOCUS_POINTER_ROOT) return window;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return 0;
  xcb_query_pointer_reply_t* pointer =
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
  if (pointer == nullptr) return 0;
  window = pointer->child;
  free(pointer);
  return window;
}

}  // namespace

bool GlobalHotkeys::ProgramHasKeyboard() {
  auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  // Another platform than X11: Qt's own idea of the active window is all there is.
  if (connection == nullptr) return QApplication::activeWindow() != nullptr;
  std::set<xcb_window_t> own;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->internalWinId() != 0) own.insert(static_cast<xcb_window_t>(window->winId()));
  }
  // A window manager puts a frame around each top-level window: the focus may be on the frame,
  // the window itself or a window inside it.
  for (xcb_window_t w = KeyboardWindow(connection); w > XCB_INPUT_FOCUS_POINTER_ROOT; w = ParentOf(connection, w)) {
    if (own.contains(w)) return true;
  }
  return false;
}

bool GlobalHotkeys::Apply(const KeyAssignments& hotKeys) {
  keys_ = hotKeys;
  return Listen();
}

void GlobalHotkeys::Pause() {
  paused_ = true;
  listener_.reset();
}

void GlobalHotkeys::Resume() {
  paused_ = false;
  Listen();
}

bool GlobalHotkeys::Listening() const {
#ifdef KRONLET_HAVE_X11
  return listener_ != nullptr && listener_->Running();
#else
  return false;
#endif
}

bool GlobalHotkeys::Listen() {
  auto table = std::make_shared<const HotkeyTable>(keys_);
  if (table->Empty() || paused_) {
    listener_.reset();
    whyNot_.clear();
    return true;
  }
  if (!Supported(&whyNot_)) {
    listener_.reset();
    return false;
  }
#ifdef KRONLET_HAVE_X11
  if (listener_ != nullptr && listener_->Running() && !listener_->Lost()) {
    listener_->SetTable(std::move(table));
    return true;
  }
  // The callback runs on the listening thread: it only posts the press.
  listener_ = std::make_unique<HotkeyListener>(SystemTicks(), [this](const HotkeyPress& press) {
    QMetaObject::invokeMethod(
        this, [this, press] { Q_EMIT Pressed(press.command, press.at); }, Qt::QueuedConnection);
  });
  std::string whyNot;
  if (!listener_->Start(std::move(table), whyNot)) {
    listener_.reset();
    whyNot_ = ToQString(HotkeysUnavailableText());
    return false;
  }
  whyNot_.clear();
  return true;
#else
  return false;
#endif
}

}  // namespace kronlet
