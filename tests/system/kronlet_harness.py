"""Runs the real program under a private X server and watches it the way a user does.

Input goes in as real key and pointer events (xdotool without --window); what comes out is read
from window titles, map states, the files the program writes and screenshots of the screen.
Every process started here is ended by its own PID, also when a test fails.
"""

import os
import re
import select
import shutil
import subprocess
import tempfile
import time
import unittest
from dataclasses import dataclass

import x11_client

BINARY = os.environ.get("KRONLET_BINARY", "")
HOOK_LIBRARY = "libkronlet-clikmon.so"
OUT_DIR = os.environ.get("KRONLET_SYSTEST_OUT") or os.path.join(os.getcwd(), "system-test-output")

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024

# Under valgrind's memory checker the program runs some fifty times slower; its reports of invalid
# memory use then fail the test like a sanitizer report does.
VALGRIND = os.environ.get("KRONLET_SYSTEST_VALGRIND") == "1"
SLOWDOWN = 8.0 if VALGRIND else 1.0

# Generous limits: the machine may be busy with other work. Nothing is asserted about speed.
WINDOW_TIMEOUT = 30.0 * SLOWDOWN
CHANGE_TIMEOUT = 15.0 * SLOWDOWN
EXIT_TIMEOUT = 30.0 * SLOWDOWN
# The interval over which a stopped display must stay unchanged.
FROZEN_INTERVAL = 0.6

MAIN_TITLE = re.compile(r"^Kronlet( - .+)?$")

LIGHT_CYAN = (221, 255, 255)
WHITE = (255, 255, 255)


