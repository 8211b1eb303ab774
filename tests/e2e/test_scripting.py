"""End-to-end tests of the answers without the dialogue: --batch, --top and
--table with their columns, the usage errors, and --batch against the
dialogue's own answers on the same input."""
import os
import subprocess
import sys
import unittest

from program import PROGRAM, RUNNER, TIMEOUT, run

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from workloads import mixed  # noqa: E402

WINDOWS = PROGRAM.endswith(".exe")
LINE_END = b"\r\n" if WINDOWS else b"\n"


def answer(*arguments, stdin=b""):
    return subprocess.run(RUNNER + [PROGRAM, *arguments], input=stdin, capture_output=True,
                          timeout=TIMEOUT)


def rows(*lines):
    return b"".join(line.encode() + b"\n" for line in lines)


class Batch(unittest.TestCase):
    # (arguments, standard input, expected rows)
    CASES = [
        ("one a line, any line end", [], b"70\n45.5\r\n-5\r0\r\n",
         rows("70\t2.28", "45.5\t67.36", "-5\t100.00", "0\t100.00")),
        ("first token only, blank lines skipped", [], b"\n  70 80\n\t\r\n+7e1 x\n\n",
         rows("70\t2.28", "+7e1\t2.28")),
        ("no final line end", [], b"70", rows("70\t2.28")),
        ("empty input", [], b"", b""),
        ("arguments, not standard input", ["70", "45.5", "-5"], b"60\n",
         rows("70\t2.28", "45.5\t67.36", "-5\t100.00")),
        ("raw scores", ["--mean", "60", "--sd", "8", "--header"], b"72\n60\n",
         rows("raw_score\thensachi\ttop_percent", "72\t65.00\t6.68", "60\t50.00\t50.00")),
        ("rank among N", ["--people", "1000", "--header"], b"70\n0\n130.57\n",
         rows("score\ttop_percent\trank_among_1000", "70\t2.28\t23", "0\t100.00\t1000",
              "130.57\t-0.00\t1")),
        ("exact tail beside the classic answer", ["--exact", "--header"], b"80\n20\n",
         rows("score\ttop_percent\texact_normal_tail", "80\t0.14\t0.13", "20\t99.86\t99.87")),
        ("every column", ["--mean=500", "--sd=100", "--people=40", "--exact"], b"700\n",
         rows("700\t70.00\t2.28\t1\t2.28")),
        ("large answers in full", [], b"1000000\n1e308\n",
         rows("1000000\t-19896.12", "1e308\t-2.0E+0306")),
    ]

    def test_rows(self):
        for name, arguments, stdin, expected in self.CASES:
            with self.subTest(name):
                done = answer("--batch", *arguments, stdin=stdin)
                self.assertEqual(done.stdout, expected)
                self.assertEqual(done.stderr, b"")
                self.assertEqual(done.returncode, 0)

    def test_a_bad_line_is_reported_and_the_run_goes_on(self):
        stdin = b"70\n70abc\n\n1e400\n1e6000 x\n" + b"9" * 60 + b"x\n45\n"
        done = answer("--batch", stdin=stdin)
        self.assertEqual(done.stdout, rows("70\t2.28", "45\t69.15"))
        self.assertEqual(done.stderr, b"".join(
            b"deviation-rank: " + line + LINE_END for line in (
                b"line 2: not a number: 70abc",
                b"line 4: too large for a double: 1e400",
                b"line 5: infinite: 1e6000",
                b"line 6: not a number: " + b"9" * 40 + b"...")))
        self.assertEqual(done.returncode, 1)

    def test_a_raw_score_whose_hensachi_overflows(self):
        done = answer("--batch", "--mean", "0", "--sd", "1e-300", "1e10", "1")
        self.assertEqual(done.stdout, rows("1\t1.0E+0301\t-2.0E+0299"))
        self.assertEqual(done.stderr, b"deviation-rank: argument 1: too large for a double: 1e10" + LINE_END)
        self.assertEqual(done.returncode, 1)

    def test_the_dialogues_answers_line_by_line(self):
        # The benchmark's mixed forms, ending in 0: every answer of the
        # dialogue is the batch's second column, in order.
        stdin = mixed(20000)
        dialogue = run(stdin)
        self.assertEqual(dialogue.returncode, 0)
        marker_before = "上から ".encode("cp932")
        marker_after = "% の位置です".encode("cp932")
        answers = [line.split(marker_before)[1].split(marker_after)[0].strip()
                   for line in dialogue.stdout.split(b"\r\n") if marker_before in line]
        batch = answer("--batch", stdin=stdin)
        self.assertEqual(batch.returncode, 0)
        self.assertEqual([row.split(b"\t")[1] for row in batch.stdout.splitlines()], answers)
        self.assertEqual(len(answers), 20001)


