"""End-to-end tests of workbooks: the sheets LibreOffice Calc and openpyxl
saved (workbooks/, made by make_workbooks.py) read as the same class given
as tidy CSV, the sheet chosen, the results written as a workbook and read
back, and each workbook the reader refuses, quickly and in bounded memory:
a sheet inflating past its bound, a document type, too many strings, a
truncated zip, a zip whose directory lies, an encrypted workbook, an .xls
and an .ods. Builds without the workbook's libraries refuse every workbook
with what to do instead, and are tested for that."""
import io
import os
import resource
import statistics
import subprocess
import tempfile
import time
import unittest
import zipfile
from xml.etree import ElementTree
from pathlib import Path

from program import PROGRAM, RUNNER, TIMEOUT
from test_class import deviation_rank, error_lines

WORKBOOKS = Path(__file__).resolve().parent / "workbooks"
READS_WORKBOOKS = os.environ.get("DEVIATION_RANK_WORKBOOKS") == "1"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

# The class of make_workbooks.py, as a tidy table.
TIDY = ("番号,名前,1学期 中間,1学期 期末,2学期 中間,2学期 期末\n"
        "0012,青木,72,80,65,70\n0013,井上,60,55,80,75\n0014,上田,90,85,70,60\n"
        "0015,江藤,66,71,58,88\n0016,小野,81,62,93,67\n")


def workbook(sheet_xml, shared_strings=None, members=None, workbook_properties=""):
    """A workbook of one sheet, its parts as given, made with zipfile."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as book:
        book.writestr("[Content_Types].xml", '<Types xmlns="http://schemas.openxmlformats.org/'
                      'package/2006/content-types"/>')
        book.writestr("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/'
                      'package/2006/relationships"><Relationship Id="rId1" '
                      'Target="xl/workbook.xml"/></Relationships>')
        book.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{RELATIONSHIPS}">'
                      f'{workbook_properties}<sheets><sheet name="成績" sheetId="1" r:id="rId1"/>'
                      '</sheets></workbook>')
        book.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="http://schemas.'
                      'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" '
                      'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" '
                      'Target="sharedStrings.xml"/><Relationship Id="rId3" '
                      'Target="styles.xml"/></Relationships>')
        if shared_strings is not None:
            book.writestr("xl/sharedStrings.xml", shared_strings)
        for name, data in (members or {}).items():
            book.writestr(name, data)
        if isinstance(sheet_xml, str):
            book.writestr("xl/worksheets/sheet1.xml", sheet_xml)
        else:  # pieces, deflated as they come, so that the whole is never held here
            with book.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as member:
                for piece in sheet_xml:
                    member.write(piece)
    return out.getvalue()


def sheet(rows):
    """A sheet's XML of inline strings and numbers, a row a list."""
    xml = []
    for r, row in enumerate(rows, start=1):
        cells = "".join(
            f'<c r="{chr(65 + k)}{r}"><v>{v}</v></c>' if isinstance(v, (int, float)) else
            f'<c r="{chr(65 + k)}{r}" t="inlineStr"><is><t>{v}</t></is></c>'
            for k, v in enumerate(row))
        xml.append(f'<row r="{r}">{cells}</row>')
    return f'<worksheet xmlns="{MAIN}"><sheetData>{"".join(xml)}</sheetData></worksheet>'


