"""The workbench's page in a real browser (headless chromium): the deck
coloured by card, a diagnostic under its line, a run, a sweep, bad input and a
page of another origin."""

import json
import os
import tempfile
import threading

import pytest

from conftest import SAMPLE, SOURCE, free_port
from test_server import undated

WAIT = 20  # seconds a step may take before the test gives up on it
SOURCE_METHODS = SOURCE / "examples" / "methods"


def wait_for(driver, script, *args):
    from selenium.webdriver.support.ui import WebDriverWait
    return WebDriverWait(driver, WAIT, poll_frequency=0.05).until(
        lambda d: d.execute_script(script, *args))


def fresh_page(driver, base):
    """The page as a first visit opens it: the deck a test before kept in the
    browser's storage forgotten, nothing left to ask before leaving."""
    driver.execute_script("window.workbench && window.workbench.forget && "
                          "window.workbench.forget()")
    driver.get(f"{base}/")
    wait_for(driver, "return window.workbench && window.workbench.view && "
                     "window.workbench.checks > 0")
    if driver.execute_script("return window.workbench.view.state.doc.toString()") != \
            SAMPLE.decode("latin-1"):
        driver.execute_script("window.workbench.forget()")
        driver.get(f"{base}/")
        wait_for(driver, "return window.workbench && window.workbench.view && "
                         "window.workbench.checks > 0")
    return driver


@pytest.fixture
def page(chromium, live):
    chromium.set_window_size(1500, 1000)
    return fresh_page(chromium, live)


def checks(driver):
    return driver.execute_script("return window.workbench.checks")


def set_deck(driver, deck):
    """The deck opened from a file, as a user opens one: the file chooser."""
    before = checks(driver)
    with tempfile.NamedTemporaryFile(suffix=".dat", delete=False) as file:
        file.write(deck)
    try:
        driver.find_element("id", "open-file").send_keys(file.name)
        wait_for(driver, "return window.workbench.checks > arguments[0]", before)
    finally:
        os.unlink(file.name)
    return os.path.basename(file.name)


def deck_of(driver):
    return driver.execute_script("return window.workbench.view.state.doc.toString()")


def put_cursor(driver, line, column):
    driver.execute_script(
        "const v = window.workbench.view; const l = v.state.doc.line(arguments[0]);"
        "v.focus(); v.dispatch({selection: {anchor: l.from + arguments[1] - 1}});", line, column)


def type_keys(driver, keys):
    driver.find_element("css selector", ".cm-content").send_keys(keys)


def run(driver):
    driver.execute_script("window.workbench.lastRun = null")
    driver.find_element("id", "run").click()
    return wait_for(driver, "return window.workbench.lastRun || "
                            "(!document.getElementById('message').hidden && 'refused')")


def line_cards(driver):
    return driver.execute_script(
        "return [...document.querySelectorAll('.cm-line')].map(l => {"
        "  const f = l.querySelector('.cm-field'); return f ? f.dataset.card : null; })")


# The cards of the sample's first job, line by line, as the deck's order has
# them: NJOB, NYEAR, three return periods, NBASIN and METHOD, the four storm
# cards (three lines of ratios), the basin's title and its Nakayasu card.
SAMPLE_FIRST_CARDS = ["J1", "J2", "J3", "J3", "J3", "J4", "S1", "S2", "S3", "S4", "S4", "S4",
                      "J5", "N1"]


