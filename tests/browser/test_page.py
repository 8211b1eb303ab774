"""The web page in a real browser: headless Chromium driven by Selenium,
against the built page served from 127.0.0.1 and opened from file://. The
dialogue is held to the native program's bytes, the calculator to the
command line's answers; text in a field is a number or a field's error,
never the program's; and axe-core finds nothing serious.

The environment names DEVIATION_RANK_PAGE (the built page's folder),
DEVIATION_RANK_NATIVE (the native program) and DEVIATION_RANK_AXE (axe-core's
axe.min.js, from `npm install --prefix build/npm axe-core`). Runs with
Debian's python3-selenium, chromium and chromium-driver.
"""
import base64
import csv
import functools
import io
import http.server
import os
import re
import subprocess
import sys
import tempfile
import threading
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from workloads import class_file  # noqa: E402

CLASSES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "classes")
WORKBOOKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "workbooks")
PAGE = os.environ["DEVIATION_RANK_PAGE"]
NATIVE = os.environ["DEVIATION_RANK_NATIVE"]
AXE = os.environ.get("DEVIATION_RANK_AXE", "")
# CI sets DEVIATION_RANK_REQUIRE_AXE=1: there a missing axe-core fails the
# accessibility checks instead of skipping them.
if os.environ.get("DEVIATION_RANK_REQUIRE_AXE") == "1" and not os.path.isfile(AXE):
    raise SystemExit(f"DEVIATION_RANK_REQUIRE_AXE=1, but no axe.min.js at {AXE!r}")
# What the page may load: its own folder's files, and nothing else.
PAGE_FILES = {"/" + name for name in os.listdir(PAGE)}
TIMEOUT = 30


# A report's code location depends on the build; only its form is fixed.
LOCATION = re.compile(" の [0-9A-F]{8} で")


def without_location(text):
    return LOCATION.sub(" の XXXXXXXX で", text)


def native(*arguments, stdin=b""):
    return subprocess.run([NATIVE, *arguments], input=stdin, capture_output=True, timeout=TIMEOUT)


class Server(http.server.ThreadingHTTPServer):
    """Serves a folder (the page's) on loopback, and keeps every path asked for."""

    def __init__(self, folder=PAGE):
        self.requested = []
        outer = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                outer.requested.append(self.path)

        super().__init__(("127.0.0.1", 0), functools.partial(Handler, directory=folder))


class Browser(unittest.TestCase):
    """Chromium, the page's server, and what the tests share."""

    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.origin = f"http://127.0.0.1:{cls.server.server_address[1]}"
        cls.profile = tempfile.TemporaryDirectory()
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        # As root, without a sandbox; and none of the browser's own traffic,
        # which this machine's closed network would refuse.
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--disable-default-apps", "--window-size=1000,1400",
                     f"--user-data-dir={cls.profile.name}"):
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        cls.browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        cls.browser.set_page_load_timeout(TIMEOUT)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()
        cls.profile.cleanup()

    def open(self, address=None):
        self.browser.get(address or self.origin + "/index.html")
        try:
            WebDriverWait(self.browser, TIMEOUT).until(
                lambda b: b.execute_script("return document.body.dataset.ready === 'true'"))
        except Exception:
            # What the page said, for the report.
            print("the page did not get ready; its console:", self.browser.get_log("browser"),
                  self.browser.execute_script("return [document.readyState, location.href]"))
            raise

    def text(self, element_id):
        return self.browser.find_element(By.ID, element_id).text

    def type_into(self, element_id, text, leave=True):
        """Types text into a field and, unless leave is false, leaves it (so
        that its error, if any, shows)."""
        field = self.browser.find_element(By.ID, element_id)
        if leave:
            field.clear()
        else:  # clear() leaves the field, as a user who goes on typing does not
            field.send_keys(Keys.CONTROL + "a", Keys.DELETE)
        if text:
            field.send_keys(text)
        else:  # an emptied field: clear() alone fires no input event
            self.browser.execute_script(
                "arguments[0].dispatchEvent(new Event('input', {bubbles: true}))", field)
        if leave:
            self.browser.execute_script("arguments[0].blur()", field)

    # The dialogue, typed line by line, against the native program's --utf-8
    # output for the same lines: the program's own text, without the echoes.
    DIALOGUES = [
        ("two scores", ["70", "0"]),
        ("not a number", ["70", "70abc"]),
        ("too large", ["1e400"]),
        ("infinite", ["1e6000"]),
        ("a long token", ["1" + "0" * 70, "-.", ]),
        ("an empty line waits", ["", "65.5", "0"]),
    ]

    def run_dialogue(self, lines):
        field = self.browser.find_element(By.ID, "line")
        for line in lines:
            field.send_keys(line + Keys.ENTER)
        WebDriverWait(self.browser, TIMEOUT).until(
            lambda b: b.find_element(By.ID, "console").get_attribute("data-exit-code") != "")
        shown = self.browser.execute_script(
            "return [...document.querySelectorAll('#console .out')].map(e => e.textContent).join('')")
        code = int(self.browser.find_element(By.ID, "console").get_attribute("data-exit-code"))
        return without_location(shown), code

    def expected_dialogue(self, lines):
        done = native("--utf-8", stdin="".join(line + "\n" for line in lines).encode())
        return without_location(done.stdout.decode("utf-8")), done.returncode



