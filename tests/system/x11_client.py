"""A few X11 requests spoken directly over the server's socket.

The test server runs without a window manager, so nothing answers a client's request to iconify a
window. This module does what a window manager does in that case: it marks the window Iconic in
WM_STATE and unmaps it. Only the requests needed for that are implemented.
"""

import socket
import struct

_OPCODE_UNMAP_WINDOW = 10
_OPCODE_INTERN_ATOM = 16
_OPCODE_CHANGE_PROPERTY = 18
_OPCODE_GET_INPUT_FOCUS = 43
_PROP_MODE_REPLACE = 0
_ICONIC_STATE = 3


class X11Error(RuntimeError):
    pass


class X11Connection:
    """One connection to a local X server, little-endian, without authorisation data."""

    def __init__(self, display):
        number = int(display.lstrip(":").split(".")[0])
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._sock.settimeout(10)
        self._sock.connect(f"/tmp/.X11-unix/X{number}")
        self._sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        status, reason_length, _major, _minor, length = struct.unpack("<BBHHH", self._recv(8))
        rest = self._recv(length * 4)
        if status != 1:
            raise X11Error("connection refused: " + rest[:reason_length].decode("latin-1"))

    def close(self):
        self._sock.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _recv(self, count):
        data = b""
        while len(data) < count:
            chunk = self._sock.recv(count - len(data))
            if not chunk:
                raise X11Error("the server closed the connection")
            data += chunk
        return data

    def _reply(self):
        while True:
            packet = self._recv(32)
            if packet[0] == 0:
                raise X11Error(f"request failed with error code {packet[1]}")
            if packet[0] == 1:
                extra = struct.unpack("<I", packet[4:8])[0]
                return packet + self._recv(extra * 4)
            # Events are not selected on this connection; anything else is skipped.

    def intern_atom(self, name):
        raw = name.encode("latin-1")
        pad = (-len(raw)) % 4
        self._sock.sendall(struct.pack("<BBHHxx", _OPCODE_INTERN_ATOM, 0, 2 + (len(raw) + pad) // 4, len(raw))
                           + raw + b"\0" * pad)
        return struct.unpack("<I", self._reply()[8:12])[0]

    def change_property32(self, window, prop, prop_type, values):
        data = struct.pack(f"<{len(values)}I", *values)
        self._sock.sendall(struct.pack("<BBHIIIBxxxI", _OPCODE_CHANGE_PROPERTY, _PROP_MODE_REPLACE,
                                       6 + len(values), window, prop, prop_type, 32, len(values)) + data)

    def unmap_window(self, window):
        self._sock.sendall(struct.pack("<BxHI", _OPCODE_UNMAP_WINDOW, 2, window))

    def sync(self):
        """Waits until the server has handled every request sent before (and reports errors)."""
        self._sock.sendall(struct.pack("<BxH", _OPCODE_GET_INPUT_FOCUS, 1))
        self._reply()


def iconify(display, window):
    """Iconifies a top-level window the way a window manager does."""
    with X11Connection(display) as conn:
        wm_state = conn.intern_atom("WM_STATE")
        conn.change_property32(window, wm_state, wm_state, [_ICONIC_STATE, 0])
        conn.unmap_window(window)
        conn.sync()
