#!/usr/bin/python3
"""The class on the page, timed in headless Chromium (performance.now in the
page): how long a change of option takes to show on a class of 1,000
students, and, for a file of 100,000 students, the time from choosing it to
its first rows shown and the page's longest pause meanwhile (the longest
wait of a 10 ms timer). Prints each run's figures and their medians; it
judges nothing.

  /usr/bin/python3 bench/page_class.py build/wasm/web [--runs 5]

Runs with Debian's python3-selenium, chromium and chromium-driver.
"""
import argparse
import os
import statistics
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from workloads import class_file  # noqa: E402

CHANGE = """
const done = arguments[arguments.length - 1];
const section = document.getElementById('class-section');
const start = performance.now();
section.addEventListener('classupdated', () => done(performance.now() - start), {once: true});
document.querySelector(`input[name=class-divisor][value=${arguments[0]}]`).click();
"""

WATCH = """
window.longestGap = 0; let last = performance.now();
window.gapTimer = setInterval(() => { const now = performance.now();
  window.longestGap = Math.max(window.longestGap, now - last); last = now; }, 10);
window.chosenAt = performance.now();
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    page = "file://" + os.path.join(os.path.abspath(args.page), "index.html")
    with tempfile.TemporaryDirectory() as folder:
        small = class_file(folder, 1000)
        large = class_file(folder, 100000)
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-background-networking", "--disable-component-update",
                     "--no-first-run", "--window-size=1000,1400",
                     f"--user-data-dir={os.path.join(folder, 'profile')}"):
            options.add_argument(flag)
        browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        browser.set_script_timeout(120)
        ready = lambda b: b.execute_script("return document.body.dataset.ready === 'true'")
        shown = lambda students: lambda b: b.find_element(By.ID, "class-page-info").text.startswith(
            f"{students} 人")
        try:
            changes, first_rows, pauses = [], [], []
            for _ in range(args.runs):
                browser.get(page)
                WebDriverWait(browser, 60).until(ready)
                browser.find_element(By.ID, "class-file").send_keys(small)
                WebDriverWait(browser, 60).until(shown(1000))
                for value in ("sample", "population"):
                    changes.append(browser.execute_async_script(CHANGE, value))
                browser.get(page)
                WebDriverWait(browser, 60).until(ready)
                browser.execute_script(WATCH)
                browser.find_element(By.ID, "class-file").send_keys(large)
                WebDriverWait(browser, 120).until(shown(100000))
                first_rows.append(browser.execute_script(
                    "return performance.now() - window.chosenAt"))
                pauses.append(browser.execute_script(
                    "clearInterval(window.gapTimer); return window.longestGap"))
        finally:
            browser.quit()
    print(f"1,000 students, a change of option shown: {sorted(round(t) for t in changes)} ms, "
          f"median {statistics.median(changes):.0f} ms")
    print(f"100,000 students, choosing the file to the first rows: "
          f"{sorted(round(t) for t in first_rows)} ms, median {statistics.median(first_rows):.0f} ms")
    print(f"100,000 students, the page's longest pause: {sorted(round(t) for t in pauses)} ms, "
          f"median {statistics.median(pauses):.0f} ms")


if __name__ == "__main__":
    main()
