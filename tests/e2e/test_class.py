"""End-to-end tests of --class and working backwards: small classes in UTF-8
CSV, Shift-JIS CSV with CR LF and tab-separated text, each compared byte for
byte with an expected file checked by hand (classes/), the summary, the
total and the sample's deviation, the output file, a file name in Japanese,
and each table the reader refuses, with its line and column."""
import os
import shutil
import statistics
import subprocess
import tempfile
import unittest
from pathlib import Path

from program import PROGRAM, RUNNER, TIMEOUT

CLASSES = Path(__file__).resolve().parent / "classes"
WINDOWS = PROGRAM.endswith(".exe")


def deviation_rank(*arguments, stdin=b"", cwd=None):
    return subprocess.run(RUNNER + [os.path.abspath(PROGRAM), *arguments], input=stdin,
                          capture_output=True, timeout=TIMEOUT, cwd=cwd)


def expected(name):
    return (CLASSES / name).read_bytes()


def error_lines(done):
    return done.stderr.replace(b"\r\n", b"\n").decode("utf-8" if not WINDOWS else "cp932")


class Tables(unittest.TestCase):
    CASES = [
        # (input, options, expected output)
        ("class.csv", [], "class.expected.csv"),
        ("class-sjis.csv", [], "class-sjis.expected.csv"),
        ("class.tsv", [], "class.expected.tsv"),
        ("class.csv", ["--summary", "--total"], "class.summary.csv"),
        ("class.csv", ["--summary", "--sample"], "class.sample.csv"),
        ("class.csv", ["--total", "--subjects", "数学,英語"], "class.total.csv"),
    ]

    def test_each_table_byte_for_byte(self):
        for name, options, result in self.CASES:
            with self.subTest(name=name, options=options):
                done = deviation_rank("--class", str(CLASSES / name), *options)
                self.assertEqual(done.stdout, expected(result))
                self.assertEqual(done.returncode, 0, done.stderr)

    def test_standard_input(self):
        for arguments in (["--class"], ["--class", "-"]):
            done = deviation_rank(*arguments, stdin=expected("class-sjis.csv"))
            self.assertEqual(done.stdout, expected("class-sjis.expected.csv"))
            self.assertEqual(done.returncode, 0)

    def test_standard_error_names_subjects_and_missing_scores(self):
        done = deviation_rank("--class", str(CLASSES / "class.csv"))
        self.assertEqual(error_lines(done),
                         "deviation-rank: subjects: 国語, 数学, 英語\n"
                         "deviation-rank: line 2, cell E (英語): no score: 欠席\n"
                         "deviation-rank: line 5, cell C (国語): no score\n")

    def test_ties_share_a_rank(self):
        done = deviation_rank("--class", stdin=b"name,score\nA,70\nB,80\nC,70\nD,60\n")
        ranks = [line.split(b",")[-1] for line in done.stdout.split(b"\n")[1:-1]]
        self.assertEqual(ranks, [b"2", b"1", b"2", b"4"])

    def test_byte_order_mark(self):
        done = deviation_rank("--class", "--bom", stdin=b"name,score\nA,70\nB,80\n")
        self.assertTrue(done.stdout.startswith(b"\xEF\xBB\xBFname,score,score hensachi"))
        # A marked input keeps its mark without --bom; Shift-JIS never gets one.
        done = deviation_rank("--class", stdin=b"\xEF\xBB\xBFname,score\nA,70\nB,80\n")
        self.assertTrue(done.stdout.startswith(b"\xEF\xBB\xBFname"))
        done = deviation_rank("--class", "--bom", stdin=expected("class-sjis.csv"))
        self.assertEqual(done.stdout, expected("class-sjis.expected.csv"))
        # The summary too, through standard output or --output.
        done = deviation_rank("--class", "--summary", "--bom", stdin=b"name,score\nA,70\nB,80\n")
        self.assertEqual(done.stdout, b"\xEF\xBB\xBFsubject,count,mean,sd,min,max,median,missing\n"
                                      b"score,2,75,5,70,80,75,0\n")
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "summary.csv")
            done = deviation_rank("--class", "--summary", "--bom", "--output", target,
                                  stdin=b"name,score\nA,70\nB,80\n")
            self.assertEqual(done.returncode, 0)
            self.assertTrue(Path(target).read_bytes().startswith(b"\xEF\xBB\xBFsubject,"))

    def test_a_subject_without_hensachi(self):
        done = deviation_rank("--class", stdin=b"name,a,b\nA,70,5\nB,80,5\n")
        self.assertEqual(done.stdout, b"name,a,a hensachi,a top_percent,a rank,b,b hensachi,"
                                      b"b top_percent,b rank\n"
                                      b"A,70,40.00,84.13,2,5,,,\nB,80,60.00,15.87,1,5,,,\n")
        self.assertIn("b: no hensachi", error_lines(done))
        self.assertEqual(done.returncode, 0)


