"""The graph window on a real X server: opened with Ctrl+G on a window holding a result file, its
points found on screenshots where the axis rules put them, zoomed by keyboard through its menu,
scrolled by dragging and fitted again by a double-click."""

import os

from graph_image import (OUTLINE_SETTING, assert_points, expected_points, find_outline, marker_centres,
                         outline_area)
from kronlet_harness import WINDOW_TIMEOUT, SystemTestCase, wait_for

# Name and lap of each row; the rest stays empty. The third row has no lap time: it lies on the
# baseline, counts in the spacing and is left out of the axis.
ROWS = [("ラップ1", "0:00:12.340"), ("ラップ2", "0:00:15.000"), ("休憩", ""), ("ラップ4", "0:00:09.990")]
LAPS = [12340, 15000, None, 9990]
AXIS_TOP = 16000  # the longest lap, 15 s, rounded up to the next whole second


class GraphWindowTest(SystemTestCase):

    def markers(self, outline):
        return marker_centres(self.desktop.shot(), outline_area(outline, 4))

    def wait_markers(self, outline, expected, what):
        def placed():
            found = self.markers(outline)
            ok = len(found) == len(expected) and all(
                abs(f[0] - e[0]) <= 1 and abs(f[1] - e[1]) <= 1 for f, e in zip(found, expected))
            return found if ok else None
        try:
            wait_for(placed, WINDOW_TIMEOUT, what)
        except AssertionError:
            assert_points(self, self.markers(outline), expected, what)

    def test_points_zoom_drag_and_fit(self):
        csv_path = os.path.join(self.tmp, "graph.csv")
        with open(csv_path, "wb") as f:
            for name, lap in ROWS:
                f.write(f"{name},,,,{lap},\r\n".encode("cp932"))
        copy = self.start_copy(f"[GRAPH]\nXYCOLOR={OUTLINE_SETTING}\n")
        self.desktop.resize(copy.main, 1280, 1000)
        self.desktop.key("ctrl+o")
        copy.answer_dialog("ファイルを開く", csv_path)
        copy.wait_title("Kronlet - graph")
        self.desktop.key("ctrl+g")
        copy.wait_title("Kronlet - graphグラフ")

        # Fitted: the points where the rules put them inside the plot's outline.
        outline = wait_for(lambda: self.try_outline(copy), WINDOW_TIMEOUT, "the plot's outline")
        left, top, right, bottom = outline
        plot_height = bottom - 1 - top
        self.assertGreater(plot_height, 100, outline)
        fitted = expected_points(left, top, right, plot_height, LAPS, AXIS_TOP)
        self.wait_markers(outline, fitted, "the fitted graph")

        # グラフ(G) → 縦方向を拡大 by keyboard: 50 pixels more height, the top stays in view (the
        # untimed row's point on the baseline goes below the part searched).
        copy.menu("alt+g", "Return")
        taller = [p for p in expected_points(left, top, right, plot_height + 50, LAPS, AXIS_TOP) if p[1] < bottom]
        self.assertEqual(len(taller), 3)
        self.wait_markers(outline, taller, "the graph 50 pixels taller")
        self.desktop.shot("zoomed")

        # Dragging upwards by 12 pixels scrolls the drawing with the pointer (the highest point stays in view).
        x, y = (left + right) // 2, (top + bottom) // 2
        self.desktop.move_pointer(x, y)
        self.desktop.xdotool("mousedown", "1")
        for step in range(1, 4):
            self.desktop.move_pointer(x, y - 4 * step)
        self.desktop.xdotool("mouseup", "1")
        dragged = [(px, py - 12) for px, py in taller]
        self.wait_markers(outline, dragged, "the graph dragged by 12 pixels")

        # A double-click fits it to the window again.
        self.desktop.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        self.wait_markers(outline, fitted, "the graph fitted again")
        self.assertEqual(find_outline(self.desktop.shot("fitted"), copy.main_rect()), outline)

    def try_outline(self, copy):
        try:
            return find_outline(self.desktop.shot(), copy.main_rect())
        except AssertionError:
            return None
