"""The settings file: written whole at exit and on OK of the options sheet, and read back at the next start."""

import configparser
import struct
import unittest

from kronlet_harness import WINDOW_TIMEOUT, SystemTestCase, display_pairs, wait_for

BLACK = (0, 0, 0)

# Every key the program writes at exit, with the value it has when nothing was changed. None marks
# a value that depends on the run and is checked on its own.
DEFAULTS = {
    "ENV": {"64BIT": "1"},
    "CHILD": {"START_CREATE": "1", "START_MAX": "0", "AUTO_START": "0", "START_CLEAR": "1"},
    "WINDOW": {"MENUSTYLE": "0", "PLACEMENT": None, "DOUBLECLICK": "0", "TABFLAT": "0", "TABTOP": "0",
               "CHECK": "1", "CLEARDELETE": "0", "ENDCONFIRM": "0"},
    "CHILDWINDOW": {"COUNT": "0", "PLACEMENT": "", "TITLE": ""},
    "COLUMN": {"1": "0", "2": "1", "3": "2", "4": "3", "5": "4", "6": "5"},
    "LAP": {"EXCMAXMIN": "0", "CHARCOLOR": "255", "BEEP": "0", "HISTORY": "99", "FONTNAME": "ＭＳ ゴシック",
            "FONTHEIGHT": "-14", "FONTWEIGHT": "400", "FONTITALIC": "0", "NAME": "ラップ", "RENBAN": "1",
            "GRIDLINE": "0", "BITMAP": "0", "BITMAPFILE": "", "BITMAPCOLOR": "0", "BITMAPLAP": "0",
            "BITMAPFILELAP": "", "BITMAPCOLORLAP": "0", "PRECISION": "0", "PRECISIONSE": "2"},
    "COLUMNWIDTH": {"1": "250", "2": "80", "3": "80", "4": "94", "5": "94", "6": "94"},
    "COLUMNWIDTH2": {"1": "250", "2": "80", "3": "80", "4": "102", "5": "102", "6": "102"},
    "PRINT": {"LEFT": "200", "TOP": "150", "RIGHT": "150", "BOTTOM": "150", "DATETITLE": "50",
              "TITLEITEM": "50", "ITEMLINE": "30", "LINE": "20", "LINEPAGE": "30", "COLUMN": "30"},
    "GRAPH": {"WINDOWCOLOR": "16777215", "BACKCOLOR": "12632256", "XYCOLOR": "0", "HOJOCOLOR": "8421504",
              "DOTCOLOR": "255", "LINECOLOR": "16711680", "AVGCOLOR": "8388863", "CHARCOLOR": "0"},
    "MOUSE": {"RDOUBLE": "0", "WHOLEDISPLAY": "0"},
    "SHORTCUTKEY": {"START": "116", "LAP": "117", "SUSPEND": "118", "STOP": "119",
                    "ALLSTART": "65652", "ALLLAP": "65653", "ALLSUSPEND": "65654", "ALLSTOP": "65655"},
    "HOTKEY": {k: "0" for k in ("START", "LAP", "SUSPEND", "STOP", "ALLSTART", "ALLLAP", "ALLSUSPEND", "ALLSTOP")},
    "EXLSAVE": {"LINE": "0", "TITLE": "1", "TITLEX": "1", "TITLEY": "1", "DATAX": "1", "DATAY": "2",
                "MESSAGE": "1"},
    "PATH": {"OPENCSV": "", "SAVECSV": "", "SAVEEXCEL": "", "SAVEHISTORYEXCEL": ""},
    "TOOLBAR": {"VISIBLE": "1", "COUNT": None, "DATA": None},
    "TABBAR": {"VISIBLE": "1"},
    "STATUSBAR": {"VISIBLE": "1"},
}


def read_ini(path):
    parser = configparser.RawConfigParser(strict=True, interpolation=None)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser


def decode_binary(text):
    """Two letters per byte: "A" plus the low four bits, then "A" plus the high four bits."""
    if len(text) % 2 or any(not "A" <= c <= "P" for c in text):
        raise AssertionError(f"not a binary value: {text!r}")
    return bytes((ord(text[i]) - 65) | ((ord(text[i + 1]) - 65) << 4) for i in range(0, len(text), 2))


