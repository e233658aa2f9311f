"""Commands that change the menu bar, given from that menu bar by keyboard and by mouse.

Closing the last window, opening the first one and quitting all switch or drop the menu bar while
the menu whose item was chosen is still handling its key press or click. The program must keep
running (or end cleanly, with its settings written) every time.
"""

import os
import unittest

from kronlet_harness import (CHANGE_TIMEOUT, WINDOW_TIMEOUT, Rect, SystemTestCase, wait_for)


def text_lines(shot, rect):
    """The vertical centres of the text lines inside rect (a menu), top to bottom.

    A row belongs to a line when some of its pixels differ from the menu's background; rows where
    the differing pixels span most of the width are separators or borders, not text.
    """
    background = shot.pixel(rect.x + rect.w // 2, rect.y + 3)
    inked = []
    for y in range(rect.y + 2, rect.bottom - 2):
        row = shot.row(y, rect.x + 2, rect.right - 2)
        differing = sum(1 for p in zip(row[0::3], row[1::3], row[2::3]) if p != background)
        inked.append(0 < differing < (rect.w - 4) * 0.6)
    lines = []
    start = None
    for i, ink in enumerate(inked + [False]):
        if ink and start is None:
            start = i
        elif not ink and start is not None:
            if i - start >= 5:
                lines.append(rect.y + 2 + (start + i) // 2)
            start = None
    return lines


class MenuCommandsTest(SystemTestCase):

    def menu_bar_item(self, copy, index):
        """The centre of the index-th title of the menu bar, found on the screen."""
        main = copy.main_rect()
        bar = Rect(main.x, main.y, main.w, 24)
        shot = self.desktop.shot()
        background = shot.pixel(bar.right - 5, bar.y + bar.h // 2)
        columns = []
        for x in range(bar.x, bar.right):
            column = [shot.pixel(x, y) for y in range(bar.y + 4, bar.bottom - 4)]
            columns.append(any(p != background for p in column))
        # Titles are runs of inked columns separated by gaps of at least 8 pixels.
        titles, start, gap = [], None, 0
        for i, ink in enumerate(columns + [False] * 9):
            if ink:
                if start is None:
                    start = i
                gap = 0
            elif start is not None:
                gap += 1
                if gap >= 8:
                    titles.append((start, i - gap))
                    start = None
        self.assertGreater(len(titles), index, f"menu bar titles found: {titles}")
        left, right = titles[index]
        return bar.x + (left + right) // 2, bar.y + bar.h // 2

    def click_menu_item(self, copy, title_index, line_from_end):
        """Opens a menu of the menu bar with a click and clicks one of its items, counted from the end."""
        before = copy.windows()
        self.desktop.click(*self.menu_bar_item(copy, title_index))
        popup = wait_for(lambda: copy.windows() - before, WINDOW_TIMEOUT, "the menu to open")
        rect = self.desktop.geometry(popup.pop())
        lines = text_lines(self.desktop.shot("menu_open"), rect)
        self.assertGreaterEqual(len(lines), line_from_end, f"text lines of the menu: {lines}")
        self.desktop.click(rect.x + rect.w // 3, lines[-line_from_end])

    def assert_settings_written(self, copy):
        with open(copy.ini_path, encoding="utf-8") as f:
            self.assertIn("[SHORTCUTKEY]", f.read())

    def test_by_keyboard(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        copy.menu("alt+f", "c")  # ファイル(F) → 閉じる(C): the last window
        copy.wait_title("Kronlet")
        copy.menu("alt+f", "n")  # ファイル(F) → 新規計測(N) in the empty main window
        copy.wait_title("Kronlet - ラップタイム2")
        self.desktop.key("ctrl+n", "ctrl+n")
        copy.wait_title("Kronlet - ラップタイム4")
        copy.menu("alt+f", "x")  # ファイル(F) → Kronletの終了(X) with three windows
        self.assertEqual(copy.wait_exit(), 0)
        self.assert_settings_written(copy)

    def test_by_mouse(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        self.click_menu_item(copy, 0, 2)  # ファイル → 閉じる, above Kronletの終了
        copy.wait_title("Kronlet")
        # The empty main window's file menu: 新規計測 / 開く / 閉じる, Kronletの終了.
        self.click_menu_item(copy, 0, 4)
        copy.wait_title("Kronlet - ラップタイム2")
        self.desktop.key("ctrl+n")
        copy.wait_title("Kronlet - ラップタイム3")
        self.click_menu_item(copy, 0, 1)  # ファイル → Kronletの終了
        self.assertEqual(copy.wait_exit(), 0)
        self.assert_settings_written(copy)


class MenuCommandsUnderWindowManagerTest(MenuCommandsTest):
    window_manager = "openbox"


class UnsavedSettingsTest(SystemTestCase):

    def test_settings_that_cannot_be_written_are_reported_at_exit(self):
        copy = self.new_copy()
        # A folder where the settings file should be: it can be neither read nor replaced.
        os.mkdir(copy.ini_path)
        copy.start()
        copy.focus()
        copy.wait_title("Kronlet - ラップタイム1")
        copy.menu("alt+f", "x")  # ファイル(F) → Kronletの終了(X)
        warning = wait_for(lambda: copy.window_named("Kronlet"), WINDOW_TIMEOUT, "the warning at exit")
        self.desktop.focus(warning)
        self.desktop.shot("warning")
        self.desktop.key("Return")
        self.assertEqual(copy.wait_exit(), 0)
        with open(copy.log_path, encoding="utf-8", errors="replace") as log:
            self.assertIn("設定を保存できませんでした", log.read())
        self.assertTrue(os.path.isdir(copy.ini_path), "the folder is left as it was")


if __name__ == "__main__":
    unittest.main()
