"""Mouse measurement: the whole mouse drives the measurement windows. A left click anywhere starts and
stops, right clicks lap (a fast right double click takes two laps, or one with MOUSE/RDOUBLE=1), digits
choose the window, and after Esc the clicks reach other programs again."""

import os
import subprocess
import unittest

from kronlet_harness import WINDOW_TIMEOUT, Rect, SystemTestCase, end_process, is_dark, wait_for

AUTO_SAVE_SWITCH_OFFSET = (-48, 63)
PANEL = "マウス計測"
NOWHERE = (1000, 700)  # a point of the screen outside every window


def read_csv_rows(path):
    with open(path, "rb") as f:
        return [line.split(",") for line in f.read().decode("cp932").split("\r\n")[:-1]]


class MouseMeasureTest(SystemTestCase):

    def start_with_auto_save(self, rdouble):
        folder = os.path.join(self.tmp, f"results-{rdouble}")
        os.makedirs(folder)
        copy = self.start_copy(f"[MOUSE]\nRDOUBLE={rdouble}\n")
        copy.wait_title("Kronlet - ラップタイム1")
        ((elapsed, _),) = self.pairs(copy, count=1)
        self.desktop.click(elapsed.x + AUTO_SAVE_SWITCH_OFFSET[0], elapsed.y + AUTO_SAVE_SWITCH_OFFSET[1])
        copy.answer_dialog("フォルダを選択して下さい", folder)
        return copy, elapsed, folder

    def start_mode(self, copy):
        copy.menu("alt+t", "r")  # ツール(T) → マウス計測(R)
        return wait_for(lambda: copy.window_named(PANEL), WINDOW_TIMEOUT, "the mouse measurement panel")

    def click_nowhere(self, button, repeat=1):
        self.desktop.xdotool("click", "--repeat", str(repeat), "--delay", "40", str(button))

    def run_with_double_right_click(self, rdouble):
        copy, elapsed, folder = self.start_with_auto_save(rdouble)
        self.start_mode(copy)
        self.desktop.move_pointer(*NOWHERE)
        self.click_nowhere(1)
        self.wait_changing([elapsed], "the elapsed display after a left click")
        self.click_nowhere(3, repeat=2)
        self.click_nowhere(1)
        saved = os.path.join(folder, "ラップタイム1-1.csv")
        wait_for(lambda: os.path.exists(saved), WINDOW_TIMEOUT, f"the file {saved}")
        return copy, read_csv_rows(saved)

    def test_a_fast_double_right_click_takes_two_laps_and_esc_gives_the_mouse_back(self):
        copy, rows = self.run_with_double_right_click(0)
        self.assertEqual([r[0] for r in rows], ["ラップ1", "ラップ2", "ラップ3"])

        self.desktop.key("Escape")
        wait_for(lambda: copy.window_named(PANEL) is None, WINDOW_TIMEOUT, "the panel to close")
        # A click now reaches another program: xmessage ends when its button is pressed.
        proc = subprocess.Popen(["xmessage", "-geometry", "+20+600", "-buttons", "ok:0", "press"],
                                env=self.desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(end_process, proc)
        wid = wait_for(lambda: self.desktop.visible_windows("xmessage", pid=proc.pid), WINDOW_TIMEOUT,
                       "the xmessage window")[0]
        # The button sits at the bottom left of the xmessage window.
        g = self.desktop.geometry(wid)
        self.desktop.click(g.x + 12, g.bottom - 10)
        self.assertEqual(proc.wait(WINDOW_TIMEOUT), 0, "xmessage did not get the click")

    def test_with_rdouble_a_double_right_click_takes_one_lap(self):
        copy, rows = self.run_with_double_right_click(1)
        self.assertEqual([r[0] for r in rows], ["ラップ1", "ラップ2"])
        self.desktop.key("Escape")
        wait_for(lambda: copy.window_named(PANEL) is None, WINDOW_TIMEOUT, "the panel to close")

    def test_digits_choose_the_window_the_clicks_drive(self):
        folder = os.path.join(self.tmp, "results-digits")
        os.makedirs(folder)
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        self.desktop.key("ctrl+n")
        copy.wait_title("Kronlet - ラップタイム2")
        copy.menu("alt+w", "h")  # ウィンドウ(W) → 上下に並べて表示(H)
        pairs = self.pairs(copy, 2, accept=lambda found: len({p[0].x for p in found}) == 1)
        for elapsed, _ in pairs:
            self.desktop.click(elapsed.x + AUTO_SAVE_SWITCH_OFFSET[0], elapsed.y + AUTO_SAVE_SWITCH_OFFSET[1])
            copy.answer_dialog("フォルダを選択して下さい", folder)

        self.start_mode(copy)
        self.desktop.move_pointer(*NOWHERE)
        # Key 1 is the first title in order: ラップタイム1. Two laps there, one run in the second.
        self.desktop.key("1")
        self.click_nowhere(1)
        self.click_nowhere(3)
        self.click_nowhere(3)
        self.click_nowhere(1)
        first = os.path.join(folder, "ラップタイム1-1.csv")
        wait_for(lambda: os.path.exists(first), WINDOW_TIMEOUT, f"the file {first}")
        self.desktop.key("2")
        self.click_nowhere(1)
        self.click_nowhere(1)
        second = os.path.join(folder, "ラップタイム2-1.csv")
        wait_for(lambda: os.path.exists(second), WINDOW_TIMEOUT, f"the file {second}")
        # Key 3 is past the list: the second window stays chosen and runs again.
        self.desktop.key("3")
        self.click_nowhere(1)
        self.click_nowhere(1)
        wait_for(lambda: len(os.listdir(folder)) == 3, WINDOW_TIMEOUT, "a third result file")
        self.desktop.key("Escape")
        wait_for(lambda: copy.window_named(PANEL) is None, WINDOW_TIMEOUT, "the panel to close")

        self.assertEqual([r[0] for r in read_csv_rows(first)], ["ラップ1", "ラップ2", "ラップ3"])
        self.assertEqual([r[0] for r in read_csv_rows(second)], ["ラップ1"])
        self.assertEqual(sorted(os.listdir(folder)), ["ラップタイム1-1.csv", "ラップタイム2-1.csv", "ラップタイム2-2.csv"])

    def test_the_full_screen_display_is_yellow_while_measuring_and_shows_the_laps(self):
        copy = self.start_copy("[MOUSE]\nWHOLEDISPLAY=1\n")
        copy.wait_title("Kronlet - ラップタイム1")
        self.start_mode(copy)
        self.desktop.move_pointer(*NOWHERE)
        probe = (20, 20)  # the top left corner of the label band
        white, yellow = (255, 255, 255), (255, 255, 175)
        wait_for(lambda: self.desktop.shot().pixel(*probe)[:3] == white, WINDOW_TIMEOUT, "the white display")
        self.click_nowhere(1)
        wait_for(lambda: self.desktop.shot().pixel(*probe)[:3] == yellow, WINDOW_TIMEOUT, "the display to turn yellow")
        self.click_nowhere(3)
        # The time band (second quarter of the screen) shows dark type once a lap is taken.
        band = Rect(0, 1024 // 4, 900, 1024 // 4)
        wait_for(lambda: self.desktop.shot().count(band, is_dark) > 500, WINDOW_TIMEOUT, "the lap time in large type")
        self.desktop.shot("full_screen_display")
        self.click_nowhere(1)
        wait_for(lambda: self.desktop.shot().pixel(*probe)[:3] == white, WINDOW_TIMEOUT, "the display to turn white")
        self.desktop.key("Escape")
        wait_for(lambda: copy.window_named(PANEL) is None, WINDOW_TIMEOUT, "the panel to close")


if __name__ == "__main__":
    unittest.main()
