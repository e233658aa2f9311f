"""The all-window commands over three measurement windows: one start and one stop instant for all."""

import os
import unittest

from kronlet_harness import OUT_DIR, SystemTestCase


class AllWindowsTest(SystemTestCase):

    def open_three_tiled(self):
        copy = self.start_copy()
        # Room for three windows one above the other, each with its displays in full.
        self.desktop.resize(copy.main, 1280, 1000)
        copy.focus()
        copy.wait_title("Kronlet - ラップタイム1")
        self.desktop.key("ctrl+n")
        copy.wait_title("Kronlet - ラップタイム2")
        self.desktop.key("ctrl+n")
        copy.wait_title("Kronlet - ラップタイム3")
        copy.menu("alt+w", "h")  # ウィンドウ(W) → 上下に並べて表示(H)
        # Tiled one above the other: all displays in one column.
        pairs = self.pairs(copy, 3, accept=lambda found: len({p[0].x for p in found}) == 1)
        copy.focus()
        return copy, pairs

    def test_all_start_and_all_stop_share_one_instant(self):
        copy, pairs = self.open_three_tiled()
        elapsed = [p[0] for p in pairs]
        laps = [p[1] for p in pairs]
        zero = self.desktop.shot("before_start").crop(elapsed[0])

        self.desktop.key("alt+F5")
        self.wait_changing(elapsed + laps, "all six displays after Alt+F5")
        self.desktop.save_crop(copy.main_rect(), os.path.join(OUT_DIR, "three_windows.png"))
        self.wait_changing(elapsed, "all three elapsed displays while running")

        self.desktop.key("alt+F8")
        self.assert_frozen(elapsed + laps, "the displays after Alt+F8")
        stopped = self.desktop.shot("stopped")
        shown = [stopped.crop(r) for r in elapsed]
        self.assertNotEqual(shown[0], zero, f"the elapsed display went back to zero ({stopped.path})")
        for i in (1, 2):
            self.assertEqual(shown[i], shown[0],
                             f"elapsed display of window {i + 1} differs from window 1 ({stopped.path})")
        # Each window ran one lap from the shared start to the shared stop.
        for i in range(3):
            self.assertEqual(stopped.crop(laps[i]), shown[0],
                             f"lap display of window {i + 1} differs from the elapsed time ({stopped.path})")


if __name__ == "__main__":
    unittest.main()
