"""The workbook the class mode writes, opened by the programs teachers use:
read by openpyxl and by LibreOffice Calc (headless, turned into CSV), each
cell equal to the command line's CSV output, numbers as numbers. Needs
Debian's python3-openpyxl and libreoffice-calc-nogui; CI installs both."""
import csv
import io
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import openpyxl

from test_class import deviation_rank, error_lines
from test_workbooks import WORKBOOKS, as_number


def cells_of_text(text):
    return [[as_number(cell) for cell in row] for row in csv.reader(io.StringIO(text))]


def trimmed(rows):
    """Rows without their empty cells at the end, and without empty rows."""
    out = []
    for row in rows:
        row = list(row)
        while row and row[-1] in ("", None):
            row.pop()
        if row:
            out.append(row)
    return out


class WrittenWorkbookOpened(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.expected = {}
        cls.written = {}
        for name in ("libreoffice-class.xlsx", "openpyxl-class.xlsx"):
            source = str(WORKBOOKS / name)
            text = deviation_rank("--class", source)
            assert text.returncode == 0, error_lines(text)
            cls.expected[name] = trimmed(cells_of_text(text.stdout.decode()))
            out = os.path.join(cls.folder, "results-" + name)
            book = deviation_rank("--class", source, "--output", out)
            assert book.returncode == 0, error_lines(book)
            cls.written[name] = out

    def test_read_by_openpyxl(self):
        for name, path in self.written.items():
            with self.subTest(workbook=name):
                sheet = openpyxl.load_workbook(path).active
                self.assertEqual(sheet.title, "3年2組")
                # A number written as text would stay a string here, and differ.
                rows = trimmed([[v if isinstance(v, str) else ("" if v is None else float(v))
                                 for v in row] for row in sheet.iter_rows(values_only=True)])
                self.assertEqual(rows, self.expected[name])

    def test_opened_by_libreoffice(self):
        for name, path in self.written.items():
            with self.subTest(workbook=name), tempfile.TemporaryDirectory() as folder:
                # UTF-8 CSV out of Calc: filter options 44 (comma), 34 (quote), 76 (UTF-8).
                subprocess.run(["soffice", "--headless",
                                f"-env:UserInstallation=file://{folder}/profile", "--convert-to",
                                "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", folder,
                                path], check=True, capture_output=True, timeout=300)
                text = Path(folder, Path(path).stem + ".csv").read_text(encoding="utf-8")
                self.assertEqual(trimmed(cells_of_text(text)), self.expected[name])


if __name__ == "__main__":
    unittest.main()