def test_the_sample_opens_with_its_cards_coloured(page):
    select = page.find_element("id", "open-library")
    from selenium.webdriver.support.ui import Select
    Select(select).select_by_value("examples/sample.dat")
    wait_for(page, "return document.querySelectorAll('.cm-field').length > 40")
    assert deck_of(page).encode("latin-1") == SAMPLE
    assert line_cards(page)[:14] == SAMPLE_FIRST_CARDS
    n1 = page.execute_script(
        "return [...document.querySelectorAll('.cm-line')][13].querySelectorAll('.cm-field')"
        ".length ? [...[...document.querySelectorAll('.cm-line')][13]"
        ".querySelectorAll('.cm-field')].map(f => [f.dataset.field, f.textContent]) : []")
    assert n1 == [["XL", "    12.000"], ["AREA", "    45.000"], ["DT", "     1.000"],
                  ["C", "     0.600"]]
    # The ruler over the cards: tens above, units below, 100 columns.
    tens = "".join(" " * 9 + str(k % 10) for k in range(1, 11))
    assert page.execute_script("return document.querySelector('.cm-ruler pre').textContent") \
        == tens + "\n" + "1234567890" * 10
    colours = page.execute_script(
        "const c = {}; for (const f of document.querySelectorAll('.cm-field'))"
        "  (c[f.dataset.card] ||= new Set()).add(getComputedStyle(f).backgroundColor);"
        "return Object.fromEntries(Object.entries(c).map(([k, v]) => [k, [...v].sort()]));")
    # Each card its own colours; the two shades of a card tell its fields apart.
    assert len(colours["N1"]) == 2
    assert len({tuple(v) for v in colours.values()}) == len(colours)