def wait_for(predicate, timeout, what, interval=0.1):
    """Polls predicate until it returns a true value, which is returned.

    what names the awaited state for the failure message; a callable is asked only on failure.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what() if callable(what) else what}")
        time.sleep(interval)


def end_process(proc, grace=10.0):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait(grace)


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    w: int
    h: int

    @property
    def right(self):
        return self.x + self.w

    @property
    def bottom(self):
        return self.y + self.h

    @property
    def center(self):
        return self.x + self.w // 2, self.y + self.h // 2


class XServer:
    """Xvfb on a display number it picks itself."""

    def __init__(self, log_path):
        self.log_path = log_path
        self.proc = None
        self.display = None

    def start(self):
        read_fd, write_fd = os.pipe()
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                 f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        os.close(write_fd)
        try:
            number = b""
            deadline = time.monotonic() + WINDOW_TIMEOUT
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self.proc.poll() is not None:
                    raise AssertionError(f"Xvfb did not report its display (see {self.log_path})")
                ready, _, _ = select.select([read_fd], [], [], remaining)
                if ready:
                    chunk = os.read(read_fd, 16)
                    if not chunk:
                        raise AssertionError(f"Xvfb closed its display pipe (see {self.log_path})")
                    number += chunk
        finally:
            os.close(read_fd)
        self.display = ":" + number.decode().strip()
        wait_for(lambda: subprocess.run(["xdpyinfo", "-display", self.display], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL).returncode == 0,
                 WINDOW_TIMEOUT, f"xdpyinfo to answer on {self.display}")
        return self

    def stop(self):
        end_process(self.proc)


class Shot:
    """One screenshot of the whole screen, as 8-bit RGB."""

    def __init__(self, png_path):
        self.path = png_path
        ppm = subprocess.run(["convert", png_path, "-depth", "8", "ppm:-"], check=True,
                             capture_output=True).stdout
        fields = ppm.split(maxsplit=4)
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise AssertionError(f"unexpected image data from {png_path}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = fields[4]
        if len(self.data) != self.width * self.height * 3:
            raise AssertionError(f"short image data from {png_path}")

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def row(self, y, x0, x1):
        start = (y * self.width + x0) * 3
        return self.data[start:start + (x1 - x0) * 3]

    def crop(self, rect):
        return b"".join(self.row(y, rect.x, rect.right) for y in range(rect.y, rect.bottom))

    def count(self, rect, predicate):
        total = 0
        for y in range(max(rect.y, 0), min(rect.bottom, self.height)):
            row = self.row(y, max(rect.x, 0), min(rect.right, self.width))
            total += sum(1 for p in zip(row[0::3], row[1::3], row[2::3]) if predicate(p))
        return total

    def count_colour(self, rect, colour):
        return self.count(rect, lambda p: p == colour)


def is_red_text(p):
    r, g, b = p
    return r >= 190 and g <= 90 and b <= 90


def is_dark(p):
    return sum(p) < 300


def find_digital_displays(shot, area):
    """The black interiors of the digital time displays inside area, sorted top to bottom, left to right.

    A display is a black field at least 150 pixels wide (green digits on it) inside a sunken edge;
    its top rows are black from edge to edge, which is how it is found.
    """
    black = b"\0\0\0" * 150
    found = []
    for y in range(area.y, area.bottom):
        row = shot.row(y, area.x, area.right)
        pos = 0
        while True:
            i = row.find(black, pos)
            if i < 0:
                break
            if i % 3:
                pos = i + 1
                continue
            x0 = area.x + i // 3
            x1 = x0
            while x1 < area.right and shot.pixel(x1, y) == (0, 0, 0):
                x1 += 1
            pos = (x1 - area.x) * 3
            if any(r.x == x0 and r.y <= y < r.bottom for r in found):
                continue
            # Down the field as long as its left and right columns stay black.
            y1 = y
            while y1 < area.bottom and shot.pixel(x0, y1) == (0, 0, 0) and shot.pixel(x1 - 1, y1) == (0, 0, 0):
                y1 += 1
            if y1 - y >= 16:
                found.append(Rect(x0, y, x1 - x0, y1 - y))
    return sorted(found, key=lambda r: (r.y, r.x))


def display_pairs(shot, area):
    """(elapsed, lap) display pairs, one per measurement window, top to bottom."""
    displays = find_digital_displays(shot, area)
    rows = {}
    for d in displays:
        rows.setdefault(d.y, []).append(d)
    pairs = []
    for y in sorted(rows):
        line = sorted(rows[y], key=lambda r: r.x)
        if len(line) != 2:
            raise AssertionError(f"expected an elapsed and a lap display side by side at y={y}, found {line}")
        pairs.append(tuple(line))
    return pairs


def lap_row_bands(shot, area):
    """The rows of the lap list inside area, read by their backgrounds.

    Returns (kind, rect) per row, starting at the first light-cyan band: kind is "cyan" for a
    light-cyan row, "white" for a white row with text; the list ends at the first row that is neither.
    """
    width = area.w
    cyan_rows = [y for y in range(area.y, area.bottom)
                 if shot.row(y, area.x, area.right).count(bytes(LIGHT_CYAN)) >= width // 4]
    if not cyan_rows:
        return []
    top = cyan_rows[0]
    height = 0
    while top + height in cyan_rows:
        height += 1
    bands = []
    y = top
    while y + height <= area.bottom:
        band = Rect(area.x, y, width, height)
        if shot.count_colour(band, LIGHT_CYAN) >= width * height // 4:
            bands.append(("cyan", band))
        elif (shot.count_colour(band, WHITE) >= width * height // 4
              and shot.count(band, is_dark) >= 20):
            bands.append(("white", band))
        else:
            break
        y += height
    return bands


def lap_rows(shot, area):
    """The kinds of the lap list's rows inside area (see lap_row_bands)."""
    return [kind for kind, _ in lap_row_bands(shot, area)]


