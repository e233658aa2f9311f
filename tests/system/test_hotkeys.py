"""Global hotkeys pressed while another program (xev) has the keyboard: Kronlet's active window
starts, suspends, resumes and stops, and xev still receives every key. With Kronlet in front a
hotkey does nothing of its own, and a key that is both shortcut and hotkey acts once."""

import os
import re
import subprocess
import time
import unittest

from kronlet_harness import CHANGE_TIMEOUT, WINDOW_TIMEOUT, SystemTestCase, end_process, lap_rows, wait_for

CTRL_ALT = 0x20000 | 0x10000
START_SUSPEND = CTRL_ALT | 0x53  # Ctrl+Alt+S for both スタート and 一時停止
STOP = CTRL_ALT | 0x58           # Ctrl+Alt+X
LAP = 117                        # F6, also the lap shortcut

INI = (f"[HOTKEY]\nSTART={START_SUSPEND}\nSUSPEND={START_SUSPEND}\nSTOP={STOP}\nLAP={LAP}\n"
       "ALLSTART=0\nALLLAP=0\nALLSUSPEND=0\nALLSTOP=0\n")


class HotkeyTest(SystemTestCase):

    def start_xev(self):
        """An xev window in the lower right corner, away from Kronlet's window; its output in a file."""
        path = os.path.join(self.out, "xev.txt")
        out = open(path, "wb")
        proc = subprocess.Popen(["xev", "-geometry", "220x160+1040+840", "-event", "keyboard"],
                                env=self.desktop.env, stdout=out, stderr=subprocess.STDOUT)
        out.close()
        self.addCleanup(end_process, proc)
        wid = wait_for(lambda: self.desktop.visible_windows("Event Tester", pid=proc.pid), WINDOW_TIMEOUT,
                       "the xev window")[0]
        return wid, path

    @staticmethod
    def key_presses(path, keysym):
        """How many KeyPress events of the keysym xev printed."""
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        return len(re.findall(r"KeyPress event.*?\n(?:.*\n){0,2}?.*\(keysym " + keysym + r",", text))

    def test_hotkeys_act_in_the_background_and_the_key_still_reaches_the_program_in_front(self):
        copy = self.start_copy(INI)
        copy.wait_title("Kronlet - ラップタイム1")
        elapsed, lap = self.pairs(copy, 1)[0]
        xev, xev_out = self.start_xev()
        self.desktop.focus(xev)

        # Start, suspend and resume with the one shared key, stop with another: all while xev has
        # the keyboard.
        self.desktop.key("ctrl+alt+s")
        self.wait_changing([elapsed], "the elapsed display after the start hotkey")
        wait_for(lambda: self.key_presses(xev_out, "0x73") >= 1, CHANGE_TIMEOUT, "xev to print the S press")
        self.desktop.key("ctrl+alt+s")
        self.assert_frozen([elapsed], "the elapsed display after the suspend hotkey")
        self.desktop.key("ctrl+alt+s")
        self.wait_changing([elapsed], "the elapsed display after the resume hotkey")
        self.desktop.key("ctrl+alt+x")
        self.assert_frozen([elapsed], "the elapsed display after the stop hotkey")
        self.assertEqual(self.key_presses(xev_out, "0x73"), 3, "xev saw every press of Ctrl+Alt+S")
        self.assertEqual(self.key_presses(xev_out, "0x78"), 1, "xev saw the press of Ctrl+Alt+X")
        stopped = self.desktop.shot("stopped").crop(elapsed)

        # In front, Ctrl+Alt+S is no shortcut of Kronlet's: nothing starts.
        copy.focus()
        self.desktop.key("ctrl+alt+s")
        self.assert_frozen([elapsed], "the elapsed display after the hotkey with Kronlet in front")
        self.assertEqual(self.desktop.shot("in_front").crop(elapsed), stopped)

        # F6 is the lap shortcut and the lap hotkey: in front it takes one lap, not two.
        self.desktop.key("F5")
        self.wait_rows(copy, elapsed, ["cyan"])
        self.desktop.key("F6")
        self.wait_rows(copy, elapsed, ["cyan", "white"])
        time.sleep(1.0)  # a second lap would show within this interval
        self.assertEqual(lap_rows(self.desktop.shot("one_lap"), self.list_area(copy, elapsed)), ["cyan", "white"])
        self.desktop.key("F8")
        self.assert_frozen([elapsed], "the elapsed display after F8")


class HotkeyUnderWindowManagerTest(HotkeyTest):
    window_manager = "openbox"


if __name__ == "__main__":
    unittest.main()
