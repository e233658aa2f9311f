"""The main toolbar as a user arranges it: its pop-up menu on a right click, the customisation
dialog driven by keys, and the arrangement after a restart, where a moved button still does its
command. Also the dialog that changes the titles of all measurement windows, edited by keys."""

import configparser
import struct
import unittest

from kronlet_harness import WINDOW_TIMEOUT, SystemTestCase, wait_for

CLOCK = 133
NEW = 57600
REFRESH_ALL_GRAPHS = 32963
DEFAULT_TOOLBAR = [CLOCK, 0, NEW, 32847, REFRESH_ALL_GRAPHS, 0, 32787, 32786, 57607, 0, 57634, 57637, 0,
                   32776, 32839, 32949, 32778, 0, 32812, 0, 57650, 57651, 57652, 0, 32783]
CUSTOMIZE_DIALOG = "ツールバーのカスタマイズ"
ALL_TITLES_DIALOG = "タイトル一括変更"

# The toolbar's row below the menu bar, and the middle of its first button (the program's own
# fonts and the fixed size of the bar's icons place them there).
TOOLBAR_Y = 41
FIRST_BUTTON_X = 15


def stored_toolbar(ini_path):
    """The commands of the toolbar buttons stored in the settings file, in order."""
    parser = configparser.RawConfigParser(interpolation=None)
    parser.optionxform = str
    with open(ini_path, encoding="utf-8") as f:
        parser.read_file(f)
    text = parser.get("TOOLBAR", "DATA")
    # Two letters per byte: "A" plus the low four bits, then "A" plus the high four bits.
    data = bytes((ord(text[i]) - 65) | ((ord(text[i + 1]) - 65) << 4) for i in range(0, len(text), 2))
    count = int(parser.get("TOOLBAR", "COUNT"))
    return [struct.unpack_from("<i", data, 24 * i)[0] for i in range(count)]


class ToolbarTest(SystemTestCase):

    def toolbar_menu(self, copy, key):
        """Right-clicks the empty end of the toolbar and chooses an item of its menu by its key."""
        main = copy.main_rect()
        before = copy.windows()
        self.desktop.move_pointer(main.right - 40, main.y + TOOLBAR_Y)
        self.desktop.xdotool("click", "3")
        wait_for(lambda: copy.windows() - before, WINDOW_TIMEOUT, "the toolbar's menu")
        self.desktop.shot("toolbar_menu")
        self.desktop.key(key)

    def exit_and_read_toolbar(self, copy):
        copy.menu("alt+f", "x")  # ファイル(F) → Kronletの終了(X)
        self.assertEqual(copy.wait_exit(), 0)
        return stored_toolbar(copy.ini_path)

    def test_customised_toolbar_survives_a_restart(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")

        self.toolbar_menu(copy, "t")  # カスタマイズ(T)
        dialog = wait_for(lambda: copy.window_named(CUSTOMIZE_DIALOG), WINDOW_TIMEOUT, "the customisation dialog")
        self.desktop.focus(dialog)
        # The toolbar's list has the keyboard with the clock selected. 新規計測 (third) up to the front.
        self.desktop.key("Down", "Down", "alt+u")
        self.desktop.key("alt+u")
        # The clock, now second, is refused; 全グラフを最新の情報に更新 (fifth) goes.
        self.desktop.key("alt+t", "Home", "Down", "alt+r")
        self.desktop.key("alt+t", "Down", "Down", "Down", "alt+r")
        self.desktop.shot("arranged")
        self.desktop.key("Return")
        wait_for(lambda: copy.window_named(CUSTOMIZE_DIALOG) is None, WINDOW_TIMEOUT, "the dialog to close")

        expected = [NEW, CLOCK, 0, 32847] + DEFAULT_TOOLBAR[5:]
        self.assertEqual(self.exit_and_read_toolbar(copy), expected)

        again = self.start_copy_in(copy)
        again.wait_title("Kronlet - ラップタイム1")
        main = again.main_rect()
        self.desktop.click(main.x + FIRST_BUTTON_X, main.y + TOOLBAR_Y)
        again.wait_title("Kronlet - ラップタイム2")  # the moved button opens a window

        self.toolbar_menu(again, "u")  # ツールバーを初期化(U)
        self.assertEqual(self.exit_and_read_toolbar(again), DEFAULT_TOOLBAR)


class AllTitlesTest(SystemTestCase):

    def test_titles_edited_in_the_list_rename_their_windows(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        self.desktop.key("ctrl+n", "ctrl+n")
        copy.wait_title("Kronlet - ラップタイム3")
        # ファイル(F) → タイトル変更 → タイトル一括変更...
        copy.menu("alt+f", "Down", "Right", "Down", "Return")
        dialog = wait_for(lambda: copy.window_named(ALL_TITLES_DIALOG), WINDOW_TIMEOUT, "the all-titles dialog")
        self.desktop.focus(dialog)
        # The rows sort by new title: ラップタイム1, 2, 3, the first one selected. Escape drops an
        # edit, Return keeps it; neither closes the dialog.
        self.desktop.key("Down", "Down", "F2")
        self.desktop.type("dropped")
        self.desktop.key("Escape", "F2", "ctrl+a")
        self.desktop.type("Relay")
        self.desktop.key("Return")
        self.desktop.shot("edited")
        self.assertIsNotNone(copy.window_named(ALL_TITLES_DIALOG), "the dialog stays open after the edits")
        self.desktop.key("Return")  # OK
        wait_for(lambda: copy.window_named(ALL_TITLES_DIALOG) is None, WINDOW_TIMEOUT, "the dialog to close")
        copy.wait_title("Kronlet - Relay")


if __name__ == "__main__":
    unittest.main()
