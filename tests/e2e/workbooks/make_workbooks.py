#!/usr/bin/python3
"""Makes the workbooks the workbook tests read, as teachers' files are made:
by openpyxl (formulas saved without their values) and by LibreOffice Calc
(the same workbook opened and saved again, its formulas' values computed and
saved). Run it with Debian's python3-openpyxl and libreoffice-calc-nogui;
its workbooks are checked in, so the tests need neither.

  /usr/bin/python3 tests/e2e/workbooks/make_workbooks.py

The class: a note sheet first, then 3年2組 with a title, a blank row, a
header of two rows (番号 and 名前 merged down, 1学期 and 2学期 merged across
their tests), students whose numbers keep their zeros, a date column, and
rows of the average and the highest score as formulas."""
import datetime
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import openpyxl

HERE = Path(__file__).resolve().parent
STUDENTS = [
    ("0012", "青木", 72, 80, 65, 70, datetime.date(2026, 12, 1)),
    ("0013", "井上", 60, 55, 80, 75, datetime.date(2026, 12, 2)),
    ("0014", "上田", 90, 85, 70, 60, datetime.date(2026, 12, 1)),
    ("0015", "江藤", 66, 71, 58, 88, datetime.date(2026, 12, 3)),
    ("0016", "小野", 81, 62, 93, 67, datetime.date(2026, 12, 1)),
]


def class_workbook(path):
    book = openpyxl.Workbook()
    note = book.active
    note.title = "メモ"
    note["A1"] = "2学期の成績。3年2組のシートを見てください。"
    sheet = book.create_sheet("3年2組")
    sheet["A1"] = "2学期期末テスト　3年2組"
    sheet.merge_cells("A1:G1")
    for cell, text in (("A3", "番号"), ("B3", "名前"), ("C3", "1学期"), ("E3", "2学期"),
                       ("G3", "提出日"), ("C4", "中間"), ("D4", "期末"), ("E4", "中間"),
                       ("F4", "期末")):
        sheet[cell] = text
    for merged in ("A3:A4", "B3:B4", "C3:D3", "E3:F3", "G3:G4"):
        sheet.merge_cells(merged)
    for row, student in enumerate(STUDENTS, start=5):
        for column, value in enumerate(student, start=1):
            cell = sheet.cell(row=row, column=column, value=value)
            if column == 1:
                cell.number_format = "@"
            if column == 7:
                cell.number_format = "yyyy/m/d"
    last = 4 + len(STUDENTS)
    for row, (word, function) in enumerate((("平均", "AVERAGE"), ("最高点", "MAX")), start=last + 1):
        sheet.cell(row=row, column=1, value=word)
        for column in "CDEF":
            sheet[f"{column}{row}"] = f"={function}({column}5:{column}{last})"
    book.save(path)


def main():
    made = HERE / "openpyxl-class.xlsx"
    class_workbook(made)
    # LibreOffice opens it, computes the formulas and saves it as Calc does.
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "libreoffice-class.xlsx"
        shutil.copy(made, source)
        out = Path(folder) / "out"
        subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{folder}/profile",
                        "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", str(out),
                        str(source)], check=True, capture_output=True, timeout=300)
        shutil.copy(out / "libreoffice-class.xlsx", HERE / "libreoffice-class.xlsx")
    print("made", made.name, "and libreoffice-class.xlsx", file=sys.stderr)


if __name__ == "__main__":
    main()
