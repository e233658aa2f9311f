"""Workbooks read back the way users' spreadsheet programs read them.

openpyxl checks what the file holds (sheet names, cell types, number formats, alignment, borders,
column widths); LibreOffice, converting every sheet to CSV with the cells as shown, checks that each
cell shows exactly the text the lap list showed. The workbooks come from result files through
kronlet_workbook_fixture (path in KRONLET_WORKBOOK_FIXTURE).
"""

import csv
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unicodedata
import unittest

FIXTURE = os.environ.get("KRONLET_WORKBOOK_FIXTURE", "")
SKIP = 77  # the exit code ctest takes as "skipped"

HEADINGS = ["ﾗｯﾌﾟ名称", "開始時刻", "終了時刻", "ｽﾌﾟﾘｯﾄﾀｲﾑ", "ﾗｯﾌﾟﾀｲﾑ", "平均ﾗｯﾌﾟ"]
CLOCK_FORMATS = ["hh:mm:ss.00", "hh:mm:ss.0", "hh:mm:ss"]
ELAPSED_FORMATS = ["[h]:mm:ss.000", "[h]:mm:ss.00", "[h]:mm:ss.0", "[h]:mm:ss"]
TIME = re.compile(r"^(\d{1,9}):[0-5]\d:[0-5]\d(\.\d{1,3})?$")

# Rows by logical column: name, start clock, end clock, split, lap, average.
LIST = [
    ["ラップ1", "09:00:00.00", "09:00:12.34", "0:00:12.340", "0:00:12.340", "0:00:12.340"],
    ["0001", "09:00:12.34", "09:00:27.34", "0:00:27.340", "0:00:15.000", "0:00:13.670"],
    ["=1+1", "09:00:27.34", "09:00:37.33", "0:00:37.330", "0:00:09.990", "0:00:12.443"],
    ["名前, with 全角　space", "09:00:37.33", "09:01:42.33", "0:01:42.330", "0:01:05", "0:00:25.583"],
    ["12:00:00", "23:59:59.99", "9:05:00.00", "1193:02:47.295", "1192:00:00.000", "298:15:41.824"],
    ["ラップ6", "", "", "", "", ""],
]
# Whole seconds, as a list at the coarsest precisions shows them.
SECONDS = [
    ["a", "10:00:00", "10:00:05", "0:00:05", "0:00:05", "0:00:05"],
    ["b", "10:00:05", "10:00:09", "0:00:09", "0:00:04", "0:00:04.500"],
]


def write_csv(path, rows):
    with open(path, "wb") as f:
        for row in rows:
            f.write((",".join(row) + "\r\n").encode("cp932"))


def width(text):
    return sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in text)


def column_letter(column):
    name = ""
    while column > 0:
        column, rest = divmod(column - 1, 26)
        name = chr(65 + rest) + name
    return name


class Case:
    """One workbook: the options given to the fixture program and the cells it must hold."""

    def __init__(self, name, sheets, precision=0, clock=0, order=(0, 1, 2, 3, 4, 5), line=False, title=True,
                 title_cell=(1, 1), data_cell=(1, 2), history=False):
        self.name, self.sheets, self.precision, self.clock = name, sheets, precision, clock
        self.order, self.line, self.title, self.title_cell = list(order), line, title, title_cell
        self.data_cell, self.history = data_cell, history

    def args(self, out, files):
        args = [FIXTURE, out, "--precision", str(self.precision), "--clock", str(self.clock),
                "--order", ",".join(map(str, self.order)), "--title-cell", *map(str, self.title_cell),
                "--data-cell", *map(str, self.data_cell)]
        args += ["--line"] * self.line + ["--no-title"] * (not self.title) + ["--history"] * self.history
        return args + files

    def formats(self):
        return ["@", CLOCK_FORMATS[self.clock], CLOCK_FORMATS[self.clock]] + [ELAPSED_FORMATS[self.precision]] * 3

    def expected(self, rows):
        """{(row, column): (text, heading?, logical column)} of one sheet."""
        x, y = self.data_cell
        cells = {}
        if self.title:
            cells[(self.title_cell[1], self.title_cell[0])] = ("計測ウィンドウ1", None, None)
        for i, logical in enumerate(self.order):
            cells[(y, x + i)] = (HEADINGS[logical], True, logical)
            for r, row in enumerate(rows):
                cells[(y + 1 + r, x + i)] = (row[logical], False, logical)
        return cells


CASES = [
    Case("list", {"Sheet1": LIST}, line=True),
    Case("moved", {"Sheet1": LIST}, precision=1, clock=1, order=(5, 0, 1, 2, 3, 4), title_cell=(3, 2),
         data_cell=(26, 4)),
    Case("history", {"履歴1": LIST, "履歴2": SECONDS, "履歴3": LIST[:1]}, precision=3, clock=2, line=True,
         data_cell=(2, 3), history=True),
]


def shown_format(text, column_format):
    """The number format a time text must carry so that it shows as written."""
    match = TIME.match(text)
    hours, fraction = match.group(1), match.group(2) or ""
    tail = ":mm:ss" + ("." + "0" * (len(fraction) - 1) if fraction else "")
    two_digit_clock = len(hours) == 2 and int(hours) < 24
    plain = len(hours) == 1 or hours[0] != "0"
    if two_digit_clock and (column_format.startswith("hh") or not plain):
        return "hh" + tail
    return "[h]" + tail


