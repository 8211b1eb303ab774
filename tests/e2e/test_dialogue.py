"""End-to-end tests of the dialogue: the built program run as a user runs it,
with standard input from files, pipes and a terminal, comparing the exact
bytes of standard output and the exit code."""
import os
import re
import select
import subprocess
import tempfile
import time
import unittest

from program import PROGRAM, PROMPT, RUNNER, TIMEOUT, TITLE, dialogue, result, run


class FileAndPipeRuns(unittest.TestCase):
    # (name, input, expected standard output)
    CASES = [
        ("70 then 0", b"70\r\n0\r\n", dialogue(" 2.28", "100.00")),
        ("LF line ends", b"70\n0\n", dialogue(" 2.28", "100.00")),
        ("CR line ends", b"70\r60\r0\r", dialogue(" 2.28", "15.87", "100.00")),
        ("end of input gives 0", b"70\r\n", dialogue(" 2.28", "100.00")),
        ("no final line end", b"70", dialogue(" 2.28", "100.00")),
        ("empty input", b"", dialogue("100.00")),
        ("blank-only input", b"  \t\r\n \n", dialogue("100.00")),
        ("immediate Ctrl+Z", b"\x1a70\r\n", dialogue("100.00")),
        ("nothing after Ctrl+Z", b"70\x1a\r\n60\r\n", dialogue(" 2.28", "100.00")),
        ("rest of the line dropped", b"70 80\r\n45\t1\n0\n",
         dialogue(" 2.28", "69.15", "100.00")),
        ("empty lines wait without a prompt", b"\r\n\r\n  65.5\r\n0\r\n",
         dialogue(" 6.06", "100.00")),
        ("accepted forms", b"\t 70\n+70\n7e1\n7E+1\n700e-1\n70.\n0\n",
         dialogue(*[" 2.28"] * 6, "100.00")),
        ("a lone point ends", b".\n70\n", dialogue("100.00")),
        ("minus point ends", b"-.\n70\n", dialogue("100.00")),
        ("bare exponent ends", b"e5\n70\n", dialogue("100.00")),
        ("negative zero ends", b"-0\n70\n", dialogue("100.00")),
        ("below the double range reads 0", b"1e-400\n70\n", dialogue("100.00")),
        ("a denormal goes on", b"1e-320\n50\n0\n", dialogue("100.00", "50.00", "100.00")),
        ("largest scores", b"1e308\n1000000\n-1000000\n10050\n0\n",
         dialogue("-2.0E+0306", "-19896.12", "19998.11", "-149.47", "100.00")),
        ("a long token read whole", b"1" + b"0" * 70 + b"\n0.\n",
         dialogue("-2.0E+0068", "100.00")),
        ("a long fraction read whole", b"70." + b"0" * 5000 + b"\n0\n",
         dialogue(" 2.28", "100.00")),
        ("long digits brought back by the exponent", b"7" + b"0" * 4999 + b"e-4998\n0\n",
         dialogue(" 2.28", "100.00")),
        ("double-byte text after the number", b"70 \x95\xce\x8d\xb7\r\n0\r\n",
         dialogue(" 2.28", "100.00")),
    ]

    def test_stdin_from_pipe(self):
        for name, stdin, expected in self.CASES:
            with self.subTest(name):
                done = run(stdin)
                self.assertEqual(done.stdout, expected)
                self.assertEqual(done.stderr, b"")
                self.assertEqual(done.returncode, 0)

    def test_stdin_and_stdout_files(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, stdin, expected in self.CASES:
                with self.subTest(name):
                    source = os.path.join(folder, "in")
                    target = os.path.join(folder, "out")
                    with open(source, "wb") as f:
                        f.write(stdin)
                    with open(source, "rb") as i, open(target, "wb") as o:
                        code = subprocess.run(RUNNER + [PROGRAM], stdin=i, stdout=o,
                                              timeout=TIMEOUT).returncode
                    with open(target, "rb") as f:
                        self.assertEqual(f.read(), expected)
                    self.assertEqual(code, 0)


class PipeBuffering(unittest.TestCase):
    """Output to a pipe is handed over in blocks of 128 bytes, and the rest at
    the end."""

    def available(self, stream, wait):
        ready, _, _ = select.select([stream], [], [], wait)
        return os.read(stream.fileno(), 4096) if ready else b""

    def test_nothing_before_128_bytes(self):
        proc = subprocess.Popen(RUNNER + [PROGRAM], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE)
        try:
            # Title, empty line and prompt: 60 bytes, held back.
            self.assertEqual(self.available(proc.stdout, 1.0), b"")
            proc.stdin.write(b"70\n")
            proc.stdin.flush()
            # One result and the next prompt: 122 bytes, still held back.
            self.assertEqual(self.available(proc.stdout, 1.0), b"")
            proc.stdin.write(b"70\n")
            proc.stdin.flush()
            block = b""
            deadline = time.monotonic() + TIMEOUT
            while len(block) < 128 and time.monotonic() < deadline:
                block += self.available(proc.stdout, 0.5)
            self.assertEqual(block, dialogue(" 2.28", " 2.28")[:128])
            self.assertEqual(self.available(proc.stdout, 0.5), b"")
            proc.stdin.close()
            rest = proc.stdout.read()
            self.assertEqual(block + rest, dialogue(" 2.28", " 2.28", "100.00"))
            self.assertEqual(proc.wait(TIMEOUT), 0)
        finally:
            proc.kill()
            proc.wait()
            proc.stdout.close()


class Terminal(unittest.TestCase):
    """On a terminal every statement is visible at once: each prompt shows
    before the program waits for the score, and each answer as soon as its
    line is read. Natively the screen is compared byte for byte, for each way
    the locale can name its character set; under Wine, which gives a terminal
    the console's file type, Wine's console draws the text (in the locale's
    UTF-8, with escape sequences of its own and its own echo of the line), and
    the drawn text is compared."""

    WINE = any("wine" in part for part in RUNNER)
    LOCALE = ("LC_ALL", "LC_CTYPE", "LANG")
    # (arguments, locale settings, the encoding of the screen)
    CASES = [
        ([], {}, "cp932"),
        ([], {"LANG": "C"}, "cp932"),
        ([], {"LANG": "ja_JP.UTF-8"}, "utf-8"),
        ([], {"LANG": "en_US.utf8"}, "utf-8"),
        ([], {"LC_CTYPE": "C.UTF-8", "LANG": "C"}, "utf-8"),
        ([], {"LC_ALL": "C", "LANG": "ja_JP.UTF-8"}, "cp932"),
        ([], {"LC_ALL": "", "LC_CTYPE": "C.UTF-8"}, "utf-8"),
        (["--shift-jis"], {"LANG": "ja_JP.UTF-8"}, "cp932"),
        (["--utf-8"], {"LANG": "C"}, "utf-8"),
    ]

    def run_on_terminal(self, arguments, settings, steps):
        """Runs the program on a new pseudo-terminal; for each (wanted, typed)
        of steps waits until the screen ends with wanted, then types typed.
        Returns the screen and the exit code."""
        import pty
        import termios
        leader, follower = pty.openpty()
        attributes = termios.tcgetattr(follower)
        attributes[1] &= ~termios.OPOST  # bytes reach the screen unchanged
        if self.WINE:
            # Raw keys from the start, as Wine's console sets them only once
            # the program first reads: Enter is a CR for it to take and echo.
            attributes[0] &= ~termios.ICRNL
            attributes[3] &= ~(termios.ICANON | termios.ECHO)
        termios.tcsetattr(follower, termios.TCSANOW, attributes)
        env = {name: value for name, value in os.environ.items() if name not in self.LOCALE}
        env.update(settings)
        proc = subprocess.Popen(RUNNER + [PROGRAM, *arguments], stdin=follower, stdout=follower,
                                stderr=follower, env=env)
        os.close(follower)
        screen = b""
        try:
            for wanted, typed in steps:
                deadline = time.monotonic() + TIMEOUT
                while not self.shown(screen).endswith(wanted) and time.monotonic() < deadline:
                    ready, _, _ = select.select([leader], [], [], 0.5)
                    if ready:
                        try:
                            screen += os.read(leader, 4096)
                        except OSError:
                            break
                self.assertTrue(self.shown(screen).endswith(wanted), (wanted, screen))
                if typed:
                    os.write(leader, typed)
            return screen, proc.wait(TIMEOUT)
        finally:
            proc.kill()
            proc.wait()
            os.close(leader)

    def shown(self, screen):
        """What a person sees: under Wine, the text without the console's
        escape sequences (its blank at the end of the prompt is a cursor
        move)."""
        if not self.WINE:
            return screen
        return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", screen)

    def test_each_prompt_visible_before_input(self):
        cases = self.CASES[:1] if self.WINE else self.CASES
        for arguments, settings, encoding in cases:
            with self.subTest(arguments=arguments, settings=settings):
                def text(shift_jis):
                    converted = shift_jis.decode("cp932").encode(encoding)
                    # Wine draws in the locale's UTF-8, and no blank ends the prompt.
                    return converted.decode(encoding).encode("utf-8").rstrip(b" ") \
                        if self.WINE else converted
                enter, echo = (b"\r", b"\r\n") if self.WINE else (b"\n", b"\n")
                title, prompt = text(TITLE), text(PROMPT)
                answer = [text(result(" 2.28")), text(result("100.00"))]
                screen, code = self.run_on_terminal(arguments, settings, [
                    (title + prompt, b"70" + enter),
                    (answer[0] + prompt, b"0" + enter),
                    (answer[1], None),
                ])
                self.assertEqual(code, 0)
                # The echo of each score stands between its prompt and its answer.
                self.assertEqual(self.shown(screen), title + prompt + b"70" + echo + answer[0] +
                                 prompt + b"0" + echo + answer[1])


if __name__ == "__main__":
    unittest.main()
