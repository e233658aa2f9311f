"""Kronlet installed as a desktop program: the installed files, the command line, and a running
Kronlet driven from outside with `kronlet --action NAME`, as a desktop shortcut does.

The build is installed once per test class with DESTDIR into a temporary folder; the program runs
from there with a configuration folder (XDG_CONFIG_HOME) of its own.
"""

import gzip
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

from kronlet_harness import WINDOW_TIMEOUT, Kronlet, SystemTestCase, end_process, wait_for
from test_results import AUTO_SAVE_SWITCH_OFFSET, read_csv_rows

BUILD_DIR = os.environ.get("KRONLET_BUILD_DIR", "")
CMAKE = os.environ.get("KRONLET_CMAKE", "cmake")
APP_ID = "example.zorvex.Kronlet"
PREFIX = "/opt/kronlet"
ICON_SIZES = (16, 32, 48, 64, 128)
ACTIONS = ("start", "lap", "suspend", "stop", "start-suspend", "all-start", "all-lap", "all-suspend",
           "all-stop", "new-window", "show")
# Clock times with hundredths, so that one shared start is seen as such.
INI_HUNDREDTHS = "[LAP]\nPRECISIONSE=0\n"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


class InstalledKronlet(Kronlet):
    """The installed program, with its own configuration and home folders."""

    def __init__(self, desktop, bin_dir, runtime_dir, config_home, home, log_path):
        super().__init__(desktop, bin_dir, runtime_dir, log_path)
        self.config_home = config_home
        self.home = home

    @property
    def ini_path(self):
        return os.path.join(self.config_home, "Kronlet", "Kronlet.ini")

    def environment(self):
        return dict(super().environment(), XDG_CONFIG_HOME=self.config_home, HOME=self.home)

    def launch_args(self, *args):
        log = open(self.log_path, "ab")
        try:
            return subprocess.Popen([self.executable, *args], cwd=self.folder, env=self.environment(),
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        finally:
            log.close()

    def action(self, name):
        """Runs `kronlet --action name` the way a desktop shortcut does; returns the finished process."""
        return subprocess.run([self.executable, "--action", name], env=self.environment(),
                              capture_output=True, timeout=60)


class DesktopTest(SystemTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if not BUILD_DIR:
            raise unittest.SkipTest("KRONLET_BUILD_DIR does not name the build folder")
        cls.stage = tempfile.mkdtemp(prefix="kronlet-install-")
        cls.addClassCleanup(shutil.rmtree, cls.stage, ignore_errors=True)
        result = subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", PREFIX],
                                env=dict(os.environ, DESTDIR=cls.stage), capture_output=True, timeout=300)
        if result.returncode != 0:
            raise AssertionError(f"cmake --install failed: {result.stderr.decode(errors='replace')}")
        cls.root = cls.stage + PREFIX
        cls.bin_dir = os.path.join(cls.root, "bin")
        cls.executable = os.path.join(cls.bin_dir, "kronlet")

    def installed(self, relative):
        return os.path.join(self.root, relative)

    def installed_copy(self, ini_text=None, name="installed"):
        """The installed program with fresh configuration, home and runtime folders."""
        base = os.path.join(self.tmp, name)
        config_home = os.path.join(base, "config")
        home = os.path.join(base, "home")
        os.makedirs(home)
        if ini_text is not None:
            os.makedirs(os.path.join(config_home, "Kronlet"))
            with open(os.path.join(config_home, "Kronlet", "Kronlet.ini"), "w", encoding="utf-8") as f:
                f.write(ini_text)
        copy = InstalledKronlet(self.desktop, self.bin_dir, self.new_runtime_dir(), config_home, home,
                                os.path.join(self.out, name + ".log"))
        self.addCleanup(copy.stop)
        return copy

    def run_program(self, args, env):
        return subprocess.run([self.executable, *args], env=env, capture_output=True, timeout=60)

    def bare_environment(self, **extra):
        """An environment without any display."""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.tmp,
               "XDG_RUNTIME_DIR": self.new_runtime_dir(), "XDG_CONFIG_HOME": os.path.join(self.tmp, "config")}
        for name in ("LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        env.update(extra)
        return env

    # The installed files.

    def test_installed_files_pass_the_validators_and_agree_with_the_program(self):
        self.assertTrue(os.access(self.executable, os.X_OK), self.executable)
        desktop_entry = self.installed(f"share/applications/{APP_ID}.desktop")
        metainfo = self.installed(f"share/metainfo/{APP_ID}.metainfo.xml")
        for command in (["desktop-file-validate", desktop_entry], ["appstreamcli", "validate", "--no-net", metainfo]):
            result = subprocess.run(command, capture_output=True, timeout=120)
            self.assertEqual(result.returncode, 0, f"{command}: {result.stdout.decode()} {result.stderr.decode()}")

        for size in ICON_SIZES:
            icon = self.installed(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")
            self.assertEqual(png_size(icon), (size, size), icon)
        svg = ET.parse(self.installed(f"share/icons/hicolor/scalable/apps/{APP_ID}.svg")).getroot()
        self.assertTrue(svg.tag.endswith("svg"), svg.tag)
        self.assertEqual(svg.get("viewBox").split(), ["0", "0", "16", "16"])
        self.assertTrue(any(e.tag.rsplit("}", 1)[-1] in ("path", "ellipse", "circle", "rect", "polygon", "polyline")
                            for e in svg.iter()), "the scalable icon draws nothing")

        with open(desktop_entry, encoding="utf-8") as f:
            entry = f.read()
        self.assertIn(f"\nIcon={APP_ID}\n", entry)
        for exec_line in re.findall(r"^Exec=(.*)$", entry, re.M):
            words = exec_line.split()
            self.assertEqual(words[0], "kronlet", exec_line)
            if len(words) > 1:
                self.assertEqual(words[1], "--action", exec_line)
                self.assertIn(words[2], ACTIONS, exec_line)

        version = self.run_program(["--version"], self.bare_environment()).stdout.decode().strip()
        self.assertRegex(version, r"^Kronlet \d+\.\d+\.\d+$")
        number = version.split()[1]
        releases = ET.parse(metainfo).getroot().find("releases")
        self.assertEqual(releases[0].get("version"), number, "the newest release entry is not this version")
        with gzip.open(self.installed("share/man/man1/kronlet.1.gz"), "rt", encoding="utf-8") as f:
            manual = f.read()
        self.assertIn(f'"Kronlet {number}"', manual.splitlines()[0])
        # The manual page and the help name every action the program knows.
        usage = self.run_program(["--help"], self.bare_environment()).stdout.decode()
        known = re.findall(r"^  ([a-z-]+) ", usage.split("Actions")[1], re.M)
        self.assertEqual(sorted(known), sorted(ACTIONS))
        for action in ACTIONS:
            self.assertIn(action.replace("-", "\\-"), manual, f"the manual page misses the action {action}")

    # The command line.

    def test_command_line_answers_and_fails_clearly_without_a_display(self):
        env = self.bare_environment()
        for args in (["--help"], ["-h"]):
            result = self.run_program(args, env)
            self.assertEqual(result.returncode, 0, args)
            self.assertIn("--action NAME", result.stdout.decode())
            self.assertEqual(result.stderr, b"", args)
        version = self.run_program(["--version"], env)
        self.assertEqual((version.returncode, version.stderr), (0, b""))

        for args, message in ((["--bogus"], "unknown option '--bogus'"),
                              (["--action", "jump"], "unknown action 'jump'"),
                              (["--action"], "needs a value")):
            result = self.run_program(args, env)
            self.assertEqual(result.returncode, 1, args)
            self.assertEqual(result.stdout, b"", args)
            self.assertIn(message, result.stderr.decode(), args)
            self.assertIn("Usage: kronlet", result.stderr.decode(), args)

        # No Kronlet runs: an action that needs one fails, one that starts one finds no display.
        for action in ("lap", "all-start"):
            result = self.run_program(["--action", action], env)
            self.assertEqual(result.returncode, 1, action)
            self.assertEqual(result.stderr.decode(),
                             f"kronlet: Kronlet is not running; the action '{action}' was not carried out\n")

        for args, extra, reason in (([], {}, "DISPLAY is not set"),
                                    (["--action", "show"], {}, "DISPLAY is not set"),
                                    ([], {"DISPLAY": ":97"}, "cannot open the X display ':97'"),
                                    ([], {"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": "wayland-3"},
                                     "DISPLAY is not set")):
            result = self.run_program(args, self.bare_environment(**extra))
            self.assertEqual(result.returncode, 1, (args, extra))
            lines = result.stderr.decode().splitlines()
            self.assertEqual(len(lines), 1, result.stderr.decode())
            self.assertTrue(lines[0].startswith("kronlet: no display to start on: "), lines[0])
            self.assertIn(reason, lines[0])

    # The installed program on the screen.

    def test_installed_program_keeps_its_settings_in_the_configuration_folder(self):
        copy = self.installed_copy()
        copy.start()
        copy.wait_title("Kronlet - ラップタイム1")
        wm_class = self.desktop.run("xprop", "-id", str(copy.main), "WM_CLASS")
        with open(self.installed(f"share/applications/{APP_ID}.desktop"), encoding="utf-8") as f:
            startup_class = re.search(r"^StartupWMClass=(.*)$", f.read(), re.M).group(1)
        self.assertIn(f'"{startup_class}"', wm_class, "the desktop entry does not name the window's class")

        copy.stop()
        self.assertEqual(copy.proc.returncode, 0)
        self.assertTrue(os.path.isfile(copy.ini_path), "no settings in the configuration folder")
        self.assertEqual(sorted(os.listdir(self.bin_dir)), ["kronlet"], "the program wrote into its installation")

    def switch_auto_save_on(self, copy, elapsed, folder):
        self.desktop.click(elapsed.x + AUTO_SAVE_SWITCH_OFFSET[0], elapsed.y + AUTO_SAVE_SWITCH_OFFSET[1])
        copy.answer_dialog("フォルダを選択して下さい", folder)

    def assert_action(self, copy, name):
        result = copy.action(name)
        self.assertEqual(result.returncode, 0, f"--action {name}: {result.stderr.decode(errors='replace')}")
        self.assertEqual(result.stderr, b"", name)

    def test_actions_from_outside_drive_the_current_window(self):
        folder = os.path.join(self.tmp, "results")
        os.makedirs(folder)
        copy = self.installed_copy()
        copy.start()
        copy.focus()
        ((elapsed, _),) = self.pairs(copy, count=1)
        self.switch_auto_save_on(copy, elapsed, folder)

        self.assert_action(copy, "start")
        self.wait_changing([elapsed], "the elapsed display after --action start")
        for _ in range(3):
            self.assert_action(copy, "lap")
        self.assert_action(copy, "stop")
        saved = os.path.join(folder, "ラップタイム1-1.csv")
        wait_for(lambda: os.path.exists(saved), WINDOW_TIMEOUT, f"the file {saved}")
        rows = read_csv_rows(saved)
        self.assertEqual([r[0] for r in rows], ["ラップ1", "ラップ2", "ラップ3", "ラップ4"])
        self.assert_frozen([elapsed], "the elapsed display after --action stop")
        self.assertIsNone(copy.proc.poll(), "the program ended")

    def test_show_brings_an_iconified_main_window_back(self):
        copy = self.installed_copy()
        copy.start()
        copy.wait_title("Kronlet - ラップタイム1")
        self.desktop.iconify(copy.main)
        wait_for(lambda: self.desktop.map_state(copy.main) == "IsUnMapped", WINDOW_TIMEOUT,
                 "the main window to be iconified")
        self.assert_action(copy, "show")
        wait_for(lambda: self.desktop.map_state(copy.main) == "IsViewable", WINDOW_TIMEOUT,
                 lambda: f"the main window to come back (map state {self.desktop.map_state(copy.main)})")
        self.assertEqual(self.desktop.visible_windows("^Kronlet", pid=copy.proc.pid), [copy.main])

    def test_all_start_gives_three_windows_one_start_time(self):
        folder = os.path.join(self.tmp, "results")
        os.makedirs(folder)
        copy = self.installed_copy(INI_HUNDREDTHS)
        # Started by a new-window action when none runs; two more open in the running program.
        copy.proc = copy.launch_args("--action", "new-window")
        copy.main = wait_for(copy._find_main_window, WINDOW_TIMEOUT, "the main window")
        copy.wait_title("Kronlet - ラップタイム1")
        self.desktop.resize(copy.main, 1280, 1000)
        for title in ("ラップタイム2", "ラップタイム3"):
            self.assert_action(copy, "new-window")
            copy.wait_title(f"Kronlet - {title}")
        copy.menu("alt+w", "h")  # ウィンドウ(W) → 上下に並べて表示(H)
        pairs = self.pairs(copy, 3, accept=lambda found: len({p[0].x for p in found}) == 1)
        for elapsed, _ in pairs:
            self.switch_auto_save_on(copy, elapsed, folder)

        self.assert_action(copy, "all-start")
        self.wait_changing([p[0] for p in pairs], "the three elapsed displays after --action all-start")
        self.assert_action(copy, "all-stop")
        files = [os.path.join(folder, f"ラップタイム{i}-1.csv") for i in (1, 2, 3)]
        wait_for(lambda: all(os.path.exists(f) for f in files), WINDOW_TIMEOUT, "three saved files")
        rows = [read_csv_rows(f) for f in files]
        for i, window in enumerate(rows):
            self.assertEqual(len(window), 1, f"window {i + 1}: {window}")
        start_texts = {window[0][1] for window in rows}
        self.assertEqual(len(start_texts), 1, f"start texts differ: {[w[0] for w in rows]}")
        self.assertRegex(start_texts.pop(), r"^\d\d:\d\d:\d\d\.\d\d$")
        # The shared stop: one end time and one lap for all three.
        self.assertEqual(len({(w[0][2], w[0][4]) for w in rows}), 1, f"end texts differ: {[w[0] for w in rows]}")


if __name__ == "__main__":
    unittest.main()