class Page(Browser):
    """The calculator, the dialogue, the address, the picture, the width."""

    def test_dialogue_as_the_native_program_writes_it(self):
        for name, lines in self.DIALOGUES:
            with self.subTest(name):
                self.open()
                shown, code = self.run_dialogue(lines)
                self.assertEqual((shown, code), self.expected_dialogue(lines))
                # The run has ended: a new one can be started.
                restart = self.browser.find_element(By.ID, "restart")
                self.assertTrue(restart.is_displayed())
        restart.click()
        shown, code = self.run_dialogue(["50", "0"])
        self.assertEqual((shown, code), self.expected_dialogue(["50", "0"]))

    def test_opened_from_a_file(self):
        self.open("file://" + os.path.join(os.path.abspath(PAGE), "index.html"))
        shown, code = self.run_dialogue(["70", "0"])
        self.assertEqual((shown, code), self.expected_dialogue(["70", "0"]))
        self.type_into("score", "63.5")
        self.assertEqual(self.text("top-percent"), "8.85")
        # The class's worker starts from a file:// page too.
        self.browser.execute_script(
            "const box = document.getElementById('class-text'); box.value = arguments[0];"
            "box.dispatchEvent(new Event('input', {bubbles: true}));", "name\tmath\nA\t50\nB\t70\n")
        WebDriverWait(self.browser, TIMEOUT).until(
            lambda b: self.text("class-page-info") == "2 人")

    def test_calculator_answers_as_the_command_line(self):
        self.open()
        for score, people in (("70", "1000"), ("36.5", "40"), ("130.57", "7"), ("-1361.80", "3")):
            with self.subTest(score=score):
                self.type_into("score", score)
                self.type_into("people", people)
                row = native("--batch", "--exact", "--people", people, score).stdout.decode()
                _, top, rank, exact = row.strip().split("\t")
                self.assertEqual((self.text("top-percent"), self.text("rank"), self.text("exact")),
                                 (top, rank, exact))
        # A raw score with the test's mean and standard deviation.
        self.browser.find_element(By.CSS_SELECTOR, "input[name=mode][value=raw]").click()
        self.type_into("score", "72")
        self.type_into("mean", "60")
        self.type_into("sd", "8")
        self.type_into("people", "")
        row = native("--batch", "--exact", "--mean", "60", "--sd", "8", "72").stdout.decode()
        _, hensachi, top, exact = row.strip().split("\t")
        self.assertEqual((self.text("hensachi"), self.text("top-percent"), self.text("exact")),
                         (hensachi, top, exact))
        # The reverse lookup.
        for target in ("5", "0.29", "100", "0"):
            with self.subTest(target=target):
                self.type_into("target", target)
                hensachi, top = native("--top", target).stdout.decode().strip().split("\t")
                self.assertIn(f"偏差値 {hensachi} から", self.text("lookup-answer"))
                self.assertIn(f"上から {top}%", self.text("lookup-answer"))

    def test_a_field_that_is_not_a_number_says_so(self):
        self.open()
        for field, value, message in (("score", "70abc", "数値ではありません"),
                                      ("score", "1e400", "大きすぎます"),
                                      ("people", "0", "1 から 9007199254740992 までの整数を入れてください"),
                                      ("target", "150", "0 から 100 までの数を入れてください")):
            with self.subTest(field=field, value=value):
                self.type_into(field, value)
                self.assertEqual(self.text(field + "-error"), message)
                self.type_into(field, "70" if field != "target" else "5")
                self.assertEqual(self.text(field + "-error"), "")
        self.browser.find_element(By.CSS_SELECTOR, "input[name=mode][value=raw]").click()
        self.type_into("mean", "60")
        self.type_into("sd", "0")
        self.assertEqual(self.text("sd-error"), "0 より大きい数を入れてください")

    def test_messages_say_what_is_wrong_and_where(self):
        self.open()
        self.browser.find_element(By.CSS_SELECTOR, "input[name=mode][value=raw]").click()
        for values, errors in (
                ({"people": "1e20"}, {"people": "1 から 9007199254740992 までの整数を入れてください"}),
                ({"mean": "1e400", "sd": "10"}, {"mean": "大きすぎます", "score": ""}),
                ({"mean": "60", "sd": "1e-320"},
                 {"sd": "この標準偏差では偏差値が大きすぎて、数として扱えません", "score": ""}),
                ({"mean": "abc", "sd": "abc"}, {"mean": "数値ではありません", "sd": "数値ではありません"})):
            with self.subTest(values=values):
                for field in ("people", "mean", "sd"):
                    self.type_into(field, values.get(field, ""))
                for field, message in errors.items():
                    self.assertEqual(self.text(field + "-error"), message, field)

    def test_errors_wait_until_a_field_is_left_or_typing_pauses(self):
        self.open()
        # Switching to raw scores shows no error before anything is typed.
        self.browser.find_element(By.CSS_SELECTOR, "input[name=mode][value=raw]").click()
        self.assertEqual([self.text(f + "-error") for f in ("mean", "sd")], ["", ""])
        # A lone "-" on the way to "-5" is no error yet; left there, it is.
        self.type_into("score", "-", leave=False)
        self.assertEqual(self.text("score-error"), "")
        self.browser.find_element(By.ID, "score").send_keys("5")
        self.browser.execute_script("document.getElementById('score').blur()")
        self.assertEqual(self.text("score-error"), "")
        self.type_into("score", "-", leave=False)
        WebDriverWait(self.browser, TIMEOUT).until(
            lambda b: self.text("score-error") == "数値ではありません")

    # Option text, typed or in a link, is a number that is not one.
    OPTIONS = ["--help", "--version", "--utf-8", "--table"]

    def test_option_text_in_a_field_is_a_fields_error(self):
        self.open()
        self.browser.find_element(By.CSS_SELECTOR, "input[name=mode][value=raw]").click()
        for field in ("score", "mean", "sd", "people", "target"):
            for option in self.OPTIONS:
                with self.subTest(field=field, option=option):
                    self.type_into("score", "70")
                    self.type_into("mean", "60")
                    self.type_into("sd", "10")
                    self.type_into(field, option)
                    self.assertIn(self.text(field + "-error"),
                                  ("数値ではありません", "1 から 9007199254740992 までの整数を入れてください"))
                    self.assertNotIn("usage", self.browser.find_element(By.TAG_NAME, "main").text)
                    self.assertNotIn("undefined", self.text("curve-label"))
        for field in ("goal-hensachi", "goal-mean", "goal-sd", "given-score", "given-mean",
                      "given-hensachi"):
            for option in self.OPTIONS:
                with self.subTest(field=field, option=option):
                    self.type_into(field, option)
                    self.assertEqual(self.text(field + "-error"), "数値ではありません")
        for field in ("score", "mean", "sd", "people", "target"):
            for option in self.OPTIONS:
                with self.subTest(link=option, field=field):
                    self.browser.get("about:blank")
                    values = {"mode": "raw", "score": "70", "mean": "60", "sd": "10",
                              "people": "10", "target": "5", field: option}
                    self.open(self.origin + "/index.html#" +
                              "&".join(f"{k}={v}" for k, v in values.items()))
                    self.assertIn(self.text(field + "-error"),
                                  ("数値ではありません", "1 から 9007199254740992 までの整数を入れてください"))
                    self.assertNotIn("usage", self.browser.find_element(By.TAG_NAME, "main").text)

    def test_full_width_digits_in_every_field(self):
        self.open()
        self.type_into("score", "７０")
        self.type_into("people", "１０００")
        self.type_into("target", "５")
        self.assertEqual((self.text("top-percent"), self.text("rank"), self.text("people-count")),
                         ("2.28", "23", "1000"))
        self.assertIn("上から 5% 以内", self.text("lookup-answer"))
        self.browser.find_element(By.CSS_SELECTOR, "input[name=mode][value=raw]").click()
        self.type_into("score", "７２．５")
        self.type_into("mean", "６０")
        self.type_into("sd", "１０")
        self.assertEqual(self.text("hensachi"), "62.50")
        for field in ("score", "mean", "sd", "people", "target"):
            self.assertEqual(self.text(field + "-error"), "", field)

    def test_numbers_are_shown_as_read_and_far_ones_explained(self):
        self.open()
        self.type_into("score", "70.")
        self.type_into("people", "70.")
        self.assertIn("偏差値 70: 上から 2.28%", self.text("curve-label"))
        self.assertEqual(self.text("people-count"), "70")
        self.assertFalse(self.browser.find_element(By.ID, "outside-note").is_displayed())
        self.type_into("score", "1e20")
        self.assertEqual(self.text("top-percent"), "-1994711402007163650.00")
        self.assertTrue(self.browser.find_element(By.ID, "outside-note").is_displayed())

    def test_unknown_keys_and_a_query_keep_the_defaults(self):
        for address in ("/index.html?fbclid=x", "/index.html#foo=bar", "/index.html?fbclid=x#foo=bar"):
            with self.subTest(address=address):
                self.browser.get("about:blank")
                self.open(self.origin + address)
                self.assertEqual(self.browser.find_element(By.ID, "score").get_attribute("value"),
                                 "70")
                self.assertEqual(self.text("top-percent"), "2.28")
                self.assertEqual([self.text(f + "-error") for f in
                                  ("score", "mean", "sd", "people", "target")], [""] * 5)
        self.browser.get("about:blank")
        self.open(self.origin + "/index.html#score=80&foo=bar")
        self.assertEqual(self.text("top-percent"), "0.14")

    def test_the_focus_moves_to_start_again_when_the_dialogue_ends(self):
        self.open()
        self.run_dialogue(["70", "0"])
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"), "restart")
        self.browser.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"), "line")

    @unittest.skipUnless(os.path.isfile(AXE), f"no axe.min.js at DEVIATION_RANK_AXE ({AXE!r})")
    def test_accessibility_check_finds_nothing_serious(self):
        with open(AXE, encoding="utf-8") as source:
            axe = source.read()
        for width, setup in ((1000, None), (360, "raw")):
            with self.subTest(width=width):
                self.browser.set_window_size(width, 1400)
                try:
                    self.open()
                    if setup == "raw":
                        self.browser.find_element(By.CSS_SELECTOR,
                                                  "input[name=mode][value=raw]").click()
                        self.type_into("score", "abc")
                    self.run_dialogue(["70", "0"])
                    self.browser.execute_script(axe)
                    found = self.browser.execute_async_script(
                        "const done = arguments[arguments.length - 1];"
                        "axe.run(document, {resultTypes: ['violations']})"
                        ".then(r => done(r.violations.map(v => [v.impact, v.id, v.nodes.length])));")
                finally:
                    self.browser.set_window_size(1000, 1400)
                serious = [v for v in found if v[0] in ("serious", "critical")]
                self.assertEqual(serious, [], found)

    def test_every_control_has_a_label_and_keyboard_reaches_it(self):
        self.open()
        unlabelled = self.browser.execute_script(
            "return [...document.querySelectorAll('input, button, select, textarea')]"
            ".filter(e => !e.labels?.length && !e.getAttribute('aria-label') && !e.textContent.trim())"
            ".map(e => e.id || e.name);")
        self.assertEqual(unlabelled, [])
        # Tab from the top visits every visible control, each with a focus ring.
        self.browser.find_element(By.TAG_NAME, "body").click()
        reached = set()
        for _ in range(60):
            ActionChains(self.browser).send_keys(Keys.TAB).perform()
            active = self.browser.switch_to.active_element
            outline = active.value_of_css_property("outline-style")
            reached.add(active.get_attribute("id") or active.get_attribute("value"))
            if active.tag_name in ("input", "button"):
                self.assertNotEqual(outline, "none", active.get_attribute("id"))
        self.assertLessEqual({"score", "people", "target", "goal-hensachi", "given-hensachi",
                              "class-text", "class-file", "line", "send"}, reached)

    def test_the_address_keeps_the_inputs(self):
        self.open()
        self.browser.find_element(By.CSS_SELECTOR, "input[name=mode][value=raw]").click()
        for field, value in (("score", "650"), ("mean", "500"), ("sd", "100"), ("people", "240"),
                             ("target", "10")):
            self.type_into(field, value)
        answers = [self.text(i) for i in ("hensachi", "top-percent", "rank", "lookup-answer")]
        address = self.browser.current_url
        self.browser.get("about:blank")  # then a fresh load of the address
        self.open(address)
        self.assertEqual(
            [self.browser.find_element(By.ID, f).get_attribute("value")
             for f in ("score", "mean", "sd", "people", "target")],
            ["650", "500", "100", "240", "10"])
        self.assertEqual([self.text(i) for i in ("hensachi", "top-percent", "rank", "lookup-answer")],
                         answers)
        # Pasted into the same tab, an address changes only the fragment.
        self.browser.execute_script("location.hash = 'mode=score&score=80'")
        WebDriverWait(self.browser, TIMEOUT).until(lambda b: self.text("top-percent") == "0.14")

    def test_the_picture_shades_the_area_above_the_score(self):
        self.open()
        for score in ("70", "30", "50"):
            with self.subTest(score=score):
                self.type_into("score", score)
                area, marker = self.browser.execute_script(
                    "const a = document.getElementById('curve-area').getBBox();"
                    "const m = document.getElementById('curve-marker');"
                    "return [[a.x, a.width], Number(m.getAttribute('x1'))];")
                self.assertGreater(area[1], 0)
                self.assertAlmostEqual(area[0], marker, delta=0.5)  # begins at the score
                self.assertIn(f"上から {self.text('top-percent')}%", self.text("curve-label"))

    def test_a_phones_width(self):
        self.open()
        try:
            self.browser.set_window_size(360, 800)
            self.type_into("score", "1" + "0" * 70)
            self.run_dialogue(["1" + "0" * 70, "1e6000"])
            overflow = self.browser.execute_script(
                "const width = document.documentElement.clientWidth;"
                "return [...document.querySelectorAll('body *')]"
                ".filter(e => e.getClientRects().length && !e.closest('.scroll-box table')"
                " && e.getBoundingClientRect().right > width + 0.5)"
                ".map(e => e.tagName + '#' + e.id);")
            self.assertEqual(overflow, [])
            width = self.browser.execute_script(
                "return [document.documentElement.scrollWidth, document.documentElement.clientWidth]")
            self.assertLessEqual(width[0], width[1])
        finally:
            self.browser.set_window_size(1000, 1400)

    def test_the_npm_package_works_in_the_browser(self):
        # The package's folder as the build made it, served on its own origin:
        # its ES module imported as a page would import it.
        package = Server(os.path.join(PAGE, "..", "npm", "deviation-rank"))
        threading.Thread(target=package.serve_forever, daemon=True).start()
        try:
            origin = f"http://127.0.0.1:{package.server_address[1]}"
            self.browser.get(origin + "/package.json")
            answers = self.browser.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "import(arguments[0] + '/index.js').then(m => m.load()).then(dr => done(["
                "  dr.answerText(dr.topPercent(70)),"
                "  dr.readClass('name,math\\nA,50\\nB,70\\nC,90\\n').rows(2, 1)[0].results[0].rank,"
                "])).catch(e => done(String(e)));", origin)
        finally:
            package.shutdown()
        self.assertEqual(answers, ["2.28", 1])
        self.assertLessEqual({p.split("?")[0] for p in package.requested},
                             {"/package.json", "/index.js", "/deviation-rank.mjs", "/favicon.ico"})

    def test_requests_nothing_but_its_own_files(self):
        self.browser.execute_cdp_cmd("Network.enable", {})
        self.browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        self.server.requested.clear()
        self.browser.get("about:blank")
        self.open()
        self.type_into("score", "80")
        resources = self.browser.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        for name in resources:
            self.assertTrue(name.startswith(self.origin + "/"), name)
        asked = {path.split("?")[0] for path in self.server.requested}
        self.assertLessEqual(asked, PAGE_FILES)  # no /favicon.ico: the page has its icon
        self.assertIn("/deviation-rank.js", asked)


