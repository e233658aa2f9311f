#pragma once
// Other programs' windows on Qt's own X connection, for the finder of the event dialog: the client
// window under the pointer, its description, and its rectangle on the screen. Everything answers
// "none" off X11 or for a window that has gone.

#include <QRect>
#include <QString>
#include <cstdint>
#include <string_view>

#include "core/measure/event_measurement.h"

struct xcb_connection_t;

namespace kronlet {

// Qt's own X connection; nullptr off X11.
xcb_connection_t* QtX11Connection();
// The atom named `name`, made when new; 0 when the server does not answer.
std::uint32_t InternAtom(xcb_connection_t* c, std::string_view name);

// The client window under the pointer: descending from the root, the window that carries WM_STATE
// (under a window manager the root's child is its frame), or without a window manager the deepest
// window. 0 over the root alone or off X11.
TargetWindow ClientWindowUnderPointer();
// "[0x%08X] [class] text": the low 32 bits of the handle, the class of WM_CLASS and the title
// (_NET_WM_NAME, else WM_NAME), each at most 1024 characters with control characters replaced.
QString DescribeWindow(TargetWindow window);
// The window's whole rectangle in screen coordinates; empty when it has gone.
QRect WindowScreenRect(TargetWindow window);
// The description text from its parts, as DescribeWindow forms it.
QString FormatWindowDescription(TargetWindow window, const QString& className, const QString& title);

}  // namespace kronlet