def run_bounded(data):
    """The program run on a workbook given as a file, with its time and its
    peak memory (KiB). A child starts with this process's peak as its own
    (Linux keeps it across exec), so this process never holds a bomb whole."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "book.xlsx")
        Path(path).write_bytes(data)
        start = time.monotonic()
        child = subprocess.Popen(RUNNER + [os.path.abspath(PROGRAM), "--class", path],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out, err = child.communicate(timeout=TIMEOUT)
        seconds = time.monotonic() - start
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        done = subprocess.CompletedProcess(child.args, child.returncode, out, err)
        return done, path, seconds, peak


def letters(column):
    """A column's letters from its index from 0: 0 is A, 26 is AA."""
    return chr(65 + column) if column < 26 else letters(column // 26 - 1) + chr(65 + column % 26)


def column_of(reference):
    """The index from 0 of a cell reference's column: C12 gives 2."""
    column = 0
    for c in reference:
        if not c.isalpha():
            break
        column = column * 26 + ord(c) - 64
    return column - 1


def as_number(text):
    """A cell's text as the number it shows (48.31 and 48.310 alike), or as it is."""
    try:
        return float(text) if not text.startswith("0") or text == "0" or "." in text else text
    except ValueError:
        return text


def results_by_student(csv_text):
    """Each student's cells by header name, from the program's CSV output."""
    lines = [line.split(",") for line in csv_text.splitlines()]
    header = next(k for k, cells in enumerate(lines) if cells[0] == "番号")
    names = lines[header]
    return {cells[1]: dict(zip(names, cells)) for cells in lines[header + 1:]
            if cells[0].startswith("00")}


@unittest.skipUnless(READS_WORKBOOKS, "this build reads no workbooks (see WithoutTheLibraries)")
class Workbooks(unittest.TestCase):
    def test_saved_by_real_programs_as_the_tidy_class(self):
        tidy = results_by_student(deviation_rank("--class", stdin=TIDY.encode()).stdout.decode())
        for name in ("libreoffice-class.xlsx", "openpyxl-class.xlsx"):
            with self.subTest(workbook=name):
                done = deviation_rank("--class", str(WORKBOOKS / name))
                self.assertEqual(done.returncode, 0, error_lines(done))
                read = results_by_student(done.stdout.decode())
                self.assertEqual(set(read), set(tidy))
                for student, cells in tidy.items():
                    for column, value in cells.items():
                        self.assertEqual(read[student][column], value, (student, column))
                # And each 偏差値 against a computation from the students alone.
                for subject in ("1学期 中間", "1学期 期末", "2学期 中間", "2学期 期末"):
                    scores = {who: float(cells[subject]) for who, cells in read.items()}
                    mean = statistics.fmean(scores.values())
                    sd = statistics.pstdev(scores.values())
                    for who, score in scores.items():
                        self.assertAlmostEqual(float(read[who][subject + " 偏差値"]),
                                               50 + 10 * (score - mean) / sd, delta=0.005 + 1e-9)
                    # The date column as the sheet shows it, never a subject.
                    self.assertRegex(read[student]["提出日"], r"^2026/12/\d$")
                said = error_lines(done)
                self.assertIn("deviation-rank: read sheet 3年2組 (2 of 2; --sheet chooses "
                              "another)\n", said)
                self.assertIn("line 10, cell A (番号): 平均 is a summary of the class", said)
                self.assertIn("subjects: 1学期 中間, 1学期 期末, 2学期 中間, 2学期 期末\n", said)
                lines = done.stdout.decode().splitlines()
                self.assertEqual(lines[0], "2学期期末テスト　3年2組")  # the title, kept
                if name.startswith("libreoffice"):
                    # The formulas' values LibreOffice saved, written back.
                    self.assertEqual(lines[-2], "平均,,73.8,,,,70.6,,,,73.2,,,,72,,,,")
                else:
                    # openpyxl saves none: each is blank, and named.
                    self.assertEqual(lines[-2], "平均" + "," * 18)
                    self.assertIn("line 10, cell C (1学期 中間): a formula whose value the "
                                  "workbook does not hold, read as blank", said)

    def test_cells_as_the_sheet_shows_them(self):
        styles = (f'<styleSheet xmlns="{MAIN}"><numFmts count="3">'
                  '<numFmt numFmtId="164" formatCode="yyyy/m/d h:mm"/>'
                  '<numFmt numFmtId="165" formatCode="[$-411]ggge&quot;年&quot;m&quot;月&quot;d'
                  '&quot;日&quot;"/><numFmt numFmtId="166" formatCode="0.0&quot;点&quot;"/>'
                  '</numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/>'
                  '<xf numFmtId="20"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs>'
                  '</styleSheet>')
        cells = ('<c r="A{r}" t="inlineStr"><is><t>s{r}</t></is></c><c r="B{r}"><v>{r}0</v></c>'
                 '<c r="C{r}" s="{s}"><v>{v}</v></c>')
        # Serials 59 and 61 stand either side of 1900-02-29, which the 1900 system counts
        # and never was; 1904 is a leap year.
        values = [(1, 46000), (2, 46000.75), (3, 0.5), (4, 1), (5, 72.5), (1, 59), (1, 61)]
        rows = "".join(f'<row r="{r}">' + cells.format(r=r, s=s, v=v) + "</row>"
                       for r, (s, v) in enumerate(values, start=2))
        xml = (f'<worksheet xmlns="{MAIN}"><sheetData><row r="1"><c r="A1" t="inlineStr"><is>'
               '<t>名前</t></is></c><c r="B1" t="inlineStr"><is><t>数学</t></is></c><c r="C1" '
               't="inlineStr"><is><t>日</t></is></c></row>' + rows + "</sheetData></worksheet>")
        for properties, shown in (
                ("", ["2025/12/9", "2025/12/9 18:00", "12:00", "1900/1/1", "72.5", "1900/2/28",
                      "1900/3/1"]),
                ('<workbookPr date1904="1"/>', ["2029/12/10", "2029/12/10 18:00", "12:00",
                                                "1904/1/2", "72.5", "1904/2/29", "1904/3/2"])):
            with self.subTest(properties=properties):
                book = workbook(xml, members={"xl/styles.xml": styles},
                                workbook_properties=properties)
                done = deviation_rank("--class", stdin=book)
                self.assertEqual(done.returncode, 0, error_lines(done))
                lines = done.stdout.decode().splitlines()
                self.assertEqual([line.split(",")[-1] for line in lines[1:]], shown)
                # The dates are no subject; the number shown with its unit is one, as its value.
                self.assertIn("subjects: 数学\n", error_lines(done))

    def test_the_sheet_chosen(self):
        path = str(WORKBOOKS / "libreoffice-class.xlsx")
        by_number = deviation_rank("--class", path, "--sheet", "2")
        by_name = deviation_rank("--class", path, "--sheet", "3年2組")
        self.assertEqual(by_number.stdout, by_name.stdout)
        self.assertEqual(by_number.stdout, deviation_rank("--class", path).stdout)
        for sheet, said in (("9", "--sheet 9: no sheet has that name or number (the 2 sheets: "
                                   "メモ, 3年2組)"),
                            ("成績", "--sheet 成績: no sheet has that name or number (the 2 "
                                     "sheets: メモ, 3年2組)")):
            done = deviation_rank("--class", path, "--sheet", sheet)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(error_lines(done), f"deviation-rank: {path}: {said}\n")
        text = deviation_rank("--class", "--sheet", "1", stdin=TIDY.encode())
        self.assertEqual((text.returncode, error_lines(text)), (
            1, "deviation-rank: --sheet chooses a sheet of a workbook, and the input is text\n"))

    def test_written_as_a_workbook_and_read_back(self):
        path = str(WORKBOOKS / "libreoffice-class.xlsx")
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "results.xlsx")
            done = deviation_rank("--class", path, "--output", out)
            self.assertEqual(done.returncode, 0, error_lines(done))
            with zipfile.ZipFile(out) as book:
                sheet_xml = book.read("xl/worksheets/sheet1.xml").decode()
                self.assertIn('name="3年2組"', book.read("xl/workbook.xml").decode())
            # Numbers as numbers, a student's number as the text it was; a cell
            # right after another needs no reference.
            self.assertIn('<row r="3"><c t="inlineStr"><is><t>0012</t></is></c><c t="inlineStr">'
                          '<is><t>青木</t></is></c><c><v>72</v></c><c><v>48.31</v></c>', sheet_xml)
            # Read back by Python's own XML reader, the cells are the text's.
            cells = {}
            for row in ElementTree.fromstring(sheet_xml).iter(f"{{{MAIN}}}row"):
                column = 0
                for c in row.iter(f"{{{MAIN}}}c"):
                    reference = c.get("r") or f"{letters(column)}{row.get('r')}"
                    column = column_of(reference) + 1
                    value = c.find(f"{{{MAIN}}}v")
                    text = value if value is not None else c.find(f".//{{{MAIN}}}t")
                    cells[reference] = text.text
            text = deviation_rank("--class", path).stdout.decode().splitlines()
            expected = {f"{letters(k)}{r}": value
                        for r, line in enumerate([l for l in text if l], start=1)
                        for k, value in enumerate(line.split(",")) if value}
            self.assertEqual({r: as_number(v) for r, v in cells.items()},
                             {r: as_number(v) for r, v in expected.items()})
            summary = deviation_rank("--class", path, "--summary", "--output", out)
            self.assertEqual(summary.returncode, 1)

    def test_refused_quickly_in_bounded_memory(self):
        header = [["名前", "数学"], ["青木", 70], ["井上", 50]]
        plain = workbook(sheet(header))
        directory = plain.rfind(b"PK\x01\x02")
        lying = bytearray(plain)
        lying[directory + 42:directory + 46] = (10).to_bytes(4, "little")  # a member's offset
        laughs = ('<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">'
                  + "".join(f'<!ENTITY lol{k + 1} "{("&lol%s;" % (k or "")) * 10}">'
                            for k in range(9))
                  + f']><worksheet xmlns="{MAIN}"><sheetData><row r="1"><c r="A1" '
                    't="inlineStr"><is><t>&lol9;</t></is></c></row></sheetData></worksheet>')
        def strings():
            return f'<sst xmlns="{MAIN}">' + "<si><t>x</t></si>" * 1_100_000 + "</sst>"

        def huge():  # 320 MiB of blanks, some 320 KB deflated
            yield f'<worksheet xmlns="{MAIN}"><sheetData>'.encode()
            for _ in range(320):
                yield b" " * (1 << 20)
            yield b"</sheetData></worksheet>"
        ods = io.BytesIO()
        with zipfile.ZipFile(ods, "w") as book:
            book.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
            book.writestr("content.xml", "<office:document-content/>")
        compound = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(504)
        cases = [
            ("a sheet inflating past its bound", lambda: workbook(huge()),
             "xl/worksheets/sheet1.xml inflates to more than 64 MiB, beyond what a sheet of a "
             "class needs: refused"),
            ("a billion laughs", lambda: workbook(laughs),
             "xl/worksheets/sheet1.xml declares a document type, which a workbook never does: "
             "refused"),
            ("too many strings", lambda: workbook(sheet(header), strings()),
             "the workbook holds more than 1048576 strings: refused"),
            ("a truncated zip", lambda: plain[:len(plain) // 2],
             "the workbook is damaged (its zip directory cannot be read): open it in a "
             "spreadsheet and save it again"),
            ("a directory that lies", lambda: bytes(lying),
             "the workbook is damaged (xl/worksheets/sheet1.xml cannot be read): open it in a "
             "spreadsheet and save it again"),
            ("an encrypted workbook", lambda: compound + "EncryptionInfo".encode("utf-16-le"),
             "an encrypted workbook, which cannot be read without its password: remove the "
             "password in the spreadsheet (or save a copy without one) and read that"),
            ("an old .xls", lambda: compound + "Workbook".encode("utf-16-le"),
             "an old binary Excel workbook (.xls), which is not read: save it as an Excel "
             "workbook (.xlsx) or as CSV (UTF-8)"),
            ("an .ods", ods.getvalue,
             "an OpenDocument spreadsheet (.ods), which is not read: save it as an Excel "
             "workbook (.xlsx) or as CSV (UTF-8)"),
        ]
        for name, make, said in cases:
            with self.subTest(name):
                done, path, seconds, peak = run_bounded(make())
                self.assertEqual(done.returncode, 1)
                self.assertEqual(error_lines(done), f"deviation-rank: {path}: {said}\n")
                self.assertLess(seconds, 20)
                self.assertLess(peak, 300 << 10)  # KiB: far below what the bombs would take


@unittest.skipIf(READS_WORKBOOKS, "this build reads workbooks (see Workbooks)")
class WithoutTheLibraries(unittest.TestCase):
    def test_a_workbook_is_refused_with_what_to_do(self):
        done = deviation_rank("--class", str(WORKBOOKS / "libreoffice-class.xlsx"))
        self.assertEqual(done.returncode, 1)
        self.assertIn("an Excel workbook (.xlsx), which this build does not read: save the sheet "
                      "as CSV (UTF-8), or use the Linux build\n", error_lines(done))


if __name__ == "__main__":
    unittest.main()
