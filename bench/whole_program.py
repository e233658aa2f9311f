#!/usr/bin/python3
"""Whole-program figures for Kronlet next to two other stopwatch programs, under Xvfb.

Runs Kronlet, KDE's Kronometer and GNOME Clocks one after the other on a private Xvfb display, the
same way each time, and prints medians over several repetitions with ratios to the other programs:

- CPU of the whole process (utime + stime of all its threads, from /proc/PID/stat) over a fixed
  interval, divided by wall time, in percent of one core: Kronlet with 1 and with 10 running
  measurement windows (and, with 10, while the main window is minimised and while one measurement
  window is maximised over the others), the other programs while their stopwatch runs. The X
  server's CPU over the same interval is shown beside it, since drawing costs show up there too.
  Xvfb has no window manager: the script minimises the main window the way one does (it marks the
  window Iconic and unmaps it) and maximises a measurement window by double-clicking its title bar.
- Peak resident memory (VmHWM) with one running stopwatch window.
- Time from just before exec to the moment the first window is mapped (Kronlet: the main window
  titled "Kronlet - ラップタイム1"), polled every 5 ms with Xlib.

Every program runs from a fresh temporary home (and Kronlet from a fresh copy of its executable,
so its settings file starts from defaults) with its own XDG_RUNTIME_DIR. Each program is started in
a session of its own; at the end every process of that session is ended by its PID.

Standard library only; Xlib is reached through ctypes. Input is real XTest input from xdotool.
"""
import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")
OUR_FIRST_TITLE = "Kronlet - ラップタイム1"


def log(msg):
    print(f"[{time.strftime('%H:%M:%S')}] {msg}", file=sys.stderr, flush=True)


class BenchError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Xlib through ctypes: enough to list top-level windows, read their names, pids and sizes, and to
# iconify a window the way a window manager does.

class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


