"""Event measurement with real programs: the finders of the event dialog are dragged onto xmessage
and xev windows, and real clicks in those windows start, lap and stop the measurement window while
the clicked programs still get their clicks; a double click on the stop target leaves the window
stopped; a lap target that closes takes a lap when its check says so, and the run the stop target
ends is saved with its laps."""

import os
import re
import subprocess
import time
import unittest

from kronlet_harness import CHANGE_TIMEOUT, WINDOW_TIMEOUT, SystemTestCase, end_process, wait_for

FINDER_SIZE = "34x34"
LAP_CHECK_OFFSET = (31, 44)  # the lap group's check box, from the centre of the lap finder
AUTO_SAVE_SWITCH_OFFSET = (-48, 63)  # from the top left corner of the elapsed display


def read_csv_rows(path):
    with open(path, "rb") as f:
        return [line.split(",") for line in f.read().decode("cp932").split("\r\n")[:-1]]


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

    def drag(self, start, wid, before_release=None):
        """Drags from the finder at `start` onto window `wid` and lets go (after pressing the key
        `before_release`, if any)."""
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
        if before_release:
            self.desktop.key(before_release)
            time.sleep(0.2)
        self.desktop.xdotool("mouseup", "1")
        time.sleep(0.2)

    def click_window(self, wid):
        self.desktop.click(*self.point_in(wid))

    def test_clicks_in_other_programs_drive_the_measurement(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        elapsed, _ = self.pairs(copy, 1)[0]
        area = self.list_area(copy, elapsed)
        _, xev = self.start_program(["xev", "-geometry", "200x150+40+720", "-event", "button"],
                                           "^Event Tester$", "xev.txt")
        _, start = self.xmessage("start", "+300+720")
        _, stop = self.xmessage("stop", "+420+720")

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

    def test_a_closed_lap_target_laps_and_the_stop_saves_the_run(self):
        folder = os.path.join(self.tmp, "results")
        os.makedirs(folder)
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        elapsed, _ = self.pairs(copy, 1)[0]
        self.desktop.click(elapsed.x + AUTO_SAVE_SWITCH_OFFSET[0], elapsed.y + AUTO_SAVE_SWITCH_OFFSET[1])
        copy.answer_dialog("フォルダを選択して下さい", folder)
        _, start = self.xmessage("start", "+300+720")
        lap_proc, lap = self.xmessage("lap", "+420+720")
        _, stop = self.xmessage("stop", "+540+720")

        copy.menu("alt+t", "m")
        dialog = wait_for(lambda: copy.window_named("イベント計測"), WINDOW_TIMEOUT, "the event dialog")
        finders = self.finders(dialog)
        # Esc during a drag drops nothing and leaves the dialog open: the start stays unset.
        self.drag(finders[0], start, before_release="Escape")
        self.assertIsNotNone(copy.window_named("イベント計測"), "Esc during a drag closed the dialog")
        self.desktop.click(finders[2][0] + LAP_CHECK_OFFSET[0], finders[2][1] + LAP_CHECK_OFFSET[1])
        self.drag(finders[1], stop)
        # Enter during a drag drops on the window under the pointer and then presses 開始.
        self.drag(finders[2], lap, before_release="Return")
        wait_for(lambda: copy.window_named("イベント計測") is None, WINDOW_TIMEOUT, "the dialog to close")

        self.click_window(start)
        self.assert_frozen([elapsed], "the elapsed display after a click on a window that is no target")
        self.click_window(lap)  # nothing runs: a lap target starts
        self.wait_changing([elapsed], "the elapsed display after a click on the lap target")
        self.click_window(lap)
        self.wait_rows(copy, elapsed, ["cyan", "white"])
        end_process(lap_proc)
        self.wait_rows(copy, elapsed, ["cyan", "white", "cyan"])
        self.click_window(stop)
        saved = os.path.join(folder, "ラップタイム1-1.csv")
        wait_for(lambda: os.path.exists(saved), WINDOW_TIMEOUT, f"the file {saved}")
        self.assertEqual([r[0] for r in read_csv_rows(saved)], ["ラップ1", "ラップ2", "ラップ3"])


if __name__ == "__main__":
    unittest.main()
