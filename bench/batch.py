#!/usr/bin/env python3
"""Whole-process batch benchmark.

Builds three presets: release (the program), reference (the C library's expl
and no vector road) and floor (the program with the integral replaced by one
multiplication: everything a score costs but the integral). Feeds each two
workloads of 1,000,000 scores ending in 0 (tools/workloads.py), with standard
input and output redirected to files, the builds taking turns: the mixed
written forms, and distinct full-precision scores between -50 and 150. For
each workload it prints the median CPU time (user + system, from the
kernel's accounting of the child) of each build, the ratios program / floor
and reference / program, and the CPU time a score of the integral (program
minus floor), and checks that the program and the reference wrote the same
bytes.

  python3 bench/batch.py [--scores N] [--runs R] [--program PRESET] [--sweep] [--memory]

--program four-lanes times the release build kept to four lanes, as a
processor with AVX2 but no AVX-512 runs it, in place of the release build.

--sweep also runs every two-decimal score from -100.00 to 900.00 through the
program and the reference and compares their output byte for byte.

--memory also compares the peak memory of a one-line input with that of a
1 GiB input (a 512 MiB number token and a 512 MiB line of trailing text) fed
through a pipe.
"""
import argparse
import filecmp
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
from workloads import distinct, mixed, sweep  # noqa: E402

BUILDS = {"program": "release", "reference": "reference", "floor": "floor"}
NEWLINE = b"\n"


def build(preset):
    for step in (["--preset", preset], ["--build", "--preset", preset]):
        subprocess.run(["cmake", *step], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    return ROOT / "build" / preset / "src" / "deviation-rank"


def measured(program, report):
    """The command that runs the program under GNU time, which reports the
    program's own peak resident memory; a child of this Python process would
    also count the interpreter's pages."""
    return ["/usr/bin/time", "-f", "%M", "-o", str(report), str(program)]


def run_once(program, source, target):
    """Runs the program once; returns its wall time, peak memory and CPU time."""
    report = target.with_suffix(".time")
    with open(source, "rb") as i, open(target, "wb") as o:
        start = time.perf_counter()
        pid = os.posix_spawn(measured(program, report)[0], measured(program, report),
                             os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, i.fileno(), 0),
                                                       (os.POSIX_SPAWN_DUP2, o.fileno(), 1)])
        _, status, usage = os.wait4(pid, 0)
        elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} failed")
    return elapsed, int(report.read_text().split()[-1]), usage.ru_utime + usage.ru_stime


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
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--program", default=BUILDS["program"],
                        help="the preset timed as the program (release, or four-lanes)")
    parser.add_argument("--sweep", action="store_true")
    parser.add_argument("--memory", action="store_true")
    args = parser.parse_args()

    presets = dict(BUILDS, program=args.program)
    programs = {name: build(preset) for name, preset in presets.items()}
    for workload, make in (("mixed forms", mixed), ("distinct scores", distinct)):
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / "scores.txt"
            source.write_bytes(make(args.scores))
            print(f"{workload}: {args.scores} scores, {source.stat().st_size / 1e6:.1f} MB, "
                  f"median of {args.runs} runs each, taking turns")
            outputs = {name: Path(folder) / f"{name}.out" for name in programs}
            runs = {name: [] for name in programs}
            for _ in range(args.runs):
                for name, program in programs.items():
                    runs[name].append(run_once(program, source, outputs[name]))
            cpu = {}
            for name, results in runs.items():
                cpu[name] = statistics.median(c for _, _, c in results)
                peak = max(rss for _, rss, _ in results)
                print(f"  {name:10s} {cpu[name]:7.3f} s CPU  {cpu[name] / args.scores * 1e6:6.3f} us a "
                      f"score  peak {peak} KiB")
            same = filecmp.cmp(outputs["program"], outputs["reference"], shallow=False)
            integral = (cpu["program"] - cpu["floor"]) / args.scores * 1e6
            print(f"  program / floor {cpu['program'] / cpu['floor']:.2f}, reference / program "
                  f"{cpu['reference'] / cpu['program']:.2f}, the integral {integral:.3f} us a "
                  f"score; program and reference {'identical' if same else 'DIFFER'}")
            if not same:
                sys.exit(1)

    if args.sweep:
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / "sweep.txt"
            data = sweep()
            source.write_bytes(data)
            outputs = []
            for name in ("program", "reference"):
                program = programs[name]
                target = Path(folder) / f"{name}.sweep"
                run_once(program, source, target)
                outputs.append(target)
            same = filecmp.cmp(*outputs, shallow=False)
            print(f"sweep of {data.count(NEWLINE)} scores from -100.00 to 900.00: outputs "
                  f"{'identical' if same else 'DIFFER'}")
            if not same:
                sys.exit(1)

    if args.memory:
        program = programs["program"]
        with tempfile.TemporaryDirectory() as folder:
            small = peak_with_pipe(program, [b"70\r\n"], folder)
            start = time.perf_counter()
            large = peak_with_pipe(program, huge_input(), folder)
            elapsed = time.perf_counter() - start
        print(f"peak memory: one-line input {small} KiB, 1 GiB input {large} KiB "
              f"({elapsed:.1f} s), difference {large - small} KiB")


if __name__ == "__main__":
    main()
