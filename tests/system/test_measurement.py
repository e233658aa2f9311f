"""One measurement window driven by its keys: start, laps, stop, and a run ended by its lap count."""

import unittest

from kronlet_harness import CHANGE_TIMEOUT, Rect, SystemTestCase, is_dark, is_red_text, lap_rows, wait_for

# The lap-count field sits right of the lap display, half a display height lower (measured once on
# the screen: its centre lies 106 pixels right of the lap display's black field and 36 pixels below
# the field's top).
LAP_COUNT_OFFSET = (106, 36)
LAP_COUNT_SIZE = (40, 18)


class MeasurementWindowTest(SystemTestCase):

    def red_text(self, copy, elapsed, shot=None):
        shot = shot or self.desktop.shot()
        return shot.count(self.list_area(copy, elapsed), is_red_text)

    def test_start_two_laps_stop(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        ((elapsed, lap),) = self.pairs(copy, count=1)

        self.desktop.key("F5")
        self.wait_changing([elapsed, lap], "the elapsed and lap displays after F5")
        self.wait_rows(copy, elapsed, ["cyan"])
        self.desktop.key("F6")
        self.wait_rows(copy, elapsed, ["cyan", "white"])
        self.desktop.key("F6")
        self.wait_rows(copy, elapsed, ["cyan", "white", "cyan"])
        running = self.desktop.shot("running")
        self.assertGreater(self.red_text(copy, elapsed, running), 0,
                           f"the running row is not drawn in red ({running.path})")
        self.wait_changing([elapsed], "the elapsed display while running")

        self.desktop.key("F8")
        self.assert_frozen([elapsed, lap], "the displays after F8")
        stopped = self.desktop.shot("stopped")
        self.assertEqual(lap_rows(stopped, self.list_area(copy, elapsed)), ["cyan", "white", "cyan"],
                         f"three rows, the first and third light cyan ({stopped.path})")
        self.assertEqual(self.red_text(copy, elapsed, stopped), 0,
                         f"red text left in the list after the stop ({stopped.path})")

    def test_lap_count_ends_the_run(self):
        copy = self.start_copy()
        ((elapsed, lap),) = self.pairs(copy, count=1)
        field = Rect(lap.right + LAP_COUNT_OFFSET[0] - LAP_COUNT_SIZE[0] // 2,
                     lap.y + LAP_COUNT_OFFSET[1] - LAP_COUNT_SIZE[1] // 2, *LAP_COUNT_SIZE)

        empty = self.desktop.shot("field_empty")
        self.assertEqual(empty.count(field, is_dark), 0, f"the lap-count field is not empty at {field}")
        self.desktop.click(*field.center)
        self.desktop.key("3")
        wait_for(lambda: self.desktop.shot().count(field, is_dark) > 0, CHANGE_TIMEOUT,
                 f"the typed 3 in the lap-count field at {field}")
        copy.focus()

        self.desktop.key("F5")
        self.wait_changing([elapsed], "the elapsed display after F5")
        for rows in (["cyan", "white"], ["cyan", "white", "cyan"]):
            self.desktop.key("F6")
            self.wait_rows(copy, elapsed, rows)
        self.wait_changing([elapsed], "the elapsed display before the third lap")

        # The third lap command reaches the count: the run stops by itself, no fourth row starts.
        self.desktop.key("F6")
        self.assert_frozen([elapsed, lap], "the displays after the third lap")
        stopped = self.desktop.shot("stopped")
        self.assertEqual(lap_rows(stopped, self.list_area(copy, elapsed)), ["cyan", "white", "cyan"],
                         f"three rows after the run ended ({stopped.path})")
        self.assertEqual(self.red_text(copy, elapsed, stopped), 0,
                         f"a row is still shown as running ({stopped.path})")


if __name__ == "__main__":
    unittest.main()
