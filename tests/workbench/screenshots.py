"""Makes the README's pictures of the workbench: the editor with a diagnostic
under its line, and the charts of a run.

    PYTHONPATH=build/python /usr/bin/python3 tests/workbench/screenshots.py docs
"""

import os
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from werkzeug.serving import make_server

from designflood.workbench.__main__ import free_port
from designflood.workbench.app import create_app
from designflood.workbench.engine import default_engine


def browser():
    options = webdriver.ChromeOptions()
    for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=1500,900", "--hide-scrollbars",
                     f"--user-data-dir={tempfile.mkdtemp()}"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.binary_location = "/usr/bin/chromium"
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def settle(driver, script):
    for _ in range(200):
        if driver.execute_script(script):
            return
        time.sleep(0.05)
    raise RuntimeError(f"the page never came to: {script}")


def main(folder):
    port = free_port()
    server = make_server("127.0.0.1", port, create_app(default_engine(), port=port),
                         threaded=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    driver = browser()
    try:
        driver.get(f"http://127.0.0.1:{port}/")
        settle(driver, "return window.workbench && window.workbench.checks > 0")
        checks = driver.execute_script("return window.workbench.checks")
        # AREA of the Nakayasu card moved one column to the right.
        driver.execute_script(
            "const v = window.workbench.view; const l = v.state.doc.line(14);"
            "v.focus(); v.dispatch({changes: {from: l.from + 10, insert: ' '},"
            " selection: {anchor: l.from + 14}});")
        settle(driver, f"return window.workbench.checks > {checks}")
        driver.find_element("id", "run").click()
        settle(driver, "return window.workbench.lastRun")
        driver.save_screenshot(os.path.join(folder, "workbench-editor.png"))
        driver.find_element("css selector", "[data-tab=charts]").click()
        time.sleep(0.3)
        driver.save_screenshot(os.path.join(folder, "workbench-charts.png"))
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "docs")