def test_hover_names_the_field(page):
    from selenium.webdriver.common.action_chains import ActionChains
    area = page.execute_script(
        "return [...document.querySelectorAll('.cm-line')][13]"
        ".querySelector('.cm-field[data-field=AREA]')")
    # At the field's first column, where the field before it has just ended.
    ActionChains(page).move_to_element_with_offset(area, 2 - area.size["width"] // 2, 0).perform()
    text = wait_for(page, "const t = document.querySelector('.cm-field-hover');"
                          "return t && t.innerText")
    assert text.split("\n") == ["AREA basin area",
                                "card N1, Nakayasu basin card of basin 1 of job 1",
                                "columns 11-20", "value 45 km2"]


def test_a_value_moved_one_column_is_shown_at_once_and_then_checked(page, cli):
    before = checks(page)
    put_cursor(page, 14, 11)
    type_keys(page, " ")
    # At once, before the check answers: C's last digit is pushed to column
    # 41, which N1 never reads.
    assert page.execute_script(
        "return [...document.querySelectorAll('.cm-past-end')].map(e => e.textContent)") == ["0"]
    # AREA's last 0 (column 20) now touches DT's first (21), and DT's last (30)
    # C's first (31): the first digit of each field run on is marked.
    assert page.execute_script(
        "return [...document.querySelectorAll('.cm-run-on')].map(e => e.textContent).join('')"
    ) == "00"
    wait_for(page, "return window.workbench.checks > arguments[0]", before)
    shown = page.execute_script(
        "return [...document.querySelectorAll('.cm-diagnostic')].map(e => [e.dataset.line,"
        " e.dataset.column, e.dataset.lastColumn, e.textContent])")
    deck = deck_of(page).encode("latin-1")
    by_hand = cli(deck, "--check", "deck.dat")
    # The diagnostics name the deck by its own name, the sample's.
    assert [row[3] for row in shown] == by_hand.out.decode("latin-1").replace(
        "deck.dat:", "sample.dat:").splitlines()
    # AREA's last zero now stands in column 21, the first of DT: the check
    # names DT's columns, 21-30, and the diagnostic stands under line 14.
    assert ["14", "21", "30"] in [row[:3] for row in shown]
    under = page.execute_script(
        "const d = document.querySelector('.cm-diagnostic');"
        "return d.previousElementSibling.textContent")
    assert under == "    12.000     45.000     1.000     0.600"


def test_the_form_writes_a_value_into_its_columns(page):
    put_cursor(page, 14, 15)
    field = wait_for(page, "return document.querySelector('#form tr[data-field=AREA] input')")
    assert page.execute_script("return document.querySelector('#form h3').textContent") == \
        "line 14: N1, Nakayasu basin card of basin 1 of job 1"
    field.clear()
    field.send_keys("50.5\n")
    wait_for(page, "return window.workbench.view.state.doc.line(14).text.includes('50.5')")
    assert deck_of(page).split("\n")[13] == "    12.000    50.500     1.000     0.600"


def test_overtype_keeps_every_column_where_it_was(page):
    page.find_element("id", "overtype").click()
    put_cursor(page, 14, 15)
    before = checks(page)
    type_keys(page, "5")
    assert deck_of(page).split("\n")[13] == "    12.000    55.000     1.000     0.600"
    wait_for(page, "return window.workbench.checks > arguments[0]", before)
    assert page.find_element("css selector", "#form tr[data-field=AREA] input") \
        .get_attribute("value") == "55"
    page.find_element("id", "overtype").click()
    type_keys(page, "5")
    assert deck_of(page).split("\n")[13] == "    12.000    555.000     1.000     0.600"


def test_the_form_shows_the_schemas_meaning_and_codes(page):
    if not page.execute_script("return !!window.workbench.schema"):
        pytest.skip("no JSON Schema of the deck (docs/deck.schema.json) in this tree")
    put_cursor(page, 7, 1)
    rows = wait_for(page, "const rows = [...document.querySelectorAll('#form tbody tr')];"
                          "return rows.length === 2 && rows.map(r => [...r.cells]"
                          ".slice(0, 6).map(c => c.textContent))")
    # S1's ISCS is an integer of two codes; both fields are S1's own.
    assert rows[0][0] == "ISCS" and rows[0][5] == "0, 1"
    assert "(card S1, a free-list item)" in rows[0][4]
    assert rows[1][0] == "CN" and "(card S1" in rows[1][4]


def printed_pages(report):
    """The report as the printer prints it, worked out from the carriage control."""
    pages = []
    for record in report.split(b"\r\n")[:-1]:
        control, text = record[:1], record[1:].decode("latin-1")
        if control == b"1" or not pages:
            pages.append([])
        if control == b"0":
            pages[-1].append("")
        pages[-1].append(text)
    return ["\n".join(lines) for lines in pages]


def test_a_run_shows_the_command_lines_report_and_a_line_per_return_period(page, cli):
    result = run(page)
    by_hand = cli(SAMPLE, "deck.dat", "report.txt", outputs=("report.txt",))
    assert result["status"] == 0
    assert result["report"].encode("latin-1") == by_hand.files["report.txt"]
    shown = page.execute_script(
        "return [...document.querySelectorAll('.report-page')].map(p => p.textContent)")
    assert shown == printed_pages(by_hand.files["report.txt"])
    page.find_element("css selector", "[data-tab=charts]").click()
    legends = page.execute_script(
        "return [...document.querySelectorAll('#tab-charts .chart')].map(c =>"
        " [c.querySelector('.u-title').textContent,"
        "  [...c.querySelectorAll('.u-legend .u-series')].slice(1).map(s =>"
        "   s.querySelector('.u-label').textContent)])")
    # The sample's jobs 1 and 2 give return periods of 2, 10 and 50 years.
    assert legends[0] == ["Flood hydrographs: KAWA RIVER AT MINAMI BRIDGE (NAKAYASU) "
                          "(job 1, basin 1)", ["T = 2 years", "T = 10 years", "T = 50 years"]]
    assert [len(lines) for _, lines in legends] == [3, 3, 3, 3]
    page.find_element("css selector", "[data-tab=peaks]").click()
    first_row = page.execute_script(
        "return [...document.querySelector('.peaks tbody tr').cells].map(c => c.textContent)")
    assert first_row[:4] == ["1", "1", "KAWA RIVER AT MINAMI BRIDGE (NAKAYASU)",
                             "hydrograph peak"]
    # A column a return period, the shortest first.
    years = sorted({peak["years"] for basin in result["basins"] for peak in basin["peaks"]})
    head = page.execute_script(
        "return [...document.querySelectorAll('.peaks thead th')].map(c => c.textContent)")
    assert head == ["job", "basin", "title", "method", "coefficient"] + [
        f"T = {y} years (m³/s)" for y in years] and len(years) > 2


def downloaded(driver, name):
    path = driver.downloads / name
    from selenium.webdriver.support.ui import WebDriverWait
    WebDriverWait(driver, WAIT, poll_frequency=0.05).until(
        lambda d: path.exists() and not (driver.downloads / f"{name}.crdownload").exists())
    data = path.read_bytes()
    path.unlink()
    return data


def test_the_downloads_are_the_command_lines_bytes(page, cli):
    crlf = SAMPLE.replace(b"\n", b"\r\n")
    name = set_deck(page, crlf)
    # The deck keeps its CR LF line ends, in the editor and in the run.
    assert deck_of(page).encode("latin-1") == crlf
    page.find_element("css selector", "[data-tab=downloads]").click()
    by_hand = cli(crlf, "--csv", "r.csv", "deck.dat", "report.txt",
                  outputs=("report.txt", "r.csv"))
    page.find_element("css selector", "[data-download=report]").click()
    assert downloaded(page, "report.txt") == by_hand.files["report.txt"]
    page.find_element("css selector", "[data-download=csv]").click()
    assert downloaded(page, "results.csv") == by_hand.files["r.csv"]
    by_hand = cli(crlf, "--pdf", "r.pdf", "--paper", "a4", "deck.dat", "report.txt",
                  outputs=("r.pdf",))
    if "r.pdf" in by_hand.files:
        from selenium.webdriver.support.ui import Select
        Select(page.find_element("id", "paper")).select_by_value("a4")
        page.find_element("css selector", "[data-download=pdf]").click()
        assert undated(downloaded(page, "report.pdf")) == undated(by_hand.files["r.pdf"])
    page.find_element("id", "save-cards").click()
    # Saved as cards under the name it was opened with, the bytes it had.
    assert downloaded(page, name) == crlf


def test_a_deck_saved_as_json_opens_again_as_its_cards(page, cli):
    import designflood
    if not hasattr(designflood.Deck, "to_json"):
        pytest.skip("this designflood package reads and writes no JSON decks")
    page.find_element("id", "save-json").click()
    saved = downloaded(page, "sample.json")
    assert json.loads(saved)["format"] == "designflood-deck/1"
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "basin.json")
        with open(path, "wb") as file:
            file.write(saved)
        before = checks(page)
        page.find_element("id", "open-file").send_keys(path)
        wait_for(page, "return window.workbench.checks > arguments[0]", before)
    assert page.find_element("id", "deck-name").text == "basin.dat"
    # The cards made from the JSON are the sample's deck: the same report.
    result = run(page)
    by_hand = cli(SAMPLE, "deck.dat", "report.txt", outputs=("report.txt",))
    assert result["report"].encode("latin-1") == by_hand.files["report.txt"]