class SummaryRows(unittest.TestCase):
    # A grade sheet as a spreadsheet saves it (Shift-JIS, CR LF): the class,
    # then rows of its average, highest and total, with no student's number.
    STUDENTS = "番号,名前,国語,数学\r\n1,青木,60,72\r\n2,井上,70,64\r\n3,上田,85,90\r\n4,江藤,55,\r\n"
    SUMMARIES = ",平均,67.5,75.3\r\n,最高点,85,90\r\n,合計,270,226\r\n"

    def test_summary_rows_are_no_students(self):
        sheet = deviation_rank("--class", stdin=(self.STUDENTS + self.SUMMARIES).encode("cp932"))
        tidy = deviation_rank("--class", stdin=self.STUDENTS.encode("cp932"))
        self.assertEqual(sheet.returncode, 0)
        # The students' rows, 偏差値 and ranks as the class alone gives them;
        # the summary rows as they came, with empty result cells.
        rows = sheet.stdout.decode("cp932").split("\r\n")
        self.assertEqual("\r\n".join(rows[:5]) + "\r\n", tidy.stdout.decode("cp932"))
        self.assertEqual(rows[5:8], [",平均,67.5,,,,75.3,,,", ",最高点,85,,,,90,,,",
                                     ",合計,270,,,,226,,,"])
        self.assertEqual(error_lines(sheet).splitlines()[-3:], [
            f"deviation-rank: line {n}, cell B (名前): {word} is a summary of the class, "
            "not a student: left out (--keep-rows keeps it)"
            for n, word in ((6, "平均"), (7, "最高点"), (8, "合計"))])
        # --keep-rows counts them, as before.
        kept = deviation_rank("--class", "--keep-rows",
                              stdin=(self.STUDENTS + self.SUMMARIES).encode("cp932"))
        self.assertNotEqual(kept.stdout.split(b"\r\n")[1], sheet.stdout.split(b"\r\n")[1])
        self.assertNotIn("summary", error_lines(kept))


