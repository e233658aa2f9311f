"""Result files turned into workbooks and printed pages from the command line (kronlet --export):
each output read back by the programs users open it with, the exit statuses, and an export while a
Kronlet runs on the same display."""

import csv
import os
import shutil
import signal
import subprocess
import tempfile
import unittest

from graph_image import (OUTLINE_SETTING, assert_points, expected_points, find_outline, marker_centres,
                         outline_area)
from kronlet_harness import BINARY, Rect, Shot, SystemTestCase

# Rows by logical column: name, start clock, end clock, split, lap, average.
ROWS = [
    ["ラップ1", "09:00:00", "09:00:12", "0:00:12.340", "0:00:12.340", "0:00:12.340"],
    ["0001", "09:00:12", "09:00:27", "0:00:27.340", "0:00:15.000", "0:00:13.670"],
    ["=1+1", "09:00:27", "09:00:37", "0:00:37.330", "0:00:09.990", "0:00:12.443"],
]
HEADINGS = ["ﾗｯﾌﾟ名称", "開始時刻", "終了時刻", "ｽﾌﾟﾘｯﾄﾀｲﾑ", "ﾗｯﾌﾟﾀｲﾑ", "平均ﾗｯﾌﾟ"]
# Lines from the data cell B3, with the whole-second clock columns and ruled lines.
# The graph's plot outline in a colour of its own, to find it on the image.
SETTINGS = f"[EXLSAVE]\nLINE=1\nDATAX=2\nDATAY=3\n[LAP]\nPRECISIONSE=2\n[GRAPH]\nXYCOLOR={OUTLINE_SETTING}\n"
UNITS_PER_POINT = 254 / 72  # 0.1 mm


def write_csv(path, rows):
    with open(path, "wb") as f:
        for row in rows:
            f.write((",".join(row) + "\r\n").encode("cp932"))


def have(module):
    return subprocess.run(["/usr/bin/python3", "-c", f"import {module}"], capture_output=True).returncode == 0


def pdf_lines(path):
    """[(page, text, left, top, right, bottom)] in 0.1 mm, as pdftotext finds the lines."""
    import xml.etree.ElementTree as ET
    out = subprocess.run(["pdftotext", "-bbox-layout", path, "-"], capture_output=True, check=True).stdout
    ns = "{http://www.w3.org/1999/xhtml}"
    lines = []
    for number, page in enumerate(ET.fromstring(out).iter(ns + "page"), start=1):
        for line in page.iter(ns + "line"):
            words = [w.text for w in line.iter(ns + "word")]
            box = [float(line.get(k)) * UNITS_PER_POINT for k in ("xMin", "yMin", "xMax", "yMax")]
            lines.append((number, " ".join(words), *box))
    return lines