def fill_in(driver, line, values):
    """Types each value into its field through the form, one after the other:
    a template's field still holding its name stops the check there, so the
    next field shows in the form once the one before reads."""
    put_cursor(driver, line, 1)
    for name, value in values:
        type_into_form(driver, line, name, value)


def type_into_form(driver, line, name, value):
    from selenium.common.exceptions import (ElementNotInteractableException,
                                            StaleElementReferenceException)
    for _ in range(3):
        try:
            return type_into_form_once(driver, line, name, value)
        except (StaleElementReferenceException, ElementNotInteractableException):
            # The form was made again for a check's answer that came in
            # between finding the field and typing into it.
            continue
    return type_into_form_once(driver, line, name, value)


def type_into_form_once(driver, line, name, value):
    box = wait_for(driver, "const row = [...document.querySelectorAll('#form tr')]"
                           ".find(r => r.dataset.field === arguments[0]);"
                           "const head = document.querySelector('#form h3');"
                           "return head && head.textContent"
                           ".startsWith(`line ${arguments[1]}:`) && row &&"
                           " row.querySelector('input')", name, line)
    text = driver.execute_script(
        "return window.workbench.view.state.doc.line(arguments[0]).text", line)
    box.clear()
    box.send_keys(value + "\n")
    # The value is in its columns, and the deck with it has been checked.
    wait_for(driver, "return window.workbench.view.state.doc.line(arguments[0]).text !== "
                     "arguments[1]", line, text)
    before = checks(driver)
    wait_for(driver, "return window.workbench.checks > arguments[0]", before)


