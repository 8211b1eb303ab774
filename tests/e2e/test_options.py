"""End-to-end tests of the command line: --help and --version, arguments
that are not options, and the whole dialogue and report tables again in
--utf-8 mode, their expected bytes converted from the Shift-JIS ones."""
import os
import re
import subprocess
import unittest

import test_dialogue
import test_failures
from program import PROGRAM, PROMPT, RUNNER, TIMEOUT, dialogue, normalise, report, run

WINDOWS = PROGRAM.endswith(".exe")
LINE_END = b"\r\n" if WINDOWS else b"\n"
VERSION = os.environ["DEVIATION_RANK_VERSION"]
SAMPLE = b"70\r\n45\n1e400\n"  # two answers, then a report


def command(*arguments):
    return RUNNER + [PROGRAM, *arguments]


def utf8(shift_jis):
    """The same text in UTF-8: every expectation of the Shift-JIS tables,
    converted rather than written again."""
    return shift_jis.decode("cp932").encode("utf-8")


UTF8_LOCATION = re.compile(" の ([0-9A-F]{8}) で".encode())


def normalise_utf8(output):
    return UTF8_LOCATION.sub(" の XXXXXXXX で".encode(), output)


class InformationOptions(unittest.TestCase):
    def information(self, *arguments):
        done = subprocess.run(command(*arguments), input=b"70\n0\n", capture_output=True,
                              timeout=TIMEOUT)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stderr, b"")
        return done.stdout

    def test_help_covers_the_options_and_exit_codes(self):
        text = self.information("--help")
        self.assertTrue(text.startswith(b"Usage: deviation-rank"), text[:40])
        self.assertTrue(text.isascii())
        lines = text.split(LINE_END)
        self.assertEqual(lines[-1], b"")  # ends with a line end
        self.assertFalse(any(b"\n" in line or b"\r" in line for line in lines))
        for needed in (b"--utf-8", b"--shift-jis", b"--help", b"--version", b"Exit status",
                       b"trapezoid", b"Shift-JIS", b"UTF-8", b"LC_ALL", b"128 bytes"):
            self.assertIn(needed, text)

    def test_version(self):
        self.assertEqual(self.information("--version"),
                         b"deviation-rank " + VERSION.encode() + LINE_END)

    def test_which_option_wins(self):
        help_text = self.information("--help")
        version = self.information("--version")
        for arguments, expected in [(["--version", "--help"], help_text),
                                    (["--utf-8", "--help"], help_text),
                                    (["--help", "extra.txt"], help_text),
                                    (["--utf-8", "--version"], version)]:
            with self.subTest(arguments):
                self.assertEqual(self.information(*arguments), expected)

    def test_system_help_option(self):
        if WINDOWS:
            self.assertEqual(self.information("/?"), self.information("--help"))
        else:
            self.assertEqual(run(SAMPLE).stdout, subprocess.run(
                command("/?"), input=SAMPLE, capture_output=True, timeout=TIMEOUT).stdout)

    def test_help_that_standard_output_does_not_take(self):
        with open("/dev/full", "wb") as full:
            done = subprocess.run(command("--help"), stdout=full, stderr=subprocess.PIPE,
                                  timeout=TIMEOUT)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"did not take", done.stderr)


class OtherArguments(unittest.TestCase):
    def test_are_ignored(self):
        plain = run(SAMPLE)
        self.assertEqual(plain.returncode, 1)
        for arguments in (["scores.txt"], ["70"], ["-5"], ["-"], [""], ["a", "b", "c"],
                          ["--", "--help"]):
            with self.subTest(arguments):
                done = subprocess.run(command(*arguments), input=SAMPLE, capture_output=True,
                                      timeout=TIMEOUT)
                self.assertEqual(normalise(done.stdout), normalise(plain.stdout))
                self.assertEqual(done.returncode, plain.returncode)


    def test_shift_jis_is_what_files_and_pipes_get_anyway(self):
        plain = run(SAMPLE)
        done = subprocess.run(command("--shift-jis"), input=SAMPLE, capture_output=True,
                              timeout=TIMEOUT)
        self.assertEqual(normalise(done.stdout), normalise(plain.stdout))
        self.assertEqual(done.returncode, plain.returncode)


class Utf8Mode(unittest.TestCase):
    def run_utf8(self, stdin, **kwargs):
        return subprocess.run(command("--utf-8"), input=stdin, capture_output=True,
                              timeout=TIMEOUT, **kwargs)

    def test_dialogue_table(self):
        for name, stdin, expected in test_dialogue.FileAndPipeRuns.CASES:
            with self.subTest(name):
                done = self.run_utf8(stdin)
                self.assertEqual(done.stdout, utf8(expected))
                self.assertEqual(done.returncode, 0)

    def test_report_table(self):
        for line, error in test_failures.Reports.CASES:
            with self.subTest(line=line[:20]):
                done = self.run_utf8(b"70\r\n" + line + b"\r\n60\r\n0\r\n")
                expected = utf8(dialogue(" 2.28") + PROMPT + report(*error))
                self.assertEqual(normalise_utf8(done.stdout), expected)
                self.assertEqual(done.returncode, 1)

    def test_report_on_standard_error(self):
        with open("/dev/full", "wb") as full:
            done = subprocess.run(command("--utf-8"), input=b"x\n", stdout=full,
                                  stderr=subprocess.PIPE, timeout=TIMEOUT)
        self.assertEqual(done.returncode, 1)
        text = normalise_utf8(done.stderr).decode("utf-8")
        self.assertRegex(text, r"^EInOutErrorがモジュール .* の XXXXXXXX で発生しました。\n"
                               r"I/O エラー \([0-9]+\)\.\r\n$")


if __name__ == "__main__":
    unittest.main()
