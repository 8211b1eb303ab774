#!/usr/bin/env python3
"""Whole-process batch benchmark.

Builds the program with two presets, release (the fast build) and reference
(the C library's expl and no vector road), generates a file of scores in
mixed forms ending in 0 (tools/workloads.py), runs each build with standard
input and output redirected to files, and prints scores per second and peak
resident memory. It also checks that both builds wrote the same bytes.

  python3 bench/batch.py [--scores N] [--runs R] [--sweep] [--memory]

--sweep also runs every two-decimal score from -100.00 to 900.00 through both
builds and compares their output byte for byte.

--memory also compares the peak memory of a one-line input with that of a
1 GiB input (a 512 MiB number token and a 512 MiB line of trailing text) fed
through a pipe.
"""
import argparse
import filecmp
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
from workloads import mixed, sweep  # noqa: E402

BUILDS = {"fast build": "release", "reference build": "reference"}
NEWLINE = b"\n"


def build(preset):
    for step in (["--preset", preset], ["--build", "--preset", preset]):
        subprocess.run(["cmake", *step], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    return ROOT / "build" / preset / "src" / "deviation-rank"


def make_input(path, count):
    path.write_bytes(mixed(count))


def measured(program, report):
    """The command that runs the program under GNU time, which reports the
    program's own peak resident memory; a child of this Python process would
    also count the interpreter's pages."""
    return ["/usr/bin/time", "-f", "%M", "-o", str(report), str(program)]


def run_once(program, source, target):
    report = target.with_suffix(".time")
    with open(source, "rb") as i, open(target, "wb") as o:
        start = time.perf_counter()
        code = subprocess.run(measured(program, report), stdin=i, stdout=o).returncode
        elapsed = time.perf_counter() - start
    if code != 0:
        sys.exit(f"{program} failed")
    return elapsed, int(report.read_text().split()[-1])


def peak_with_pipe(program, chunks, folder):
    report = Path(folder) / "pipe.time"
    proc = subprocess.Popen(measured(program, report), stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL)
    for chunk in chunks:
        proc.stdin.write(chunk)
    proc.stdin.close()
    if proc.wait() != 0:
        sys.exit(f"{program} failed")
    return int(report.read_text().split()[-1])


def huge_input():
    block = 1 << 20
    yield b"70."
    for _ in range(512):
        yield b"0" * block
    yield b"\r\n60 "
    for _ in range(512):
        yield b"x" * block
    yield b"\r\n0\r\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scores", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sweep", action="store_true")
    parser.add_argument("--memory", action="store_true")
    args = parser.parse_args()

    programs = {name: build(preset) for name, preset in BUILDS.items()}
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "scores.txt"
        make_input(source, args.scores)
        print(f"input: {args.scores} scores, {source.stat().st_size / 1e6:.1f} MB")
        # The builds take turns, so that a slow spell of the machine falls on
        # both; the best run of each counts.
        outputs = {name: Path(folder) / f"{name}.out" for name in programs}
        runs = {name: [] for name in programs}
        for _ in range(args.runs):
            for name, program in programs.items():
                runs[name].append(run_once(program, source, outputs[name]))
        seconds = {}
        for name, results in runs.items():
            best = min(elapsed for elapsed, _ in results)
            peak = max(rss for _, rss in results)
            seconds[name] = best
            print(f"{name:16s} {best:7.3f} s  {args.scores / best:12,.0f} scores/s  "
                  f"{best / args.scores * 1e6:6.3f} us/score  peak {peak} KiB")
        same = filecmp.cmp(*outputs.values(), shallow=False)
        results = outputs["fast build"].read_bytes().count("の位置です".encode("cp932"))
        if results != args.scores + 1:
            sys.exit(f"the run answered {results} scores, not {args.scores + 1}")
        print(f"speed-up: {seconds['reference build'] / seconds['fast build']:.2f}x; "
              f"outputs {'identical' if same else 'DIFFER'}")
        if not same:
            sys.exit(1)

    if args.sweep:
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / "sweep.txt"
            data = sweep()
            source.write_bytes(data)
            outputs = []
            for name, program in programs.items():
                target = Path(folder) / f"{name}.sweep"
                run_once(program, source, target)
                outputs.append(target)
            same = filecmp.cmp(*outputs, shallow=False)
            print(f"sweep of {data.count(NEWLINE)} scores from -100.00 to 900.00: outputs "
                  f"{'identical' if same else 'DIFFER'}")
            if not same:
                sys.exit(1)

    if args.memory:
        program = programs["fast build"]
        with tempfile.TemporaryDirectory() as folder:
            small = peak_with_pipe(program, [b"70\r\n"], folder)
            start = time.perf_counter()
            large = peak_with_pipe(program, huge_input(), folder)
            elapsed = time.perf_counter() - start
        print(f"peak memory: one-line input {small} KiB, 1 GiB input {large} KiB "
              f"({elapsed:.1f} s), difference {large - small} KiB")


if __name__ == "__main__":
    main()