class SettingsFileTest(SystemTestCase):

    def exit_through_menu(self, copy):
        copy.menu("alt+f", "x")  # ファイル(F) → Kronletの終了(X)
        self.assertEqual(copy.wait_exit(), 0)

    def test_exit_writes_every_key_and_the_placement_comes_back(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        self.desktop.resize(copy.main, 901, 655)
        placed = copy.main_rect()
        self.exit_through_menu(copy)

        ini = read_ini(copy.ini_path)
        for section, keys in DEFAULTS.items():
            self.assertTrue(ini.has_section(section), f"section [{section}] missing")
            for key, value in keys.items():
                with self.subTest(section=section, key=key):
                    self.assertTrue(ini.has_option(section, key), f"[{section}] {key} missing")
                    if value is not None:
                        self.assertEqual(ini.get(section, key), value)

        placement = decode_binary(ini.get("WINDOW", "PLACEMENT"))
        self.assertEqual(len(placement), 44)
        length, _flags, show = struct.unpack_from("<III", placement, 0)
        left, top, right, bottom = struct.unpack_from("<iiii", placement, 28)
        self.assertEqual(length, 44)
        self.assertEqual(show, 1)
        self.assertEqual((left, top, right - left, bottom - top), (placed.x, placed.y, placed.w, placed.h))

        count = int(ini.get("TOOLBAR", "COUNT"))
        self.assertGreater(count, 0)
        self.assertEqual(len(decode_binary(ini.get("TOOLBAR", "DATA"))), count * 24)

        # The next start takes the saved placement.
        again = self.start_copy_in(copy)
        self.assertEqual(again.main_rect(), placed)
        self.exit_through_menu(again)

    def test_changed_key_is_used_and_kept(self):
        copy = self.start_copy("[CHILD]\nSTART_CREATE=0\n")
        copy.wait_title("Kronlet")
        shot = self.desktop.shot("no_child")
        self.assertEqual(display_pairs(shot, copy.main_rect()), [], f"a measurement window opened ({shot.path})")
        # The program is live: a new window is the first one it creates.
        self.desktop.key("ctrl+n")
        copy.wait_title("Kronlet - ラップタイム1")
        self.exit_through_menu(copy)

        ini = read_ini(copy.ini_path)
        self.assertEqual(ini.get("CHILD", "START_CREATE"), "0")
        self.assertEqual(ini.get("CHILD", "START_MAX"), "0")
        self.assertEqual(ini.get("ENV", "64BIT"), "1")

        again = self.start_copy_in(copy)
        again.wait_title("Kronlet")
        shot = self.desktop.shot("restarted")
        self.assertEqual(display_pairs(shot, again.main_rect()), [], f"a measurement window opened ({shot.path})")
        self.exit_through_menu(again)
        self.assertEqual(read_ini(again.ini_path).get("CHILD", "START_CREATE"), "0")

    def test_unusable_values_give_way_and_other_lines_keep_their_text(self):
        # A hand-edited file: values the program cannot use, odd ones it can, UTF-8 lines and one line
        # in code page 932.
        text = ("[LAP]\nPRECISION=7\nPRECISIONSE=1\nHISTORY=-5\nNAME=区間\nCHARCOLOR=65280\n"
                "[COLUMN]\n1=0\n2=0\n3=7\n"
                "[COLUMNWIDTH2]\n1=-40\n4=7\n"
                "[SHORTCUTKEY]\nSTART=F5\nLAP=117\n"
                "[WINDOW]\nDOUBLECLICK=9\n"
                "[GRAPH]\nDOTCOLOR=16777216\n")
        copy = self.new_copy()
        with open(copy.ini_path, "wb") as f:
            f.write(text.encode("utf-8") + b"[PATH]\nSAVECSV=/tmp/" + "表示".encode("cp932") + b"/\n")
        copy.start()
        copy.focus()
        copy.wait_title("Kronlet - ラップタイム1")

        ((elapsed, lap),) = self.pairs(copy, count=1)
        shot = self.desktop.shot("displays")
        for name, rect in (("elapsed", elapsed), ("lap", lap)):
            self.assertGreater(shot.count(rect, lambda p: p != BLACK), 0,
                               f"the {name} display at {rect} shows no digits ({shot.path})")
        self.desktop.key("F5")
        self.wait_changing([elapsed, lap], "the elapsed and lap displays after F5")
        self.wait_rows(copy, elapsed, ["cyan"])
        self.desktop.key("F8")
        self.assert_frozen([elapsed, lap], "the displays after F8")
        self.exit_through_menu(copy)

        ini = read_ini(copy.ini_path)
        expected = {
            # Defaults in place of what the program cannot use.
            ("LAP", "PRECISION"): "0", ("LAP", "HISTORY"): "99", ("WINDOW", "DOUBLECLICK"): "0",
            ("COLUMNWIDTH2", "1"): "250", ("SHORTCUTKEY", "START"): "116", ("GRAPH", "DOTCOLOR"): "255",
            # Odd values that work stay.
            ("LAP", "PRECISIONSE"): "1", ("LAP", "CHARCOLOR"): "65280", ("COLUMNWIDTH2", "4"): "7",
            ("SHORTCUTKEY", "LAP"): "117",
            # Every line keeps its text, the one in code page 932 now in UTF-8.
            ("LAP", "NAME"): "区間", ("PATH", "SAVECSV"): "/tmp/表示/",
        }
        expected.update({("COLUMN", str(i + 1)): str(i) for i in range(6)})
        for (section, key), value in expected.items():
            with self.subTest(section=section, key=key):
                self.assertEqual(ini.get(section, key), value)



class OptionsSheetTest(SystemTestCase):
    """The options sheet by keyboard: entries OK refuses keep it open, and OK writes the file at once."""

    SHEET = "オプション設定"

    def refused(self, copy, caption):
        """Waits for the error message titled caption and answers it; the sheet stays open."""
        message = wait_for(lambda: copy.window_named(caption), WINDOW_TIMEOUT, f"the message {caption!r}")
        self.desktop.focus(message)
        self.desktop.key("Return")
        wait_for(lambda: copy.window_named(caption) is None, WINDOW_TIMEOUT, f"the message {caption!r} to close")
        sheet = copy.window_named(self.SHEET)
        self.assertIsNotNone(sheet, "the sheet closed on a refused entry")
        self.desktop.focus(sheet)

    def open_sheet(self, copy):
        copy.menu("alt+t", "o")  # ツール(T) → オプション(O)
        sheet = wait_for(lambda: copy.window_named(self.SHEET), WINDOW_TIMEOUT, "the options sheet")
        self.desktop.focus(sheet)

    def closed_by_ok(self, copy):
        wait_for(lambda: copy.window_named(self.SHEET) is None, WINDOW_TIMEOUT, "the sheet to close on OK")

    def test_refused_entries_then_ok_writes_the_file(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")

        # 印刷: a distance beyond 0 to 32767 (letters are not taken at all).
        self.open_sheet(copy)
        self.desktop.key("ctrl+Tab", "ctrl+Tab", "Tab", "ctrl+a")
        self.desktop.type("x40000")
        self.desktop.key("Return")
        self.refused(copy, "Kronlet")
        self.desktop.type("250")  # the refused field has the focus with its text selected
        self.desktop.key("Return")
        self.closed_by_ok(copy)
        # Written while the program runs on.
        self.assertEqual(read_ini(copy.ini_path).get("PRINT", "LEFT"), "250")

        # 保存 (the sheet reopens on 印刷): an empty title row, then a data row that is no number.
        self.open_sheet(copy)
        self.desktop.key("ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "Tab", "Tab", "Tab", "Tab", "ctrl+a", "BackSpace",
                         "Tab", "Tab", "ctrl+a")
        self.desktop.type("1-2")
        self.desktop.key("Return")
        self.refused(copy, "保存")
        self.desktop.type("07")
        self.desktop.key("Return")
        self.refused(copy, "保存")
        self.desktop.type("12")
        self.desktop.key("Return")
        self.closed_by_ok(copy)
        ini = read_ini(copy.ini_path)
        self.assertEqual(ini.get("EXLSAVE", "TITLEY"), "7")
        self.assertEqual(ini.get("EXLSAVE", "DATAY"), "12")

        copy.menu("alt+f", "x")
        self.assertEqual(copy.wait_exit(), 0)
        ini = read_ini(copy.ini_path)
        self.assertEqual(ini.get("PRINT", "LEFT"), "250")
        self.assertEqual(ini.get("EXLSAVE", "DATAY"), "12")


class OptionsSheetUnderWindowManagerTest(OptionsSheetTest):
    window_manager = "openbox"

if __name__ == "__main__":
    unittest.main()
