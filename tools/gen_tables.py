#!/usr/bin/env python3
"""Produces the constant tables of the program.

The constants that are rational (the powers of ten, the decimal 2 pi, the
Shift-JIS bytes) are computed exactly, with Fraction. Those that are not
(2^(j/32), ln 2, a square root) come from Decimal at 80 significant digits,
each operation correctly rounded or nearly so: such a value lies within
APPROXIMATION of the exact one. Every rounding of such a value (to an
extended value, a double, a head and a tail) is checked to give the same
result at both ends of that interval, so the exact value rounds the same: it
lies far enough from every rounding boundary. A constant that did not would
stop the script with its name.

Each table sits in a source file between the lines
    // BEGIN GENERATED <name> (tools/gen_tables.py)
    // END GENERATED <name>
Run without arguments to rewrite those blocks in place; run with --check to
fail (exit 1) when a block differs from what this script computes.
"""
import re
import sys
from decimal import Decimal, Inexact, getcontext
from fractions import Fraction
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

DIGITS = 80
# The relative error of an 80-digit result of a few operations, with room to
# spare (each is within 10^-79 of its exact value).
APPROXIMATION = Fraction(1, 10**77)
checked_count = [0]  # the values decided so far


def power_of_two(j):
    """2^(j/32) at 80 digits, and whether Decimal found it exact (j = 0)."""
    context = getcontext()
    context.clear_flags()
    value = Decimal(2) ** (Decimal(j) / Decimal(32))
    return Fraction(value), not context.flags[Inexact]


def decided(name, rounding, approximate: Fraction, exact=False):
    """rounding(approximate), checked to be what rounding gives anywhere
    within APPROXIMATION of it, and so what the exact value gives (rounding
    is monotonic: the two ends of the interval settle the inside). An exact
    value needs no check."""
    if exact:
        return rounding(approximate)
    ends = [rounding(approximate * (1 - APPROXIMATION)), rounding(approximate * (1 + APPROXIMATION))]
    checked_count[0] += 1
    if ends[0] != ends[1]:
        sys.exit(f"{name}: the 80-digit value lies too near a rounding boundary to be decided")
    return rounding(approximate)


def extended_parts(x: Fraction):
    """Nearest x87 extended value (64-bit significand, ties to even) of x > 0,
    as (significand, binary exponent) with significand in [2^63, 2^64)."""
    assert x > 0
    e = x.numerator.bit_length() - x.denominator.bit_length() - 64
    while x / Fraction(2) ** e >= 2**64:
        e += 1
    while x / Fraction(2) ** e < 2**63:
        e -= 1
    scaled = x / Fraction(2) ** e
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    if m == 2**64:
        m, e = 2**63, e + 1
    return m, e


def extended_literal(x: Fraction) -> str:
    """The C++ expression of the nearest extended value, exact in either
    representation of the extended type."""
    if x == 0:
        return "Extended{0}"
    sign = "-" if x < 0 else ""
    m, e = extended_parts(abs(x))
    return f"{sign}ExtendedFromParts(0x{m:016X}, {e})"


def extended_value(x: Fraction) -> Fraction:
    if x == 0:
        return Fraction(0)
    m, e = extended_parts(abs(x))
    v = m * Fraction(2) ** e
    return v if x > 0 else -v


def powers_of_ten():
    lines = ["// 10^0 .. 10^31"]
    lines += [f"    {extended_literal(Fraction(10) ** n)}," for n in range(32)]
    lines.append("// 10^(32 k), k = 0 .. 15")
    lines += [f"    {extended_literal(Fraction(10) ** (32 * k))}," for k in range(16)]
    lines.append("// 10^(512 k), k = 0 .. 9")
    lines += [f"    {extended_literal(Fraction(10) ** (512 * k))}," for k in range(10)]
    return lines


def exp2_fractions():
    """2^(j/32) for j = 0 .. 31 as a pair (high, low) of extended values whose
    sum carries about 128 bits."""
    getcontext().prec = DIGITS
    lines = []
    for j in range(32):
        approximate, exact = power_of_two(j)
        high = decided(f"2^({j}/32)", extended_value, approximate, exact)
        low = decided(f"2^({j}/32) low", lambda v: extended_value(v - high), approximate, exact)
        lines.append(f"    {{{extended_literal(high)}, {extended_literal(low)}}},")
    return lines


def exp_reduction():
    """ln 2 / 32 split in a head and a tail, and 32 / ln 2, for the two
    exponentials: for Extended a 40-bit head, so that k times it is exact for
    |k| < 2^24; for double lanes a 38-bit head, exact for |k| < 2^15. Both
    heads are the leading bits of the extended ln 2 / 32."""
    getcontext().prec = DIGITS
    ln2_over_32 = Fraction(Decimal(2).ln()) / 32
    m, e = decided("ln2/32", extended_parts, ln2_over_32)
    head40 = Fraction(m >> 24 << 24) * Fraction(2) ** e
    head38 = Fraction(m >> 26 << 26) * Fraction(2) ** e
    inv = 1 / ln2_over_32
    return [
        "// For Extended: k * head exact for |k| < 2^24 (a 40-bit head).",
        f"inline constexpr Extended kThirtyTwoOverLn2 = "
        f"{decided('32/ln2', extended_literal, inv)};",
        f"inline constexpr Extended kLn2Over32Head = {extended_literal(head40)};",
        f"inline constexpr Extended kLn2Over32Tail = "
        f"{decided('ln2/32 tail', lambda v: extended_literal(v - head40), ln2_over_32)};",
        "// For double lanes: k * head exact for |k| < 2^15 (a 38-bit head).",
        f"inline constexpr double kThirtyTwoOverLn2Double = "
        f"{decided('32/ln2 double', lambda v: float(v).hex(), inv)};",
        f"inline constexpr double kLn2Over32HeadDouble = {float(head38).hex()};",
        f"inline constexpr double kLn2Over32TailDouble = "
        f"{decided('ln2/32 tail double', lambda v: float(v - head38).hex(), ln2_over_32)};",
    ]


