"""Saves a picture of the page, with a score answered, for a person to look
at: not a test (it checks nothing), but a step of CI, which keeps the file.

  DEVIATION_RANK_PAGE=build/wasm/web DEVIATION_RANK_NATIVE=build/ci/src/deviation-rank \\
    /usr/bin/python3 tests/browser/screenshot.py build/wasm/page-screenshot.png
"""
import sys

from test_page import Page


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: screenshot.py OUTPUT.png")
    Page.setUpClass()
    try:
        page = Page("test_requests_nothing_but_its_own_files")
        page.open(page.origin + "/index.html#mode=score&score=70&people=1000&target=5")
        page.run_dialogue(["70", "0"])
        page.browser.execute_script("window.scrollTo(0, 0)")
        if not page.browser.save_screenshot(sys.argv[1]):
            sys.exit(f"the browser did not save {sys.argv[1]}")
    finally:
        Page.tearDownClass()
    print(f"saved {sys.argv[1]}")


if __name__ == "__main__":
    main()
