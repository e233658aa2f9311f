"""What the windows show of their state: the run buttons of every window after the all-window
commands."""

import unittest

from kronlet_harness import WINDOW_TIMEOUT, Rect, SystemTestCase, wait_for


def run_buttons(elapsed):
    """The strip of a measurement window's toolbar with its four run buttons, above its displays."""
    return Rect(elapsed.x - 58, elapsed.y - 50, 340, 30)


class WindowStatesTest(SystemTestCase):

    def open_three_tiled(self):
        copy = self.start_copy()
        self.desktop.resize(copy.main, 1000, 900)
        copy.focus()
        self.desktop.key("ctrl+n", "ctrl+n")
        copy.wait_title("Kronlet - ラップタイム3")
        copy.menu("alt+w", "h")  # ウィンドウ(W) → 上下に並べて表示(H)
        pairs = self.pairs(copy, 3, accept=lambda found: len({p[0].x for p in found}) == 1)
        copy.focus()
        return copy, [run_buttons(p[0]) for p in pairs]

    def strips(self, rects, name):
        shot = self.desktop.shot(name)
        return [shot.crop(r) for r in rects], shot.path

    def wait_strips(self, rects, name, accept):
        """Waits until the button strips of all windows satisfy accept (they settle after a command)."""
        seen = {}

        def look():
            seen["strips"], seen["path"] = self.strips(rects, name)
            return accept(seen["strips"])
        wait_for(look, WINDOW_TIMEOUT, lambda: f"the run buttons ({seen.get('path')})")
        return seen["strips"]

    def test_every_window_shows_the_suspension_of_the_all_window_suspend(self):
        copy, rects = self.open_three_tiled()
        idle, _ = self.strips(rects, "idle")
        self.assertEqual(len(set(idle)), 1, "three idle windows show the same buttons")
        for cycle in range(4):
            self.desktop.key("alt+F5")
            running = self.wait_strips(rects, f"running{cycle}", lambda s: len(set(s)) == 1 and s[0] != idle[0])
            self.desktop.key("alt+F7")
            # Every window, the inactive ones too, shows スタート usable again and 一時停止 greyed:
            # the same buttons in all three, and not those of a running window.
            self.wait_strips(rects, f"suspended{cycle}",
                             lambda s: len(set(s)) == 1 and s[0] not in (running[0], idle[0]))
            self.desktop.key("alt+F8")
            self.wait_strips(rects, f"stopped{cycle}", lambda s: s == idle)


class WindowStatesUnderWindowManagerTest(WindowStatesTest):
    window_manager = "openbox"


if __name__ == "__main__":
    unittest.main()
