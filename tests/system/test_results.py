"""Results leaving a window and coming back: auto-saved runs, CSV files through the file dialogs and
rows copied from one window into another."""

import os
import unittest

from kronlet_harness import WINDOW_TIMEOUT, Rect, SystemTestCase, is_dark, lap_row_bands, wait_for

# The auto-save switch sits left of and below the elapsed display (measured once on the screen: its
# box's centre lies 48 pixels left of the display's black field and 63 pixels below the field's top).
AUTO_SAVE_SWITCH_OFFSET = (-48, 63)
# In a maximised measurement window a row's check box spans 4 to 17 pixels right of the window's
# left edge (measured once on the screen); right of it, up to the name, the row has no dark pixels.
CHECK_BOX_CENTRE_X = 11
CHECK_MARK_STRIP = 30


def read_csv_rows(path):
    """The lines of a file the program wrote, decoded from code page 932; every line ends in CR LF."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.endswith(b"\r\n"):
        raise AssertionError(f"{path} does not end with CR LF")
    return [line.split(",") for line in data.decode("cp932").split("\r\n")[:-1]]


class ResultsTest(SystemTestCase):

    def run_laps(self, copy, elapsed, laps):
        """One run: start, laps more lap commands, stop; the stop ends the last row."""
        self.desktop.key("F5")
        self.wait_changing([elapsed], "the elapsed display after F5")
        for _ in range(laps):
            self.desktop.key("F6")
        self.desktop.key("F8")
        self.assert_frozen([elapsed], "the elapsed display after F8")

    def wait_file(self, path):
        wait_for(lambda: os.path.exists(path), WINDOW_TIMEOUT, f"the file {path}")

    def test_auto_save_numbers_the_runs_and_takes_the_new_title(self):
        folder = os.path.join(self.tmp, "results")
        os.makedirs(folder)
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        ((elapsed, _),) = self.pairs(copy, count=1)

        # Switching auto-save on without a folder asks for one.
        self.desktop.click(elapsed.x + AUTO_SAVE_SWITCH_OFFSET[0], elapsed.y + AUTO_SAVE_SWITCH_OFFSET[1])
        copy.answer_dialog("フォルダを選択して下さい", folder)

        self.run_laps(copy, elapsed, laps=1)
        first = os.path.join(folder, "ラップタイム1-1.csv")
        self.wait_file(first)
        rows = read_csv_rows(first)
        self.assertEqual([r[0] for r in rows], ["ラップ1", "ラップ2"])
        self.assertTrue(all(len(r) == 6 for r in rows), rows)

        # ファイル(F) → タイトル変更 → タイトル変更...; the "/" cannot stay in a file name.
        copy.menu("alt+f", "Down", "Right", "Return")
        copy.answer_dialog("タイトル変更", "Heat 2/B")
        copy.wait_title("Kronlet - Heat 2/B")

        self.run_laps(copy, elapsed, laps=2)
        second = os.path.join(folder, "Heat 2_B-2.csv")
        self.wait_file(second)
        self.assertEqual([r[0] for r in read_csv_rows(second)], ["ラップ1", "ラップ2", "ラップ3"])
        self.assertEqual(sorted(os.listdir(folder)), sorted(["ラップタイム1-1.csv", "Heat 2_B-2.csv"]))

    def test_file_opened_and_saved_again_is_unchanged(self):
        folder = os.path.join(self.tmp, "files")
        os.makedirs(folder)
        copy = self.start_copy()
        ((elapsed, _),) = self.pairs(copy, count=1)
        self.run_laps(copy, elapsed, laps=2)

        written = os.path.join(folder, "written.csv")
        self.desktop.key("ctrl+s")
        copy.answer_dialog("名前を付けて保存", written)
        self.wait_file(written)
        self.assertEqual(len(read_csv_rows(written)), 3)

        self.desktop.key("ctrl+o")
        copy.answer_dialog("ファイルを開く", written)
        copy.wait_title("Kronlet - written")

        again = os.path.join(folder, "again.csv")
        self.desktop.key("ctrl+s")
        copy.answer_dialog("名前を付けて保存", again)
        self.wait_file(again)
        with open(written, "rb") as a, open(again, "rb") as b:
            self.assertEqual(b.read(), a.read())

    def check_marks(self, copy, elapsed):
        """The rows of the maximised measurement window: (row rect, whether its box is ticked)."""
        shot = self.desktop.shot()
        return [(band, shot.count(Rect(band.x, band.y, CHECK_MARK_STRIP, band.h), is_dark) > 0)
                for _, band in lap_row_bands(shot, self.list_area(copy, elapsed))]

    def wait_check_marks(self, copy, elapsed, expected):
        seen = []

        def shown():
            seen[:] = [ticked for _, ticked in self.check_marks(copy, elapsed)]
            return seen == expected
        wait_for(shown, WINDOW_TIMEOUT, lambda: f"check marks {expected} (last seen {seen})")

    def test_copied_rows_arrive_with_their_check_marks(self):
        # Maximised windows lie on top of each other, so both lists are read at the same place.
        copy = self.start_copy("[CHILD]\nSTART_MAX=1\n")
        copy.wait_title("Kronlet - [ラップタイム1]")
        ((elapsed, _),) = self.pairs(copy, count=1)
        self.run_laps(copy, elapsed, laps=2)
        self.wait_check_marks(copy, elapsed, [True, True, True])

        second_row = self.check_marks(copy, elapsed)[1][0]
        self.desktop.click(second_row.x + CHECK_BOX_CENTRE_X, second_row.y + second_row.h // 2)
        self.wait_check_marks(copy, elapsed, [True, False, True])
        rows_before = self.desktop.shot("source").crop(self.list_area(copy, elapsed))

        self.desktop.key("ctrl+a", "ctrl+c", "ctrl+n")
        copy.wait_title("Kronlet - [ラップタイム2]")
        self.wait_check_marks(copy, elapsed, [])
        self.desktop.key("ctrl+v")
        self.wait_check_marks(copy, elapsed, [True, False, True])
        pasted = self.desktop.shot("pasted")
        self.assertEqual(pasted.crop(self.list_area(copy, elapsed)), rows_before,
                         f"the pasted rows look different from the copied ones ({pasted.path})")


if __name__ == "__main__":
    unittest.main()