class Desktop:
    """The screen, keyboard and pointer of one X server, used through the X tools."""

    def __init__(self, xserver, shots_dir):
        self.display = xserver.display
        self.shots_dir = shots_dir
        self.env = dict(os.environ, DISPLAY=self.display)
        self._scratch = 0

    def run(self, *args, check=True):
        result = subprocess.run(list(args), env=self.env, capture_output=True, timeout=60)
        if check and result.returncode != 0:
            raise AssertionError(f"{args} failed with {result.returncode}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("utf-8", errors="replace")

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *args, check=check)

    def visible_windows(self, name_pattern=".*", pid=None):
        args = ["search", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        args += ["--name", name_pattern]
        # xdotool reports "nothing found" with status 1.
        return [int(w) for w in self.xdotool(*args, check=False).split()]

    def window_name(self, wid):
        return self.xdotool("getwindowname", str(wid), check=False).rstrip("\n")

    def geometry(self, wid):
        """The window's rectangle on the screen (its contents, without a window manager's frame)."""
        info = self.run("xwininfo", "-id", str(wid))
        value = lambda name: int(re.search(name + r":\s*(-?\d+)", info).group(1))
        return Rect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def map_state(self, wid):
        info = self.run("xwininfo", "-id", str(wid), check=False)
        found = re.search(r"Map State:\s*(\w+)", info)
        return found.group(1) if found else "Gone"

    def is_transient(self, wid):
        """True for a dialog: a window that names the window it belongs to."""
        return "window id" in self.run("xprop", "-id", str(wid), "WM_TRANSIENT_FOR", check=False)

    def pointer(self):
        values = dict(item.split(":") for item in self.xdotool("getmouselocation").split())
        return int(values["x"]), int(values["y"])

    def move_pointer(self, x, y):
        # With --sync xdotool waits for the pointer to move, which it never does when already there.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", str(x), str(y))

    def focus(self, wid, point=None):
        """Puts the pointer over the window and gives it the keyboard focus."""
        rect = self.geometry(wid)
        x, y = point if point else (rect.x + 10, rect.bottom - 8)
        self.move_pointer(x, y)
        self.xdotool("windowfocus", "--sync", str(wid))

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)

    def type(self, text):
        """Types text as key events (the characters must have keys on the server's keyboard map)."""
        self.xdotool("type", "--delay", "20", text)

    def click(self, x, y):
        self.move_pointer(x, y)
        self.xdotool("click", "1")

    def resize(self, wid, width, height):
        # Like mousemove, windowsize --sync would wait for a change that never comes.
        rect = self.geometry(wid)
        if (rect.w, rect.h) != (width, height):
            self.xdotool("windowsize", "--sync", str(wid), str(width), str(height))

    def clipboard(self, target):
        """The clipboard's contents in the given form (a MIME type); empty when its owner has none."""
        return self.run("xclip", "-o", "-selection", "clipboard", "-t", target, check=False)

    def clear_clipboard(self):
        """Empties the clipboard: xclip owns it with nothing in it until the next program copies."""
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=b"", env=self.env, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def iconify(self, wid):
        x11_client.iconify(self.display, wid)

    def shot(self, name=None):
        """A screenshot; named ones are kept in the test's output folder, others are scratch."""
        if name:
            path = os.path.join(self.shots_dir, name + ".png")
        else:
            self._scratch ^= 1
            path = os.path.join(self.shots_dir, f"_scratch{self._scratch}.png")
        self.run("import", "-display", self.display, "-window", "root", path)
        return Shot(path)

    def save_crop(self, rect, path):
        full = os.path.join(self.shots_dir, "_crop_source.png")
        self.run("import", "-display", self.display, "-window", "root", full)
        self.run("convert", full, "-crop", f"{rect.w}x{rect.h}+{rect.x}+{rect.y}", "+repage", path)
        return path


