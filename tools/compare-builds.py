#!/usr/bin/env python3
"""Runs two builds of the program on the same inputs and compares their bytes:
every two-decimal score from -100.00 to 900.00, and a seeded sample of scores
from 10^16 to 10^300 (both signs, in several written forms) and of long tokens
(up to 4,800 digits, with an exponent that brings them back into range); the
inputs come from workloads.py. Then the class of a sample workbook (the one
LibreOffice saved, tests/e2e/workbooks/) through both, as text and as the
workbook each writes.

  python3 tools/compare-builds.py PROGRAM_A PROGRAM_B [--runner-b "qemu-aarch64 -L /usr/aarch64-linux-gnu"]
  python3 tools/compare-builds.py PROGRAM_A PROGRAM_B.exe --runner-b "tools/wine.sh x86_64 run" \
    --workbook-only

--no-workbook leaves the workbook out, for the web module run by Node, which
reads no files (the page's test compares its workbook's bytes instead).
--workbook-only compares the sample workbook's results alone, and not what
the program says on standard error, which a Windows console gets in code
page 932: the dialogue's line ends are a Windows program's own there.

Exits 1 when any output differs, naming the first differing line.
"""
import argparse
import os
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

from workloads import large_and_long, sweep


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program_a")
    parser.add_argument("program_b")
    parser.add_argument("--runner-b", default="", help="a command that runs PROGRAM_B (an emulator)")
    parser.add_argument("--workbook-only", action="store_true",
                        help="compare the sample workbook's results only")
    parser.add_argument("--no-workbook", action="store_true",
                        help="leave the workbook out (a PROGRAM_B that reads no files)")
    args = parser.parse_args()
    failed = False
    comparisons = (() if args.workbook_only else
                   (("two-decimal sweep", sweep()), ("large scores and long tokens", large_and_long())))
    for name, data in comparisons:
        a = subprocess.run([args.program_a], input=data, capture_output=True, check=False)
        b = subprocess.run(shlex.split(args.runner_b) + [args.program_b], input=data,
                           capture_output=True, check=False)
        answers = a.stdout.count(b"%")
        if a.stdout == b.stdout and a.returncode == b.returncode == 0:
            print(f"{name}: identical, {answers} answers, {len(a.stdout)} bytes")
            continue
        failed = True
        lines_a = a.stdout.split(b"\n")
        lines_b = b.stdout.split(b"\n")
        first = next((i for i, (x, y) in enumerate(zip(lines_a, lines_b)) if x != y),
                     min(len(lines_a), len(lines_b)))
        print(f"{name}: DIFFERENT (exit codes {a.returncode} and {b.returncode}), "
              f"first at output line {first + 1}")
    if not args.no_workbook:
        failed = not same_workbook_results(args) or failed
    sys.exit(1 if failed else 0)


SAMPLE_WORKBOOK = (Path(__file__).resolve().parents[1] / "tests" / "e2e" / "workbooks"
                   / "libreoffice-class.xlsx")


def same_workbook_results(args):
    """Whether both builds give the sample workbook's class the same bytes."""
    outputs = []
    with tempfile.TemporaryDirectory() as folder:
        for which, (program, runner) in enumerate(((args.program_a, ""),
                                                   (args.program_b, args.runner_b))):
            written = os.path.join(folder, f"{which}.xlsx")
            command = shlex.split(runner) + [program, "--class", str(SAMPLE_WORKBOOK)]
            text = subprocess.run(command, capture_output=True, check=False)
            book = subprocess.run(command + ["--output", written], capture_output=True,
                                  check=False)
            outputs.append((text.returncode, text.stdout,
                            b"" if args.workbook_only else text.stderr, book.returncode,
                            Path(written).read_bytes() if book.returncode == 0 else b""))
    same = outputs[0] == outputs[1] and outputs[0][0] == 0 and outputs[0][3] == 0
    print(f"sample workbook: {'identical' if same else 'DIFFERENT'}, "
          f"{len(outputs[0][1])} bytes of text and {len(outputs[0][4])} of workbook")
    return same


if __name__ == "__main__":
    main()
