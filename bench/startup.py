#!/usr/bin/env python3
"""Start-up cost: the CPU time of a whole process given a one-line input,
against a C "hello, world" built here with the system's cc.

  python3 bench/startup.py PROGRAM [--runs N]

Each program runs N times, taking turns, with standard input from a file
holding "0" and standard output to /dev/null; the CPU time (user + system)
of each run comes from the kernel's accounting of the child (wait4). Prints
the median and the lowest quartile of each, and their ratio.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
from pathlib import Path

HELLO = '#include <stdio.h>\nint main(void) { puts("hello, world"); return 0; }\n'


def cpu_seconds(argv, stdin_path):
    with open(stdin_path, "rb") as source, open(os.devnull, "wb") as sink:
        pid = os.posix_spawn(argv[0], argv, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, source.fileno(), 0),
                                           (os.POSIX_SPAWN_DUP2, sink.fileno(), 1)])
        _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{argv[0]} failed")
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=2000)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        (folder / "hello.c").write_text(HELLO)
        subprocess.run(["cc", "-O2", "-o", str(folder / "hello"), str(folder / "hello.c")],
                       check=True)
        (folder / "in").write_bytes(b"0\n")
        programs = {"C hello, world": str(folder / "hello"),
                    "deviation-rank": str(Path(args.program).resolve())}
        times = {name: [] for name in programs}
        for _ in range(args.runs):
            for name, path in programs.items():
                times[name].append(cpu_seconds([path], folder / "in"))
    medians = {}
    for name, values in times.items():
        medians[name] = statistics.median(values)
        quartile = statistics.quantiles(values, n=4)[0]
        print(f"{name:16} median {medians[name] * 1e6:7.0f} µs CPU, "
              f"lowest quartile {quartile * 1e6:7.0f} µs")
    print(f"ratio of medians: {medians['deviation-rank'] / medians['C hello, world']:.2f}")


if __name__ == "__main__":
    main()