def retype_line(driver, line, text):
    before = checks(driver)
    driver.execute_script(
        "const v = window.workbench.view; const l = v.state.doc.line(arguments[0]);"
        "v.focus(); v.dispatch({selection: {anchor: l.from, head: l.to}});", line)
    # Typed into the editor as it has the focus: the selection typed over.
    from selenium.webdriver.common.action_chains import ActionChains
    ActionChains(driver).send_keys(text).perform()
    wait_for(driver, "return window.workbench.checks > arguments[0]", before)


def test_a_nakayasu_basin_typed_from_its_template_runs_and_prints(page, cli):
    from selenium.webdriver.support.ui import Select
    before = checks(page)
    Select(page.find_element("id", "open-library")).select_by_value(
        "examples/templates/method1.dat")
    wait_for(page, "return window.workbench.checks > arguments[0]", before)
    # The values of the example deck examples/methods/method1.dat, typed as
    # a user types them: no trailing zeros, the form places the point.
    for line, (years, rain) in zip((3, 4, 5), ((2, 150), (10, 230), (100, 350))):
        fill_in(page, line, [("IYEAR", str(years)), ("RAIN", str(rain))])
    retype_line(page, 7, "0 0")
    fill_in(page, 8, [("IDUR", "12"), ("TSTEP", "1"), ("IPLOT", "1"), ("RLOSS", "2")])
    ratios = ["18", "14", "11.67", "10", "8.8", "7.83", "7.14", "6.5", "6", "5.6", "5.27", "5"]
    for line, first in ((10, 0), (11, 5), (12, 10)):
        fill_in(page, line, [(f"RATIO({k + 1})", ratios[k])
                             for k in range(first, min(first + 5, 12))])
    fill_in(page, 13, [("TITLE", "ASA RIVER AT THE RAILWAY BRIDGE")])
    fill_in(page, 14, [("XL", "12.5"), ("AREA", "48"), ("DT", "1"), ("C", "0.65")])
    fill_in(page, 15, [("IPRINT", "1")])
    typed = deck_of(page).split("\n")
    assert typed[2:5] == ["    2    150.00", "   10    230.00", "  100    350.00"]
    assert typed[13] == "    12.500    48.000     1.000     0.650"
    # Checked: nothing wrong but the template's notes after its last card.
    assert " 0 error(s)" in page.find_element("id", "check-summary").text
    assert all(int(line) > 15 for line in page.execute_script(
        "return [...document.querySelectorAll('.cm-diagnostic')].map(d => d.dataset.line)"))
    result = run(page)
    deck = (SOURCE_METHODS / "method1.dat").read_bytes()
    by_hand = cli(deck, "--pdf", "r.pdf", "deck.dat", "report.txt",
                  outputs=("report.txt", "r.pdf"))
    assert result["status"] == 0
    assert result["report"].encode("latin-1") == by_hand.files["report.txt"]
    if "r.pdf" in by_hand.files:
        page.find_element("css selector", "[data-tab=downloads]").click()
        page.find_element("css selector", "[data-download=pdf]").click()
        assert undated(downloaded(page, "report.pdf")) == undated(by_hand.files["r.pdf"])


def test_a_sweep_of_cn_draws_the_peaks_rising(page):
    # Line 20 is job 2's S1, "1 75.0": CN is its second value.
    put_cursor(page, 20, 3)
    button = wait_for(page, "return document.querySelector('#form tr[data-field=CN] button')")
    button.click()
    assert page.find_element("id", "sweep-from").get_attribute("value") == "50"
    assert page.find_element("id", "sweep-to").get_attribute("value") == "95"
    page.find_element("id", "sweep-run").click()
    wait_for(page, "return window.workbench.sweep.result")
    # The chart shows the swept job's basin first.
    assert page.find_element("id", "sweep-basin").get_attribute("value") == "2/1"
    lines = page.execute_script(
        "return window.workbench.sweep.result.lines.filter(l => l.job === 2)")
    assert len(lines) == 3
    for line in lines:
        peaks = [peak for _, peak in line["points"]]
        assert all(a <= b for a, b in zip(peaks, peaks[1:])) and peaks[-1] > peaks[0]
    assert page.execute_script(
        "return document.querySelector('#sweep-chart .chart').dataset.lines") == "3"


