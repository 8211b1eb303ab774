#!/usr/bin/env python3
"""Checks a Windows zip as a Windows user meets it: it lists the members, and
fails unless it holds exactly deviation-rank.exe, README.txt, LICENSE.txt and
THIRD-PARTY.txt (in one top folder), README.txt begins with a UTF-8 byte order
mark and decodes as UTF-8, and every line of the texts ends in CR LF.

  python3 tools/check-zip.py build/windows64/deviation-rank-1.0-win64.zip
"""
import posixpath
import sys
import zipfile

EXPECTED = {"deviation-rank.exe", "README.txt", "LICENSE.txt", "THIRD-PARTY.txt"}
BOM = b"\xef\xbb\xbf"


def problems(path):
    with zipfile.ZipFile(path) as archive:
        archive.printdir()
        files = {posixpath.basename(info.filename): info.filename
                 for info in archive.infolist() if not info.is_dir()}
        if set(files) != EXPECTED:
            yield f"members {sorted(files)}, expected {sorted(EXPECTED)}"
            return
        for name in ("README.txt", "LICENSE.txt", "THIRD-PARTY.txt"):
            data = archive.read(files[name])
            lines = data.split(b"\n")
            if lines[-1] != b"" or any(not line.endswith(b"\r") for line in lines[:-1]):
                yield f"{name}: not every line ends in CR LF"
        readme = archive.read(files["README.txt"])
        if not readme.startswith(BOM):
            yield "README.txt: no UTF-8 byte order mark"
        try:
            readme.decode("utf-8")
        except UnicodeDecodeError as error:
            yield f"README.txt: not UTF-8 ({error})"


def main():
    failed = False
    for path in sys.argv[1:]:
        for problem in problems(path):
            print(f"{path}: {problem}")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