class Kronlet:
    """One copy of the program in a folder of its own, with its own runtime directory."""

    def __init__(self, desktop, folder, runtime_dir, log_path):
        self.desktop = desktop
        self.folder = folder
        self.runtime_dir = runtime_dir
        self.log_path = log_path
        self.proc = None
        self.main = None

    @property
    def executable(self):
        return os.path.join(self.folder, "kronlet")

    @property
    def ini_path(self):
        return os.path.join(self.folder, "Kronlet.ini")

    @property
    def state_home(self):
        """The copy's own $XDG_STATE_HOME beside its folder (an installed program writes nothing into
        its own): its run journals live in Kronlet/ below it."""
        return os.path.normpath(self.folder) + "-state"

    @property
    def journal_folder(self):
        return os.path.join(self.state_home, "Kronlet")

    def environment(self):
        env = dict(self.desktop.env, XDG_RUNTIME_DIR=self.runtime_dir, XDG_STATE_HOME=self.state_home,
                   QT_QPA_PLATFORM="xcb")
        env.pop("SESSION_MANAGER", None)
        return env

    def launch(self):
        """Starts a process of this copy and returns it (the test waits for what it expects)."""
        log = open(self.log_path, "ab")
        try:
            command = ["valgrind", "--error-limit=no", self.executable] if VALGRIND else [self.executable]
            return subprocess.Popen(command, cwd=self.folder, env=self.environment(),
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        finally:
            log.close()

    def start(self):
        self.proc = self.launch()
        self.main = wait_for(self._find_main_window, WINDOW_TIMEOUT, "the main window")
        return self

    def _find_main_window(self):
        if self.proc.poll() is not None:
            raise AssertionError(f"the program ended with status {self.proc.returncode} (see {self.log_path})")
        for wid in self.desktop.visible_windows(MAIN_TITLE.pattern, pid=self.proc.pid):
            if not self.desktop.is_transient(wid):
                return wid
        return None

    def title(self):
        return self.desktop.window_name(self.main)

    def wait_title(self, expected):
        wait_for(lambda: self.title() == expected, WINDOW_TIMEOUT,
                 lambda: f"the main window title {expected!r} (now {self.title()!r})")

    def main_rect(self):
        return self.desktop.geometry(self.main)

    def focus(self):
        self.desktop.focus(self.main)

    def windows(self):
        return set(self.desktop.visible_windows(".*", pid=self.proc.pid))

    def menu(self, opener, *keys):
        """Opens a menu of the menu bar with its Alt key, then presses keys (a mnemonic, or arrows
        down to an item without one)."""
        self.focus()
        before = self.windows()
        self.desktop.key(opener)
        wait_for(lambda: self.windows() - before, WINDOW_TIMEOUT, f"the menu of {opener}")
        self.desktop.key(*keys)

    def window_named(self, name):
        """A visible window of this program with exactly this title (a dialog), or None."""
        for wid in self.desktop.visible_windows(".*", pid=self.proc.pid):
            if wid != self.main and self.desktop.window_name(wid) == name:
                return wid
        return None

    def answer_dialog(self, name, text):
        """Waits for the dialog titled name, types text into its focused field and presses Return;
        returns once the dialog has gone."""
        wid = wait_for(lambda: self.window_named(name), WINDOW_TIMEOUT, f"the dialog {name!r}")
        self.desktop.focus(wid)
        self.desktop.type(text)
        self.desktop.key("Return")
        wait_for(lambda: self.window_named(name) is None, WINDOW_TIMEOUT, f"the dialog {name!r} to close")
        self.focus()

    def dialog(self):
        """The visible confirmation dialog (a separate window titled "Kronlet"), or None."""
        for wid in self.desktop.visible_windows("^Kronlet$", pid=self.proc.pid):
            if wid != self.main:
                return wid
        return None

    def wait_dialog(self):
        return wait_for(self.dialog, WINDOW_TIMEOUT, "the confirmation dialog")

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program did not end within {timeout:.0f} s") from None

    def stop(self):
        end_process(self.proc)


# What a sanitizer build of the program, or valgrind around it, prints when it finds a fault.
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak|Thread)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer"
                              r"|== Invalid (read|write|free)|== Mismatched free")


def install_program(binary, folder):
    """Copies the program into `folder` with the companion library of event measurement, which the
    program looks for in its own folder."""
    shutil.copy2(binary, os.path.join(folder, "kronlet"))
    hook = os.path.join(os.path.dirname(binary), HOOK_LIBRARY)
    if os.path.exists(hook):
        shutil.copy2(hook, os.path.join(folder, HOOK_LIBRARY))


