"""The window tabs as a user sees them: one tab per window, moved by dragging with the real mouse,
read back by clicking along the bar and reading the main window's caption."""

import time
import unittest

from kronlet_harness import CHANGE_TIMEOUT, SLOWDOWN, SystemTestCase, wait_for

TITLE_PREFIX = "Kronlet - "
# Clicks along the bar this far apart while looking for the tabs; a tab is some 130 pixels wide.
STEP = 40
# How long the caption is given to follow a click that may not change it (it follows a click on
# another tab within milliseconds).
SETTLE = 0.15 * SLOWDOWN


class WindowTabsTest(SystemTestCase):

    def caption(self, copy):
        title = copy.title()
        return title[len(TITLE_PREFIX):] if title.startswith(TITLE_PREFIX) else None

    def click_and_read(self, copy, x, y, timeout=SETTLE):
        """The caption after a click at x, y: as soon as it changes, or as it is after timeout."""
        before = self.caption(copy)
        # One xdotool call: the pointer moves, then the button goes down and up there.
        self.desktop.xdotool("mousemove", str(x), str(y), "click", "1")
        deadline = time.monotonic() + timeout
        while self.caption(copy) == before and time.monotonic() < deadline:
            time.sleep(0.02)
        return self.caption(copy)

    def find_bar_row(self, copy, first_title):
        """The height of the tab bar: clicks upward from the bottom of the main window (status bar,
        then the tab bar below the child area) until the first tab's window becomes the active one."""
        rect = copy.main_rect()
        for y in range(rect.bottom - 4, rect.bottom - 90, -6):
            if self.click_and_read(copy, rect.x + 30, y) == first_title:
                return y
        self.fail("no tab bar at the bottom of the main window")

    def find_tabs(self, copy, y, count):
        """The middles of the tabs along the row y, found by clicking along it: a tab spans the
        clicks that showed its window's title."""
        rect = copy.main_rect()
        tabs = []
        x = rect.x + 4
        while x < rect.right - 4 and not (len(tabs) >= count and x > tabs[-1][1] + 170):
            title = self.click_and_read(copy, x, y)
            if tabs and tabs[-1][0] == title:
                tabs[-1][2] = x
            elif title is not None:
                tabs.append([title, x, x])
            x += STEP
        self.assertEqual(len(tabs), count, f"tabs along the bar: {tabs}")
        # The tabs have titles of one length, so one width: the last one is as wide as the first.
        width = tabs[0][2] - tabs[0][1]
        return [(t[1] + min(t[2], t[1] + width)) // 2 for t in tabs]

    def order(self, copy, y, middles):
        """The titles shown by clicks on the tab middles, in tab order. Neighbouring tabs belong to
        different windows: after the first click every click changes the caption."""
        return [self.click_and_read(copy, x, y, SETTLE if i == 0 else CHANGE_TIMEOUT) for i, x in enumerate(middles)]

    def drag(self, start, end, cancel=False):
        """Drags with the left button held from start to end in small steps, as a hand would."""
        self.desktop.move_pointer(*start)
        self.desktop.xdotool("mousedown", "1")
        x0, y0 = start
        x1, y1 = end
        for i in range(1, 9):
            self.desktop.xdotool("mousemove", str(x0 + (x1 - x0) * i // 8), str(y0 + (y1 - y0) * i // 8))
            time.sleep(0.02)
        if cancel:
            self.desktop.key("Escape")
        self.desktop.xdotool("mouseup", "1")
        time.sleep(SETTLE)

    def test_drag_cancel_and_close(self):
        copy = self.start_copy()
        self.desktop.resize(copy.main, 900, 600)
        copy.focus()
        self.desktop.key("ctrl+n", "ctrl+n")
        copy.wait_title("Kronlet - ラップタイム3")
        names = ["ラップタイム1", "ラップタイム2", "ラップタイム3"]

        y = self.find_bar_row(copy, names[0])
        middles = self.find_tabs(copy, y, 3)
        self.assertEqual(self.order(copy, y, middles), names, "three windows, three tabs in the order they opened")
        # Tab 1 from its middle to the gap between tabs 2 and 3.
        first = (middles[0], y)
        between = ((middles[1] + middles[2]) // 2, y)

        # Escape during the drag: nothing moves.
        self.drag(first, between, cancel=True)
        self.assertEqual(self.order(copy, y, middles), names)

        self.drag(first, between)
        moved = ["ラップタイム2", "ラップタイム1", "ラップタイム3"]
        self.assertEqual(self.order(copy, y, middles), moved)

        # The middle window closes (its tab clicked, then Ctrl+F4): its tab goes and the last one
        # moves into its place; where the last one was, a click finds no tab.
        self.assertEqual(self.click_and_read(copy, middles[1], y, CHANGE_TIMEOUT), "ラップタイム1")
        self.desktop.key("ctrl+F4")
        wait_for(lambda: self.caption(copy) != "ラップタイム1", CHANGE_TIMEOUT, "the middle window to close")
        self.assertEqual(self.order(copy, y, middles[:2]), ["ラップタイム2", "ラップタイム3"])
        self.assertEqual(self.click_and_read(copy, middles[2], y), "ラップタイム3")


if __name__ == "__main__":
    unittest.main()