# Bad input, each shown on the page with its message; the server goes on.
BAD_DECKS = [
    ("a deck that does not read", b"    1\n    1\n  abc\n",
     ["exit status 1", "run-time error F6101: READ(", "line 3, columns 1-5"]),
    ("a run that stops", b"    1\n    1\n   10    100.00\n    1    3\nB\n       0.0      30.0\n",
     ["exit status 131", "run-time error M6103: MATH", "- floating-point error: divide by 0"]),
    ("binary garbage", bytes(range(256)) * 8, ["exit status 1", "run-time error F6"]),
    ("an empty deck", b"", ["exit status 1", "run-time error F6501: READ("]),
]


@pytest.mark.parametrize("name, deck, said", BAD_DECKS, ids=[b[0] for b in BAD_DECKS])
def test_bad_input_gets_its_message(page, name, deck, said):
    set_deck(page, deck)
    result = run(page)
    assert result != "refused"
    stop = page.find_element("id", "run-stop")
    assert stop.is_displayed()
    for words in said:
        assert words in stop.text
    # The server is still there: the sample checks as before.
    set_deck(page, SAMPLE)
    assert deck_of(page).encode("latin-1") == SAMPLE


def test_a_10_mb_paste_is_refused_and_the_deck_kept(page, seen):
    before = deck_of(page)
    page.execute_script(
        "const data = new DataTransfer(); data.setData('text/plain', 'x'.repeat(10000000));"
        "document.querySelector('.cm-content').dispatchEvent("
        "  new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));")
    message = page.find_element("id", "message")
    assert message.is_displayed()
    assert message.text.startswith("The paste of 10,000,000 characters would make the deck ")
    assert message.text.endswith("the workbench takes decks of up to 2,097,152. "
                                 "The paste was refused.")
    assert deck_of(page) == before
    # A 10 MB request sent all the same is refused by the server, which goes on.
    answer = page.execute_async_script(
        "const done = arguments[0]; fetch('/api/run', {method: 'POST', headers: "
        "{'Content-Type': 'application/json'}, body: JSON.stringify({deck: 'x'.repeat(1e7)})})"
        ".then(r => r.json().then(j => done([r.status, j.error])), e => done(String(e)))")
    assert answer == [413, "The request is larger than 4 MiB and was refused; the workbench "
                           "takes decks of up to 2 MiB."]
    assert run(page)["status"] == 0


OTHER_PAGE = """<!doctype html><title>waiting</title><script>
const target = %s;
const tries = [
  fetch(target + '/api/run', {method: 'POST', headers: {'Content-Type': 'application/json'},
                              body: JSON.stringify({deck: ''})})
    .then(r => 'answered ' + r.status, e => 'failed'),
  fetch(target + '/api/run', {method: 'POST', mode: 'no-cors',
                              headers: {'Content-Type': 'text/plain'}, body: '{"deck": ""}'})
    .then(r => 'sent', e => 'failed'),
];
Promise.all(tries).then(results => { document.title = results.join(', '); });
</script>"""


def test_a_page_of_another_origin_is_refused(chromium, live, seen):
    from flask import Flask
    from werkzeug.serving import make_server
    other = Flask("other")
    other.get("/")(lambda: OTHER_PAGE % json.dumps(live))
    port = free_port()
    server = make_server("127.0.0.1", port, other, threaded=True)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        count = len(seen.requests)
        chromium.get(f"http://127.0.0.1:{port}/")
        title = wait_for(chromium, "return document.title !== 'waiting' && document.title")
    finally:
        server.shutdown()
        thread.join()
    assert title == "failed, sent"
    from_other = [r for r in seen.requests[count:] if r[2] == f"http://127.0.0.1:{port}"]
    # The preflight of the JSON request and the plain POST: both refused.
    assert sorted((method, path, status) for method, path, _, status in from_other) == [
        ("OPTIONS", "/api/run", 403), ("POST", "/api/run", 403)]


