#include "widgets/app/global_hotkeys.h"

#include <QGuiApplication>
#include <QMetaObject>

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