class SheetShapes(unittest.TestCase):
    # Sheets as teachers keep them, each in UTF-8, Shift-JIS with CR LF and
    # UTF-16 tab-separated text (a spreadsheet's "Unicode text"); the 偏差値
    # and ranks checked against a computation from the students alone.
    STUDENTS = [("0012", "青木", [72, 80]), ("0013", "井上", [60, 55]), ("0014", "上田", [90, 85]),
                ("0015", "江藤", [66, 71])]
    SHAPES = {
        # A title and a blank row above the header, the average below.
        "titled": ("2学期期末テスト　3年2組,,,\n,,,\n番号,名前,国語,数学\n{rows}平均,,72,72.8\n",
                   ["国語", "数学"], 4),
        # A header of two rows, the term's label spanning its two tests.
        "two rows": ("番号,名前,1学期,\n,,中間,期末\n{rows}", ["1学期 中間", "1学期 期末"], 3),
    }
    ENCODINGS = {
        "utf-8": lambda text: text.encode(),
        "shift-jis": lambda text: text.replace("\n", "\r\n").encode("cp932"),
        "utf-16": lambda text: b"\xff\xfe" + text.replace(",", "\t").encode("utf-16-le"),
    }

    @staticmethod
    def decoded(output):
        if output.startswith(b"\xff\xfe"):
            return output[2:].decode("utf-16-le").replace("\t", ",")
        try:
            return output.decode()
        except UnicodeDecodeError:
            return output.decode("cp932").replace("\r\n", "\n")

    def rows_text(self, unit):
        return "".join(f"{number},{name},{a}{unit},{b}\n" for number, name, (a, b) in self.STUDENTS)

    def test_each_shape_in_each_encoding(self):
        for (shape, (template, subjects, header_line)), (encoding, encode) in (
                (s, e) for s in self.SHAPES.items() for e in self.ENCODINGS.items()):
            with self.subTest(shape=shape, encoding=encoding):
                # A unit after the first subject's scores (72点) reads as the score.
                sheet = template.format(rows=self.rows_text("点"))
                done = deviation_rank("--class", stdin=encode(sheet))
                self.assertEqual(done.returncode, 0, error_lines(done))
                lines = self.decoded(done.stdout).splitlines()
                header = lines.index(next(l for l in lines if l.startswith("番号,")))
                self.assertEqual(lines[:header], [l for l in sheet.splitlines()[:header] if l.strip(",")])
                names = lines[header].split(",")
                for s, subject in enumerate(subjects):
                    scores = [marks[s] for _, _, marks in self.STUDENTS]
                    mean = statistics.fmean(scores)
                    sd = statistics.pstdev(scores)
                    at = names.index(subject + " 偏差値")
                    for k, (number, _, marks) in enumerate(self.STUDENTS):
                        cells = lines[header + 1 + k].split(",")
                        self.assertEqual(cells[0], number)  # leading zeros kept
                        self.assertAlmostEqual(float(cells[at]), 50 + 10 * (marks[s] - mean) / sd,
                                               delta=0.005 + 1e-9)
                        self.assertEqual(int(cells[at + 2]), 1 + sum(x > marks[s] for x in scores))
                said = error_lines(done)
                if shape == "titled":
                    self.assertIn("line 1, cell A: 2学期期末テスト　3年2組 is above the header", said)
                    self.assertIn("line 8, cell A (番号): 平均 is a summary of the class", said)
                    self.assertEqual(lines[-1], "平均,,72,,,,72.8,,,")
                else:
                    self.assertIn("lines 1 to 2 are the header, their names joined: 番号, 名前, "
                                  "1学期 中間, 1学期 期末", said)

    def test_no_header_is_refused(self):
        for encoding, encode in self.ENCODINGS.items():
            with self.subTest(encoding=encoding):
                done = deviation_rank("--class", stdin=encode(self.rows_text("")))
                self.assertEqual(done.returncode, 1)
                self.assertEqual(error_lines(done),
                                 "deviation-rank: line 1: a row of scores with no header row "
                                 "naming the columns above it (--header-row names the header's "
                                 "line)\n")
        # Named, the first row is the header, numbers and all.
        named = deviation_rank("--class", "--header-row", "1",
                               stdin=self.rows_text("").encode())
        self.assertEqual(named.returncode, 0)
        self.assertIn(",青木,72,72 偏差値,", named.stdout.decode().splitlines()[0])


class OutputFile(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_written_whole(self):
        target = os.path.join(self.folder, "results.csv")
        done = deviation_rank("--class", str(CLASSES / "class.csv"), "--output", target)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stdout, b"")
        self.assertEqual(Path(target).read_bytes(), expected("class.expected.csv"))
        self.assertEqual(os.listdir(self.folder), ["results.csv"])

    def test_the_input_is_not_written_over(self):
        source = os.path.join(self.folder, "class.csv")
        shutil.copy(CLASSES / "class.csv", source)
        done = deviation_rank("--class", source, "--output", source)
        self.assertEqual(done.returncode, 2)
        self.assertIn("--output names the input file", error_lines(done))
        self.assertEqual(Path(source).read_bytes(), expected("class.csv"))

    def test_a_folder_that_is_not_there(self):
        target = os.path.join(self.folder, "missing", "results.csv")
        done = deviation_rank("--class", str(CLASSES / "class.csv"), "--output", target)
        self.assertEqual(done.returncode, 1)
        self.assertIn("could not be written", error_lines(done))
        self.assertEqual(os.listdir(self.folder), [])

    def test_a_japanese_file_name(self):
        """A name in Japanese, in and out: on Windows through the wide calls,
        whatever the ANSI code page."""
        source = os.path.join(self.folder, "二年一組の成績.csv")
        target = os.path.join(self.folder, "二年一組の結果.csv")
        shutil.copy(CLASSES / "class.csv", source)
        done = deviation_rank("--class", source, "--output", target)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(Path(target).read_bytes(), expected("class.expected.csv"))


