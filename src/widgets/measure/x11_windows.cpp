/*
 * Queries the X server over Qt's xcb connection to find, describe and locate other programs'
 * windows. Each request is sent and its reply awaited at once; xcb allocates the reply with
 * malloc, and the Reply pointer frees it. A missing connection, window or reply turns into an
 * empty or zero result. ClientWindowUnderPointer walks down from the root with pointer queries.
 * DescribeWindow reads WM_CLASS and the name properties and hands them to FormatWindowDescription,
 * and WindowScreenRect combines the geometry with a coordinate translation.
 */
#include "widgets/measure/x11_windows.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace kronlet {

namespace {

constexpr int kMaxTextLength = 1024;

struct FreeReply {
  // xcb replies come from malloc, so they are released with free rather than delete.
  void operator()(void* p) const { free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The property's bytes (at most 4 KiB), empty when absent.
QByteArray Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  // The length is 1024 four-byte units from offset 0, hence the 4 KiB limit; longer values are
  // cut. Only format 8, byte data, is accepted.
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
  if (!reply || reply->format != 8) return {};
  return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                    xcb_get_property_value_length(reply.get()));
}

bool HasProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ANY, 0, 0), nullptr));
  return reply && reply->type != XCB_ATOM_NONE;
}

QString Clean(QString text) {
  // The text is cut before the scan, so at most 1024 UTF-16 units are looked at.
  text.truncate(kMaxTextLength);
  for (QChar& ch : text) {
    // Control characters such as tab and newline become spaces, keeping the description on one
    // line.
    if (ch.category() == QChar::Other_Control) ch = QLatin1Char(' ');
  }
  return text;
}

}  // namespace

xcb_connection_t* QtX11Connection() {
  // qApp is null before the application exists, and nativeInterface gives null on a platform other
  // than X11.
  auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

std::uint32_t InternAtom(xcb_connection_t* c, std::string_view name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

TargetWindow ClientWindowUnderPointer() {
  xcb_connection_t* c = QtX11Connection();
  if (c == nullptr) return 0;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return 0;
  const xcb_atom_t wmState = InternAtom(c, "WM_STATE");
  xcb_window_t at = screen->root;
  xcb_window_t deepest = 0;
  // The limit of 64 levels ends the descent even if the server keeps reporting children.
  for (int depth = 0; depth < 64; ++depth) {
    Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c, xcb_query_pointer(c, at), nullptr));
    // child is None when the pointer is over no child of `at`, so `at` is the deepest window at
    // that point.
    if (!pointer || pointer->child == XCB_WINDOW_NONE) break;
    at = pointer->child;
    // Under a window manager the root's child is a frame without WM_STATE, and the loop goes on to
    // the client inside it.
    if (HasProperty(c, at, wmState)) return at;
    deepest = at;
  }
  return deepest;
}

QString FormatWindowDescription(TargetWindow window, const QString& className, const QString& title) {
  const QString handle =
      QString::number(static_cast<unsigned int>(window & 0xffffffffu), 16).toUpper().rightJustified(8, QLatin1Char('0'));
  return QStringLiteral("[0x%1] [%2] %3").arg(handle, Clean(className), Clean(title));
}

QString DescribeWindow(TargetWindow window) {
  xcb_connection_t* c = QtX11Connection();
  QString className;
  QString title;
  if (c != nullptr && window != 0) {
    const auto w = static_cast<xcb_window_t>(window);
    // WM_CLASS holds the instance and the class, each ended by a null.
    const QList<QByteArray> parts = Property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    // Example: the bytes "xterm\0XTerm\0" split into "xterm", "XTerm" and an empty piece, and
    // index 1 is the class.
    if (parts.size() >= 2) className = QString::fromLatin1(parts[1]);
    // The title: _NET_WM_NAME, else WM_NAME as Latin-1 or, as many programs set it, as UTF-8.
    const xcb_atom_t utf8 = InternAtom(c, "UTF8_STRING");
    const QByteArray netName = Property(c, w, InternAtom(c, "_NET_WM_NAME"), utf8);
    // A request whose type does not match the property's returns no bytes, so an empty STRING read
    // is followed by a second read of WM_NAME as UTF8_STRING.
    const QByteArray latinName = netName.isEmpty() ? Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : QByteArray();
    title = !netName.isEmpty()     ? QString::fromUtf8(netName)
            : !latinName.isEmpty() ? QString::fromLatin1(latinName)
                                   : QString::fromUtf8(Property(c, w, XCB_ATOM_WM_NAME, utf8));
  }
  return FormatWindowDescription(window, className, title);
}

QRect WindowScreenRect(TargetWindow window) {
  xcb_connection_t* c = QtX11Connection();
  if (c == nullptr || window == 0) return {};
  const auto w = static_cast<xcb_window_t>(window);
  Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
  if (!geometry) return {};
  Reply<xcb_translate_coordinates_reply_t> origin(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, geometry->root, 0, 0), nullptr));
  if (!origin) return {};
  // Moving out by border_width and adding it on both sides takes in the border: a 100x50 window at
  // (10, 20) with a 2-pixel border gives (8, 18) and 104x54.
  return QRect(origin->dst_x - geometry->border_width, origin->dst_y - geometry->border_width,
               geometry->width + 2 * geometry->border_width, geometry->height + 2 * geometry->border_width);
}

}  // namespace kronlet