class TopAndTable(unittest.TestCase):
    CASES = [
        (["--top", "5"], rows("66.45\t5.00")),
        (["--top", "0"], rows("88.92\t0.00")),
        (["--top", "100"], rows("0.00\t100.00")),
        (["--top", "0.29", "--header"], rows("hensachi\ttop_percent", "77.54\t0.29")),
        (["--top=2.5", "--people", "200", "--exact"], rows("69.60\t2.50\t6\t2.50")),
        (["--table"], rows("20\t99.86", "25\t99.38", "30\t97.72", "35\t93.32", "40\t84.13",
                           "45\t69.15", "50\t50.00", "55\t30.85", "60\t15.87", "65\t6.68",
                           "70\t2.28", "75\t0.62", "80\t0.14")),
    ]

    def test_answers(self):
        for arguments, expected in self.CASES:
            with self.subTest(arguments):
                done = answer(*arguments)
                self.assertEqual(done.stdout, expected)
                self.assertEqual(done.stderr, b"")
                self.assertEqual(done.returncode, 0)

    def test_table_with_every_column(self):
        done = answer("--table", "--people", "1000", "--exact", "--header")
        lines = done.stdout.splitlines()
        self.assertEqual(lines[0], b"hensachi\ttop_percent\trank_among_1000\texact_normal_tail")
        self.assertEqual(lines[1], b"20\t99.86\t999\t99.87")
        self.assertEqual(lines[-1], b"80\t0.14\t2\t0.13")
        self.assertEqual(len(lines), 14)


class UsageErrors(unittest.TestCase):
    # (arguments, the message after "deviation-rank: ")
    CASES = [
        (["-h"], "unknown option -h (see --help)"),
        (["--HELP"], "unknown option --HELP (see --help)"),
        (["--utf8"], "unknown option --utf8 (see --help)"),
        (["--batch", "--frobnicate"], "unknown option --frobnicate (see --help)"),
        (["--help=1"], "--help takes no value"),
        (["--top"], "--top needs a value"),
        (["--batch", "--mean"], "--mean needs a value"),
        (["--top", "abc"], "--top takes a number, not abc"),
        (["--top", "101"], "--top takes a percentage from 0 to 100"),
        (["--top", "-1"], "--top takes a percentage from 0 to 100"),
        (["--batch", "--mean", "60", "--sd", "0"], "--sd must be above 0"),
        (["--batch", "--mean", "60", "--sd", "-8"], "--sd must be above 0"),
        (["--table", "--people", "0"], "--people takes a whole number from 1 to 9007199254740992"),
        (["--table", "--people", "1.5"],
         "--people takes a whole number from 1 to 9007199254740992"),
        (["--batch", "--table"],
         "choose one of --batch, --top, --table, --class, --score-for and --sd-for"),
        (["--class", "--top", "5"],
         "choose one of --batch, --top, --table, --class, --score-for and --sd-for"),
        (["--batch", "--mean", "60"], "--mean and --sd go together"),
        (["--table", "--mean", "60", "--sd", "8"], "--mean and --sd go with --batch or --score-for"),
        (["--exact"], "--people and --exact go with --batch, --top, --table or --class"),
        (["--header"], "--header goes with --batch, --top, --table, --score-for or --sd-for"),
        (["--class", "--header"],
         "--header goes with --batch, --top, --table, --score-for or --sd-for"),
        (["--total"], "--summary, --total, --sample, --bom, --output, --separator, "
                      "--input-encoding, --subjects, --keep-rows, --header-row and --sheet go with "
                      "--class"),
        (["--class", "--header-row", "0"], "--header-row takes a line N, or lines N-M, from 1 to "
                                           "100, at most 3 lines"),
        (["--class", "--header-row", "2-5"], "--header-row takes a line N, or lines N-M, from 1 "
                                             "to 100, at most 3 lines"),
        (["--class", "a.csv", "b.csv"], "--class reads one table: a file, or - for standard input"),
        (["--class", "--separator", "semicolon"], "--separator takes comma or tab"),
        (["--class", "--input-encoding", "latin-1"], "--input-encoding takes utf-8 or shift-jis"),
        (["--class", "--subjects", "a,,b"], "--subjects takes names with commas between"),
        (["--class", "--output"], "--output needs a value"),
        (["--score-for", "60", "--mean", "50"], "--score-for needs --mean and --sd"),
        (["--sd-for", "72", "--mean", "60"], "--sd-for needs --mean and --hensachi"),
        (["--hensachi", "60"], "--hensachi goes with --sd-for"),
        (["--utf-8", "--shift-jis"], "--utf-8 and --shift-jis cannot be given together"),
        (["--top", "5", "--top", "6"], "--top is given twice"),
        (["--batch", "--exact", "--batch"], "--batch is given twice"),
        (["--table", "--header", "--header=1"], "--header is given twice"),
    ]

    def test_one_line_on_standard_error_and_exit_code_2(self):
        for arguments, message in self.CASES:
            with self.subTest(arguments):
                done = answer(*arguments, stdin=b"70\n0\n")
                self.assertEqual(done.stdout, b"")
                self.assertEqual(done.stderr, b"deviation-rank: " + message.encode() + LINE_END)
                self.assertEqual(done.returncode, 2)

    def test_end_of_options(self):
        """After "--" every argument is a score, even one that looks like an
        option; "--" itself is no score."""
        done = answer("--batch", "--exact", "--", "-5", "--exact", "70")
        self.assertEqual(done.stdout, rows("-5\t100.00\t100.00", "70\t2.28\t2.28"))
        self.assertEqual(done.stderr, b"deviation-rank: argument 2: not a number: --exact" + LINE_END)
        self.assertEqual(done.returncode, 1)

    def test_help_wins(self):
        done = answer("--frobnicate", "--help")
        self.assertEqual(done.returncode, 0)
        self.assertTrue(done.stdout.startswith(b"Usage: deviation-rank"))


if __name__ == "__main__":
    unittest.main()