IS_VIEWABLE = 2
PROP_MODE_REPLACE = 0
ICONIC_STATE, NORMAL_STATE = 3, 1
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class Xlib:
    def __init__(self, display):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        vp, ul, ui = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint
        lib.XOpenDisplay.restype = vp
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ul
        lib.XDefaultRootWindow.argtypes = [vp]
        lib.XInternAtom.restype = ul
        lib.XInternAtom.argtypes = [vp, ctypes.c_char_p, ctypes.c_int]
        lib.XQueryTree.argtypes = [vp, ul, ctypes.POINTER(ul), ctypes.POINTER(ul),
                                   ctypes.POINTER(ctypes.POINTER(ul)), ctypes.POINTER(ui)]
        lib.XGetWindowAttributes.argtypes = [vp, ul, ctypes.POINTER(XWindowAttributes)]
        lib.XGetWindowProperty.argtypes = [
            vp, ul, ul, ctypes.c_long, ctypes.c_long, ctypes.c_int, ul, ctypes.POINTER(ul),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ul), ctypes.POINTER(ul),
            ctypes.POINTER(ctypes.c_void_p)]
        lib.XChangeProperty.argtypes = [vp, ul, ul, ul, ctypes.c_int, ctypes.c_int, vp, ctypes.c_int]
        lib.XFree.argtypes = [vp]
        lib.XUnmapWindow.argtypes = [vp, ul]
        lib.XMapWindow.argtypes = [vp, ul]
        lib.XSync.argtypes = [vp, ctypes.c_int]
        lib.XCloseDisplay.argtypes = [vp]
        # A window may vanish between listing and asking about it; the default handler would end
        # this process on the resulting BadWindow. Ignore errors: the failing call reports failure.
        self._handler = ERROR_HANDLER(lambda dpy, event: 0)
        lib.XSetErrorHandler(self._handler)
        self.lib = lib
        self.dpy = lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise BenchError(f"cannot open display {display}")
        self.root = lib.XDefaultRootWindow(self.dpy)
        self.atoms = {name: lib.XInternAtom(self.dpy, name.encode(), 0)
                      for name in ("_NET_WM_NAME", "UTF8_STRING", "WM_NAME", "_NET_WM_PID",
                                   "CARDINAL", "WM_STATE", "STRING")}

    def close(self):
        self.lib.XCloseDisplay(self.dpy)

    def top_windows(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.lib.XQueryTree(self.dpy, self.root, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        result = [children[i] for i in range(count.value)]
        if children:
            self.lib.XFree(children)
        return result

    def attributes(self, window):
        attrs = XWindowAttributes()
        if not self.lib.XGetWindowAttributes(self.dpy, window, ctypes.byref(attrs)):
            return None
        return attrs

    def _property(self, window, prop, req_type):
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        nitems, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status = self.lib.XGetWindowProperty(
            self.dpy, window, self.atoms[prop], 0, 1024, 0, self.atoms[req_type],
            ctypes.byref(actual_type), ctypes.byref(actual_format), ctypes.byref(nitems),
            ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data:
            return None
        try:
            if actual_type.value != self.atoms[req_type]:
                return None
            if actual_format.value == 8:
                return ctypes.string_at(data, nitems.value)
            if actual_format.value == 32:  # Xlib hands 32-bit items out as C longs
                return list(ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[:nitems.value])
            return None
        finally:
            self.lib.XFree(data)

    def name(self, window):
        raw = self._property(window, "_NET_WM_NAME", "UTF8_STRING")
        if raw is not None:
            return raw.decode("utf-8", "replace")
        raw = self._property(window, "WM_NAME", "STRING")
        return raw.decode("latin-1") if raw else ""

    def pid(self, window):
        value = self._property(window, "_NET_WM_PID", "CARDINAL")
        return value[0] if value else None

    def shown_windows(self):
        """(window, name, pid, attributes) of each mapped top-level window bigger than 1x1."""
        for window in self.top_windows():
            attrs = self.attributes(window)
            if attrs and attrs.map_state == IS_VIEWABLE and attrs.width > 1 and attrs.height > 1:
                yield window, self.name(window), self.pid(window), attrs

    def _set_wm_state(self, window, state):
        data = (ctypes.c_long * 2)(state, 0)
        atom = self.atoms["WM_STATE"]
        self.lib.XChangeProperty(self.dpy, window, atom, atom, 32, PROP_MODE_REPLACE, data, 2)

    def iconify(self, window):
        """Minimise a window as a window manager does (ICCCM 4.1.4): unmap it and mark it Iconic."""
        self._set_wm_state(window, ICONIC_STATE)
        self.lib.XUnmapWindow(self.dpy, window)
        self.lib.XSync(self.dpy, 0)

    def deiconify(self, window):
        self.lib.XMapWindow(self.dpy, window)
        self._set_wm_state(window, NORMAL_STATE)
        self.lib.XSync(self.dpy, 0)


# ---------------------------------------------------------------------------------------------
# /proc readers

def proc_stat(pid):
    """Fields of /proc/PID/stat after the command name: [state, ppid, pgrp, session, ...]."""
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    return text[text.rindex(")") + 2:].split()


def cpu_ticks(pid):
    fields = proc_stat(pid)
    return int(fields[11]) + int(fields[12])  # utime + stime, all threads of the process


def vm_hwm_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise BenchError(f"no VmHWM for {pid}")


def comm(pid):
    with open(f"/proc/{pid}/comm") as f:
        return f.read().strip()


def session_members(sid):
    """Live processes (not zombies) whose session id is sid."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            fields = proc_stat(entry)
        except (OSError, ValueError):
            continue
        if fields[0] != "Z" and int(fields[3]) == sid:
            members.append(int(entry))
    return members


def main_thread_ticks(pid):
    """CPU ticks so far of the process's first thread, the one that runs its user interface."""
    fields = proc_stat(f"{pid}/task/{pid}")
    return int(fields[11]) + int(fields[12])


def software_gl_ticks(pid):
    """CPU ticks so far of the process's Mesa llvmpipe threads (software OpenGL rendering)."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                if not f.read().startswith("llvmpipe"):
                    continue
            fields = proc_stat(f"{pid}/task/{tid}")
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])
    return total


PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    """Processes that the programs leave behind (daemons started through D-Bus) become our
    children when their parent ends, so that we can reap them instead of leaving zombies."""
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def reap_orphans():
    """Reaps ended children that no Popen object waits for."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def machine_ticks():
    """(busy, total) ticks of all cores together, from the first line of /proc/stat."""
    with open("/proc/stat") as f:
        values = [int(v) for v in f.readline().split()[1:]]
    idle = values[3] + values[4]  # idle + iowait
    total = sum(values[:8])  # guest time is already counted in user time
    return total - idle, total


def measure_cpu(pids, seconds):
    """Percent of one core used by each pid over the same interval of wall time, and the part of
    it spent in its main thread and in software OpenGL threads; under "machine", how busy all
    cores were meanwhile."""
    def sample(pid):
        return cpu_ticks(pid), main_thread_ticks(pid), software_gl_ticks(pid)
    before = {name: sample(pid) for name, pid in pids.items()}
    machine_before = machine_ticks()
    t0 = time.monotonic()
    time.sleep(seconds)
    after = {name: sample(pid) for name, pid in pids.items()}
    machine_after = machine_ticks()
    wall = time.monotonic() - t0

    def percent(ticks):
        return 100.0 * ticks / CLK_TCK / wall
    result = {name: tuple(percent(a - b) for a, b in zip(after[name], before[name]))
              for name in pids}
    busy = machine_after[0] - machine_before[0]
    total = max(1, machine_after[1] - machine_before[1])
    result["machine"] = 100.0 * (os.cpu_count() or 1) * busy / total
    return result


def loadavg():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


# ---------------------------------------------------------------------------------------------
# The X server and the programs under test

class Xvfb:
    def __init__(self, workdir):
        self.log = open(os.path.join(workdir, "xvfb.log"), "w")
        number = 90
        # A display number that looked free may be taken by someone else at the same moment:
        # then that server fails to start and the next number is tried.
        for _ in range(10):
            number = self._free_display(number)
            if self._start(number):
                return
            number += 1
        raise BenchError(f"Xvfb did not come up (see {self.log.name})")

    def _start(self, number):
        self.name = f":{number}"
        self.popen = subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        self.pid = self.popen.pid
        deadline = time.monotonic() + 20
        while subprocess.run(["xdpyinfo", "-display", self.name], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if self.popen.poll() is not None:
                return False
            if time.monotonic() > deadline:
                self.stop()
                return False
            time.sleep(0.1)
        return True

    @staticmethod
    def _free_display(first):
        for n in range(first, first + 200):
            if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return n
        raise BenchError("no free display number")

    def stop(self):
        if self.popen.poll() is None:
            self.popen.terminate()
            try:
                self.popen.wait(5)
            except subprocess.TimeoutExpired:
                self.popen.kill()
                self.popen.wait()

    def close(self):
        self.stop()
        self.log.close()


class Run:
    """One start of one program: a private folder, home and runtime folder, its own session."""

    def __init__(self, program, bench):
        self.program, self.bench = program, bench
        self.dir = tempfile.mkdtemp(prefix=f"{program.key}-", dir=bench.workdir)
        home = os.path.join(self.dir, "home")
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(home)
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "DBUS_", "QT_", "GTK_", "GDK_", "KDE", "WAYLAND"))}
        env.update(DISPLAY=bench.display, HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_STATE_HOME=os.path.join(home, ".local/state"))
        self.env = env
        self.argv = program.prepare(self)
        self.popen = None
        self.window = None

    def start(self):
        self.log = open(os.path.join(self.dir, "output.log"), "w")
        t0 = time.monotonic()
        self.popen = subprocess.Popen(self.argv, cwd=self.dir, env=self.env, stdin=subprocess.DEVNULL,
                                      stdout=self.log, stderr=subprocess.STDOUT,
                                      start_new_session=True)
        return t0

    def members(self):
        return session_members(self.popen.pid)

    def process(self):
        """The pid of the program's own process within its session."""
        for pid in self.members():
            try:
                if comm(pid) == self.program.comm:
                    return pid
            except OSError:
                pass
        raise BenchError(f"{self.program.key}: no process named {self.program.comm}")

    def wait_window(self, timeout=60.0, interval=0.005):
        x = self.bench.x
        deadline = time.monotonic() + timeout
        while True:
            for window, name, pid, attrs in x.shown_windows():
                # The name first: reading the session's members scans all of /proc.
                if self.program.is_first_window(name) and pid in self.members():
                    return window, time.monotonic()
            if self.popen.poll() is not None:
                raise BenchError(f"{self.program.key} ended early (see {self.log.name})")
            if time.monotonic() > deadline:
                raise BenchError(f"{self.program.key}: no first window within {timeout:.0f} s")
            time.sleep(interval)

    def stop(self):
        if self.popen is None:
            return
        sid = self.popen.pid
        for sig, grace in ((signal.SIGTERM, 5.0), (signal.SIGKILL, 5.0)):
            pids = session_members(sid)
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + grace
            while session_members(sid) and time.monotonic() < deadline:
                self.popen.poll()  # reaps the session leader, our own child
                time.sleep(0.05)
            if not session_members(sid):
                break
        try:
            self.popen.wait(5)
        except subprocess.TimeoutExpired:
            pass
        reap_orphans()
        self.log.close()
        if not self.bench.keep:
            shutil.rmtree(self.dir, ignore_errors=True)


def xdotool(bench, *args):
    subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": bench.display}, check=True,
                   stdout=subprocess.DEVNULL)


