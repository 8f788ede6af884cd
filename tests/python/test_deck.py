"""A deck as objects with named fields: read from its cards by the program's
card readers, checked at once when a value is set, written back as cards and
as JSON; the same deck however it travels."""

import pytest

import designflood
from conftest import EXAMPLE_DECKS, kajiyama_deck

SAMPLE = next(p for p in EXAMPLE_DECKS if p.name == "sample.dat")
READABLE = [p for p in EXAMPLE_DECKS if p.name != "one_card_short.dat"]


def test_the_sample_reads_into_named_fields():
    deck = designflood.read_deck(SAMPLE)
    # Lines 1 and 2: NJOB 4, NYEAR 3; line 6: NBASIN 1, METHOD 1; line 14,
    # card N1: XL 12.000, AREA 45.000, DT 1.000, C 0.600.
    assert (deck.NJOB, deck.NYEAR, len(deck.jobs)) == (4, 3, 4)
    job = deck.jobs[0]
    assert (job.NBASIN, job.METHOD) == (1, 1)
    assert [(p.IYEAR, p.RAIN) for p in job.return_periods] == [(2, 150.0), (10, 230.0),
                                                               (50, 310.0)]
    basin = job.basins[0]
    assert (basin.XL, basin.AREA, basin.DT) == (12.0, 45.0, 1.0)
    assert basin.C == pytest.approx(0.6, rel=1e-7)
    assert basin.TITLE.rstrip() == "KAWA RIVER AT MINAMI BRIDGE (NAKAYASU)"
    # Line 8, card S2: IDUR 12, TSTEP 1.00; line 9, S3: NRATIO 12.
    assert (job.storm.IDUR, job.storm.TSTEP, job.storm.NRATIO) == (12, 1.0, 12)
    assert job.storm.RATIO[:3] == [20.0, 15.0, 12.0]
    assert deck.jobs[2].storm is None  # METHOD 3 has no storm
    assert len(deck.jobs[2].basins) == 2


def test_a_value_set_is_written_in_its_columns_and_run():
    deck = designflood.read_deck(SAMPLE)
    deck.jobs[0].basins[0].AREA = 14.2
    lines = deck.to_cards().split("\n")
    # N1 is 4F10.3: AREA in columns 11-20.
    assert lines[13] == "    12.000    14.200     1.000     0.600"
    report = designflood.run(deck).report
    assert b"14.20" in report


BAD_VALUES = [
    # (field, value, exception)
    ("AREAX", 1.0, AttributeError),
    ("AREA", "wide", TypeError),
    ("AREA", True, TypeError),
    ("TITLE", 3, TypeError),
]


@pytest.mark.parametrize("name, value, error", BAD_VALUES)
def test_a_wrong_name_or_kind_raises_at_once(name, value, error):
    deck = designflood.read_deck(SAMPLE)
    basin = deck.jobs[0].basins[0]
    with pytest.raises(error):
        setattr(basin, name, value)
    assert basin.AREA == 45.0
    assert deck.to_cards() == SAMPLE.read_text()


def test_an_unknown_name_is_told_the_nearest_one():
    basin = designflood.read_deck(SAMPLE).jobs[0].basins[0]
    with pytest.raises(AttributeError, match="did you mean AREA"):
        basin.AREAX = 1.0
    with pytest.raises(AttributeError):
        basin.AREAX


@pytest.mark.parametrize("path", READABLE, ids=lambda p: p.name)
def test_json_and_back_is_the_same_deck(path, tmp_path):
    deck = designflood.read_deck(path)
    text = deck.to_json()
    again = designflood.Deck.from_json(text)
    assert again.to_json() == text
    assert designflood.run(again).report == designflood.run(deck).report
    (tmp_path / "deck.json").write_text(text)
    assert designflood.read_deck(tmp_path / "deck.json").to_json() == text


@pytest.mark.parametrize("name", ["deck.json", "N.JSON", "n.Json  "])
def test_a_deck_named_json_in_any_case_reads_as_json(name, tmp_path):
    text = designflood.read_deck(SAMPLE).to_json()
    (tmp_path / name).write_text(text)
    assert designflood.is_json_deck_name(name)
    assert designflood.read_deck(tmp_path / name).to_json() == text


