"""Each subject's mean and standard deviation against exact rational
arithmetic (Python's fractions): random classes of many sizes, scales and
offsets, scores near 10^15 and scores with many decimals, through --class
--summary, whose numbers are written in the fewest digits that read back as
the double. The mean must be the exact mean correctly rounded to double,
and the population's and the sample's deviations the exact ones."""
import random
import unittest
from decimal import Decimal, getcontext
from fractions import Fraction

from program import PROGRAM, RUNNER, TIMEOUT
import subprocess

getcontext().prec = 80


def correctly_rounded_root(value):
    """The double nearest to the square root of a non-negative Fraction: the
    root to 80 digits, which float() rounds once more; exact squares stay
    exact."""
    if value == 0:
        return 0.0
    root = (Decimal(value.numerator) / Decimal(value.denominator)).sqrt()
    return float(root)


def summary(scores_by_subject, *options):
    names = list(scores_by_subject)
    rows = ["name," + ",".join(names)]
    for i in range(len(scores_by_subject[names[0]])):
        rows.append(f"s{i}," + ",".join(repr(scores_by_subject[n][i]) for n in names))
    done = subprocess.run(RUNNER + [PROGRAM, "--class", "--summary", *options],
                          input=("\n".join(rows) + "\n").encode(), capture_output=True,
                          timeout=TIMEOUT, check=True)
    lines = done.stdout.decode().splitlines()[1:]
    return {line.split(",")[0]: [float(v) for v in line.split(",")[2:4]] for line in lines}


def classes():
    rng = random.Random(2026)
    for size in (2, 3, 7, 40, 1000, 30000):
        for scale, offset in ((10, 60), (1e-3, 0.5), (1e6, -3e6), (1, 1e15), (250, 0)):
            yield f"n{size}_s{scale}_o{offset}", [
                rng.gauss(offset, scale) for _ in range(size)]
    # Many decimals, and whole scores 0 to 100 as a test gives them.
    yield "decimals", [float(f"{rng.uniform(0, 100):.15f}") for _ in range(500)]
    yield "whole", [float(rng.randint(0, 100)) for _ in range(2000)]
    yield "near_1e15", [1e15 + rng.randint(-3, 3) + 0.125 * rng.randint(0, 7)
                        for _ in range(300)]


class ExactStatistics(unittest.TestCase):
    def test_mean_and_deviation_are_correctly_rounded(self):
        for name, scores in classes():
            exact = [Fraction(x) for x in scores]
            n = len(exact)
            mean = sum(exact) / n
            squares = sum((x - mean) ** 2 for x in exact)
            for options, divisor in (((), n), (("--sample",), n - 1)):
                with self.subTest(name=name, options=options):
                    got_mean, got_sd = summary({"score": scores}, *options)["score"]
                    self.assertEqual(got_mean, float(mean))
                    self.assertEqual(got_sd, correctly_rounded_root(squares / divisor))


if __name__ == "__main__":
    unittest.main()
