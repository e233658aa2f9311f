"""Closing a measurement window: the question asked while it measures, and its three answers."""

import unittest

from kronlet_harness import CHANGE_TIMEOUT, SystemTestCase, display_pairs, is_red_text, lap_rows, wait_for

ASK_BEFORE_CLOSING = "[WINDOW]\nENDCONFIRM=1\n"
TITLE = "Kronlet - ラップタイム1"

# Keys that answer the dialog. It opens with the focus on its default button キャンセル; Tab moves
# on to 「ストップ」して「閉じる]をキャンセル, then to 閉じる.
CANCEL_KEYS = (("Escape",), ("Return",))
STOP_KEYS = ("Tab", "space")
CLOSE_KEYS = ("Tab", "Tab", "space")


class CloseConfirmationTest(SystemTestCase):

    def start_measuring(self):
        copy = self.start_copy(ASK_BEFORE_CLOSING)
        copy.wait_title(TITLE)
        ((elapsed, lap),) = self.pairs(copy, count=1)
        self.desktop.key("F5")
        self.wait_changing([elapsed, lap], "the displays after F5")
        return copy, elapsed, lap

    def close_and_answer(self, copy, keys):
        copy.menu("alt+f", "c")  # ファイル(F) → 閉じる(C)
        dialog = copy.wait_dialog()
        self.desktop.shot("dialog")
        self.desktop.focus(dialog)
        self.desktop.key(*keys)
        wait_for(lambda: copy.dialog() is None, CHANGE_TIMEOUT, "the dialog to close")
        copy.focus()

    def test_cancel_keeps_the_window_measuring(self):
        copy, elapsed, _ = self.start_measuring()
        for keys in CANCEL_KEYS:
            with self.subTest(keys=keys):
                self.close_and_answer(copy, keys)
                self.assertEqual(copy.title(), TITLE)
                self.wait_changing([elapsed], "the elapsed display after キャンセル")

    def test_stop_answer_stops_and_keeps_the_window(self):
        copy, elapsed, lap = self.start_measuring()
        self.close_and_answer(copy, STOP_KEYS)
        self.assertEqual(copy.title(), TITLE)
        self.assert_frozen([elapsed, lap], "the displays after the stop answer")
        shot = self.desktop.shot("after_stop_answer")
        area = self.list_area(copy, elapsed)
        self.assertEqual(lap_rows(shot, area), ["cyan"], f"one completed lap row ({shot.path})")
        self.assertEqual(shot.count(area, is_red_text), 0, f"the last row is still running ({shot.path})")

    def test_close_answer_closes_the_window(self):
        copy, _, _ = self.start_measuring()
        self.close_and_answer(copy, CLOSE_KEYS)
        copy.wait_title("Kronlet")
        shot = self.desktop.shot("after_close_answer")
        self.assertEqual(display_pairs(shot, copy.main_rect()), [], f"a measurement window is left ({shot.path})")

    def test_ctrl_f4_closes_the_active_window(self):
        copy = self.start_copy()
        copy.wait_title(TITLE)
        self.desktop.key("ctrl+F4")
        copy.wait_title("Kronlet")


if __name__ == "__main__":
    unittest.main()
