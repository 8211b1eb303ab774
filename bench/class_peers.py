#!/usr/bin/env python3
"""The class mode against its peers, whole processes in one run.

  /usr/bin/python3 bench/class_peers.py [--program build/release/src/deviation-rank] [--runs 3]

Two workloads, each timed for the program and its peers, taking turns; the
CPU time (user + system) and the peak memory (largest resident set) of
each process come from GNU time (Debian's time package):

- a class: 1,000,000 students, a name column and 5 subjects of whole-number
  scores 0 to 100 (about 23 MB of CSV). The program's --class against
  pandas doing the same job: read_csv, each subject's mean, std(ddof=0),
  rank(method='min', ascending=False), the normal tail through scipy, and
  to_csv. Debian's python3-pandas and python3-scipy (the system's Python).
- a batch: the 1,000,000 distinct scores of tools/workloads.py, the
  program's --batch against a plain Python loop over statistics.NormalDist
  writing the same two-decimal column.

Each output goes to a file; the program's is checked to hold a row a
student.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
from workloads import distinct  # noqa: E402

SUBJECTS = ["japanese", "math", "english", "science", "social"]

PANDAS_JOB = """
import sys
import pandas as pd
from scipy.stats import norm
table = pd.read_csv(sys.argv[1])
for subject in %r:
    scores = table[subject]
    mean = scores.mean()
    sd = scores.std(ddof=0)
    hensachi = 50 + 10 * (scores - mean) / sd
    table[subject + " hensachi"] = hensachi.round(2)
    table[subject + " top_percent"] = (100 * norm.sf((hensachi - 50) / 10)).round(2)
    table[subject + " rank"] = scores.rank(method="min", ascending=False).astype(int)
table.to_csv(sys.argv[2], index=False)
""" % SUBJECTS

LOOP_JOB = """
import sys
from statistics import NormalDist
normal = NormalDist()
with open(sys.argv[1]) as source, open(sys.argv[2], "w") as target:
    for line in source:
        token = line.split()[0] if line.strip() else ""
        if not token:
            continue
        score = float(token)
        target.write("%s\\t%.2f\\n" % (token, 100 * (1 - normal.cdf((score - 50) / 10))))
"""


def class_csv(path, students):
    rng = random.Random(26)
    with open(path, "w") as out:
        out.write("name," + ",".join(SUBJECTS) + "\n")
        for i in range(students):
            scores = (min(100, max(0, int(rng.gauss(60, 15)))) for _ in SUBJECTS)
            out.write(f"s{i}," + ",".join(map(str, scores)) + "\n")


def measured(argv, stdin_path, stdout_path):
    """CPU seconds and peak memory in MiB of one run, from GNU time (the
    spawning Python's own memory would count in its child's otherwise)."""
    with tempfile.NamedTemporaryFile("r") as report, open(stdin_path, "rb") as source, \
            open(stdout_path, "wb") as sink:
        subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", report.name, *argv],
                       stdin=source, stdout=sink, stderr=subprocess.DEVNULL, check=True)
        user, system, peak = report.read().split()[-3:]
    return float(user) + float(system), int(peak) / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=str(ROOT / "build/release/src/deviation-rank"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--students", type=int, default=1000000)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        table = folder / "class.csv"
        class_csv(table, args.students)
        scores = folder / "scores.txt"
        scores.write_bytes(distinct(1000000))
        python = "/usr/bin/python3"
        jobs = {
            "class: program --class": ([args.program, "--class", str(table)], os.devnull, True),
            "class: pandas": ([python, "-c", PANDAS_JOB, str(table), str(folder / "pandas.csv")],
                              os.devnull, False),
            "batch: program --batch": ([args.program, "--batch"], str(scores), True),
            "batch: Python loop": ([python, "-c", LOOP_JOB, str(scores), str(folder / "loop.tsv")],
                                   os.devnull, False),
        }
        results = {name: [] for name in jobs}
        for _ in range(args.runs):
            for name, (argv, stdin, writes) in jobs.items():
                target = folder / "out"
                results[name].append(measured(argv, stdin, target))
                if name.startswith("class: program"):
                    lines = target.read_bytes().count(b"\n")
                    assert lines == args.students + 1, lines
        size = table.stat().st_size / 2**20
        print(f"class file {size:.1f} MiB; medians of {args.runs}")
        for name, runs in results.items():
            cpu = statistics.median(r[0] for r in runs)
            peak = statistics.median(r[1] for r in runs)
            print(f"{name:28} CPU {cpu:7.3f} s   peak {peak:8.1f} MiB")
        cpu = {name: statistics.median(r[0] for r in runs) for name, runs in results.items()}
        print(f"pandas / program (class): {cpu['class: pandas'] / cpu['class: program --class']:.2f}")
        print(f"Python loop / program (batch): "
              f"{cpu['batch: Python loop'] / cpu['batch: program --batch']:.2f}")
        peak = statistics.median(r[1] for r in results["class: program --class"])
        print(f"program's peak / file size (class): {peak / size:.2f}")


if __name__ == "__main__":
    main()
