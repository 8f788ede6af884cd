"""The workbench's server without a browser: who may call it, what it refuses,
and that what it hands back is what the command line gives."""

import io
import json
import re
import zipfile

import pytest

from conftest import SAMPLE, SOURCE
from designflood.workbench.app import field_shape
from designflood.workbench.deck_text import DeckRefused
from designflood.workbench.sweep import put_field, typed_text

SAMPLE_TEXT = SAMPLE.decode("latin-1")


def post(client, path, body, **headers):
    return client.post(path, data=json.dumps(body), content_type="application/json",
                       headers=headers)


@pytest.mark.parametrize("host, origin, refused_for", [
    ("evil.example:{port}", None, "Host 'evil.example:{port}' is not this workbench's address"),
    ("127.0.0.1:{port}", "http://evil.example", "A page from 'http://evil.example' may not"),
    ("127.0.0.1:{port}", "null", "A page from 'null' may not"),
    ("127.0.0.1:{port}", "http://127.0.0.1:1", "A page from 'http://127.0.0.1:1' may not"),
    ("127.0.0.1:{port}", "https://127.0.0.1:{port}", "A page from 'https://127.0.0.1:{port}'"),
    ("127.0.0.1:{port}", "http://127.0.0.1:{port}", None),
    ("localhost:{port}", "http://localhost:{port}", None),
    ("LOCALHOST:{port}", "http://LocalHost:{port}", None),  # a host name in any case
    ("127.0.0.1:{port}", None, None),
])
def test_only_the_page_itself_may_call(client, port, host, origin, refused_for):
    headers = {"Host": host.format(port=port)}
    if origin:
        headers["Origin"] = origin.format(port=port)
    answer = post(client, "/api/analyse", {"deck": SAMPLE_TEXT}, **headers)
    if refused_for is None:
        assert answer.status_code == 200
        assert len(answer.get_json()["lines"]) == 48
    else:
        assert answer.status_code == 403
        assert answer.get_json()["error"].startswith(refused_for.format(port=port))
        assert answer.get_json()["error"].endswith("the request was refused.")


def test_a_form_post_of_another_kind_is_refused(client):
    answer = client.post("/api/run", data="deck=x",
                         content_type="application/x-www-form-urlencoded")
    assert answer.status_code == 415
    assert answer.get_json()["error"] == "The workbench takes JSON requests only."