@unittest.skipUnless(BINARY and os.access(BINARY, os.X_OK), "KRONLET_BINARY does not name the built program")
class ExportCommandLineTest(unittest.TestCase):

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="kronlet-export-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        # A copy of the program with its settings file beside it, which the export must only read.
        self.program = os.path.join(self.tmp, "kronlet")
        shutil.copy2(BINARY, self.program)
        self.ini = os.path.join(self.tmp, "Kronlet.ini")
        with open(self.ini, "w", encoding="utf-8") as f:
            f.write(SETTINGS)
        self.ini_stat = os.stat(self.ini)
        self.csv = os.path.join(self.tmp, "予選.csv")
        write_csv(self.csv, ROWS)

    def export(self, *args):
        # No display at all, and a platform plugin named that would need one: the export picks its own.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["QT_QPA_PLATFORM"] = "xcb"
        return subprocess.run([self.program, *args], capture_output=True, text=True, env=env, timeout=120)

    def assert_settings_untouched(self):
        after = os.stat(self.ini)
        self.assertEqual((after.st_mtime_ns, after.st_size), (self.ini_stat.st_mtime_ns, self.ini_stat.st_size))

    def test_workbook_as_a_spreadsheet_program_reads_it(self):
        out = os.path.join(self.tmp, "out.xlsx")
        done = self.export("--export", "xlsx", "-o", out, self.csv)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assert_settings_untouched()
        if not have("openpyxl"):
            self.skipTest("python3-openpyxl is not installed")
        check = subprocess.run(["/usr/bin/python3", "-c", """
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({"title": ws.title, "cells": {c.coordinate: [c.data_type, str(c.value), c.number_format,
                  c.border.left.style] for row in ws.iter_rows() for c in row if c.value is not None}}))
""", out], capture_output=True, text=True, check=True)
        import json
        book = json.loads(check.stdout)
        cells = book["cells"]
        self.assertEqual(book["title"], "Sheet1")
        self.assertEqual(cells["A1"][:2], ["s", "予選"], "the title defaults to the file's name")
        self.assertEqual([cells[c + "3"][1] for c in "BCDEFG"], HEADINGS, "the data cell of the settings")
        self.assertEqual(cells["B5"][:2], ["s", "0001"], "a name stays text")
        self.assertEqual(cells["B6"][:2], ["s", "=1+1"], "never a formula")
        self.assertIn(cells["E4"][0], ("n", "d"), "a split is a time value")
        self.assertEqual(cells["C4"][2], "hh:mm:ss", "the clock format of LAP/PRECISIONSE=2")
        self.assertEqual(cells["B4"][3], "thin", "EXLSAVE/LINE")
        if shutil.which("soffice") is None:
            return
        shown = self.libreoffice_csv(out)
        self.assertEqual(shown[2][1:], HEADINGS)
        self.assertEqual([row[1:] for row in shown[3:6]], ROWS, "every cell shows the list's text")

    def libreoffice_csv(self, workbook):
        out = os.path.join(self.tmp, "csv")
        options = "44,34,76,1,,0,false,true,true,false,false"
        proc = subprocess.Popen(["soffice", "--headless", "--norestore",
                                 f"-env:UserInstallation=file://{self.tmp}/profile", "--convert-to",
                                 f"csv:Text - txt - csv (StarCalc):{options}", "--outdir", out, workbook],
                                env=dict(os.environ, HOME=self.tmp), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            proc.wait(timeout=180)
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
        with open(os.path.join(out, "out.csv"), newline="", encoding="utf-8") as f:
            return list(csv.reader(f))

    def test_history_makes_a_sheet_per_file(self):
        second = os.path.join(self.tmp, "second.csv")
        write_csv(second, ROWS[:1])
        out = os.path.join(self.tmp, "history.xlsx")
        done = self.export("--export", "xlsx", "--history", "--title", "決勝", "-o", out, self.csv, second)
        self.assertEqual(done.returncode, 0, done.stderr)
        if not have("openpyxl"):
            self.skipTest("python3-openpyxl is not installed")
        check = subprocess.run(["/usr/bin/python3", "-c", """
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(book.sheetnames, [ws.max_row for ws in book], book.worksheets[0]["A1"].value)
""", out], capture_output=True, text=True, check=True)
        self.assertEqual(check.stdout.strip(), "['履歴1', '履歴2'] [6, 4] 決勝")

    def test_pdf_pages_where_the_layout_puts_them(self):
        if shutil.which("pdftotext") is None:
            self.skipTest("poppler-utils is not installed")
        out = os.path.join(self.tmp, "out.pdf")
        done = self.export("--export", "pdf", "-o", out, self.csv)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assert_settings_untouched()
        lines = pdf_lines(out)
        texts = [text for (_, text, *_) in lines]
        self.assertIn("予選", texts)
        self.assertIn("1 / 1", texts)
        heading = next(line for line in lines if line[1].startswith("ラップ名称"))
        self.assertAlmostEqual(heading[2], 200, delta=1, msg="the table starts at the left margin")
        names = [text.split(" ")[0] for (_, text, *_) in lines if text.split(" ")[0] in ("ラップ1", "0001", "=1+1")]
        self.assertEqual(names, ["ラップ1", "0001", "=1+1"], "every row of a file, checked or not")
        # A row's cells stand on the name's line, left to right, as written.
        name = next(line for line in lines if line[1] == "0001")
        cells = sorted((line for line in lines if line[0] == 1 and abs(line[3] - name[3]) < 1), key=lambda l: l[2])
        self.assertEqual(" ".join(line[1] for line in cells).split(" "), ROWS[1])
        date = lines[0]
        self.assertRegex(date[1], r"^\d{4}/\d{2}/\d{2}$")
        self.assertAlmostEqual(date[4], 2100 - 150, delta=1, msg="the date ends at the right margin")
        self.assertAlmostEqual(date[3], 150, delta=1, msg="the date line starts at the top margin")
        page = next(line for line in lines if line[1] == "1 / 1")
        self.assertAlmostEqual((page[2] + page[4]) / 2, (200 + 1950) / 2, delta=1, msg="centred")
        self.assertAlmostEqual(page[5], 2970 - 150, delta=1, msg="on the bottom margin")
        self.assertEqual(done.stderr, "", "nothing but errors on standard error")

    def test_pdf_history_numbers_pages_per_file(self):
        if shutil.which("pdftotext") is None:
            self.skipTest("poppler-utils is not installed")
        out = os.path.join(self.tmp, "history.pdf")
        done = self.export("--export", "pdf", "--history", "-o", out, self.csv, self.csv)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = pdf_lines(out)
        self.assertIn((1, "予選（履歴1）"), [(p, t) for (p, t, *_) in lines])
        self.assertIn((2, "予選（履歴2）"), [(p, t) for (p, t, *_) in lines])
        self.assertEqual([p for (p, t, *_) in lines if t == "1 / 1"], [1, 2])

    def test_png_graph_where_the_axis_rules_put_the_points(self):
        out = os.path.join(self.tmp, "graph.png")
        # With --history the last file is drawn: the first one, of a single row, is not.
        single = os.path.join(self.tmp, "single.csv")
        write_csv(single, ROWS[:1])
        done = self.export("--export", "png", "--history", "-o", out, single, self.csv)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "")
        shot = Shot(out)
        self.assertEqual((shot.width, shot.height), (1000, 1000), "the size a new graph window starts with")
        left, top, right, bottom = outline = find_outline(shot, Rect(0, 0, 1000, 1000))
        self.assertEqual((right, bottom), (999, 1000 - 59), "the plot reaches the right edge and ends above the names")
        # Laps 12.34, 15.00 and 9.99 s: the axis ends at 16 s.
        expected = expected_points(left, top, right, bottom - 1 - top, [12340, 15000, 9990], 16000)
        assert_points(self, marker_centres(shot, outline_area(outline, 4)), expected, "the exported graph")
        self.assert_settings_untouched()

    def test_exit_statuses(self):
        out = os.path.join(self.tmp, "out.xlsx")
        usage = self.export("--export", "xlsx", self.csv)
        self.assertEqual(usage.returncode, 1)
        self.assertIn("-o OUT", usage.stderr)
        self.assertIn("Usage:", usage.stderr)
        self.assertEqual(self.export("--export", "doc", "-o", out, self.csv).returncode, 1)

        missing = self.export("--export", "xlsx", "-o", out, os.path.join(self.tmp, "none.csv"))
        self.assertEqual(missing.returncode, 2)
        self.assertIn("none.csv", missing.stderr)
        self.assertFalse(os.path.exists(out))
        graph = os.path.join(self.tmp, "out.png")
        self.assertEqual(self.export("--export", "png", "-o", graph, os.path.join(self.tmp, "none.csv")).returncode, 2)
        self.assertFalse(os.path.exists(graph))

        for fmt in ("xlsx", "pdf", "png"):
            with self.subTest(fmt):
                # A folder that does not exist, and a file kept as it was when it cannot be replaced.
                blocked = os.path.join(self.tmp, "no", "out." + fmt)
                failed = self.export("--export", fmt, "-o", blocked, self.csv)
                self.assertEqual(failed.returncode, 3, failed.stderr)
                self.assertIn("cannot write", failed.stderr)
        kept = os.path.join(self.tmp, "kept.xlsx")
        with open(kept, "wb") as f:
            f.write(b"old")
        long_name = os.path.join(self.tmp, "long.csv")
        write_csv(long_name, [["x" * 40000, "", "", "", "", ""]])
        failed = self.export("--export", "xlsx", "-o", kept, long_name)
        self.assertEqual(failed.returncode, 3, failed.stderr)
        with open(kept, "rb") as f:
            self.assertEqual(f.read(), b"old", "a failed export leaves the old file")
        self.assertEqual(sorted(os.listdir(self.tmp)), sorted(["kronlet", "Kronlet.ini", "予選.csv", "kept.xlsx",
                                                               "long.csv"]), "no temporary file is left")

    def test_help_lists_the_export(self):
        done = self.export("--help")
        self.assertEqual(done.returncode, 0)
        self.assertIn("--export xlsx|pdf|png -o OUT [--title TEXT] [--history] FILE.csv...", done.stdout)


class ExportBesideARunningKronletTest(SystemTestCase):
    """An export never hands anything to the Kronlet that runs for the same user on the display."""

    def test_export_while_kronlet_runs(self):
        copy = self.start_copy()
        before = copy.windows()
        source = os.path.join(self.tmp, "rows.csv")
        write_csv(source, ROWS)
        out = os.path.join(self.tmp, "rows.xlsx")
        done = subprocess.run([copy.executable, "--export", "xlsx", "-o", out, source], env=copy.environment(),
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.getsize(out) > 0)
        self.assertIsNone(copy.proc.poll())
        self.assertEqual(copy.windows(), before, "the running program opened nothing")


if __name__ == "__main__":
    unittest.main()
