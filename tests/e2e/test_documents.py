"""Every example that the README, the usage text (--help), the manual page and
the dialogue's header show is run on the built program and compared with the
output shown, and the three documents for users are held to each other: the
same options, the same exit codes in the same words.

The examples are taken from the documents themselves, never copied here:
  - README.md: each inline command `deviation-rank ...` (or `printf ... |
    deviation-rank ...`), with its output where "→" shows one; the terminal
    picture of the dialogue; the failure report;
  - --help: each line "deviation-rank ...", with its output after "->";
  - the manual page: each "$ command" in an .EX block, with the lines that
    follow it up to the next command;
  - src/dialogue/dialogue.h: the picture of the dialogue.
In the one-line notation of the README and --help, " / " separates the
output's lines, blanks its columns, and "..." stands for lines left out.

Each command runs in a POSIX shell, in a folder that holds small files of
scores for the examples that name one, with the program first on the PATH.
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from program import PROGRAM, RUNNER, TIMEOUT

ROOT = Path(__file__).resolve().parents[2]
README = (ROOT / "README.md").read_text(encoding="utf-8")
MANUAL = (ROOT / "doc" / "deviation-rank.1").read_text(encoding="utf-8")
DIALOGUE_HEADER = (ROOT / "src" / "dialogue" / "dialogue.h").read_text(encoding="utf-8")

# The files that examples name, each a few scores ending in 0.
FIXTURES = {"scores.txt": "70\n45.5\n0\n", "raw.txt": "72\n50\n",
            "class.csv": "名前,数学\n青木,50\n伊藤,70\n上田,90\n"}

# The workbook that examples name: the class LibreOffice saved.
WORKBOOKS = {"book.xlsx": Path(__file__).resolve().parent / "workbooks" / "libreoffice-class.xlsx"}

LOCATION = re.compile(r" の [0-9A-F]{8} で")


def help_text():
    done = subprocess.run(RUNNER + [PROGRAM, "--help"], capture_output=True, timeout=TIMEOUT)
    return done.stdout.decode("ascii").replace("\r\n", "\n")


class Shell:
    """A folder with the fixtures and the program, where commands run."""

    def __enter__(self):
        self.folder = tempfile.mkdtemp()
        for name, text in FIXTURES.items():
            Path(self.folder, name).write_text(text)
        for name, source in WORKBOOKS.items():
            shutil.copy(source, Path(self.folder, name))
        bin_folder = Path(self.folder, "bin")
        bin_folder.mkdir()
        launcher = bin_folder / "deviation-rank"
        launcher.write_text("#!/bin/sh\nexec " + " ".join(RUNNER + [os.path.abspath(PROGRAM)])
                            + ' "$@"\n')
        launcher.chmod(0o755)
        self.environment = dict(os.environ, PATH=f"{bin_folder}:{os.environ['PATH']}",
                                LC_ALL="C.UTF-8")
        return self

    def __exit__(self, *exception):
        shutil.rmtree(self.folder)

    def run(self, command):
        return subprocess.run(["sh", "-c", command], cwd=self.folder, env=self.environment,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)


def lines_of(output):
    return output.decode("utf-8").replace("\r\n", "\n").split("\n")[:-1]


def matches_notation(shown, output):
    """Whether the output's lines are the one-line notation's: " / " between
    lines, blanks between columns, "..." for any lines left out."""
    actual = [" ".join(line.split()) for line in lines_of(output)]
    wanted = [" ".join(part.split()) for part in shown.split(" / ")]
    pattern = "\n".join(re.escape(part) if part != "..." else r"(?:.*\n)*.*" for part in wanted)
    return re.fullmatch(pattern, "\n".join(actual)) is not None


def transcripts(blocks, clean=lambda line: line):
    """(command, shown lines) of each "$ command" in blocks of a terminal's
    transcript."""
    found = []
    for block in blocks:
        for line in block.split("\n")[:-1]:
            if line.startswith("$ "):
                found.append([clean(line[2:]), []])
            elif found:
                found[-1][1].append(clean(line))
    return found


def readme_transcripts():
    return transcripts(re.findall(r"^```\n(\$ .*?)^```$", README, re.M | re.S))


def readme_commands():
    """(command, shown output or None) of each inline example of the README."""
    found = []
    for match in re.finditer(r"`((?:printf [^`|]*\| )?deviation-rank(?: [^`]*)?)`"
                             r"(?: → `([^`]*)`)?", README):
        found.append((match.group(1), match.group(2)))
    return found


def help_commands():
    found = []
    for line in help_text().split("\n"):
        match = re.match(r"^ {19}(deviation-rank .*?)(?:\s+-> (.*))?$", line)
        if match:
            found.append((match.group(1).strip(), match.group(2)))
    return found


def unroff(text):
    return (text.replace("\\-", "-").replace("\\(aq", "'").replace("\\e", "\\")
            .replace("\\(mu", "×"))


def manual_commands():
    """(command, shown lines) of each "$ command" in the manual's .EX blocks."""
    return transcripts(re.findall(r"^\.EX\n(.*?)^\.EE$", MANUAL, re.M | re.S), unroff)


