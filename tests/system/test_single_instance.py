"""The main window iconified: a second start of the program brings it back and ends itself."""

import os
import subprocess
import time
import unittest

from kronlet_harness import EXIT_TIMEOUT, MAIN_TITLE, SystemTestCase, WINDOW_TIMEOUT, end_process, wait_for

TITLE = "Kronlet - ラップタイム1"
STEADY_INTERVAL = 2.0


class SingleInstanceTest(SystemTestCase):

    def start_measuring_and_iconify(self):
        first = self.start_copy()
        first.wait_title(TITLE)
        ((elapsed, _),) = self.pairs(first, count=1)
        self.desktop.key("F5")
        self.wait_changing([elapsed], "the elapsed display after F5")
        self.desktop.iconify(first.main)
        wait_for(lambda: self.desktop.map_state(first.main) == "IsUnMapped", WINDOW_TIMEOUT,
                 "the main window to be iconified")
        return first, elapsed

    def test_second_start_restores_the_first_and_exits(self):
        first, elapsed = self.start_measuring_and_iconify()

        # Same executable, same runtime directory: the same user starting the program again.
        second = first.launch()
        self.addCleanup(end_process, second)
        try:
            status = second.wait(EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail(f"the second start did not end within {EXIT_TIMEOUT:.0f} s")
        self.assertEqual(status, 0)

        wait_for(lambda: self.desktop.map_state(first.main) == "IsViewable", WINDOW_TIMEOUT,
                 lambda: f"the first copy's main window to come back (map state {self.desktop.map_state(first.main)})")
        self.assertIsNone(first.proc.poll(), "the first copy ended")
        first.wait_title(TITLE)
        self.assertEqual(self.desktop.visible_windows(MAIN_TITLE.pattern), [first.main],
                         "the second start left a window")
        first.focus()
        self.wait_changing([elapsed], "the first copy's elapsed display after the second start")
        self.assertFalse(os.path.exists(first.ini_path), "the second start wrote the settings file")

    def test_iconified_main_window_still_names_its_active_window(self):
        first, _ = self.start_measuring_and_iconify()
        # The measurement window stays the active child while the frame is iconified, so the title
        # (what a task bar shows for the iconified program) keeps naming it. Watched for a while,
        # since the program learns of the iconification a moment after the window is unmapped.
        deadline = time.monotonic() + STEADY_INTERVAL
        while time.monotonic() < deadline:
            self.assertEqual(first.title(), TITLE, "the title of the iconified main window")
            time.sleep(0.1)


class SecondStartUnderWindowManagerTest(SystemTestCase):
    window_manager = "openbox"

    def test_maximised_then_minimised_main_window_comes_back_maximised(self):
        first = self.start_copy()
        first.wait_title(TITLE)
        normal = first.main_rect()
        # A double click on the title bar above the window maximises it.
        self.desktop.move_pointer(normal.x + normal.w // 2, normal.y - 8)
        self.desktop.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        maximised = wait_for(lambda: (lambda r: r if r.w > normal.w and r.h > normal.h else None)(first.main_rect()),
                             WINDOW_TIMEOUT, "the main window to be maximised")
        self.desktop.xdotool("windowminimize", "--sync", str(first.main))
        wait_for(lambda: self.desktop.map_state(first.main) == "IsUnMapped", WINDOW_TIMEOUT,
                 "the main window to be minimised")

        second = first.launch()
        self.addCleanup(end_process, second)
        self.assertEqual(second.wait(EXIT_TIMEOUT), 0)
        wait_for(lambda: self.desktop.map_state(first.main) == "IsViewable", WINDOW_TIMEOUT,
                 "the main window to come back")
        # Settled: the window manager sizes the window after mapping it.
        wait_for(lambda: first.main_rect() == maximised, WINDOW_TIMEOUT,
                 lambda: f"the main window back at its maximised size {maximised} (now {first.main_rect()})")


if __name__ == "__main__":
    unittest.main()