def start_window_manager(name, display, log_path):
    """Starts a window manager on the display and waits until it has taken over the screen."""
    env = dict(os.environ, DISPLAY=display)
    with open(log_path, "wb") as log:
        proc = subprocess.Popen([name, "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT)

    def running():
        if proc.poll() is not None:
            raise AssertionError(f"{name} ended with status {proc.returncode} (see {log_path})")
        root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                              capture_output=True).stdout
        return b"window id" in root
    wait_for(running, WINDOW_TIMEOUT, f"{name} to manage the screen")
    return proc


class SystemTestCase(unittest.TestCase):
    """One X server per test class; one program folder and runtime directory per program copy.

    A class that names a window_manager runs its tests under that window manager; the others run on
    the bare server, where keyboard focus follows the pointer.
    """

    window_manager = None

    @classmethod
    def setUpClass(cls):
        if not BINARY or not os.access(BINARY, os.X_OK):
            raise unittest.SkipTest("KRONLET_BINARY does not name the built program")
        cls.class_out = os.path.join(OUT_DIR, "artifacts", cls.__name__)
        shutil.rmtree(cls.class_out, ignore_errors=True)
        os.makedirs(cls.class_out)
        cls.xserver = XServer(os.path.join(cls.class_out, "xvfb.log"))
        cls.addClassCleanup(cls.xserver.stop)
        cls.xserver.start()
        if cls.window_manager:
            wm = start_window_manager(cls.window_manager, cls.xserver.display,
                                      os.path.join(cls.class_out, cls.window_manager + ".log"))
            cls.addClassCleanup(end_process, wm)

    def setUp(self):
        self.out = os.path.join(self.class_out, self._testMethodName)
        os.makedirs(self.out, exist_ok=True)
        # Registered first, so it runs last: after every program copy has ended.
        self.addCleanup(self.check_sanitizer_reports)
        self.desktop = Desktop(self.xserver, self.out)
        self.tmp = tempfile.mkdtemp(prefix="kronlet-system-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)

    def check_sanitizer_reports(self):
        """Fails the test when a sanitizer build of the program (or valgrind) reported a fault in its log."""
        for name in sorted(os.listdir(self.out)):
            if not name.endswith(".log"):
                continue
            with open(os.path.join(self.out, name), encoding="utf-8", errors="replace") as f:
                found = SANITIZER_REPORT.search(f.read())
            if found:
                self.fail(f"a sanitizer reported a fault in {os.path.join(self.out, name)}: {found.group(0)}")

    def new_copy(self, ini_text=None, runtime_dir=None, name="copy"):
        """A fresh folder holding the program (and a settings file when ini_text is given)."""
        folder = os.path.join(self.tmp, name)
        os.makedirs(folder)
        install_program(BINARY, folder)
        if ini_text is not None:
            with open(os.path.join(folder, "Kronlet.ini"), "w", encoding="utf-8") as f:
                f.write(ini_text)
        copy = Kronlet(self.desktop, folder, runtime_dir or self.new_runtime_dir(),
                       os.path.join(self.out, name + ".log"))
        self.addCleanup(copy.stop)
        return copy

    def new_runtime_dir(self):
        """A private (0700) runtime directory: a program run that shares it with no other."""
        return tempfile.mkdtemp(prefix="runtime-", dir=self.tmp)

    def start_copy_in(self, previous):
        """Starts the program again from a folder used before, with the settings left there."""
        copy = Kronlet(self.desktop, previous.folder, self.new_runtime_dir(), previous.log_path)
        self.addCleanup(copy.stop)
        copy.start()
        copy.focus()
        return copy

    def start_copy(self, ini_text=None):
        copy = self.new_copy(ini_text).start()
        # The main window gets the keyboard from here on; the pointer rests on its status bar.
        copy.focus()
        return copy

    # Observations on the screen.

    def pairs(self, copy, count, accept=lambda pairs: True):
        """Waits until count measurement windows show their display pairs (and accept takes them)."""
        def look():
            try:
                found = display_pairs(self.desktop.shot(), copy.main_rect())
            except AssertionError:
                return None  # a window half covered by another one, for a moment
            return found if len(found) == count and accept(found) else None
        return wait_for(look, WINDOW_TIMEOUT, f"{count} measurement windows with both displays in view")

    def wait_changing(self, rects, what):
        """Waits until every rect's pixels differ from how they looked at the first screenshot."""
        first = self.desktop.shot()
        before = [first.crop(r) for r in rects]
        pending = set(range(len(rects)))

        def changed():
            now = self.desktop.shot()
            for i in list(pending):
                if now.crop(rects[i]) != before[i]:
                    pending.discard(i)
            return not pending
        wait_for(changed, CHANGE_TIMEOUT, f"{what} to change (still unchanged: {sorted(pending)})")

    def assert_frozen(self, rects, what):
        """Asserts that the rects show the same pixels over an interval (after they settled)."""
        def settled():
            a = self.desktop.shot()
            time.sleep(FROZEN_INTERVAL)
            b = self.desktop.shot()
            return all(a.crop(r) == b.crop(r) for r in rects)
        try:
            wait_for(settled, CHANGE_TIMEOUT, f"{what} to stop changing", interval=0)
        except AssertionError as e:
            self.fail(str(e))
        a = self.desktop.shot("frozen_a")
        time.sleep(2 * FROZEN_INTERVAL)
        b = self.desktop.shot("frozen_b")
        for r in rects:
            self.assertEqual(a.crop(r), b.crop(r), f"{what} at {r} changed between {a.path} and {b.path}")

    def wait_rows(self, copy, elapsed, expected):
        """Waits until the lap list of a single measurement window shows rows of the expected kinds."""
        area = self.list_area(copy, elapsed)
        seen = []

        def rows_shown():
            seen[:] = lap_rows(self.desktop.shot(), area)
            return seen == expected
        wait_for(rows_shown, CHANGE_TIMEOUT, lambda: f"the lap list rows {expected} (last seen {seen})")

    def list_area(self, copy, elapsed):
        """The part of a single measurement window below its displays, above the window tabs and the
        status bar (the tabs show the windows' state icons, red among their colours)."""
        main = copy.main_rect()
        return Rect(main.x, elapsed.bottom + 1, main.w, main.bottom - 75 - elapsed.bottom)
