#!/usr/bin/env python3
"""Runs two builds of the program on the same inputs and compares their bytes:
every two-decimal score from -100.00 to 900.00, and a seeded sample of scores
from 10^16 to 10^300 (both signs, in several written forms) and of long tokens
(up to 4,800 digits, with an exponent that brings them back into range).

  python3 tools/compare-builds.py PROGRAM_A PROGRAM_B [--runner-b "qemu-aarch64 -L /usr/aarch64-linux-gnu"]

Exits 1 when any output differs, naming the first differing line.
"""
import argparse
import random
import shlex
import subprocess
import sys


def sweep():
    lines = [f"{i / 100:.2f}" for i in range(-10000, 90001) if i != 0]
    return ("\n".join(lines) + "\n0\n").encode()


def large_and_long():
    rng = random.Random(5)
    lines = []
    for i in range(3000):
        e = rng.uniform(16, 300)
        if i % 3:
            text = f"{10 ** e:.{rng.randrange(1, 20)}e}"
        elif e < 40:
            text = f"{int(10 ** e)}"
        else:
            text = f"{rng.uniform(1, 10):.17f}e{int(e)}"
        lines.append("-" + text if i % 2 else text)
    for i in range(1000):
        k = rng.randrange(60, 4800)
        digits = str(rng.randrange(1, 10)) + "".join(rng.choice("0123456789") for _ in range(k))
        fraction = ("." + "".join(rng.choice("0123456789") for _ in range(rng.randrange(200)))
                    if i % 2 else "")
        lines.append(f"{digits}{fraction}e{-k + rng.randrange(-300, 300)}")
    return ("\n".join(lines) + "\n0\n").encode()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program_a")
    parser.add_argument("program_b")
    parser.add_argument("--runner-b", default="", help="a command that runs PROGRAM_B (an emulator)")
    args = parser.parse_args()
    failed = False
    for name, data in (("two-decimal sweep", sweep()), ("large scores and long tokens", large_and_long())):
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
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