def focus(bench, window):
    """Without a window manager keyboard focus follows the pointer: move it there and focus."""
    attrs = bench.x.attributes(window)
    # No --sync here: it waits for a motion that never comes when the pointer is already there.
    xdotool(bench, "mousemove", str(attrs.x + attrs.width // 2), str(attrs.y + attrs.height // 2))
    time.sleep(0.1)
    xdotool(bench, "windowfocus", "--sync", str(window))


def screenshot(bench, window):
    """The window's pixels as raw 8-bit RGB, row by row."""
    result = subprocess.run(["import", "-display", bench.display, "-window", str(window),
                             "-depth", "8", "rgb:-"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return result.stdout if result.returncode == 0 else b""


def title_bar_point(rgb, width, height, min_run=150, min_saturation=60):
    """Middle of the widest run of one strongly saturated colour in a raw RGB screenshot, or None.
    Scans every other row; a title bar is some 20 rows high."""
    if len(rgb) < width * height * 3:
        return None
    best = None  # (length, x, y)
    for y in range(0, height, 2):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        x = 0
        while x < width:
            pixel = row[x * 3:x * 3 + 3]
            end = x + 1
            while end < width and row[end * 3:end * 3 + 3] == pixel:
                end += 1
            if end - x >= min_run and max(pixel) - min(pixel) >= min_saturation:
                if best is None or end - x > best[0]:
                    best = (end - x, (x + end) // 2, y)
            x = end
    return None if best is None else (best[1], best[2])


def check_running(bench, run, what):
    """A running stopwatch changes what its window shows: two screenshots must differ."""
    for _ in range(5):
        first = screenshot(bench, run.window)
        time.sleep(0.4)
        second = screenshot(bench, run.window)
        if first and second and first != second:
            return
    raise BenchError(f"{run.program.key}: {what}: the window does not change, the stopwatch "
                     "does not seem to run")


class Program:
    key = comm = label = ""

    def prepare(self, run):
        return []

    def is_first_window(self, name):
        return False

    def available(self):
        return True


class Kronlet(Program):
    key, comm, label = "kronlet", "kronlet", "Kronlet"

    def __init__(self, executable):
        self.executable = executable

    def available(self):
        return os.access(self.executable, os.X_OK)

    def prepare(self, run):
        # A copy of the executable in the run's own folder: the settings file beside it is new.
        copy = os.path.join(run.dir, "kronlet")
        shutil.copy2(self.executable, copy)
        return [copy]

    def is_first_window(self, name):
        return name == OUR_FIRST_TITLE


class Kronometer(Program):
    key, comm, label = "kronometer", "kronometer", "Kronometer"

    def prepare(self, run):
        return ["kronometer"]

    def is_first_window(self, name):
        return name.endswith("Kronometer")

    def start_stopwatch(self, bench, run):
        focus(bench, run.window)
        xdotool(bench, "key", "space")


class GnomeClocks(Program):
    key, comm, label = "gnome-clocks", "gnome-clocks", "GNOME Clocks"

    def prepare(self, run):
        return ["dbus-run-session", "--", "gnome-clocks"]

    def is_first_window(self, name):
        return name == "Clocks"

    def start_stopwatch(self, bench, run):
        focus(bench, run.window)
        xdotool(bench, "key", "alt+3")  # the Stopwatch page
        time.sleep(0.5)
        xdotool(bench, "key", "space")


# ---------------------------------------------------------------------------------------------

class Bench:
    def __init__(self, args):
        self.args = args
        self.keep = args.keep
        self.workdir = tempfile.mkdtemp(prefix="kronlet-bench-")
        self.xvfb = None
        self.x = None
        self.runs = []
        self.samples = {}  # (figure, program key) -> list of values

    def add(self, figure, key, value):
        self.samples.setdefault((figure, key), []).append(value)

    def __enter__(self):
        self.xvfb = Xvfb(self.workdir)
        self.display = self.xvfb.name
        self.x = Xlib(self.display)
        return self

    def __exit__(self, *exc):
        for run in self.runs:
            run.stop()
        if self.x:
            self.x.close()
        if self.xvfb:
            self.xvfb.close()
        if not self.keep:
            shutil.rmtree(self.workdir, ignore_errors=True)
        else:
            log(f"kept {self.workdir}")

    def launch(self, program):
        run = Run(program, self)
        self.runs.append(run)
        t0 = run.start()
        run.window, shown = run.wait_window()
        return run, shown - t0

    def finish(self, run):
        run.stop()
        self.runs.remove(run)

    def measure(self, figure, run, pid):
        cpu = measure_cpu({"program": pid, "xvfb": self.xvfb.pid}, self.args.seconds)
        program, main_thread, software_gl = cpu["program"]
        self.add(figure, run.program.key, program)
        self.add(figure + " / main thread", run.program.key, main_thread)
        self.add(figure + " / X server", run.program.key, cpu["xvfb"][0])
        if software_gl > 0.05 * program:
            self.add(figure + " / llvmpipe", run.program.key, software_gl)
        self.add("machine", run.program.key, cpu["machine"])
        log(f"  {run.program.key} {figure}: {program:.1f} % (main thread {main_thread:.1f} %, "
            f"llvmpipe threads {software_gl:.1f} %, X server {cpu['xvfb'][0]:.1f} %, "
            f"all processes {cpu['machine']:.0f} %)")
        return program

    # -- one repetition for each kind of program

    def peer_round(self, program):
        run, _ = self.launch(program)
        pid = run.process()
        time.sleep(1.0)
        program.start_stopwatch(self, run)
        check_running(self, run, "after start")
        time.sleep(1.0)
        self.measure("cpu1", run, pid)
        self.add("hwm", program.key, vm_hwm_kib(pid))
        self.finish(run)

    def our_round(self, program):
        run, _ = self.launch(program)
        pid = run.process()
        main = run.window
        time.sleep(1.0)
        focus(self, main)
        xdotool(self, "key", "F5")
        check_running(self, run, "1 window after F5")
        time.sleep(1.0)
        self.measure("cpu1", run, pid)
        self.add("hwm", program.key, vm_hwm_kib(pid))
        for n in range(2, 11):
            xdotool(self, "key", "ctrl+n")
            self.wait_title(main, f"Kronlet - ラップタイム{n}")
        xdotool(self, "key", "alt+F5")
        check_running(self, run, "10 windows after Alt+F5")
        time.sleep(1.0)
        self.measure("cpu10", run, pid)

        self.x.iconify(main)
        time.sleep(1.0)
        self.measure("cpu10min", run, pid)
        self.x.deiconify(main)
        time.sleep(1.0)
        focus(self, main)

        self.maximise_one(run)
        time.sleep(1.0)
        self.measure("cpu10max", run, pid)
        self.finish(run)

    def wait_title(self, window, title, timeout=10.0):
        deadline = time.monotonic() + timeout
        while self.x.name(window) != title:
            if time.monotonic() > deadline:
                raise BenchError(f"main window title is {self.x.name(window)!r}, not {title!r}")
            time.sleep(0.01)

    def maximise_one(self, run):
        """Maximises the active measurement window by double-clicking its title bar, the way a
        user does. The title bar is found on a screenshot: the active one is the only wide band in
        a strongly saturated colour."""
        main = run.window
        attrs = self.x.attributes(main)
        found = title_bar_point(screenshot(self, main), attrs.width, attrs.height)
        if found is None:
            raise BenchError("no active title bar found to maximise a measurement window")
        xdotool(self, "mousemove", "--window", str(main), str(found[0]), str(found[1]))
        xdotool(self, "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.5)
        log(f"  maximised; main window title {self.x.name(main)!r}")
        after = title_bar_point(screenshot(self, main), attrs.width, attrs.height)
        if after is not None:
            raise BenchError(f"a title bar is still shown at {after} after the double click")

    def startup(self, program):
        run, seconds = self.launch(program)
        self.add("startup", program.key, seconds * 1000.0)
        log(f"  start-up {program.key}: {seconds * 1000.0:.0f} ms")
        self.finish(run)


# ---------------------------------------------------------------------------------------------
# Report

def cpu_rows(figure, title):
    """Rows of one CPU interval: (figure, title, number format, the other programs' figure that
    Kronlet's is set against, or None). Multi-window figures are set against a single stopwatch;
    the breakdown below each figure gets no ratio."""
    return [
        (figure, title, "{:.1f}", "cpu1"),
        (f"{figure} / main thread", "  of which the main (user interface) thread (%)", "{:.1f}",
         None),
        (f"{figure} / llvmpipe", "  of which software OpenGL threads (%)", "{:.1f}", None),
        (f"{figure} / X server", "  X server CPU meanwhile (%)", "{:.1f}", None),
    ]


FIGURES = [
    *cpu_rows("cpu1", "CPU, 1 running stopwatch window (% of a core)"),
    *cpu_rows("cpu10", "CPU, 10 running windows (%)"),
    *cpu_rows("cpu10min", "CPU, 10 running, main window minimised (%)"),
    *cpu_rows("cpu10max", "CPU, 10 running, one maximised over the rest (%)"),
    ("machine", "All processes' CPU during these intervals (%)", "{:.0f}", None),
    ("hwm", "Peak resident memory, VmHWM, 1 running window (MiB)", "{:.1f}", "hwm"),
    ("startup", "Start to first window mapped (ms)", "{:.0f}", "startup"),
]


def report(bench, programs):
    ours = next((p for p in programs if isinstance(p, Kronlet)), None)
    peers = [p for p in programs if not isinstance(p, Kronlet)]
    cols = [p.label for p in programs]
    if ours:
        cols += [f"{ours.label}/{p.label}" for p in peers]
    widths = [max(14, len(c) + 2) for c in cols]
    first = max(len(f[1]) for f in FIGURES) + 2

    def values(figure, key):
        found = bench.samples.get((figure, key), [])
        return [v / 1024.0 for v in found] if figure == "hwm" else found

    def median(figure, key):
        found = values(figure, key)
        return statistics.median(found) if found else None

    table, samples = ["".ljust(first) + "".join(c.rjust(w) for c, w in zip(cols, widths))], []
    for figure, title, fmt, peer_figure in FIGURES:
        if not any(values(figure, p.key) for p in programs):
            continue
        cells = []
        for p in programs:
            m = median(figure, p.key)
            cells.append(fmt.format(m) if m is not None else "-")
            if values(figure, p.key):
                samples.append(f"  {figure:<24} {p.key:<13} " +
                               " ".join(fmt.format(v) for v in values(figure, p.key)))
        if ours:
            mine = median(figure, ours.key)
            for p in peers:
                theirs = median(peer_figure, p.key) if peer_figure else None
                cells.append(f"{mine / theirs:.2f}" if mine is not None and theirs else "-")
        table.append(title.ljust(first) + "".join(c.rjust(w) for c, w in zip(cells, widths)))
    print()
    print("Medians. Ratios are Kronlet's figure over the other program's; Kronlet's CPU with 10")
    print("windows is set against the other program's single running stopwatch. CPU is in percent")
    print(f"of one core; the machine has {os.cpu_count()} cores, shared with whatever else runs.")
    print("\n".join(table))
    print()
    print("Samples:")
    print("\n".join(samples))


def versions(programs):
    out = []
    for pkg in ("kronometer", "gnome-clocks", "qt6-base-dev", "xvfb"):
        r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", pkg], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
        if r.returncode == 0:
            out.append(f"{pkg} {r.stdout}")
    return ", ".join(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_exe = os.path.join(here, "..", "build", "release", "src", "widgets", "kronlet")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kronlet", default=os.path.normpath(default_exe),
                        help="Kronlet executable (default: the release build)")
    parser.add_argument("--seconds", type=float, default=30.0, help="length of each CPU interval")
    parser.add_argument("--reps", type=int, default=3, help="repetitions of the CPU and memory runs")
    parser.add_argument("--startup-reps", type=int, default=5, help="repetitions of the start-up")
    parser.add_argument("--only", default="kronlet,kronometer,gnome-clocks",
                        help="comma-separated programs to measure")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folders and logs")
    args = parser.parse_args()

    every = [Kronlet(args.kronlet), Kronometer(), GnomeClocks()]
    wanted = args.only.split(",")
    programs = []
    for p in every:
        if p.key not in wanted:
            continue
        if not p.available():
            log(f"{p.key}: not found at {getattr(p, 'executable', p.key)}; left out")
            continue
        programs.append(p)
    if not programs:
        raise BenchError("nothing to measure")

    print(f"Machine: {os.cpu_count()} cores, load average at start {loadavg()}; {versions(programs)}")
    # SIGTERM and SIGINT end the run through the cleanup below.
    signal.signal(signal.SIGTERM, lambda *a: sys.exit(1))
    become_subreaper()
    with Bench(args) as bench:
        log(f"Xvfb on {bench.display}")
        for rep in range(args.reps):
            for p in programs:
                log(f"repetition {rep + 1}/{args.reps}: {p.key}")
                if isinstance(p, Kronlet):
                    bench.our_round(p)
                else:
                    bench.peer_round(p)
        for rep in range(args.startup_reps):
            for p in programs:
                bench.startup(p)
        report(bench, programs)
    print(f"Load average at end: {loadavg()}")


if __name__ == "__main__":
    try:
        main()
    except BenchError as e:
        log(f"error: {e}")
        sys.exit(1)
    except KeyboardInterrupt:
        sys.exit(130)