def two_pi_literal():
    # The scale's constant is the decimal 6.283185307179586477 held as an
    # extended value.
    return [f"constexpr Extended kTwoPi = {extended_literal(Fraction('6.283185307179586477'))};"]


def density_table():
    """Double-double 2^(j/32) / s, j = 0 .. 31, where s is the extended square
    root of the extended 2 pi."""
    getcontext().prec = DIGITS
    two_pi = extended_value(Fraction("6.283185307179586477"))
    root = decided("sqrt(2 pi)", extended_value,
                   Fraction((Decimal(two_pi.numerator) / Decimal(two_pi.denominator)).sqrt()))
    highs, lows = [], []
    for j in range(32):
        power, exact = power_of_two(j)
        approximate = power / root
        high = decided(f"2^({j}/32)/sqrt(2 pi)", float, approximate, exact)
        low = decided(f"2^({j}/32)/sqrt(2 pi) low", lambda v: float(v - Fraction(high)),
                      approximate, exact)
        highs.append(f"    {high.hex()},")
        lows.append(f"    {low.hex()},")
    return (["// The nearest doubles.", "inline constexpr double kScaledExp2High[32] = {"] + highs +
            ["};", "// The rest, rounded to double.", "inline constexpr double kScaledExp2Low[32] = {"] +
            lows + ["};"])


def sjis_escape(text: str) -> str:
    out = []
    for b in text.encode("cp932"):
        out.append(chr(b) if 0x20 <= b < 0x7F and chr(b) not in '"\\?' else f"\\x{b:02X}")
    # Keep a hex escape from swallowing a following hex digit.
    s = ""
    for i, piece in enumerate(out):
        if i and out[i - 1].startswith("\\x") and not piece.startswith("\\x") and piece in "0123456789abcdefABCDEF":
            s += '" "'
        s += piece
    return s


def sjis_texts(path: Path, name="texts"):
    """Every line  {u8"readable", "..."},  in the block gets its bytes from
    the readable text."""
    src = path.read_text(encoding="utf-8")
    block = re.search(rf"// BEGIN GENERATED {name}.*?\n(.*?)// END GENERATED {name}", src, re.S).group(1)
    lines = []
    for line in block.splitlines():
        m = re.match(r'(\s*\{\s*[\w:]+,\s*u8)"((?:[^"\\]|\\.)*)"(,\s*)"(?:[^"\\]|\\.)*(?:"\s*"(?:[^"\\]|\\.)*)*"((?:, "[^"]*")?\},.*)$', line)
        if not m:
            lines.append(line)
            continue
        readable = m.group(2).encode().decode("unicode_escape").encode("latin-1").decode("utf-8")
        lines.append(f'{m.group(1)}"{m.group(2)}"{m.group(3)}"{sjis_escape(readable)}"{m.group(4)}')
    return lines


def shift_jis_table():
    """Code page 932's double-byte characters as Unicode, by lead byte (0x81
    to 0x9F, 0xE0 to 0xFC) and trail byte (0x40 to 0xFC); 0 where the pair
    is not a character. From Python's cp932 codec, which is Windows' own
    table."""
    leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
    lines = []
    for lead in leads:
        row = []
        for trail in range(0x40, 0xFD):
            try:
                text = bytes([lead, trail]).decode("cp932")
                row.append(ord(text) if len(text) == 1 else 0)
            except UnicodeDecodeError:
                row.append(0)
        lines.append(f"    // lead byte 0x{lead:02X}")
        for start in range(0, len(row), 12):
            lines.append("    " + " ".join(f"0x{v:04X}," for v in row[start:start + 12]))
    return lines


BLOCKS = {
    "powers": ("src/numeric/decimal_powers.cpp", lambda p: powers_of_ten()),
    "exp2": ("src/numeric/extended_exp.cpp", lambda p: exp2_fractions()),
    "exp_reduction": ("src/numeric/exp_reduction.h", lambda p: exp_reduction()),
    "two_pi": ("src/numeric/density_definition.cpp", lambda p: two_pi_literal()),
    "density_table": ("src/numeric/fast/density_table.h", lambda p: density_table()),
    "texts": ("src/console/texts.cpp", sjis_texts),
    "class_labels": ("src/classroom/class_labels.cpp", lambda p: sjis_texts(p, "class_labels")),
    "shift_jis": ("src/text/shift_jis.cpp", lambda p: shift_jis_table()),
}


def main(argv):
    check = "--check" in argv
    failed = False
    for name, (rel, make) in BLOCKS.items():
        path = ROOT / rel
        src = path.read_text(encoding="utf-8")
        pattern = re.compile(
            rf"(// BEGIN GENERATED {name} \(tools/gen_tables.py\)\n)(.*?)(// END GENERATED {name})", re.S)
        m = pattern.search(src)
        if not m:
            print(f"{rel}: no block {name}")
            failed = True
            continue
        wanted = "".join(line + "\n" for line in make(path))
        if m.group(2) != wanted:
            if check:
                print(f"{rel}: block {name} differs from the computed table")
                failed = True
            else:
                path.write_text(src[: m.start(2)] + wanted + src[m.end(2):], encoding="utf-8")
                print(f"{rel}: block {name} rewritten")
    if check:
        print("tables: " + ("MISMATCH" if failed else "all blocks match") +
              f"; {checked_count[0]} values from 80-digit decimals, each decided")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
