#!/usr/bin/env python3
"""Checks that a static library of the interface defines no global name a
user's program could meet: every strong symbol it defines is the C
interface's (dr_...) or lies in the project's namespace (deviation_rank::),
as do the vtables, type information and guards of its classes. Weak
symbols (templates of the standard library instantiated here, which the
linker merges with the user's own) are allowed.

  python3 tools/check-library-names.py build/ci/src/libdeviation-rank.a [--nm NM]
"""
import argparse
import subprocess
import sys

OURS = ("dr_", "deviation_rank::")
ABOUT_OURS = ("vtable for deviation_rank::", "typeinfo for deviation_rank::",
              "typeinfo name for deviation_rank::", "guard variable for deviation_rank::")
WEAK = set("VWvwu")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("library")
    parser.add_argument("--nm", default="nm")
    args = parser.parse_args()
    listing = subprocess.run([args.nm, "-C", "--defined-only", "--extern-only", args.library],
                             check=True, capture_output=True, text=True).stdout
    strays = set()
    count = 0
    for line in listing.splitlines():
        fields = line.split(" ", 2)
        if len(fields) < 3:
            continue  # an object file's name, or a blank line
        kind, name = fields[1], fields[2]
        count += 1
        if kind in WEAK or name.startswith(OURS + ABOUT_OURS):
            continue
        strays.add(f"{kind} {name}")
    for stray in sorted(strays):
        print("outside the project's names:", stray)
    print(f"{args.library}: {count} defined global symbols, {len(strays)} outside dr_ and "
          "deviation_rank::")
    return 1 if strays or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
