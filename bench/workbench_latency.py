"""How long the workbench makes a user wait, on the sample deck and on a deck
of 321 basins that bench/gen_deck writes (SIZE 0.185):

- a check as the page asks for it (the explanation, the diagnostics and the
  field map of one checked run), through HTTP, one request after another;
- a what-if sweep of 50 runs, through HTTP;
- in headless chromium, from a key typed in the editor to its diagnostic
  under the line (the pause before the check included), when chromium and
  the built page are there.

    PYTHONPATH=build/python /usr/bin/python3 bench/workbench_latency.py [build/bench/gen_deck]
"""

import json
import logging
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

from werkzeug.serving import make_server

from designflood.workbench.__main__ import free_port
from designflood.workbench.app import create_app
from designflood.workbench.engine import default_engine
from designflood.workbench.library import project_root

SAMPLE = open(os.path.join(project_root(), "examples", "sample.dat"), "rb").read()


def post(base, path, body):
    request = urllib.request.Request(base + path, data=json.dumps(body).encode(),
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request) as answer:
        return answer.read()


def timed(count, call):
    times = []
    for _ in range(count):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times), max(times)


def large_deck(gen_deck):
    """The regional study of 321 basins under every method, as text."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "basins.dat")
        subprocess.run([gen_deck, path, "0.185"], check=True, stdout=subprocess.DEVNULL)
        with open(path, "rb") as deck:
            return deck.read().decode("latin-1")


def stop_latency(count=10):
    """From a StopFlag set to the end of the run it stops: a deck of 9,000
    Nakayasu basins, each with its tables and plots, stopped 0.2 s in."""
    import designflood
    deck = ("    1\n    3\n    2    150.00\n   10    230.00\n   50    310.00\n"
            " 9000    1\n0 0\n    0   12      1.00    1     2.000\n   12\n"
            "   20.00   15.00   12.00   10.00    8.50\n    7.50    6.70    6.00    5.50    5.00\n"
            "    4.60    4.30\n" + "KAWA RIVER\n    12.000    45.000     1.000     0.600\n    1\n"
            * 9000)
    times = []
    for _ in range(count):
        flag = designflood.StopFlag()
        done = []
        run = threading.Thread(target=lambda: done.append(
            designflood.run(deck, stop=flag, raise_errors=False)))
        run.start()
        time.sleep(0.2)
        start = time.perf_counter()
        flag.set()
        run.join()
        times.append(time.perf_counter() - start)
        assert done[0].error is not None and done[0].error.code == "F6905"
    return statistics.median(times), max(times)


def keystroke_to_diagnostic(base):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--user-data-dir={tempfile.mkdtemp()}"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.binary_location = "/usr/bin/chromium"
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.get(base + "/")
        driver.set_script_timeout(30)
        times = []
        for _ in range(10):
            times.append(driver.execute_async_script("""
                const done = arguments[0];
                const wait = () => new Promise(r => setTimeout(r, 20));
                (async () => {
                  while (!(window.workbench && window.workbench.checks > 0)) await wait();
                  const v = window.workbench.view, l = v.state.doc.line(14);
                  const had = document.querySelectorAll('.cm-diagnostic').length;
                  const start = performance.now();
                  v.dispatch({changes: {from: l.from + 10, insert: had ? '' : ' ',
                                        to: had ? l.from + 11 : l.from + 10}});
                  while ((document.querySelectorAll('.cm-diagnostic').length > 0) === !!had)
                    await wait();
                  done((performance.now() - start) / 1000);
                })();"""))
        return statistics.median(times), max(times)
    finally:
        driver.quit()


def main():
    logging.getLogger("werkzeug").setLevel(logging.ERROR)
    port = free_port()
    server = make_server("127.0.0.1", port, create_app(default_engine(), port=port),
                         threaded=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{port}"
    deck = SAMPLE.decode("latin-1")
    field = {"line": 20, "first": 3, "width": 4, "text": "75.0", "value": "75", "free": True}
    median, worst = timed(50, lambda: post(base, "/api/analyse", {"deck": deck}))
    print(f"check of the sample (HTTP): median {median * 1000:.1f} ms, worst {worst * 1000:.1f} ms")
    gen_deck = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        project_root(), "build", "bench", "gen_deck")
    if os.path.exists(gen_deck):
        large = large_deck(gen_deck)
        post(base, "/api/analyse", {"deck": large})
        median, worst = timed(30, lambda: post(base, "/api/analyse", {"deck": large}))
        print(f"check of 321 basins (HTTP): median {median * 1000:.1f} ms, "
              f"worst {worst * 1000:.1f} ms")
    else:
        print(f"check of 321 basins: not measured ({gen_deck} is not built)")
    median, worst = stop_latency()
    print(f"a run stopped (flag set to its end): median {median * 1000:.2f} ms, "
          f"worst {worst * 1000:.2f} ms")
    median, worst = timed(5, lambda: post(base, "/api/sweep", {
        "deck": deck, "field": field, "from": 50, "to": 95, "count": 50}))
    print(f"sweep of CN, 50 runs (HTTP): median {median * 1000:.0f} ms, "
          f"worst {worst * 1000:.0f} ms")
    if os.path.exists("/usr/bin/chromium") and os.path.exists(
            os.path.join(project_root(), "workbench", "dist", "workbench.js")):
        median, worst = keystroke_to_diagnostic(base)
        print(f"key to diagnostic in chromium (250 ms pause included): median "
              f"{median * 1000:.0f} ms, worst {worst * 1000:.0f} ms")
    else:
        print("key to diagnostic: not measured (no chromium or the page is not built)")
    server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
