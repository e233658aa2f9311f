"""Starts that time makes, set through their dialogs by keyboard: a countdown of three seconds, and
two windows scheduled for the same second of the clock, which start on one instant."""

import datetime
import time
import unittest

from kronlet_harness import CHANGE_TIMEOUT, WINDOW_TIMEOUT, SystemTestCase, wait_for


class TimedStartsTest(SystemTestCase):

    def open_dialog(self, copy, title, *menu_keys):
        copy.menu("alt+l", *menu_keys)  # 計測(L) → the item counted from the end
        return wait_for(lambda: copy.window_named(title), WINDOW_TIMEOUT, f"the dialog {title!r}")

    def close_dialogs(self, copy, *titles):
        for title in titles:
            wait_for(lambda: copy.window_named(title) is None, WINDOW_TIMEOUT, f"the dialog {title!r} to close")

    def test_a_countdown_of_three_seconds_starts_its_window_at_zero(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        ((elapsed, lap),) = self.pairs(copy, 1)
        zero = self.desktop.shot("zero").crop(elapsed)

        dialog = self.open_dialog(copy, "カウントダウンスタート設定", "Up", "Return")
        self.desktop.focus(dialog)
        self.desktop.key("ctrl+a", "Tab", "space")  # every row, then 設定
        value = wait_for(lambda: copy.window_named("カウントダウン値設定"), WINDOW_TIMEOUT, "the value dialog")
        self.desktop.focus(value)
        self.desktop.type("000003")
        self.desktop.key("Return")
        self.close_dialogs(copy, "カウントダウン値設定")
        self.desktop.key("Return")  # OK of the list: the row was ticked by 設定
        self.close_dialogs(copy, "カウントダウンスタート設定")
        set_at = time.monotonic()
        copy.focus()

        time.sleep(1.0)
        self.assertEqual(self.desktop.shot("counting").crop(elapsed), zero, "started before its zero")
        self.wait_changing([elapsed, lap], "the displays once the countdown ran out")
        self.assertGreaterEqual(time.monotonic() - set_at, 2.0, "started well before three seconds")
        self.desktop.key("F8")
        self.assert_frozen([elapsed], "the elapsed display after F8")

    def test_windows_scheduled_for_one_second_start_on_one_instant(self):
        copy = self.start_copy()
        self.desktop.resize(copy.main, 1280, 800)
        copy.focus()
        copy.wait_title("Kronlet - ラップタイム1")
        self.desktop.key("ctrl+n")
        copy.wait_title("Kronlet - ラップタイム2")
        copy.menu("alt+w", "h")  # ウィンドウ(W) → 上下に並べて表示(H)
        pairs = self.pairs(copy, 2, accept=lambda found: len({p[0].x for p in found}) == 1)
        elapsed = [p[0] for p in pairs]
        zero = self.desktop.shot("zero").crop(elapsed[0])
        copy.focus()

        dialog = self.open_dialog(copy, "自動スタート設定", "Up", "Up", "Return")
        self.desktop.focus(dialog)
        self.desktop.key("ctrl+a", "Tab", "space")  # both rows, then 設定
        picker = wait_for(lambda: copy.window_named("時刻設定"), WINDOW_TIMEOUT, "the time picker")
        self.desktop.focus(picker)
        at = datetime.datetime.now() + datetime.timedelta(seconds=8)
        self.desktop.type(at.strftime("%H%M%S"))
        self.desktop.key("Return")
        self.close_dialogs(copy, "時刻設定")
        self.desktop.key("Return")
        self.close_dialogs(copy, "自動スタート設定")
        copy.focus()

        remaining = (at - datetime.datetime.now()).total_seconds()
        self.assertGreater(remaining, 1.0, "the dialogs took too long for the chosen second")
        time.sleep(remaining - 1.0)
        self.assertEqual(self.desktop.shot("armed").crop(elapsed[0]), zero, "started before the second")
        self.wait_changing(elapsed, "both elapsed displays at the scheduled second")

        self.desktop.key("alt+F8")
        self.assert_frozen(elapsed, "the displays after Alt+F8")
        stopped = self.desktop.shot("stopped")
        self.assertEqual(stopped.crop(elapsed[1]), stopped.crop(elapsed[0]),
                         f"the two windows measured different times ({stopped.path})")


if __name__ == "__main__":
    unittest.main()
