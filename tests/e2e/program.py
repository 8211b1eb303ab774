"""What the end-to-end tests share: the program under test, how to run it,
and the bytes it writes (the texts in Shift-JIS, the dialogue's lines, the
failure report with its location left open).

The program is named by the environment: DEVIATION_RANK is the executable, and
DEVIATION_RANK_RUNNER an optional command that runs it (an emulator).
"""
import os
import re
import shlex
import subprocess

PROGRAM = os.environ["DEVIATION_RANK"]
RUNNER = shlex.split(os.environ.get("DEVIATION_RANK_RUNNER", ""))
TIMEOUT = 30

CRLF = b"\r\n"


def sjis(text):
    return text.encode("cp932")


TITLE = sjis("偏差値から順位を求める") + CRLF
PROMPT = CRLF + sjis("偏差値（0 を入れると終わります）? ")


def result(percent):
    return sjis("上から ") + percent.encode() + sjis("% の位置です") + CRLF


def dialogue(*percents):
    """The bytes a redirected run writes: the title, then per score the empty
    line, the prompt and the result line."""
    return TITLE + b"".join(PROMPT + result(p) for p in percents)


def report(class_name, message, module=None):
    module = module or os.path.basename(PROGRAM)
    return (sjis(class_name + "がモジュール ") + module.encode() + sjis(" の ") + b"XXXXXXXX" +
            sjis(" で発生しました。") + b"\n" + sjis(message) + b"." + CRLF)


LOCATION = re.compile(rb"( \x82\xCC )[0-9A-F]{8}( \x82\xC5)")  # " の " ... " で"


def normalise(output):
    """Only the 8 hexadecimal digits of the location are left open."""
    return LOCATION.sub(rb"\1XXXXXXXX\2", output)


def run(stdin_bytes, program=None, **kwargs):
    """Runs with standard input and output on pipes."""
    return subprocess.run(RUNNER + [program or PROGRAM], input=stdin_bytes,
                          capture_output=True, timeout=TIMEOUT, **kwargs)
