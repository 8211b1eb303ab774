"""The inputs that the comparisons and the benchmarks feed the program, made
in one place: each is the bytes of standard input, one score a line, ending
in a 0 line that ends the dialogue.

  sweep()           every two-decimal score from -100.00 to 900.00
  large_and_long()  scores from 10^16 to 10^300 in several written forms,
                    and long tokens brought back into range by an exponent
  mixed(count)      count scores in mixed written forms, never one that reads 0
  distinct(count)   count distinct scores between -50 and 150, each written with
                    the 17 significant digits that give back its double

and one that is a class, not scores:

  class_file(folder, students)  a UTF-8 CSV of students named 生徒1 ...
                    with whole-number scores in 国語 to 社会; its path
"""
import os
import random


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


def _score_line(rng):
    value = rng.gauss(50, 15) if rng.random() < 0.9 else rng.uniform(-100, 200)
    if abs(value) < 1:
        value = 50.0  # so that no form rounds it to 0, which would end the run
    form = rng.randrange(8)
    if form == 0:
        text = str(int(value) or 1)
    elif form == 1:
        text = f"{value:.1f}"
    elif form == 2:
        text = f"{value:.2f}"
    elif form == 3:
        text = f"+{value:g}" if value > 0 else f"{value:g}"
    elif form == 4:
        text = f"{value:.3e}"
    elif form == 5:
        text = f" \t{value:.2f}"
    elif form == 6:
        text = f"{value:.2f}  点"
    else:
        text = f"{value * 10:.1f}e-1"
    return text.encode("cp932") + (b"\r\n" if rng.random() < 0.5 else b"\n")


def mixed(count):
    rng = random.Random(20261211)
    return b"".join(_score_line(rng) for _ in range(count)) + b"0\r\n"


def distinct(count):
    rng = random.Random(20261212)
    seen = set()
    lines = []
    while len(lines) < count:
        value = rng.uniform(-50, 150)
        if value != 0 and value not in seen:
            seen.add(value)
            lines.append(f"{value:.17g}\n")
    return "".join(lines).encode() + b"0\n"


def class_file(folder, students, subjects=("国語", "数学", "英語", "理科", "社会"), seed=28):
    rng = random.Random(seed)
    path = os.path.join(folder, f"class-{students}.csv")
    with open(path, "w", encoding="utf-8") as out:
        out.write("名前," + ",".join(subjects) + "\n")
        for i in range(students):
            scores = (str(min(100, max(0, int(rng.gauss(60, 15))))) for _ in subjects)
            out.write(f"生徒{i + 1}," + ",".join(scores) + "\n")
    return path
