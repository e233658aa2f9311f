"""ヘルプ → 最新バージョンチェック... against a version server on this machine.

The server answers each check as the test asks: a newer version, the running version, 404, an empty
body, silence, or more than the program accepts. The program opens links through a stand-in xdg-open
on its PATH that records what it was asked to open.
"""

import http.server
import os
import stat
import subprocess
import threading
import time

from kronlet_harness import BINARY, CHANGE_TIMEOUT, WINDOW_TIMEOUT, SystemTestCase, is_red_text, wait_for

CAPTION = "最新バージョンチェック"
NOTES_TITLE = "アップデート情報"
LINK_BLUE = (0, 0, 255)


def document(version, notes, past=()):
    """A version document in UTF-16LE; past holds (version, notes) pairs."""
    def entry(tag, version, notes):
        major, minor, revision = version
        data = "".join(f"<Data>{line}</Data>\r\n" for line in notes)
        return (f"<{tag} Major='{major}' Minor='{minor}' Revision='{revision}'>\r\n"
                f"<Date>2026/12/01</Date><Size>1.5MB</Size>\r\n{data}</{tag}>\r\n")
    text = entry("MostRecent", version, notes) + "".join(entry("Recent", v, n) for v, n in past)
    return text.encode("utf-16-le")


class VersionServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self):
        super().__init__(("127.0.0.1", 0), VersionHandler)
        self.answer = ("status", 404, b"")
        self.released = threading.Event()
        self.requests = []

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}/dara/dara.cgi?kronlet2_ver2_64_ssl"


class VersionHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.server.requests.append((self.path, self.headers.get("User-Agent")))
        kind, status, body = self.server.answer
        if kind == "silent":
            self.server.released.wait(WINDOW_TIMEOUT)
            return
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def running_version():
    out = subprocess.run([BINARY, "--version"], capture_output=True, timeout=60,
                         env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")}).stdout.decode()
    return tuple(int(part) for part in out.split()[1].split("."))


class VersionCheckTest(SystemTestCase):

    def setUp(self):
        super().setUp()
        self.server = VersionServer()
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.addCleanup(self.server.server_close)
        self.addCleanup(self.server.shutdown)
        self.addCleanup(self.server.released.set)
        # The stand-in browser: every address the program opens is appended to opened.txt.
        self.bin = os.path.join(self.tmp, "bin")
        os.makedirs(self.bin)
        self.opened = os.path.join(self.tmp, "opened.txt")
        opener = os.path.join(self.bin, "xdg-open")
        with open(opener, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{self.opened}"\n')
        os.chmod(opener, stat.S_IRWXU)

    def start_checker(self, url):
        copy = self.new_copy(f"[UPDATE]\nURL={url}\nTIMEOUT=1\n")
        plain = copy.environment

        def environment():
            env = plain()
            for name in ("http_proxy", "https_proxy", "all_proxy", "no_proxy", "BROWSER"):
                env.pop(name, None)
                env.pop(name.upper(), None)
            env["PATH"] = self.bin + os.pathsep + env.get("PATH", "/usr/bin:/bin")
            return env
        copy.environment = environment
        copy.start()
        copy.focus()
        return copy

    def check(self, copy):
        # ヘルプ(H): ホームページ, バージョン情報, separator, 最新バージョンチェック...
        copy.menu("alt+h", "Down", "Down", "Return")

    def opened_addresses(self):
        if not os.path.exists(self.opened):
            return []
        with open(self.opened) as f:
            return f.read().split()

    def copied_text(self, wid, *keys):
        """Presses keys in the window, then ctrl+c; returns the clipboard's text."""
        self.desktop.clear_clipboard()
        self.desktop.focus(wid)
        self.desktop.key(*keys, "ctrl+c")
        return self.desktop.clipboard("UTF8_STRING")

    def red_pixels(self, wid):
        """How many red pixels the window shows; None once it has gone."""
        try:
            return self.desktop.shot().count(self.desktop.geometry(wid), is_red_text)
        except AssertionError:
            return None

    def wait_message(self, copy, error):
        """Waits for the message box with the caption (the progress dialog, titled alike, comes
        first; an error message shows the red error icon, the others none) and closes it."""
        def shown():
            wid = copy.window_named(CAPTION)
            red = self.red_pixels(wid) if wid else None
            if red is not None and (red > 50) == error:
                # Still there: not the progress dialog ending just now.
                time.sleep(0.2)
                return wid if copy.window_named(CAPTION) == wid else None
            return None
        wid = wait_for(shown, WINDOW_TIMEOUT, "the error message" if error else "the message")
        self.assertIsNone(copy.window_named(NOTES_TITLE))
        self.desktop.focus(wid)
        self.desktop.key("Return")
        wait_for(lambda: copy.window_named(CAPTION) is None, WINDOW_TIMEOUT, "the message to close")
        return wid

    def test_newer_version_shows_its_notes_and_opens_only_web_links(self):
        major, minor, revision = running_version()
        link = "http://127.0.0.1:9/news"
        self.server.answer = ("ok", 200, document(
            (major, minor + 1, 0),
            ["<b>太字</b> <a href='file:///etc/passwd'>x</a> file:///etc/passwd",
             f"詳しくは {link} をご覧ください"],
            past=[((major, minor, revision), ["前の版"])]))
        copy = self.start_checker(self.server.url)
        self.check(copy)
        notes = wait_for(lambda: copy.window_named(NOTES_TITLE), WINDOW_TIMEOUT, "the update notes")
        self.assertEqual(self.server.requests, [("/dara/dara.cgi?kronlet2_ver2_64_ssl", "Kvarta")])

        # The link is drawn underlined in blue: a click just above its underline opens it.
        rect = self.desktop.geometry(notes)
        shot = self.desktop.shot("notes")
        blue = [(x, y) for y in range(rect.y, rect.bottom) for x in range(rect.x, rect.right)
                if shot.pixel(x, y) == LINK_BLUE]
        self.assertTrue(blue, f"no link drawn in {shot.path}")
        rows = sorted({y for _, y in blue}, key=lambda y: -sum(1 for _, by in blue if by == y))
        underline = rows[0]
        xs = [x for x, y in blue if y == underline]
        self.desktop.click((min(xs) + max(xs)) // 2, underline - 4)
        wait_for(lambda: self.opened_addresses(), CHANGE_TIMEOUT, "the browser to be asked")
        text = self.copied_text(notes, "ctrl+a")
        self.assertIn(f"【バージョン】{major}.{minor + 1}.0", text)
        # Markup in the notes is shown as it stands.
        self.assertIn("<b>太字</b> <a href='file:///etc/passwd'>x</a> file:///etc/passwd", text)
        self.desktop.key("Escape")
        wait_for(lambda: copy.window_named(NOTES_TITLE) is None, WINDOW_TIMEOUT, "the notes to close")
        # The file address is text, not a link: the browser was asked for the web address alone.
        self.assertEqual(self.opened_addresses(), [link])

    def test_same_version_has_no_update_and_offers_the_history(self):
        version = running_version()
        self.server.answer = ("ok", 200, document(version, ["いまの版"]))
        copy = self.start_checker(self.server.url)
        self.check(copy)

        def history_opened():
            wid = copy.window_named(CAPTION)
            if wid is None:
                return None
            self.desktop.focus(wid)
            self.desktop.key("Tab", "space")  # from OK to 更新履歴を見る
            try:
                return wait_for(lambda: copy.window_named(NOTES_TITLE), 1.0, "the notes")
            except AssertionError:
                return None
        notes = wait_for(history_opened, WINDOW_TIMEOUT, "the history from the no-update dialog")
        self.assertIn("【バージョン】%d.%d.%d" % version, self.copied_text(notes, "ctrl+a"))
        self.desktop.key("Escape")
        wait_for(lambda: copy.window_named(NOTES_TITLE) is None, WINDOW_TIMEOUT, "the notes to close")
        # Back in the no-update dialog, which stays until it is closed.
        no_update = copy.window_named(CAPTION)
        self.assertIsNotNone(no_update)
        self.desktop.focus(no_update)
        self.desktop.key("Escape")
        wait_for(lambda: copy.window_named(CAPTION) is None, WINDOW_TIMEOUT, "the no-update dialog to close")

    def test_failures_show_the_failure_message(self):
        major, minor, revision = running_version()
        newer = document((major + 1, 0, 0), ["x"])
        answers = {
            "not found": ("status", 404, newer),
            "empty": ("status", 200, b""),
            "oversize": ("status", 200, newer + b"\x20\x00" * (1 << 19)),
            "no document": ("status", 200, "<html>no</html>".encode("utf-16-le")),
            "silent": ("silent", 0, b""),
        }
        copy = self.start_checker(self.server.url)
        for name, answer in answers.items():
            with self.subTest(name):
                self.server.answer = answer
                self.check(copy)
                self.wait_message(copy, error=True)
        self.assertEqual(len(self.server.requests), len(answers))
        self.assertIsNone(copy.proc.poll())

    def test_without_an_address_nothing_is_fetched(self):
        copy = self.start_checker("")
        self.check(copy)
        self.wait_message(copy, error=False)
        self.assertEqual(self.server.requests, [])
