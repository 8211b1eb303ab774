"""Saves pictures of the page for a person to look at: not a test (it
checks nothing), but a step of CI, which keeps the files. At 1000 and 360
pixels wide, each with a very large score (1e20, whose classic answer is no
percentage), with option text typed into a field (--help), with a class
of 40 loaded, its first student chosen, and with the workbook LibreOffice
saved (tests/e2e/workbooks) loaded: page-<width>-large.png,
page-<width>-option.png, page-<width>-class.png and page-<width>-workbook.png
in FOLDER.

  DEVIATION_RANK_PAGE=build/wasm/web DEVIATION_RANK_NATIVE=build/ci/src/deviation-rank \\
    /usr/bin/python3 tests/browser/screenshot.py build/wasm/screenshots
"""
import os
import sys
import tempfile

from test_page import WORKBOOKS, Classes, Page, class_file
from selenium.webdriver.common.by import By

SHOTS = {
    "large": "#mode=score&score=1e20&people=1000&target=5",
    "option": "#mode=score&score=--help&people=1000&target=5",
}


def save(page, name, section=None):
    """Saves the window as FOLDER/name, scrolled to a section first if named."""
    if section:
        page.browser.execute_script(f"document.getElementById('{section}').scrollIntoView()")
    path = os.path.join(sys.argv[1], name)
    if not page.browser.save_screenshot(path):
        sys.exit(f"the browser did not save {path}")
    print(f"saved {path}")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: screenshot.py FOLDER")
    os.makedirs(sys.argv[1], exist_ok=True)
    Page.setUpClass()
    try:
        page = Page("test_requests_nothing_but_its_own_files")
        for width in (1000, 360):
            page.browser.set_window_size(width, 1400)
            for name, fragment in SHOTS.items():
                page.browser.get("about:blank")
                page.open(page.origin + "/index.html" + fragment)
                page.run_dialogue(["70", "0"])
                page.browser.execute_script("window.scrollTo(0, 0)")
                save(page, f"page-{width}-{name}.png")
            # A class of 40, scrolled to its section, its first student chosen.
            classes = Classes("test_a_phones_width_with_a_class")
            classes.browser = page.browser
            page.browser.get("about:blank")
            page.open()
            with tempfile.TemporaryDirectory() as folder:
                classes.load_file(class_file(folder, 40))
                classes.wait_for_class(40)
            page.browser.find_element(By.CSS_SELECTOR, "#class-table tbody tr").click()
            save(page, f"page-{width}-class.png", "class-section")
            # The workbook, its sheets offered, scrolled to the class's section.
            page.browser.get("about:blank")
            page.open()
            classes.load_file(os.path.join(WORKBOOKS, "libreoffice-class.xlsx"))
            classes.wait_for_class(5, summaries=2)
            save(page, f"page-{width}-workbook.png", "class-section")
    finally:
        Page.tearDownClass()


if __name__ == "__main__":
    main()