@pytest.mark.parametrize("size, status, message", [
    # 10 MB: past the bound of the request itself, refused before it is read.
    (10 * 1000 * 1000, 413, "The request is larger than 4 MiB and was refused; the workbench "
                            "takes decks of up to 2 MiB."),
    # 3 MB: a request the server reads, a deck it does not take.
    (3 * 1000 * 1000, 413, "The deck is 3,000,000 characters long; the workbench takes decks of "
                           "up to 2,097,152 (2 MiB). Nothing was read."),
])
def test_a_deck_too_large_is_refused_and_the_server_goes_on(client, size, status, message):
    answer = post(client, "/api/run", {"deck": "    1\n" * (size // 6)})
    assert answer.status_code == status
    assert answer.get_json()["error"] == message
    assert post(client, "/api/analyse", {"deck": SAMPLE_TEXT}).status_code == 200


@pytest.mark.parametrize("body, message", [
    ({"deck": 12}, "The request holds no deck (a text of cards)."),
    ({}, "The request holds no deck (a text of cards)."),
    ({"deck": "    1\n  \u20ac\n"}, "Line 2, column 3 holds '\u20ac' (U+20AC), which is not a "
                                    "character a card can hold; a deck is plain 8-bit text."),
])
def test_a_request_without_a_deck_gets_its_reason(client, body, message):
    answer = post(client, "/api/run", body)
    assert answer.status_code == 400
    assert answer.get_json()["error"] == message


def test_json_that_does_not_parse_gets_its_reason(client):
    answer = client.post("/api/run", data=b"{not json", content_type="application/json")
    assert answer.status_code == 400
    assert answer.get_json()["error"] == "The request is not a JSON object."


# Decks that stop, each as the command line stops on it: the same status, the
# same report on standard error and the same report file up to the stop.
STOPPING_DECKS = {
    "empty": b"",
    "a letter in an integer field": b"    1\n    1\n  abc\n",
    "binary garbage": bytes(range(256)) * 4,
    "a Kajiyama basin of no area": b"    1\n    1\n   10    100.00\n    1    3\nB\n       0.0"
                                   b"      30.0\n",
}


@pytest.mark.parametrize("name", STOPPING_DECKS)
def test_a_deck_that_stops_gives_the_command_lines_stop(client, cli, name):
    deck = STOPPING_DECKS[name]
    answer = post(client, "/api/run", {"deck": deck.decode("latin-1")})
    assert answer.status_code == 200
    page = answer.get_json()
    by_hand = cli(deck, "deck.dat", "report.txt", outputs=("report.txt",))
    assert page["status"] == by_hand.status != 0
    assert page["error"].encode("latin-1") == by_hand.err
    assert page["report"].encode("latin-1") == by_hand.files.get("report.txt", b"")


def test_the_stops_say_what_stopped(client):
    said = {name: post(client, "/api/run", {"deck": deck.decode("latin-1")}).get_json()
            for name, deck in STOPPING_DECKS.items()}
    assert said["empty"]["error"].startswith("\r\nrun-time error F6501: READ(")
    assert said["a letter in an integer field"]["error"].startswith(
        "\r\nrun-time error F6101: READ(")
    assert "line 3, columns 1-5" in said["a letter in an integer field"]["error"]
    # The numbered report, then where the run was: job 1's basin 1, titled B,
    # whose Kajiyama card K1 is line 6 of the deck.
    assert said["a Kajiyama basin of no area"]["error"] == (
        "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n"
        "- in job 1, basin 1 \"B\", computing the Kajiyama peaks from card K1 at line 6 "
        "(run designflood --check deck.dat for the cause)\r\n")
    assert said["a Kajiyama basin of no area"]["status"] == 131
    # The report keeps the basin's title page, written before the stop.
    assert "B" in said["a Kajiyama basin of no area"]["report"].split("\r\n")[-2]


@pytest.mark.parametrize("what, options, output", [
    ("report", (), "report.txt"),
    ("csv", ("--csv", "r.csv"), "r.csv"),
])
def test_downloads_are_the_command_lines_bytes(client, cli, what, options, output):
    answer = post(client, "/api/export", {"deck": SAMPLE_TEXT, "what": what})
    assert answer.status_code == 200
    by_hand = cli(SAMPLE, *options, "deck.dat", "report.txt", outputs=(output,))
    assert answer.data == by_hand.files[output]


def undated(pdf):
    """A PDF without the moment it was made (the drawing library dates every
    PDF to the second): two PDFs of one report made a second apart differ
    there and nowhere else."""
    return re.sub(rb"/CreationDate \(D:[0-9]{14}Z\)", b"/CreationDate (D:00000000000000Z)",
                  pdf)


@pytest.mark.parametrize("paper", ["fanfold", "a4", "letter"])
def test_the_pdf_download_is_the_command_lines_on_its_paper(client, cli, paper):
    by_hand = cli(SAMPLE, "--pdf", "r.pdf", "--paper", paper, "deck.dat", "report.txt",
                  outputs=("r.pdf",))
    if "r.pdf" not in by_hand.files:
        pytest.skip("this build makes no PDF (no cairo)")
    answer = post(client, "/api/export", {"deck": SAMPLE_TEXT, "what": "pdf", "paper": paper})
    assert answer.status_code == 200
    assert undated(answer.data) == undated(by_hand.files["r.pdf"])
    assert answer.data.count(b"/CreationDate") == 1


def test_the_chart_download_is_one_zip_of_the_command_lines_charts(client, cli):
    by_hand = cli(SAMPLE, "--charts", "charts", "deck.dat", "report.txt", outputs=("charts",))
    if not by_hand.files.get("charts"):
        pytest.skip("this build draws no charts (no cairo)")
    # Twice: charts drawn after others in the server's long-lived process
    # are still the bytes of a fresh command line.
    for _ in range(2):
        answer = post(client, "/api/export", {"deck": SAMPLE_TEXT, "what": "charts"})
        assert answer.headers["Content-Type"] == "application/zip"
        assert 'filename="charts.zip"' in answer.headers["Content-Disposition"]
        with zipfile.ZipFile(io.BytesIO(answer.data)) as archive:
            got = {name: archive.read(name) for name in archive.namelist()}
        # One chart a basin.
        assert sorted(got) == ["chart_1_1.svg", "chart_2_1.svg", "chart_3_1.svg",
                               "chart_3_2.svg", "chart_4_1.svg"]
        assert got == by_hand.files["charts"]


def test_an_export_of_another_kind_or_paper_is_refused(client):
    answer = post(client, "/api/export", {"deck": SAMPLE_TEXT, "what": "report", "paper": "a3"})
    assert answer.get_json()["error"] == "The paper 'a3' is not one of fanfold, a4, letter."
    answer = post(client, "/api/export", {"deck": SAMPLE_TEXT, "what": "deck.dat"})
    assert answer.get_json()["error"] == (
        "There is no export 'deck.dat'; there are report, csv, pdf, charts.")


# A value written into a field reads back as the same value: a real with its
# point where the layout's decimals put it, more decimals only when needed.
# The field's kind and decimals are the engine's, as the page sends them from
# the deck's explanation.
F10_3 = {"width": 10, "kind": "real", "decimals": 3}
@pytest.mark.parametrize("value, field, text", [
    (12.5, {**F10_3, "text": "    12.000", "value": "12"}, "    12.500"),
    (0.65, {**F10_3, "text": "     0.600", "value": "0.6"}, "     0.650"),
    (0.1234, {**F10_3, "text": "     0.600", "value": "0.6"}, "    0.1234"),
    (45.0, {**F10_3, "text": "     45000", "value": "45"}, "    45.000"),
    (3, {"width": 5, "text": "    2", "value": "2", "kind": "integer"}, "    3"),
    # A free-list value as the deck model writes it.
    (80.0, {"width": 4, "text": "75.0", "value": "75", "free": True, "kind": "real"}, "80"),
    (2.0, {"width": 8, "text": "   18.00", "value": "18", "kind": "real", "decimals": 2},
     "    2.00"),
    # Fields of a template, still holding their names.
    (2, {"width": 5, "text": "IYEAR", "value": "does not read", "kind": "integer"}, "    2"),
    (150, {"width": 10, "text": "RAIN......", "value": "does not read", "kind": "real",
           "decimals": 2}, "    150.00"),
    (3, {"width": 5, "text": "    2", "value": 2, "kind": "integer", "decimals": 0}, "    3"),
    (474836.47, {"width": 8, "text": "   18.00", "value": 18, "kind": "real", "decimals": 2},
     "47483647"),
])
def test_a_value_is_written_so_that_it_reads_back(client, value, field, text):
    answer = post(client, "/api/field-text", {"value": value, "field": {"first": 1, **field}})
    assert answer.get_json() == {"text": text}


def test_a_fraction_in_an_integer_field_is_not_written(client):
    answer = post(client, "/api/field-text", {"value": 2.5, "field": {
        "name": "IYEAR", "first": 1, "width": 5, "text": "    2", "value": "2", "kind": "integer"}})
    assert answer.status_code == 400
    assert answer.get_json()["error"] == (
        "2.5 is not a whole number, and IYEAR is an integer field: the value was not written.")


def test_a_value_too_wide_for_its_field_is_not_written(client):
    answer = post(client, "/api/field-text", {
        "value": 1234567.9, "field": {"first": 1, "width": 8, "text": "   18.00", "value": "18",
                                      "kind": "real", "decimals": 2}})
    assert answer.status_code == 400
    assert answer.get_json()["error"] == "1234567.9 does not fit in 8 columns: the value was not " \
                                         "written."


def test_a_field_is_put_in_its_columns_and_nowhere_else():
    deck = b"    1\n    12.000    45.000\r\n"
    assert put_field(deck, 2, 11, 10, "    50.500") == b"    1\n    12.000    50.500\r\n"
    assert put_field(deck, 1, 11, 5, "    2") == b"    1         2\n    12.000    45.000\r\n"
    assert field_shape({"kind": "integer", "text": "   12"}) == (True, 0)
    # The kind is the engine's; the text does not tell it.
    with pytest.raises(DeckRefused):
        field_shape({"text": "   12", "value": "12"})
    assert typed_text(7, {"width": 3, "integer": True}) == "  7"


def _rising(points):
    values = [peak for _, peak in points]
    return all(a <= b for a, b in zip(values, values[1:])) and values[-1] > values[0]


def test_a_sweep_of_cn_raises_the_peaks(client):
    # Line 20 of the sample is job 2's S1, "1 75.0": the SCS excess with CN
    # 75.0 in columns 3-6, which the free list reads wherever it stands.
    field = {"line": 20, "first": 3, "width": 4, "text": "75.0", "value": "75", "free": True,
             "kind": "real"}
    answer = post(client, "/api/sweep", {"deck": SAMPLE_TEXT, "field": field,
                                         "from": 50, "to": 95, "count": 10}).get_json()
    assert answer["runs"] == 10 and answer["stops"] == [] and answer["message"] == ""
    job2 = [line for line in answer["lines"] if line["job"] == 2]
    assert sorted(line["label"] for line in job2) == [
        "T = 10 years", "T = 2 years", "T = 50 years"]
    for line in job2:
        assert [x for x, _ in line["points"]] == [50 + 5 * k for k in range(10)]
        assert _rising(line["points"])
    # A job that is not swept keeps its peaks.
    job1 = [line for line in answer["lines"] if line["job"] == 1]
    assert all(len({peak for _, peak in line["points"]}) == 1 for line in job1)


@pytest.mark.parametrize("count", [0, 201, "many"])
def test_a_sweep_of_too_many_points_is_refused(client, count):
    field = {"line": 20, "first": 3, "width": 4, "text": "75.0", "value": "75", "free": True,
             "kind": "real"}
    answer = post(client, "/api/sweep", {"deck": SAMPLE_TEXT, "field": field,
                                         "from": 50, "to": 95, "count": count})
    assert answer.status_code == 400
    assert answer.get_json()["error"] in (
        f"A sweep takes 1 to 200 values, not {count}.",
        "The request's count is missing or not a number.")


def test_the_page_names_no_file(client):
    # The library is a list of decks the server read at its start; nothing
    # the page sends is taken for a file name.
    decks = client.get("/api/library").get_json()["decks"]
    assert {"examples/sample.dat", "examples/methods/method1.dat"} <= {d["name"] for d in decks}
    assert client.get("/..%2f..%2fetc%2fpasswd").status_code == 404
    assert client.get("/deck.dat").status_code == 404


def test_a_deck_goes_to_json_and_back_or_the_page_is_told_why(client, engine):
    answer = post(client, "/api/to-json", {"deck": SAMPLE_TEXT})
    import designflood
    if not hasattr(designflood.Deck, "to_json"):
        assert answer.status_code == 501
        assert answer.get_json()["error"] == \
            "This designflood package reads and writes no JSON decks."
        return
    assert answer.status_code == 200
    back = post(client, "/api/from-json", {"json": answer.get_json()["json"]}).get_json()
    # JSON holds the deck's values, not the spacing of its cards (a zero may
    # come back blank): the cards made from it are the same deck, the same
    # JSON and the same report.
    again = post(client, "/api/to-json", {"deck": back["deck"]}).get_json()
    assert again["json"] == answer.get_json()["json"]
    assert designflood.run(back["deck"]).report == designflood.run(SAMPLE_TEXT).report
    unread = post(client, "/api/to-json", {"deck": "    1\n    1\n  abc\n"})
    assert unread.status_code == 400
    assert unread.get_json()["error"].startswith(
        "The deck has no JSON form while a card does not read: F6101: READ: ")
    refused = post(client, "/api/from-json", {"json": "{\"jobs\": 3}"})
    assert refused.status_code == 400
    assert refused.get_json()["error"].startswith("The JSON deck does not read: ")


@pytest.mark.parametrize("name, kind", [("river.json", "json"), ("N.JSON  ", "json"),
                                        ("deck.dat", "cards"), ("json", "cards"),
                                        ("river.json.dat", "cards")])
def test_an_opened_file_is_json_as_the_program_reads_a_deck_of_its_name(client, name, kind):
    assert post(client, "/api/deck-kind", {"name": name}).get_json() == {"kind": kind}
    assert post(client, "/api/deck-kind", {}).status_code == 400


def fields_of(answer, line):
    """The fields of a line of the analysis, each as a dict."""
    names, columns = answer["names"], answer["fields"]
    entry = next(e for e in answer["lines"] if e[0] == line)
    keys = ("name", "unit", "meaning", "kind", "decimals", "quantity")
    return [{**dict(zip(keys, names[columns["name"][k]])), "first": columns["first"][k],
             "width": columns["width"][k], "text": columns["text"][k],
             "value": columns["value"][k]} for k in range(entry[4], entry[4] + entry[5])]


def test_the_analysis_is_one_check_in_columns(client):
    answer = post(client, "/api/analyse", {"deck": SAMPLE_TEXT, "name": "sample.dat"}).get_json()
    assert answer["deck"] == "sample.dat" and answer["status"] == 0
    assert len(answer["lines"]) == 48
    assert answer["lines"][0] == [1, "J1", "number of jobs", False, 0, 1]
    # Line 14: the Nakayasu card, four reals; a value is its shortest text.
    n1 = fields_of(answer, 14)
    assert [(f["name"], f["first"], f["width"], f["value"], f["unit"]) for f in n1] == [
        ("XL", 1, 10, "12", "km"), ("AREA", 11, 10, "45", "km2"), ("DT", 21, 10, "1", "h"),
        ("C", 31, 10, "0.6", "")]
    # The title's words are one field of 80 columns, its value without the blanks after it.
    title = fields_of(answer, 13)
    assert [(f["name"], f["first"], f["width"], f["value"]) for f in title] == [
        ("TITLE", 1, 80, "KAWA RIVER AT MINAMI BRIDGE (NAKAYASU)")]


@pytest.mark.parametrize("line, quantities", [
    (1, {"NJOB": False}),
    (3, {"IYEAR": True, "RAIN": True}),
    (6, {"NBASIN": False, "METHOD": False}),
    (8, {"-": False, "IDUR": True, "TSTEP": True, "IPLOT": False, "RLOSS": True}),
    (14, {"XL": True, "AREA": True, "DT": True, "C": True}),
    (20, {"ISCS": False, "CN": True}),
])
def test_only_fields_holding_a_quantity_are_quantities(client, line, quantities):
    answer = post(client, "/api/analyse", {"deck": SAMPLE_TEXT}).get_json()
    assert {f["name"]: f["quantity"] for f in fields_of(answer, line)} == quantities


def test_the_deck_is_named_as_the_page_names_it(client):
    deck = STOPPING_DECKS["a letter in an integer field"].decode("latin-1")
    for given, named in [("river.dat", "river.dat"), ("C:\\decks\\kawa.dat", "kawa.dat"),
                         ("../../etc/passwd", "passwd"), ("", "deck.dat"), (None, "deck.dat")]:
        checked = post(client, "/api/analyse", {"deck": deck, "name": given}).get_json()
        assert checked["deck"] == named
        assert checked["diagnostics"][0]["text"].startswith(f"{named}:3:1-5: error: ")
        ran = post(client, "/api/run", {"deck": deck, "name": given}).get_json()
        assert ran["error"].startswith(f"\r\nrun-time error F6101: READ({named})\r\n")
        assert f"designflood --check {named} for the cause" in ran["error"]


def test_a_plausibility_warning_comes_as_any_other_diagnostic(client):
    # 4,000 mm in a day for the 10-year storm of a Kajiyama basin: beyond
    # Jennings' envelope, 1,910 mm.
    deck = "    1\n    1\n   10   4000.00\n    1    3\nB\n      10.0      30.0\n"
    answer = post(client, "/api/analyse", {"deck": deck, "name": "kawa.dat"}).get_json()
    found = [d for d in answer["diagnostics"] if "Jennings" in d["message"]]
    assert found and found[0]["line"] == 3 and found[0]["severity"] == "warning"
    assert found[0]["text"].startswith("kawa.dat:3:6-15: warning: RAIN = ")


def test_the_charts_frames_are_the_svg_charts_own(client, engine):
    import designflood
    if not designflood.drawing:
        pytest.skip("this build draws no charts (no cairo)")
    basins = post(client, "/api/run", {"deck": SAMPLE_TEXT}).get_json()["basins"]
    drawn = engine.run(SAMPLE, charts=True).exports["charts"]
    framed = [b for b in basins if b["frame"]]
    # The Nakayasu and the area-routing basins have hydrographs; the others none.
    assert [(b["job"], b["basin"]) for b in framed] == [(1, 1), (2, 1)]
    for basin in framed:
        svg = drawn[f"chart_{basin['job']}_{basin['basin']}.svg"]
        data = json.loads(re.search(rb'<metadata id="designflood-chart">(.*?)</metadata>', svg,
                                    re.S).group(1))
        frame = basin["frame"]
        assert (frame["end_h"], frame["time_ticks"]) == (data["x"]["end"], data["x"]["ticks"])
        assert (frame["flood_ticks"], frame["rain_ticks"]) == (data["y"]["ticks"],
                                                               data["rain"]["ticks"])
        assert frame["colours"] == {str(s["years"]): s["colour"] for s in data["series"]}


def nested(levels):
    """A JSON value of `levels` lists, one inside the other."""
    value = []
    for _ in range(levels - 1):
        value = [value]
    return value


LARGEST_REAL = 3.4028234663852886e38  # single precision's largest
LONG_LINE = "L" * 100


def real_field(**shape):
    return {"first": 1, "width": 20, "text": "0.5", "value": "0.5",
            "kind": "integer" if shape.get("integer") else "real", **shape}


# Every bound of a request, with a case on each side of it: None where the
# request is taken (it gets its answer), else its reason.
BOUNDS = [
    ("/api/field-text", {"value": 3, "field": real_field(width=200, integer=True)}, None),
    ("/api/field-text", {"value": 3, "field": real_field(width=201)},
     "A field of 201 columns is not a field of a card."),
    ("/api/field-text", {"value": 0.5, "field": real_field(width=4, decimals=4)}, None),
    ("/api/field-text", {"value": 0.5, "field": real_field(width=4, decimals=5)},
     "The field's decimals (5) are not a whole number from 0 to its width, 4."),
    ("/api/field-text", {"value": 0.5, "field": real_field(width=4, decimals=True)},
     "The field's decimals (True) are not a whole number from 0 to its width, 4."),
    ("/api/field-text", {"value": 0.5, "field": real_field(first=2 * 1024 * 1024)}, None),
    ("/api/field-text", {"value": 0.5, "field": real_field(first=2 * 1024 * 1024 + 1)},
     "Column 2097153 is not a column of a deck's line (1 to 2,097,152)."),
    ("/api/field-text", {"value": LARGEST_REAL, "field": real_field()}, None),
    ("/api/field-text", {"value": -LARGEST_REAL, "field": real_field()}, None),
    ("/api/field-text", {"value": 3.5e38, "field": real_field()},
     "The request's value (3.5e+38) is beyond the range of a card's real values."),
    ("/api/analyse", {"deck": SAMPLE_TEXT, "more": {"x": nested(14)}}, None),  # 16 levels
    ("/api/analyse", {"deck": SAMPLE_TEXT, "more": {"x": nested(15)}},
     "The request nests deeper than 16 levels; the workbench's requests do not, and it was "
     "refused."),
    # The sample's 48 lines end in a line break: a 49th line, empty, follows it.
    ("/api/sweep", {"field": {"line": 49, "first": 1, "width": 5, "integer": True}}, None),
    ("/api/sweep", {"field": {"line": 50, "first": 1, "width": 5, "integer": True}},
     "The deck has no line 50: it has 49."),
    # A field past the 80 columns stands no further than just after its line's end.
    ("/api/sweep", {"field": {"line": 1, "first": 101, "width": 5, "integer": True},
                    "deck": LONG_LINE + SAMPLE_TEXT[5:]}, None),
    ("/api/sweep", {"field": {"line": 1, "first": 102, "width": 5, "integer": True},
                    "deck": LONG_LINE + SAMPLE_TEXT[5:]},
     "Column 102 is not a column of line 1: a field there begins in columns 1 to 101."),
    ("/api/sweep", {"field": {"line": 2, "first": 80, "width": 5, "integer": True}}, None),
    ("/api/sweep", {"field": {"line": 2, "first": 81, "width": 5, "integer": True}},
     "Column 81 is not a column of line 2: a field there begins in columns 1 to 80."),
    ("/api/sweep", {"count": 200, "from": 1, "to": 1}, None),
]


@pytest.mark.parametrize("path, body, refused", BOUNDS,
                         ids=[f"{path[5:]}-{k}" for k, (path, _, _) in enumerate(BOUNDS)])
def test_each_bound_of_a_request_has_a_case_on_either_side(client, path, body, refused):
    if path == "/api/sweep":
        body = {"deck": SAMPLE_TEXT, "from": 2, "to": 2, "count": 1,
                "field": {"line": 6, "first": 1, "width": 5, "integer": True}, **body}
    answer = post(client, path, body)
    if refused is None:
        assert answer.status_code == 200, answer.get_json()
    else:
        assert (answer.status_code, answer.get_json()["error"]) == (400, refused)


def test_a_byte_that_is_not_utf8_goes_to_the_page_as_its_escape():
    from designflood.workbench.any_bytes import escaped_texts
    given = {"title": "M\udcdcNCHEN", "lines": [("\udc80", "\udcff a"), "plain"], "n": 3}
    assert escaped_texts(given) == {"title": "M\\xdcNCHEN",
                                    "lines": [["\\x80", "\\xff a"], "plain"], "n": 3}


def test_a_free_list_integer_is_written_whole_and_a_value_must_be_a_number(client):
    field = {"first": 1, "width": 1, "text": "0", "value": "0", "free": True, "integer": True}
    answer = post(client, "/api/field-text", {"value": 123456789, "field": field})
    assert answer.get_json() == {"text": "123456789"}
    # Python's JSON reads NaN: no number of a card.
    answer = client.post("/api/field-text", data='{"value": NaN, "field": {"first": 1, "width": 5, "kind": "real"}}',
                         content_type="application/json")
    assert answer.get_json()["error"] == "The request's value is missing or not a number."


def test_a_rational_sweep_draws_a_line_a_return_period_and_a_set_stop_runs_nothing(client,
                                                                                 engine):
    from designflood.workbench.sweep import run_sweep
    deck = (SOURCE / "examples" / "methods" / "method4.dat").read_bytes()
    # Line 8 is the Rational basin card; AREA 2.50 km2 in columns 6-15.
    field = {"line": 8, "first": 6, "width": 10, "text": "      2.50", "value": "2.5",
             "kind": "real", "decimals": 2}
    answer = post(client, "/api/sweep", {"deck": deck.decode("latin-1"), "field": field,
                                         "from": 2.5, "to": 3.0, "count": 2}).get_json()
    assert (answer["runs"], answer["stops"]) == (2, [])
    assert sorted(line["label"] for line in answer["lines"]) == [
        "T = 10 years", "T = 100 years", "T = 2 years"]
    stop = engine.stop_flag()
    stop.set()
    where = {"line": 8, "first": 6, "width": 10, "decimals": 2}
    assert run_sweep(engine, deck, where, [2.5, 3.0], 10.0, stop=stop) == {
        "lines": [], "runs": 0, "stops": [], "message": ""}


def test_a_sweep_of_an_integer_runs_each_whole_value_once(client):
    # Line 15 of the sample is the first basin's P1: IPRINT in columns 1-5.
    field = {"line": 15, "first": 1, "width": 5, "text": "    1", "value": "1", "integer": True}
    answer = post(client, "/api/sweep", {"deck": SAMPLE_TEXT, "field": field,
                                         "from": 0, "to": 1, "count": 5}).get_json()
    assert answer["runs"] == 2 and answer["lines"]
    assert all([x for x, _ in line["points"]] == [0, 1] for line in answer["lines"])