class RefusedTables(unittest.TestCase):
    CASES = [
        (b"a,b\n1,\"2\n3,4\n", "line 2, cell B, character 3 (b): a quoted cell is not closed"),
        (b"a,b\n1,2\n3,4,5\n", "line 3, cell C: the row has more cells than the header"),
        # A quote inside an unquoted cell is a character: the row is line 2's.
        (b"a,b\n5\"6,7,8\n", "line 2, cell C: the row has more cells than the header"),
        (b"", "line 1: the input holds no line"),
        (b"a,b\r\n", "line 2: the input holds a header and no row"),
        (b"a,b\n1,\xFF\n", "line 2, cell B, character 3 (b): bytes that are neither UTF-8 nor Shift-JIS"),
        (b"a,b\n1,2\x00\n", "line 2, cell B, character 4 (b): a NUL byte"),
        (b"a,b\n1," + b"9" * 70000 + b"\n", "line 2, cell B (b): a cell longer than 65536 bytes"),
        (b",".join(b"c%d" % i for i in range(5000)) + b"\n1\n",
         "line 1, cell FAO: more than 4096 cells in a row"),
        ("名前,数学,数学\n1,2,3\n".encode(), "line 1, cell C (数学): a header name used twice, also in cell B"),
    ]

    def test_one_line_with_its_place(self):
        for data, message in self.CASES:
            with self.subTest(message):
                done = deviation_rank("--class", stdin=data)
                self.assertEqual(done.stdout, b"")
                self.assertEqual(error_lines(done), "deviation-rank: " + message + "\n")
                self.assertEqual(done.returncode, 1)

    def test_the_file_is_named(self):
        done = deviation_rank("--class", str(CLASSES / "class.csv"), "--subjects", "理科")
        self.assertEqual(done.returncode, 1)
        self.assertIn("class.csv: no column is named 理科", error_lines(done))


class WorkingBackwards(unittest.TestCase):
    # The outcomes, as the command line says them: standard error and exit code.
    REFUSALS = {
        "sd-not-above-zero": ("--sd must be above 0", 2),
        "any-sd": ("a hensachi of 50 fits any sd: the score is the mean", 1),
        "no-sd": ("no sd above 0 gives that score that hensachi", 1),
    }

    def test_the_table_of_cases(self):
        # The table the interface's test reads too.
        table = Path(__file__).parent.parent / "cases" / "working_backwards.tsv"
        with open(table, encoding="utf-8") as cases:
            rows = [line.split() for line in cases if line.strip() and not line.startswith("#")]
        self.assertGreaterEqual(len(rows), 10)
        for question, first, mean, third, outcome in rows:
            arguments = ["--" + question, first, "--mean", mean,
                         "--sd" if question == "score-for" else "--hensachi", third]
            with self.subTest(arguments):
                done = deviation_rank(*arguments)
                if outcome == "beyond-doubles":
                    what = "raw score" if question == "score-for" else "sd"
                    message, code = f"the {what} leaves the range of a double", 1
                elif outcome in self.REFUSALS:
                    message, code = self.REFUSALS[outcome]
                else:
                    self.assertEqual(done.stdout, f"{float(first):.2f}\t{outcome}\n".encode())
                    self.assertEqual(done.returncode, 0)
                    continue
                self.assertEqual(done.stdout, b"")
                self.assertIn("deviation-rank: " + message, error_lines(done))
                self.assertEqual(done.returncode, code)

    def test_rows_with_a_header(self):
        for arguments, output in [
                (["--score-for", "40", "--mean", "62", "--sd", "12", "--header"],
                 b"hensachi\traw_score\n40.00\t50.00\n"),
                (["--sd-for", "48", "--mean", "60", "--hensachi", "35", "--header"],
                 b"raw_score\tsd\n48.00\t8.00\n")]:
            with self.subTest(arguments):
                done = deviation_rank(*arguments)
                self.assertEqual(done.stdout, output)
                self.assertEqual(done.returncode, 0)


if __name__ == "__main__":
    unittest.main()