def test_60_typed_into_area_shows_60_and_writes_its_columns(page):
    put_cursor(page, 14, 15)
    type_into_form(page, 14, "AREA", "60")
    assert deck_of(page).split("\n")[13] == "    12.000    60.000     1.000     0.600"
    wait_for(page, "const i = document.querySelector('#form tr[data-field=AREA] input');"
                   "return i && i.value === '60'")
    # What if… stands beside the quantities of the card, and nowhere on a count.
    assert page.execute_script(
        "return [...document.querySelectorAll('#form tr')].filter(r => r.querySelector("
        "'button')).map(r => r.dataset.field)") == ["XL", "AREA", "DT", "C"]
    put_cursor(page, 1, 1)
    wait_for(page, "const h = document.querySelector('#form h3');"
                   "return h && h.textContent.startsWith('line 1:')")
    assert page.execute_script("return document.querySelectorAll('#form button').length") == 0


def test_an_edit_survives_a_reload(page, live):
    put_cursor(page, 14, 15)
    type_into_form(page, 14, "AREA", "61")
    assert page.find_element("id", "deck-name").text == "sample.dat (not saved)"
    # Leaving with changes not saved asks first.
    page.execute_script("window.workbench.leaving = null; window.addEventListener("
                        "'beforeunload', e => { window.workbench.leaving = e.defaultPrevented; })")
    page.execute_script("window.dispatchEvent(new Event('beforeunload', {cancelable: true}))")
    assert page.execute_script("return window.workbench.leaving") is True
    edited = deck_of(page)
    wait_for(page, "return (localStorage.getItem('designflood-workbench.deck') || '')"
                   ".includes('61.000')")
    # Reloaded without the question (the test answers it), the edit comes back.
    page.execute_script("window.workbench.unsaved = false")
    page.refresh()
    wait_for(page, "return window.workbench && window.workbench.view && "
                   "window.workbench.checks > 0")
    assert deck_of(page) == edited
    assert page.find_element("id", "deck-name").text == "sample.dat (not saved)"


def test_ctrl_s_saves_the_deck_as_it_was_opened(page):
    from selenium.webdriver.common.keys import Keys
    # A title of Latin-1 bytes is saved as those bytes.
    name = set_deck(page, SAMPLE.replace(b"2    150.00", b"2    160.00").replace(
        b"KAWA RIVER", b"K\xc4WA RIVER"))
    put_cursor(page, 3, 15)
    type_keys(page, "5")
    assert page.find_element("id", "deck-name").text == f"{name} (not saved)"
    type_keys(page, Keys.CONTROL + "s")
    saved = downloaded(page, name)
    assert saved == deck_of(page).encode("latin-1")
    assert b"\n    2    160.050\n" in saved and b"\nK\xc4WA RIVER AT" in saved
    assert page.find_element("id", "deck-name").text == name
    import designflood
    if not hasattr(designflood.Deck, "to_json"):
        return
    # A deck opened as JSON is saved as JSON.
    json_deck = designflood.Deck(SAMPLE.decode("latin-1")).to_json()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "river.json")
        with open(path, "w") as file:
            file.write(json_deck)
        before = checks(page)
        page.find_element("id", "open-file").send_keys(path)
        wait_for(page, "return window.workbench.checks > arguments[0]", before)
    put_cursor(page, 1, 1)
    type_keys(page, Keys.CONTROL + "s")
    assert json.loads(downloaded(page, "river.json")) == json.loads(json_deck)


