"""The mini display: a small window above all others that drives one measurement window with its
keys while the main window is hidden, and gives the main window back when Esc closes it."""

import subprocess
import time
import unittest

from kronlet_harness import CHANGE_TIMEOUT, EXIT_TIMEOUT, WINDOW_TIMEOUT, Rect, SystemTestCase, end_process, wait_for

TITLE = "ラップタイム1"


class MiniDisplayCase:
    """What is tested on the bare server and under a window manager."""

    def open_mini(self, main_at=None):
        copy = self.start_copy()
        copy.wait_title(f"Kronlet - {TITLE}")
        if main_at is not None:
            self.desktop.xdotool("windowmove", "--sync", str(copy.main), *map(str, main_at))
        # 表示(V): グラフ表示 is highlighted, the two graph refreshes are greyed, ミニ表示 comes next.
        copy.menu("alt+v", "Down", "Return")
        mini = wait_for(lambda: copy.window_named(TITLE), WINDOW_TIMEOUT, "the mini display")
        wait_for(lambda: self.desktop.map_state(copy.main) == "IsUnMapped", WINDOW_TIMEOUT,
                 "the main window to be hidden")
        return copy, mini

    def time_boxes(self, mini):
        """The elapsed and lap boxes: the bottom strip of the mini display, below its buttons."""
        rect = self.desktop.geometry(mini)
        return Rect(rect.x + 4, rect.bottom - 26, rect.w - 8, 20)

    def wait_still(self, rect, what):
        """Waits until rect shows the same pixels twice in a row; running times change every 10 ms."""
        seen = [self.desktop.shot().crop(rect)]

        def still():
            time.sleep(0.3)
            seen.append(self.desktop.shot().crop(rect))
            return seen[-1] == seen[-2]
        wait_for(still, CHANGE_TIMEOUT, f"{what} to stand still", interval=0)

    def test_keys_drive_the_window_while_the_main_window_is_hidden(self):
        copy, mini = self.open_mini(main_at=(130, 70))
        main_place = wait_for(lambda: self.desktop.geometry(copy.main), WINDOW_TIMEOUT, "the main window's place")
        state = self.desktop.run("xprop", "-id", str(mini), "_NET_WM_STATE")
        self.assertIn("_NET_WM_STATE_ABOVE", state)
        boxes = self.time_boxes(mini)
        self.desktop.focus(mini)

        self.desktop.key("F5")
        self.wait_changing([boxes], "the time boxes after F5")
        self.desktop.key("F7")
        self.wait_still(boxes, "the time boxes after F7")
        self.desktop.key("F6")  # a lap while suspended: the window stays suspended
        self.desktop.key("F5")  # and F5 resumes it
        self.wait_changing([boxes], "the time boxes after F6 and F5")

        self.desktop.key("Escape")
        wait_for(lambda: self.desktop.map_state(copy.main) == "IsViewable", WINDOW_TIMEOUT,
                 "the main window to come back")
        self.assertNotEqual(self.desktop.map_state(mini), "IsViewable", "the mini display stayed")
        # A window manager places a window mapped again like a new one unless it is told its place.
        wait_for(lambda: self.desktop.geometry(copy.main) == main_place, CHANGE_TIMEOUT,
                 lambda: f"the main window back at {main_place}, not at {self.desktop.geometry(copy.main)}")
        copy.focus()
        ((elapsed, _),) = self.pairs(copy, count=1)
        self.wait_changing([elapsed], "the elapsed display of the resumed window")
        self.wait_rows(copy, elapsed, ["cyan", "white"])


class MiniDisplayTest(MiniDisplayCase, SystemTestCase):

    def test_second_start_leaves_the_main_window_hidden_and_the_end_closes_it(self):
        copy, mini = self.open_mini()
        second = copy.launch()
        self.addCleanup(end_process, second)
        try:
            status = second.wait(EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail(f"the second start did not end within {EXIT_TIMEOUT:.0f} s")
        self.assertEqual(status, 0)
        # The hand-over has been answered once the main window would have been shown: give it the
        # time a round of events takes, then look.
        self.desktop.focus(mini)
        self.desktop.key("F5")
        self.wait_changing([self.time_boxes(mini)], "the time boxes after the second start")
        self.assertEqual(self.desktop.map_state(copy.main), "IsUnMapped")
        self.assertEqual(self.desktop.map_state(mini), "IsViewable")

        # Ended from outside, the program closes the mini display with its windows and ends.
        copy.proc.terminate()
        self.assertEqual(copy.wait_exit(), 0)


class MiniDisplayUnderWindowManagerTest(MiniDisplayCase, SystemTestCase):
    window_manager = "openbox"


if __name__ == "__main__":
    unittest.main()
