"""Event measurement with real programs: the finders of the event dialog are dragged onto xmessage
and xev windows, and real clicks in those windows start, lap and stop the measurement window while
the clicked programs still get their clicks; a double click on the stop target leaves the window
stopped."""

import os
import re
import subprocess
import time
import unittest

from kronlet_harness import CHANGE_TIMEOUT, WINDOW_TIMEOUT, SystemTestCase, end_process, wait_for

FINDER_SIZE = "34x34"


class EventMeasureTest(SystemTestCase):

    def start_program(self, argv, title, out_name=None):
        out = open(os.path.join(self.out, out_name), "wb") if out_name else subprocess.DEVNULL
        proc = subprocess.Popen(argv, env=self.desktop.env, stdout=out, stderr=subprocess.STDOUT)
        if out_name:
            out.close()
        self.addCleanup(end_process, proc)
        wid = wait_for(lambda: self.desktop.visible_windows(title, pid=proc.pid), WINDOW_TIMEOUT, title)[0]
        return proc, wid

    def xmessage(self, text, geometry):
        return self.start_program(["xmessage", "-geometry", geometry, "-title", text, text], "^" + text + "$")

    def finders(self, dialog):
        """The four finders of the dialog (start, stop, lap, suspend): their centres on the screen."""
        tree = self.desktop.run("xwininfo", "-tree", "-id", str(dialog))
        found = []
        for line in tree.splitlines():
            m = re.search(r"\s" + FINDER_SIZE + r"\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)", line)
            if m:
                found.append((int(m.group(1)) + 17, int(m.group(2)) + 17))
        found.sort(key=lambda p: p[1])
        self.assertEqual(len(found), 4, tree)
        return found

    def point_in(self, wid):
        """A point in the window's upper part (an xmessage's text, above its button)."""
        rect = self.desktop.geometry(wid)
        return rect.x + rect.w // 2, rect.y + 6

    def drag(self, start, wid):
        """Drags from the finder at `start` onto window `wid` and lets go."""
        target = self.point_in(wid)
        self.desktop.move_pointer(*start)
        self.desktop.xdotool("mousedown", "1")
        time.sleep(0.2)
        for step in (0.3, 0.7):
            x = int(start[0] + (target[0] - start[0]) * step)
            y = int(start[1] + (target[1] - start[1]) * step)
            self.desktop.xdotool("mousemove", str(x), str(y))
            time.sleep(0.1)
        self.desktop.xdotool("mousemove", str(target[0]), str(target[1]))
        time.sleep(0.3)
        self.desktop.xdotool("mouseup", "1")
        time.sleep(0.2)

    def click_window(self, wid):
        self.desktop.click(*self.point_in(wid))

    def test_clicks_in_other_programs_drive_the_measurement(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        elapsed, _ = self.pairs(copy, 1)[0]
        area = self.list_area(copy, elapsed)
        _, xev = self.start_program(["xev", "-geometry", "200x150+40+520", "-event", "button"],
                                           "^Event Tester$", "xev.txt")
        _, start = self.xmessage("start", "+300+520")
        _, stop = self.xmessage("stop", "+420+520")

        copy.menu("alt+t", "m")
        dialog = wait_for(lambda: copy.window_named("イベント計測"), WINDOW_TIMEOUT, "the event dialog")
        finders = self.finders(dialog)
        self.drag(finders[0], start)
        self.drag(finders[1], stop)
        self.drag(finders[2], xev)
        self.desktop.focus(dialog)
        self.desktop.key("Return")
        wait_for(lambda: copy.window_named("イベント計測") is None, WINDOW_TIMEOUT, "the dialog to close")
        self.assert_frozen([elapsed], "the elapsed display before the first click")

        self.click_window(start)
        self.wait_changing([elapsed], "the elapsed display after a click on the start target")
        self.click_window(xev)
        self.wait_rows(copy, elapsed, ["cyan", "white"])
        with open(os.path.join(self.out, "xev.txt"), encoding="utf-8", errors="replace") as f:
            self.assertIn("ButtonPress event", f.read(), "xev still got the click")

        self.desktop.move_pointer(*self.point_in(stop))
        self.desktop.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        self.assert_frozen([elapsed], "the elapsed display after a double click on the stop target")


if __name__ == "__main__":
    unittest.main()