class WorkbooksReadBack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="kronlet-workbooks-")
        cls.files = {}
        for case in CASES:
            inputs = []
            for n, rows in enumerate(case.sheets.values()):
                path = os.path.join(cls.dir, f"{case.name}-{n}.csv")
                write_csv(path, rows)
                inputs.append(path)
            out = os.path.join(cls.dir, case.name + ".xlsx")
            if not case.history:
                inputs = inputs[:1]
            subprocess.run(case.args(out, inputs), check=True, timeout=60)
            cls.files[case.name] = out
        cls.shown = cls.convert_with_libreoffice()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    @classmethod
    def convert_with_libreoffice(cls):
        """{(case, sheet): rows of shown texts}. A private profile keeps parallel runs apart."""
        out = os.path.join(cls.dir, "csv")
        env = dict(os.environ, HOME=os.path.join(cls.dir, "home"))
        # Field separator, quote, UTF-8, from line 1, ..., cells as shown, every sheet to its own file.
        options = "44,34,76,1,,0,false,true,true,false,false,-1"
        args = ["soffice", "--headless", "--norestore", f"-env:UserInstallation=file://{cls.dir}/profile",
                "--convert-to", f"csv:Text - txt - csv (StarCalc):{options}", "--outdir", out,
                *cls.files.values()]
        proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        try:
            proc.wait(timeout=180)
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
        shown = {}
        for case in CASES:
            for sheet in case.sheets:
                path = os.path.join(out, f"{case.name}-{sheet}.csv")
                if os.path.exists(path):
                    with open(path, newline="", encoding="utf-8") as f:
                        shown[(case.name, sheet)] = list(csv.reader(f))
        return shown

    def test_cells_hold_texts_and_time_values_with_their_formats(self):
        import openpyxl
        for case in CASES:
            book = openpyxl.load_workbook(self.files[case.name])
            self.assertEqual(book.sheetnames, list(case.sheets), case.name)
            self.assertEqual(book.active.title, list(case.sheets)[0], "the workbook opens on its first sheet")
            formats = case.formats()
            for sheet, rows in case.sheets.items():
                ws = book[sheet]
                expected = case.expected(rows)
                for (row, column), (text, heading, logical) in expected.items():
                    cell = ws.cell(row=row, column=column)
                    where = f"{case.name} {sheet}!{cell.coordinate} {text!r}"
                    if text == "":
                        self.assertIsNone(cell.value, where)
                    elif heading is not False or logical == 0 or not TIME.match(text):
                        self.assertEqual(cell.data_type, "s", where)
                        self.assertEqual(cell.value, text, where)
                    else:
                        self.assertIn(cell.data_type, ("n", "d"), where)
                        self.assertEqual(cell.number_format, shown_format(text, formats[logical]), where)
                    if heading is None or heading:
                        self.assertEqual(cell.number_format, "@", where)
                    elif logical == 0:
                        self.assertEqual(cell.number_format, "@", where)
                    right = heading is True and logical != 0
                    self.assertEqual(cell.alignment.horizontal == "right", right, where)
                    edges = [cell.border.left.style, cell.border.right.style, cell.border.top.style,
                             cell.border.bottom.style]
                    self.assertEqual(edges, ["thin"] * 4 if case.line and heading is not None else [None] * 4, where)
                # Every column with text is at least as wide as its widest text.
                for column in {c for (_, c) in expected}:
                    texts = [t for (r, c), (t, _, _) in expected.items() if c == column]
                    letter = column_letter(column)
                    self.assertGreaterEqual(ws.column_dimensions[letter].width, max(map(width, texts)),
                                            f"{case.name} {sheet} column {letter}")
                self.assertEqual(ws.max_row, max(r for (r, _) in expected), f"{case.name} {sheet}")

    def test_every_cell_shows_the_lists_text(self):
        for case in CASES:
            for sheet, rows in case.sheets.items():
                key = (case.name, sheet)
                self.assertIn(key, self.shown, f"LibreOffice wrote no CSV for {key}")
                shown = self.shown[key]
                expected = case.expected(rows)
                for (row, column), (text, _, _) in expected.items():
                    line = shown[row - 1] if row - 1 < len(shown) else []
                    value = line[column - 1] if column - 1 < len(line) else ""
                    self.assertEqual(value, text, f"{case.name} {sheet}!{column_letter(column)}{row}")
                filled = {(r + 1, c + 1) for r, line in enumerate(shown) for c, v in enumerate(line) if v}
                self.assertLessEqual(filled, set(expected), f"{case.name} {sheet}: cells nobody wrote")


def main():
    if not FIXTURE or not os.path.exists(FIXTURE):
        print("KRONLET_WORKBOOK_FIXTURE does not name the fixture program")
        return 1
    try:
        import openpyxl  # noqa: F401
    except ImportError:
        print("skipped: python3-openpyxl is not installed (scripts/install-deps.sh installs it)")
        return SKIP
    if shutil.which("soffice") is None:
        print("skipped: LibreOffice is not installed (scripts/install-deps.sh installs libreoffice-calc-nogui)")
        return SKIP
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
