"""The window layout: saved through the window menu, written at exit and restored after a restart
with the same windows at the same places and the same active window; a settings file with a damaged
layout restores without a crash, every window inside the child area."""

import configparser
import os
import struct

import test_window_tabs
from kronlet_harness import WINDOW_TIMEOUT, SystemTestCase, wait_for

INT_MIN, INT_MAX = -2 ** 31, 2 ** 31 - 1


def binary_text(data):
    """Two letters per byte: "A" plus the low four bits, then "A" plus the high four bits."""
    return "".join(chr(65 + (b & 15)) + chr(65 + (b >> 4)) for b in data)


def layout_record(kind, ordinal, link, tab, rect, show=1):
    return struct.pack("<4i3I8i", kind, ordinal, link, tab, 44, 0, show, 0, 0, 0, 0, *rect)


class WindowLayoutTest(SystemTestCase):

    # The tabs are read and moved as the tab tests do: by clicks along the bar and a drag.
    caption = test_window_tabs.WindowTabsTest.caption
    click_and_read = test_window_tabs.WindowTabsTest.click_and_read
    find_bar_row = test_window_tabs.WindowTabsTest.find_bar_row
    find_tabs = test_window_tabs.WindowTabsTest.find_tabs
    order = test_window_tabs.WindowTabsTest.order
    drag = test_window_tabs.WindowTabsTest.drag

    def write_csv(self, name):
        path = os.path.join(self.tmp, name + ".csv")
        with open(path, "wb") as f:
            f.write("ラップ1,,,,0:00:01.000,\r\n".encode("cp932"))
        return path

    def area_top(self, copy):
        """The child area's top edge on the screen: where its background ends, going up its right-hand
        column from the middle (no window there yet)."""
        rect = copy.main_rect()
        shot = self.desktop.shot()
        x, y = rect.right - 3, rect.y + rect.h // 2
        background = shot.pixel(x, y)
        while y > rect.y and shot.pixel(x, y - 1) == background:
            y -= 1
        return y

    def assert_caption_at(self, copy, point, expected):
        """Clicks at the point and waits for the caption of the window expected there."""
        self.desktop.click(*point)
        wait_for(lambda: copy.title() == expected, WINDOW_TIMEOUT,
                 lambda: f"the caption {expected!r} after a click at {point} (now {copy.title()!r})")

    def exit_through_menu(self, copy):
        copy.menu("alt+f", "x")  # ファイル(F) → Kronletの終了(X)
        self.assertEqual(copy.wait_exit(), 0)

    def open_csv(self, copy, path, title):
        copy.focus()
        self.desktop.key("ctrl+o")
        copy.answer_dialog("ファイルを開く", path)
        copy.wait_title(title)

    def test_saved_layout_comes_back_after_a_restart(self):
        copy = self.start_copy("[CHILD]\nSTART_CREATE=0\n")
        self.desktop.resize(copy.main, 1200, 800)
        rect = copy.main_rect()
        self.open_csv(copy, self.write_csv("alpha"), "Kronlet - alpha")
        top = self.area_top(copy)
        # beta opens where it covers least of alpha: to the right, below.
        self.open_csv(copy, self.write_csv("beta"), "Kronlet - beta")
        alpha, graph, beta = (rect.x + 200, top + 150), (rect.x + 200, top + 500), (rect.x + 1000, top + 500)
        self.assert_caption_at(copy, alpha, "Kronlet - alpha")
        copy.focus()
        self.desktop.key("ctrl+g")
        copy.wait_title("Kronlet - alphaグラフ")
        # The graph opens over alpha; dragged by its title bar to the lower left, over part of beta.
        self.desktop.move_pointer(rect.x + 300, top + 10)
        self.desktop.xdotool("mousedown", "1")
        for step in range(1, 5):
            self.desktop.move_pointer(rect.x + 300, top + 10 + 85 * step)
        self.desktop.xdotool("mouseup", "1")
        # The tabs in the order the windows opened; tab 1 (alpha) dragged between tabs 2 and 3.
        bar = self.find_bar_row(copy, "alpha")
        middles = self.find_tabs(copy, bar, 3)
        self.drag((middles[0], bar), ((middles[1] + middles[2]) // 2, bar))
        tabs = ["beta", "alpha", "alphaグラフ"]
        self.assertEqual(self.order(copy, bar, middles), tabs)
        placed = {alpha: "Kronlet - alpha", graph: "Kronlet - alphaグラフ", beta: "Kronlet - beta"}
        # The first window clicked ends up at the bottom, the last one active.
        for point in (beta, graph, alpha):
            self.assert_caption_at(copy, point, placed[point])
        copy.focus()
        copy.menu("alt+w", "s")  # ウィンドウ(W) → レイアウトの保存(S)
        self.exit_through_menu(copy)

        ini = configparser.RawConfigParser(interpolation=None)
        ini.optionxform = str
        ini.read(copy.ini_path, encoding="utf-8")
        self.assertEqual(ini.get("CHILDWINDOW", "COUNT"), "3")
        self.assertEqual(ini.get("CHILDWINDOW", "TITLE"), "alpha\tbeta")

        again = self.start_copy_in(copy)
        again.wait_title("Kronlet")
        again.menu("alt+w", "r")  # レイアウトの復元(R)
        again.wait_title("Kronlet - alpha")
        self.desktop.shot("restored")
        for point in (graph, beta, alpha):
            self.assert_caption_at(again, point, placed[point])
        self.assertEqual(self.order(again, bar, middles), tabs)

    def test_damaged_layout_restores_inside_the_child_area(self):
        records = b"".join([
            # Larger than any area, linked to no record: fills the area, at the bottom.
            layout_record(0, 3, 99, 1, (INT_MIN, INT_MIN, INT_MAX, INT_MAX)),
            # Far beyond the bottom-right corner, linked to itself, a tab position taken twice.
            layout_record(0, 2, 2, 1, (5000, 5000, 5300, 5200)),
            # Beyond the top-left corner, with its graph: active.
            layout_record(0, 1, 4, 99, (-5000, -5000, -4700, -4800)),
            layout_record(1, 4, 0, 0, (INT_MAX, INT_MAX, INT_MIN, INT_MIN)),
            layout_record(7, 5, 0, 0, (0, 0, 10, 10)),
        ])
        copy = self.start_copy("[ENV]\n64BIT=1\n[CHILD]\nSTART_CREATE=0\n[CHILDWINDOW]\nCOUNT=40\n"
                               f"PLACEMENT={binary_text(records)}\nTITLE=A\tB\tC\n")
        self.desktop.resize(copy.main, 1000, 760)
        copy.focus()
        copy.menu("alt+w", "r")  # ウィンドウ(W) → レイアウトの復元(R)
        copy.wait_title("Kronlet - C")
        self.desktop.shot("restored")
        rect = copy.main_rect()
        # Near the child area's corners, above the status bar and below the toolbar.
        self.assert_caption_at(copy, (rect.x + rect.w - 40, rect.y + rect.h - 70), "Kronlet - B")
        self.assert_caption_at(copy, (rect.x + 40, rect.y + 130), "Kronlet - C")
        self.assert_caption_at(copy, (rect.x + 40, rect.y + rect.h - 70), "Kronlet - A")
        self.exit_through_menu(copy)