class Examples(unittest.TestCase):
    def check_command(self, shell, command):
        """Runs an example, which must succeed; what it says on standard
        error (the class mode's subjects) is not the example's output."""
        done = shell.run(command)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def check_examples(self, examples, least, matches):
        """Runs each (command, shown) of a document, at least least of them;
        where an output is shown, matches(shown, output) must hold."""
        self.assertGreaterEqual(len(examples), least)
        with Shell() as shell:
            for command, shown in examples:
                with self.subTest(command):
                    output = self.check_command(shell, command)
                    if shown:
                        self.assertTrue(matches(shown, output), f"{shown!r} against {output!r}")

    def test_readme(self):
        self.check_examples(readme_commands(), 10, matches_notation)

    def test_help(self):
        self.check_examples(help_commands(), 10, matches_notation)

    def test_readme_transcripts(self):
        self.check_examples(readme_transcripts(), 2,
                            lambda shown, output: lines_of(output) == shown)

    def test_manual(self):
        self.check_examples(manual_commands(), 5,
                            lambda shown, output: lines_of(output) == shown)

    def check_picture(self, lines):
        """A terminal picture: the dialogue with the scores typed after the
        prompts, as a UTF-8 terminal shows it."""
        prompt = "偏差値（0 を入れると終わります）? "
        typed = [line[len(prompt):] for line in lines if line.startswith(prompt)]
        self.assertTrue(typed, lines)
        with Shell() as shell:
            script = "printf '" + "".join(t + "\\n" for t in typed) + "' | deviation-rank --utf-8"
            drawn = lines_of(self.check_command(shell, script))
        # Into a pipe, the answer follows its prompt; on a terminal the
        # typed score and its line end stand between them.
        typed_left = list(typed)
        expected = []
        for line in drawn:
            if line.startswith(prompt):
                expected.append(prompt + typed_left.pop(0))
                expected.append(line[len(prompt):])
            else:
                expected.append(line)
        self.assertEqual(lines, expected)

    def test_readme_dialogue_picture(self):
        block = re.search(r"```\n(偏差値から順位を求める\n.*?)```", README, re.S).group(1)
        self.check_picture(block.split("\n")[:-1])

    def test_header_dialogue_picture(self):
        lines = [line[5:] if line.startswith("//   ") else "" for line in
                 re.search(r"((?://   .*\n|//\n)+)", DIALOGUE_HEADER).group(1).split("\n")[:-1]]
        while lines and lines[0] == "":
            lines.pop(0)
        while lines and lines[-1] == "":
            lines.pop()
        self.check_picture(lines)

    def test_readme_failure_report(self):
        block = re.search(r"```\n(EInOutError.*?)```", README, re.S).group(1)
        with Shell() as shell:
            done = shell.run("printf 'abc\\n' | deviation-rank --utf-8")
        self.assertEqual(done.returncode, 1)
        # Into a pipe, the report follows the last prompt on its line.
        text = done.stdout.decode("utf-8").replace("\r\n", "\n")
        report = text[text.index("EInOutError"):].split("\n")[:-1]
        self.assertEqual([LOCATION.sub(" の X で", line) for line in report],
                         [LOCATION.sub(" の X で", line) for line in block.split("\n")[:-1]])