def test_the_flood_lines_start_at_0_and_end_where_the_svg_charts_do(page):
    result = run(page)
    assert result["status"] == 0
    page.find_element("css selector", "[data-tab=charts]").click()
    first = page.execute_script(
        "const c = window.workbench.charts[0]; return [c.data[0][0], c.data[1][0],"
        " c.scales.x.min, c.scales.x.max, c.series.slice(1).map(s => s.stroke()),"
        " c.axes[1].label]")
    import designflood
    if not designflood.drawing:
        assert first[:2] == [0, 0]
        return
    # The SVG chart of basin 1: its time axis ends at 25 h, its 2-, 10- and
    # 50-year floods blue, orange and green.
    assert first == [0, 0, 0, 25, ["#1f78b5", "#ff800d", "#2ba12b"], "discharge (m³/s)"]
    bars = page.execute_script(
        "const c = window.workbench.charts[1]; return [c.data[0].slice(0, 4),"
        " c.data.slice(1).map(s => s.slice(0, 3))]")
    # Sample job 1: steps of 1 h, three periods side by side in each.
    xs, periods = bars
    assert [round(x, 4) for x in xs[:3]] == [round(1 / 6, 4), 0.5, round(5 / 6, 4)]
    assert [p[:3].count(None) for p in periods] == [2, 2, 2]


def test_the_charts_download_as_one_zip_of_an_svg_a_basin(page, cli):
    import designflood
    if not designflood.drawing:
        pytest.skip("this build draws no charts (no cairo)")
    page.find_element("css selector", "[data-tab=downloads]").click()
    page.find_element("css selector", "[data-download=charts]").click()
    import io
    import zipfile
    with zipfile.ZipFile(io.BytesIO(downloaded(page, "charts.zip"))) as archive:
        names = archive.namelist()
        by_hand = cli(SAMPLE, "--charts", "charts", "deck.dat", "report.txt",
                      outputs=("charts",)).files["charts"]
        assert {name: archive.read(name) for name in names} == by_hand
    # The sample's five basins, one chart each.
    assert sorted(names) == ["chart_1_1.svg", "chart_2_1.svg", "chart_3_1.svg", "chart_3_2.svg",
                             "chart_4_1.svg"]


def test_all_80_columns_show_at_1366_pixels_and_diagnostics_wrap(chromium, live):
    chromium.set_window_size(1366, 768)
    page = fresh_page(chromium, live)
    try:
        sizes = page.execute_script(
            "const v = window.workbench.view; const l = v.state.doc.line(13);"
            "const end = v.coordsAtPos(l.from + 80, -1); const box = v.scrollDOM"
            ".getBoundingClientRect(); return [end.right, box.left + v.scrollDOM.clientWidth,"
            " window.innerWidth]")
        assert sizes[2] == 1366 or sizes[2] > 1300
        assert sizes[0] <= sizes[1]
        # A long diagnostic wraps within the editor instead of running past its edge.
        set_deck(page, SAMPLE.replace(b"    12.000    45.000", b"    12.000     45.000"))
        wait_for(page, "return document.querySelectorAll('.cm-diagnostic').length > 0")
        box = page.execute_script(
            "const d = document.querySelector('.cm-diagnostic'); const s = window.workbench"
            ".view.scrollDOM; return [d.getBoundingClientRect().right, s.getBoundingClientRect()"
            ".left + s.clientWidth, d.getBoundingClientRect().height, s.scrollWidth,"
            " s.clientWidth]")
        assert box[0] <= box[1] + 1 and box[3] <= box[4]
        assert box[2] > 20  # more than one line
    finally:
        chromium.set_window_size(1500, 1000)


@pytest.fixture(scope="module")
def tight_live(engine):
    """A server whose runs are stopped after half a second."""
    from werkzeug.serving import make_server
    from designflood.workbench.app import create_app
    from designflood.workbench.limits import Limits
    from conftest import BUNDLE
    port = free_port()
    app = create_app(engine, port=port, bundle_dir=str(BUNDLE),
                     limits=Limits(run_seconds=0.5))
    server = make_server("127.0.0.1", port, app, threaded=True)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    yield f"http://127.0.0.1:{port}"
    server.shutdown()
    thread.join()


def test_a_run_past_its_time_limit_is_stopped_and_said_so(chromium, tight_live):
    from test_bounds import long_deck
    page = fresh_page(chromium, tight_live)
    set_deck(page, long_deck(30000).encode())
    assert run(page) == "refused"
    assert page.find_element("id", "message").text == (
        "The run took longer than 0.5 s and was stopped; try a smaller deck.")
    # The server's one run thread is free: the sample runs at once.
    set_deck(page, SAMPLE)
    assert run(page)["status"] == 0