@pytest.mark.parametrize("name, json", [("deck.dat", False), ("json", False), (".json", True),
                                        ("deck.json.dat", False), ("deck.jso", False)])
def test_the_json_name_rule_is_the_programs(name, json):
    assert designflood.is_json_deck_name(name) == json


# The card writer's rule, as the workbench asks it: the field's decimals
# where they fit, else the other forms the card reader takes.
@pytest.mark.parametrize("value, width, shape, text", [
    (12.5, 10, {"decimals": 3}, "    12.500"),
    (60, 10, {"decimals": 2}, "     60.00"),
    (1.5e20, 10, {"decimals": 3}, "    1.5E20"),
    (474836.47, 8, {"decimals": 2}, "47483647"),
    (0.6999999, 8, {"decimals": 2}, ".6999999"),
    (7, 3, {"integer": True}, "  7"),
    (-9999, 5, {"integer": True}, "-9999"),
    (-(2.0 ** 31), 11, {"integer": True}, "-2147483648"),
    (float("nan"), 10, {"decimals": 2}, None),
    (2**31 - 1, 10, {"integer": True}, "2147483647"),
])
def test_a_value_is_written_by_the_card_writers_rule(value, width, shape, text):
    if text is None:
        with pytest.raises(ValueError):
            designflood.field_text(value, width, **shape)
        return
    assert designflood.field_text(value, width, **shape) == text


@pytest.mark.parametrize("value, width, shape, error", [
    (100000, 5, {"integer": True}, "100000 does not fit in 5 columns"),
    (2.5, 5, {"integer": True}, "2.5 is not a whole number"),
    (2.0 ** 31, 12, {"integer": True}, "2147483648 is beyond 32 bits"),
    (1234567.9, 8, {"decimals": 2}, "1234567.9 does not fit in 8 columns"),
    (float("inf"), 10, {}, "a field holds a finite number, not inf"),
    (1.0, 0, {}, "a field has at least one column, not 0"),
    (-2**31 - 256, 11, {"integer": True}, "-2147483904 is beyond 32 bits"),
    # The number as given, not as a single-precision value would round it.
    (-2**31 - 1, 11, {"integer": True}, "-2147483649 is beyond 32 bits"),
])
def test_a_value_that_cannot_be_written_raises(value, width, shape, error):
    with pytest.raises(ValueError, match=f"^{error}$"):
        designflood.field_text(value, width, **shape)


@pytest.mark.parametrize("value, text", [(60.0, "60"), (12.5, "12.5"), (0.6, "0.6"),
                                         (1.5e20, "1.5E20"), (3e-5, "3E-5")])
def test_a_stored_value_is_shown_by_its_shortest_text(value, text):
    assert designflood.value_text(value) == text


def test_a_json_text_that_is_no_deck_says_where():
    with pytest.raises(designflood.JsonDeckError) as caught:
        designflood.Deck.from_json('{"format": "designflood-deck/1",\n "jobs": 3}')
    e = caught.value
    assert e.line >= 1 and e.column >= 1 and e.message
    assert e.path and str(e) == f"line {e.line}, column {e.column}: {e.path}: {e.message}"


def test_a_model_that_has_no_cards_says_where():
    deck = designflood.read_deck(next(p for p in EXAMPLE_DECKS if p.name == "sample.dat"))
    deck.jobs[0].NBASIN = len(deck.jobs[0].basins) + 1
    for write in (deck.to_cards, deck.to_json):
        with pytest.raises(ValueError, match=r"^jobs\[0\]\.basins: .*NBASIN"):
            write()


def test_a_deck_that_does_not_read_has_no_model_but_runs():
    deck = designflood.Deck(kajiyama_deck("      1x.0      30.0"))
    with pytest.raises(designflood.DeckError) as caught:
        deck.jobs
    assert (caught.value.number, caught.value.line) == (6103, 7)
    result = designflood.run(deck, raise_errors=False)
    assert result.status == 1


@pytest.mark.skipif(not hasattr(designflood._core, "schema_text"),
                    reason="this build's deck model has no schema yet")