def two_decimals(number):
    """A number as the program prints it with 2 decimals, from the program:
    --score-for H --mean 0 --sd 10 writes H so in its first column."""
    return native("--score-for", number, "--mean", "0", "--sd", "10").stdout.decode().split()[0]


def for_people(statistics):
    """A line of --summary as the page's statistics show it: the mean and the
    sd with 2 decimals, the rest as written."""
    subject, count, mean, sd, *rest = statistics

    def shown(number):
        if number == "":
            return "—"
        text = two_decimals(number)
        # More digits only where 2 would show 0.00 for a number that is not 0.
        return number if text.lstrip("-") == "0.00" and float(number) != 0 else text
    return [subject, count, shown(mean), shown(sd), *rest]


class Classes(Browser):
    """The class section: its table, statistics and downloads against the
    command line's --class, sorting, selecting, notes, width and speed."""

    def load_text(self, text):
        """Pastes text into the class's box, as a paste gives it."""
        self.browser.execute_script(
            "const box = document.getElementById('class-text'); box.value = arguments[0];"
            "box.dispatchEvent(new Event('input', {bubbles: true}));", text)

    def load_file(self, path):
        self.browser.find_element(By.ID, "class-file").send_keys(os.path.abspath(path))

    def wait_for_class(self, students, summaries=0):
        """Waits for a class of this many students, and of rows that summarise it."""
        shown = (f"{students + summaries} 行（生徒 {students} 人、集計の行 {summaries}）"
                 if summaries else f"{students} 人")
        WebDriverWait(self.browser, 120).until(
            lambda b: self.text("class-page-info").startswith(shown))

    def table(self):
        return self.browser.execute_script(
            "return [...document.querySelectorAll('#class-table tr')].map(r =>"
            " [...r.cells].map(c => c.textContent));")

    def downloaded(self, button):
        """The bytes a download button hands to the browser."""
        self.browser.execute_script(
            "window.savedBlobs = []; const make = URL.createObjectURL;"
            "URL.createObjectURL = (blob) => { window.savedBlobs.push(blob); return make(blob); };")
        self.browser.find_element(By.ID, button).click()
        # The bytes are made by the worker when asked for: the blob comes after.
        WebDriverWait(self.browser, TIMEOUT).until(
            lambda b: b.execute_script("return window.savedBlobs.length") > 0)
        encoded = self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "window.savedBlobs[0].arrayBuffer().then(b => {"
            "  let s = ''; for (const x of new Uint8Array(b)) s += String.fromCharCode(x);"
            "  done(btoa(s)); });")
        return base64.b64decode(encoded)

    def expected_cells(self, path, *options):
        done = native("--class", path, *options)
        text = done.stdout.decode("utf-8" if "sjis" not in path else "cp932").lstrip("\ufeff")
        return list(csv.reader(io.StringIO(text, newline=""),
                               delimiter="\t" if path.endswith(".tsv") else ","))

    def test_a_class_pasted_gives_the_command_lines_table_and_bytes(self):
        self.open()
        path = os.path.join(CLASSES, "class.tsv")
        with open(path, encoding="utf-8") as source:
            self.load_text(source.read())
        self.wait_for_class(6)
        self.assertEqual(self.table(), self.expected_cells(path))
        self.assertEqual(self.downloaded("class-download-bom"), native("--class", "--bom", path).stdout)
        self.assertEqual(self.downloaded("class-download-plain"), native("--class", path).stdout)
        # The statistics, as --summary gives them, the mean and the sd for
        # people: with the 2 decimals the program prints.
        summary = native("--class", "--summary", path).stdout.decode().splitlines()[1:]
        shown = self.browser.execute_script(
            "return [...document.querySelectorAll('#class-statistics tbody tr')].map(r =>"
            " [...r.cells].map(c => c.textContent));")
        self.assertEqual(shown, [for_people(line.split("\t")) for line in summary])

    def test_a_workbook_gives_the_command_lines_table_and_bytes(self):
        self.open()
        path = os.path.join(WORKBOOKS, "libreoffice-class.xlsx")
        self.load_file(path)
        self.wait_for_class(5, summaries=2)  # and the rows of the average and the highest
        # The cells below the sheet's title, as the command line writes them.
        self.assertEqual(self.table(), self.expected_cells(path)[1:])
        self.assertEqual(self.downloaded("class-download-plain"), native("--class", path).stdout)
        with tempfile.TemporaryDirectory() as folder:
            written = os.path.join(folder, "results.xlsx")
            self.assertEqual(native("--class", path, "--output", written).returncode, 0)
            with open(written, "rb") as book:
                self.assertEqual(self.downloaded("class-download-workbook"), book.read())
        # The sheets offered, the one read chosen; the note sheet chosen is refused.
        select = self.browser.find_element(By.ID, "class-sheet")
        self.assertTrue(select.is_displayed())
        self.assertEqual(self.browser.execute_script(
            "return [...arguments[0].options].map(o => [o.textContent, o.selected])", select),
            [["メモ", False], ["3年2組", True]])
        Select(select).select_by_visible_text("メモ")
        WebDriverWait(self.browser, TIMEOUT).until(lambda b: self.text("class-error") != "")
        self.assertEqual(self.text("class-error"), "2 行目: 見出しの行だけで、生徒の行がありません")

    def test_a_shift_jis_file_gives_the_command_lines_table_and_bytes(self):
        self.open()
        path = os.path.join(CLASSES, "class-sjis.csv")
        self.load_file(path)
        self.wait_for_class(6)
        self.assertIn("class-sjis.csv", self.text("class-source"))
        self.assertEqual(self.table(), self.expected_cells(path))
        self.assertEqual(self.downloaded("class-download-plain"), native("--class", path).stdout)
        self.assertEqual(self.downloaded("class-download-bom"),
                         native("--class", "--bom", path).stdout)
        # The options: the sample's deviation and the total, as the command line.
        self.browser.find_element(By.CSS_SELECTOR, "input[name=class-divisor][value=sample]").click()
        self.browser.find_element(By.ID, "class-total").click()
        WebDriverWait(self.browser, TIMEOUT).until(
            lambda b: self.table() == self.expected_cells(path, "--sample", "--total"))

    def test_a_dropped_file_and_the_grid(self):
        self.open()
        with open(os.path.join(CLASSES, "class-sjis.csv"), "rb") as source:
            encoded = base64.b64encode(source.read()).decode()
        # A file dropped on the section, as a drag from the desktop gives it.
        self.browser.execute_script(
            "const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));"
            "const carried = new DataTransfer();"
            "carried.items.add(new File([bytes], 'dropped.csv', {type: 'text/csv'}));"
            "document.getElementById('class-section').dispatchEvent("
            "  new DragEvent('drop', {dataTransfer: carried, bubbles: true, cancelable: true}));",
            encoded)
        self.wait_for_class(6)
        self.assertIn("dropped.csv", self.text("class-source"))
        self.assertEqual(self.table(), self.expected_cells(os.path.join(CLASSES, "class-sjis.csv")))
        # Typed into the grid: a header and two students.
        self.browser.find_element(By.CSS_SELECTOR, "#class-grid-box summary").click()
        cells = self.browser.find_elements(By.CSS_SELECTOR, "#class-grid input")
        for cell, value in zip(cells[3:9], ["青木", "50", "60", "伊藤", "70", "80"]):
            cell.send_keys(value)
        # Each keystroke reads the grid again: the last reading is the one to see.
        WebDriverWait(self.browser, TIMEOUT).until(lambda b: self.table() == [
            ["名前", "国語", "国語 偏差値", "国語 上位%", "国語 順位", "数学", "数学 偏差値",
             "数学 上位%", "数学 順位"],
            ["青木", "50", "40.00", "84.13", "2", "60", "40.00", "84.13", "2"],
            ["伊藤", "70", "60.00", "15.87", "1", "80", "60.00", "15.87", "1"]])
        self.assertEqual(self.text("class-page-info"), "2 人")

    def test_missing_and_bad_cells_are_shown_with_line_and_cell(self):
        self.open()
        self.load_file(os.path.join(CLASSES, "class.csv"))
        self.wait_for_class(6)
        self.assertEqual(self.text("class-notes").splitlines(), [
            "2 行目 E 列（英語）: 「欠席」は点数として読めないので、集計から除きました",
            "5 行目 C 列（国語）: 空欄なので、集計から除きました"])
        self.load_text('name,score\nA,"70\n')
        WebDriverWait(self.browser, TIMEOUT).until(
            lambda b: self.text("class-error") == "2 行目 B 列 3 文字目（score）: 引用符（\"）が閉じていません")
        self.assertFalse(self.browser.find_element(By.ID, "class-results").is_displayed())

    def test_what_a_careless_spreadsheet_holds(self):
        # Option text, a full-width number, a huge one, a number too large for
        # a double and an empty cell, in Shift-JIS with CR LF.
        text = "名前,数学,英語\r\n青木,--help,７０\r\n伊藤,1e400,60\r\n上田,,1e20\r\n江藤,80,50\r\n"
        self.open()
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "careless-sjis.csv")
            with open(path, "wb") as out:
                out.write(text.encode("cp932"))
            self.load_file(path)
            self.wait_for_class(4)
            self.assertEqual(self.table(), self.expected_cells(path))  # 英語 alone: --help is no score
            box = next(e for e in self.browser.find_elements(By.CSS_SELECTOR, "#class-subjects input")
                       if e.get_attribute("value") == "数学")
            box.click()
            expected = self.expected_cells(path, "--subjects", "数学,英語")
            WebDriverWait(self.browser, TIMEOUT).until(lambda b: self.table() == expected)
            summary = native("--class", "--summary", "--subjects", "数学,英語", path).stdout
            shown = self.browser.execute_script(
                "return [...document.querySelectorAll('#class-statistics tbody tr')].map(r =>"
                " [...r.cells].map(c => c.textContent));")
            # As --summary writes them (2.5e+19, not 25000000000000000000), the
            # mean and the sd as the program prints them with 2 decimals.
            self.assertEqual(shown, [for_people(line.split(",")) for line in
                                     summary.decode("cp932").splitlines()[1:]])
        self.assertIn("2 行目 B 列（数学）: 「--help」は点数として読めないので", self.text("class-notes"))
        self.assertIn("「数学」は点数が 2 つ未満か", self.text("class-notes"))
        # A table without a column of numbers says so.
        self.load_text("名前\t数学\n青木\t７０\n伊藤\t--help\n")
        WebDriverWait(self.browser, TIMEOUT).until(
            lambda b: "点数の列が見つかりませんでした" in self.text("class-notes"))

    def test_summary_rows_are_named_and_can_be_counted(self):
        self.open()
        self.load_text("番号\t名前\t国語\n1\t青木\t60\n2\t井上\t70\n3\t上田\t80\n\t平均\t70\n")
        self.wait_for_class(3, summaries=1)  # the summary's row is shown, and not counted
        counted = lambda: self.browser.execute_script(
            "return document.querySelector('#class-statistics tbody tr').cells[1].textContent")
        self.assertEqual(counted(), "3")
        self.assertIn("5 行目 B 列（名前）: 「平均」は集計の行なので、生徒に数えていません",
                      self.text("class-notes"))
        self.browser.find_element(By.ID, "class-keep-rows").click()
        WebDriverWait(self.browser, TIMEOUT).until(lambda b: counted() == "4")
        self.assertNotIn("集計の行", self.text("class-notes"))
        self.assertEqual(self.text("class-page-info"), "4 人")

    def test_sorting_and_selecting_a_student(self):
        self.open()
        self.load_file(os.path.join(CLASSES, "class.csv"))
        self.wait_for_class(6)
        column = self.table()[0].index("数学 偏差値")
        header = self.browser.find_elements(By.CSS_SELECTOR, "#class-table thead th")[column]
        for direction in ("descending", "ascending"):
            header.find_element(By.TAG_NAME, "button").click()
            # Read in one script: the header is made anew as the rows come.
            WebDriverWait(self.browser, TIMEOUT).until(lambda b: b.execute_script(
                "return document.querySelectorAll('#class-table thead th')[arguments[0]]"
                ".getAttribute('aria-sort')", column) == direction)
            values = [float(row[column]) for row in self.table()[1:]]
            self.assertEqual(values, sorted(values, reverse=direction == "descending"))
            header = self.browser.find_elements(By.CSS_SELECTOR, "#class-table thead th")[column]
        # A row chosen by the keyboard is marked on the histogram of its subject.
        Select(self.browser.find_element(By.ID, "class-chart-subject")).select_by_visible_text("数学")
        row = next(r for r in self.browser.find_elements(By.CSS_SELECTOR, "#class-table tbody tr")
                   if "江藤" in r.text)
        row.send_keys(Keys.ENTER)
        self.assertEqual(row.get_attribute("aria-selected"), "true")
        self.assertEqual(self.browser.find_element(By.ID, "class-marker").get_attribute("visibility"),
                         "visible")
        label = self.browser.find_element(By.ID, "class-marker-label").text
        self.assertIn("江藤: 90 点、偏差値 67.20", label)
        # The marker stands over the bar that holds 90.
        marker, bar = self.browser.execute_script(
            "const x = Number(document.getElementById('class-marker').getAttribute('x1'));"
            "const bar = [...document.querySelectorAll('#class-bars rect')].find(r =>"
            " x >= Number(r.getAttribute('x')) - 0.05 && x < Number(r.getAttribute('x')) +"
            " Number(r.getAttribute('width')));"
            "return [x, bar ? bar.querySelector('title').textContent : null];")
        self.assertIsNotNone(bar, marker)
        self.assertTrue(bar.startswith("90 "), bar)

    def test_a_phones_width_with_a_class(self):
        self.open()
        try:
            self.browser.set_window_size(360, 800)
            self.load_file(os.path.join(CLASSES, "class.csv"))
            self.wait_for_class(6)
            overflow = self.browser.execute_script(
                "const width = document.documentElement.clientWidth;"
                "return [...document.querySelectorAll('body *')]"
                ".filter(e => e.getClientRects().length && !e.closest('.scroll-box table')"
                " && e.getBoundingClientRect().right > width + 0.5).map(e => e.tagName + '#' + e.id);")
            self.assertEqual(overflow, [])
            box = self.browser.execute_script(
                "const b = document.getElementById('class-table-box');"
                "return [b.scrollWidth > b.clientWidth, document.documentElement.scrollWidth <="
                " document.documentElement.clientWidth];")
            self.assertEqual(box, [True, True])  # the table scrolls in its box, the page does not
        finally:
            self.browser.set_window_size(1000, 1400)

    def test_a_hundred_thousand_students_shown_a_page_at_a_time(self):
        # How fast is bench/page_class.py's to say; here, what is shown.
        self.open()
        with tempfile.TemporaryDirectory() as folder:
            self.load_file(class_file(folder, 100000))
            self.wait_for_class(100000)
        self.assertEqual(self.text("class-page-info"), "100000 人のうち 1〜200 人目を表示しています")
        self.assertEqual(len(self.table()) - 1, 200)
        self.browser.find_element(By.ID, "class-next").click()
        WebDriverWait(self.browser, TIMEOUT).until(
            lambda b: self.text("class-page-info") == "100000 人のうち 201〜400 人目を表示しています")
        self.assertEqual(self.table()[1][0], "生徒201")
        # The page goes on answering.
        self.type_into("score", "60")
        self.assertEqual(self.text("top-percent"), "15.87")

    # A worker that cannot start: the constructor refuses, or its script
    # fails before its module is ready.
    BROKEN_WORKERS = [
        ("refused", "window.Worker = class { constructor() { throw new Error('no workers'); } };"),
        ("failing", "const RealWorker = window.Worker; window.Worker = class {"
                    " constructor() { return new RealWorker(URL.createObjectURL(new Blob("
                    "['throw new Error(\"broken\")'], {type: 'text/javascript'}))); } };"),
    ]

    def test_a_worker_that_cannot_start_says_so(self):
        for name, script in self.BROKEN_WORKERS:
            with self.subTest(name):
                added = self.browser.execute_cdp_cmd(
                    "Page.addScriptToEvaluateOnNewDocument", {"source": script})
                try:
                    self.open()
                    self.load_text("name,score\nA,70\nB,80\n")
                    WebDriverWait(self.browser, TIMEOUT).until(
                        lambda b: self.text("class-error").startswith("計算の準備ができませんでした"))
                    self.assertIn("ページを読み込み直すか", self.text("class-error"))
                    self.assertFalse(self.browser.find_element(By.ID, "class-results").is_displayed())
                    self.assertNotEqual(self.text("class-page-info"), "計算しています…")
                    # The rest of the page goes on answering.
                    self.type_into("score", "60")
                    self.assertEqual(self.text("top-percent"), "15.87")
                finally:
                    self.browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                                 {"identifier": added["identifier"]})

    def test_working_backwards_as_the_command_line(self):
        self.open()
        for field, value in (("goal-hensachi", "60"), ("goal-mean", "55"), ("goal-sd", "8"),
                             ("given-score", "72"), ("given-mean", "60"), ("given-hensachi", "65")):
            self.type_into(field, value)
        raw = native("--score-for", "60", "--mean", "55", "--sd", "8").stdout.decode().split()[1]
        sd = native("--sd-for", "72", "--mean", "60", "--hensachi", "65").stdout.decode().split()[1]
        self.assertEqual(self.text("goal-answer"), f"偏差値 60 に必要な点数は {raw} 点です")
        self.assertEqual(self.text("given-answer"), f"標準偏差は {sd} です")
        self.type_into("given-hensachi", "50")
        self.assertEqual(self.text("given-answer"),
                         "偏差値 50 は平均点そのもので、どの標準偏差にも合います")

    def test_accessibility_check_with_a_class_loaded(self):
        if not os.path.isfile(AXE):
            self.skipTest(f"no axe.min.js at DEVIATION_RANK_AXE ({AXE!r})")
        with open(AXE, encoding="utf-8") as source:
            axe = source.read()
        self.open()
        self.load_file(os.path.join(CLASSES, "class.csv"))
        self.wait_for_class(6)
        self.browser.find_element(By.CSS_SELECTOR, "#class-table tbody tr").click()
        self.browser.execute_script(axe)
        found = self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document, {resultTypes: ['violations']})"
            ".then(r => done(r.violations.map(v => [v.impact, v.id, v.nodes.length])));")
        self.assertEqual([v for v in found if v[0] in ("serious", "critical")], [], found)


if __name__ == "__main__":
    unittest.main()