def help_options():
    """The options that head the lines of --help's option lists."""
    heads = re.findall(r"^  (--\S*(?: \S+)*?)(?: {2,}|$)", help_text(), re.M)
    return {name for head in heads for name in re.findall(r"(?<![\w-])(--[a-z0-9-]*)", head)}


def manual_options():
    """The options that head the manual's .TP paragraphs."""
    heads = re.findall(r"^\.TP\n\.BI? (.*)$", MANUAL, re.M)
    return {name for head in heads for name in re.findall(r"(?<![\w-])(--[a-z0-9-]*)",
                                                          unroff(head))}


def readme_options():
    """The options named in the first column of the README's option table."""
    table = README.split("| option |")[1].split("\n\n")[0]
    rows = [re.split(r"(?<!\\)\|", line)[1] for line in table.split("\n")[2:]]
    return {name for cell in rows for name in re.findall(r"(?<![\w-])(--[a-z0-9-]*)", cell)}


def normalised(text):
    return " ".join(unroff(text).replace("`", "").split()).rstrip(".").lower()


def help_exit_codes():
    section = help_text().split("Exit status:\n")[1]
    return {code: normalised(text)
            for code, text in re.findall(r"^  (\d)  (.*?)(?=^  \d  |\Z)", section, re.M | re.S)}


def manual_exit_codes():
    section = MANUAL.split(".SH EXIT STATUS\n")[1].split(".SH ")[0]
    return {code: normalised(text)
            for code, text in re.findall(r"^\.B (\d)\n(.*?)(?=^\.TP|\Z)", section, re.M | re.S)}


def readme_exit_codes():
    return {code: normalised(text) for code, text in
            re.findall(r"^\| (\d) \| (.*) \|$", README.split("## Exit codes")[1], re.M)}


def help_command_lines():
    """The first option of each command line of --help's usage ("" for the
    dialogue's), in order."""
    usage = help_text().split("\n\n")[0]
    return [re.match(r"\s*(?:Usage: )?deviation-rank ?(\[?--[a-z0-9-]+)?", line).group(1) or ""
            for line in usage.splitlines() if "deviation-rank" in line]


def manual_command_lines():
    """The same, from the manual's synopsis: the line after each
    ".B deviation-rank" begins with the first option, bracketed where it may
    be left out."""
    synopsis = MANUAL.split(".SH SYNOPSIS\n")[1].split(".SH ")[0]
    modes = []
    for block in synopsis.split(".br\n"):
        first = block.splitlines()[1] if len(block.splitlines()) > 1 else ""
        option = re.search(r"(\[ )?(\\-\\-[a-z0-9\\-]+)", first)
        modes.append(("[" if option.group(1) else "") + option.group(2).replace("\\-", "-")
                     if option else "")
    return modes


def header_command_lines():
    """The same, from the command lines that options.h lists."""
    header = (ROOT / "src" / "program" / "options.h").read_text(encoding="utf-8")
    return [match.group(1) or "" for match in
            re.finditer(r"^//   deviation-rank ?(--[a-z0-9-]+)?", header, re.M)]


class HeldTogether(unittest.TestCase):
    def test_the_same_command_lines(self):
        # Each command line, named by its first option; the dialogue's first.
        modes = help_command_lines()
        self.assertEqual(modes, ["[--utf-8", "--batch", "--top", "--table", "--class", "--score-for",
                                 "--sd-for", "--help"])
        self.assertEqual(manual_command_lines(), modes)
        self.assertEqual(set(header_command_lines()) - {"", "--shift-jis", "--utf-8", "--version"},
                         set(modes) - {"[--utf-8"})

    def test_the_same_options(self):
        options = help_options()
        self.assertIn("--batch", options)
        self.assertIn("--", options)
        self.assertEqual(manual_options(), options)
        self.assertEqual(readme_options(), options)

    def test_the_same_exit_codes_in_the_same_words(self):
        codes = help_exit_codes()
        self.assertEqual(sorted(codes), ["0", "1", "2"])
        self.assertEqual(manual_exit_codes(), codes)
        self.assertEqual(readme_exit_codes(), codes)


if __name__ == "__main__":
    unittest.main()