def test_the_schema_takes_the_json_of_every_example():
    jsonschema = pytest.importorskip("jsonschema")
    import json
    schema = designflood.schema()
    for path in READABLE:
        jsonschema.validate(json.loads(designflood.read_deck(path).to_json()), schema)
    with pytest.raises(jsonschema.ValidationError):
        jsonschema.validate({"format": "designflood-deck/1", "jobs": 3}, schema)


def _odd_texts(text, width, decimals):
    """Other texts of a real field's value that the card reader takes: the
    implied decimals, no leading zero, an exponent without E."""
    t = text.strip()
    if "." not in t or "e" in t.lower() or "d" in t.lower():
        return []
    sign = "-" if t.startswith("-") else ""
    whole, fraction = t.lstrip("+-").split(".")
    digits = whole + fraction
    texts = []
    if len(fraction) <= decimals:
        texts.append(sign + ((digits + "0" * (decimals - len(fraction))).lstrip("0") or "0"))
    if not whole.strip("0"):
        texts.append(sign + "." + fraction)
    if digits.strip("0"):
        power = len(fraction) - decimals
        texts.append(sign + digits + (f"-{power}" if power > 0 else f"+{-power}"))
    return [text for text in texts if len(text) <= width]


@pytest.mark.parametrize("path", READABLE[:5], ids=lambda p: p.name)
def test_every_form_the_card_reader_takes_comes_back_from_json(path):
    # Each real field written in each of its other forms in turn, and a CR
    # put in each title: the cards' report is the report of their JSON.
    import random
    rng = random.Random(path.name)
    cards = path.read_bytes().decode("latin-1").split("\n")
    lines = designflood.explain(designflood.read_deck(path))
    for _ in range(12):
        new = list(cards)
        for line in lines:
            row = new[line.line - 1]
            if line.card == "J5":
                k = rng.randrange(len(row) + 1)
                new[line.line - 1] = row[:k] + "\r" + row[k:] + rng.choice(["", "\r"])
                continue
            for f in line.fields:
                texts = [] if line.free_list else _odd_texts(f.text, f.width, f.decimals)
                if f.kind != "real" or not texts or rng.random() < 0.5:
                    continue
                row = new[line.line - 1].ljust(f.first_column - 1 + f.width)
                start, end = f.first_column - 1, f.first_column - 1 + f.width
                new[line.line - 1] = row[:start] + rng.choice(texts).rjust(f.width) + row[end:]
        deck = designflood.Deck("\n".join(new).encode("latin-1"))
        ran = designflood.run(deck, raise_errors=False)
        if ran.status != 0:
            continue
        again = designflood.run(designflood.Deck.from_json(deck.to_json()), raise_errors=False)
        assert (again.status, again.report) == (ran.status, ran.report)


def test_the_check_of_json_places_each_diagnostic_on_its_value(tmp_path):
    # A return period, a free-list item, ratios and a basin field that the
    # check warns of: each diagnostic names the value's path, and its line
    # and columns hold that value's JSON text.
    import json
    import re
    import subprocess
    from conftest import EXE
    document = json.loads(designflood.read_deck(SAMPLE).to_json())
    job = document["jobs"][0]
    job["return_periods"][0]["RAIN"] = -3.0
    job["storm"].update(ISCS=1, CN=150.0, IPLOT=0)
    job["storm"]["RATIO"][3] = -5.0
    job["basins"][0]["DT"] = 0.25
    text = json.dumps(document, indent=1)
    (tmp_path / "w.json").write_text(text)
    out = subprocess.run([EXE, "--check", "w.json"], cwd=tmp_path, capture_output=True,
                         text=True).stdout
    lines = text.split("\n")
    seen = set()
    for diagnostic in out.splitlines():
        line, first, last, path = re.match(
            r"w\.json:(\d+):(\d+)(?:-(\d+))?: \w+: ([^:]+): ", diagnostic).groups()
        value = document
        for name, index in re.findall(r"([A-Za-z_0-9]+)(?:\[(\d+)\])?", path):
            value = value[name] if index == "" else value[name][int(index)]
        held = lines[int(line) - 1][int(first) - 1:int(last or first)]
        assert json.loads(held) == value, diagnostic
        seen.add(path)
    assert {"jobs[0].return_periods[0].RAIN", "jobs[0].storm.CN", "jobs[0].storm.RATIO[3]",
            "jobs[0].basins[0].DT"} <= seen
