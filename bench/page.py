#!/usr/bin/python3
"""Time per score in the web page against the native program: the same
--batch run on every two-decimal score from -100.00 to 900.00, inside headless
Chromium (the page's module, timed in the page with performance.now) and
natively (timed around the process), taking turns; prints the medians and
checks that both wrote the same bytes.

  /usr/bin/python3 bench/page.py build/wasm/web build/release/src/deviation-rank [--runs 5]

Runs with Debian's python3-selenium, chromium and chromium-driver.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from workloads import sweep  # noqa: E402

TIMED_RUN = """
const [input, done] = [arguments[0], arguments[arguments.length - 1]];
createDeviationRank().then((program) => {
  const bytes = new TextEncoder().encode(input);
  const args = new TextEncoder().encode('--batch\\0\\0');
  const at = program._malloc(bytes.length), argsAt = program._malloc(args.length);
  program.HEAPU8.set(bytes, at);
  program.HEAPU8.set(args, argsAt);
  const start = performance.now();
  const code = program._dr_run(argsAt, at, bytes.length, 0);
  const seconds = (performance.now() - start) / 1000;
  const out = program.HEAPU8.slice(program._dr_output(), program._dr_output() + program._dr_output_size());
  done([code, seconds, new TextDecoder().decode(out)]);
});
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("native")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    data = sweep()
    scores = data.count(b"\n")
    with tempfile.TemporaryDirectory() as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-background-networking", "--disable-component-update",
                     "--no-first-run", f"--user-data-dir={profile}"):
            options.add_argument(flag)
        browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        browser.set_script_timeout(300)
        try:
            browser.get("file://" + os.path.join(os.path.abspath(args.page), "index.html"))
            page, native = [], []
            for _ in range(args.runs):
                code, seconds, page_out = browser.execute_async_script(TIMED_RUN, data.decode())
                page.append(seconds)
                start = time.perf_counter()
                done = subprocess.run([args.native, "--batch"], input=data, capture_output=True)
                native.append(time.perf_counter() - start)
                if code != 0 or done.returncode != 0 or page_out.encode() != done.stdout:
                    sys.exit("the page and the native program answered differently")
        finally:
            browser.quit()
    page_median, native_median = statistics.median(page), statistics.median(native)
    print(f"{scores} scores, {args.runs} runs each, taking turns; outputs identical")
    print(f"page    median {page_median:.3f} s, {page_median / scores * 1e6:.2f} us a score")
    print(f"native  median {native_median:.3f} s, {native_median / scores * 1e6:.2f} us a score "
          "(whole process)")
    print(f"page / native: {page_median / native_median:.1f}")


if __name__ == "__main__":
    main()
