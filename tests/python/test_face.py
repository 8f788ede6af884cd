"""The package as Python takes it: decks and results pickle to equal objects,
numbers of every numpy kind go into fields and nothing else does, paths are
os.PathLike, a field shows its stored value's shortest text, and no deck,
whatever its bytes, raises anything but DeckError or RunError."""

import pathlib
import pickle
import random

import numpy
import pytest

import designflood
from conftest import EXAMPLE_DECKS, kajiyama_deck

SAMPLE = next(p for p in EXAMPLE_DECKS if p.name == "sample.dat")


def round_trip(thing):
    return pickle.loads(pickle.dumps(thing))


def test_decks_and_results_pickle_to_equal_objects():
    deck = designflood.read_deck(SAMPLE)
    assert round_trip(deck) == deck
    deck.jobs[0].basins[0].AREA = 14.2  # an edited deck travels with its edit
    again = round_trip(deck)
    assert again == deck and again.jobs[0].basins[0].AREA == deck.jobs[0].basins[0].AREA
    for given in (deck, kajiyama_deck("      1x.0      30.0"),
                  kajiyama_deck("       0.0      30.0")):
        result = designflood.run(given, raise_errors=False)
        back = round_trip(result)
        assert back == result and back is not result
        assert back.report == result.report and back.csv_bytes() == result.csv_bytes()
        assert back.peaks.equals(result.peaks) and back.inputs.equals(result.inputs)
        if result.error is not None:
            assert back.error.result is back  # the error and its Result stay one another's


def test_every_exception_of_the_package_pickles_with_its_fields():
    with pytest.raises(designflood.DeckError) as deck_error:
        designflood.run(kajiyama_deck("      1x.0      30.0"))
    with pytest.raises(designflood.RunError) as run_error:
        designflood.run(kajiyama_deck("       0.0      30.0"))
    with pytest.raises(designflood.JsonDeckError) as json_error:
        designflood.Deck.from_json('{"jobs": [')
    for error in (deck_error.value, run_error.value, json_error.value):
        back = round_trip(error)
        assert type(back) is type(error) and str(back) == str(error)
        assert {k: v for k, v in vars(back).items() if k != "result"} == \
               {k: v for k, v in vars(error).items() if k != "result"}
    assert round_trip(deck_error.value).result.report == deck_error.value.result.report


NUMBERS = [numpy.float16(2.5), numpy.float32(12.5), numpy.float64(7.25), numpy.int8(3),
           numpy.int16(4), numpy.int32(5), numpy.int64(6), numpy.uint8(7), numpy.uint64(8), 9]


@pytest.mark.parametrize("value", NUMBERS, ids=lambda v: type(v).__name__)
def test_a_real_field_takes_a_number_of_every_kind(value):
    basin = designflood.read_deck(SAMPLE).jobs[0].basins[0]
    basin.AREA = value
    assert basin.AREA == float(numpy.float32(value))


@pytest.mark.parametrize("value", [v for v in NUMBERS if not isinstance(v, numpy.floating)],
                         ids=lambda v: type(v).__name__)
def test_an_integer_field_takes_an_integer_of_every_kind(value):
    job = designflood.read_deck(SAMPLE).jobs[0]
    job.METHOD = value
    assert job.METHOD == int(value)


BAD_VALUES = [
    # (where, field, value, exception)
    ("basin", "AREA", "123", TypeError),
    ("basin", "AREA", b"123", TypeError),
    ("basin", "AREA", bytearray(b"1"), TypeError),
    ("basin", "AREA", numpy.bool_(True), TypeError),
    ("basin", "AREA", float("nan"), ValueError),
    ("basin", "AREA", float("inf"), ValueError),
    ("basin", "C", -float("inf"), ValueError),
    ("basin", "C", numpy.float32("nan"), ValueError),
    ("basin", "AREA", 1e39, ValueError),
    ("basin", "AREA", 10**400, ValueError),
    ("job", "METHOD", 123456, ValueError),      # beyond the 5 columns of card J4
    ("basin", "AREA", -123456789.0, ValueError),  # no text of F10.3 reads back to it
    ("job", "METHOD", 2**31, ValueError),
    ("job", "METHOD", 2**70, ValueError),
    ("job", "METHOD", -2**80, ValueError),
    ("job", "METHOD", "1", TypeError),
    ("job", "METHOD", b"1", TypeError),
    ("job", "METHOD", 1.0, TypeError),
    ("job", "METHOD", True, TypeError),
    ("job", "METHOD", numpy.bool_(False), TypeError),
    ("storm", "ISCS", 2**31, ValueError),       # S1 is a free list: no columns bound it
    ("storm", "ISCS", -2**31 - 1, ValueError),
    ("storm", "CN", 3.5e38, ValueError),
    ("storm", "RATIO", "123456789012", TypeError),
    ("storm", "RATIO", b"\x01\x02", TypeError),
    ("storm", "RATIO", [1.0, "2"], TypeError),
    ("storm", "RATIO", [1.0, float("nan")], ValueError),
    ("storm", "RATIO", 12, TypeError),
]


@pytest.mark.parametrize("where, field, value, error", BAD_VALUES,
                         ids=[f"{f}={v!r}"[:40] for _, f, v, _ in BAD_VALUES])
def test_a_value_not_of_the_fields_kind_is_refused_naming_the_field(where, field, value, error):
    deck = designflood.read_deck(SAMPLE)
    job = deck.jobs[0]
    record = {"basin": job.basins[0], "job": job, "storm": job.storm}[where]
    before = deck.to_cards()
    with pytest.raises(error) as caught:
        setattr(record, field, value)
    assert field in str(caught.value)
    assert deck.to_cards() == before


def test_a_free_list_field_takes_every_value_of_its_kind():
    storm = designflood.read_deck(SAMPLE).jobs[0].storm
    for value in (2**31 - 1, -2**31):
        storm.ISCS = value
        assert storm.ISCS == value
    storm.CN = float(numpy.finfo(numpy.float32).max)
    assert storm.CN == float(numpy.finfo(numpy.float32).max)


def test_an_edit_anywhere_is_written_into_the_cards():
    deck = designflood.read_deck(SAMPLE)
    n = len(deck.jobs)
    assert [deck.jobs[-k].fields() for k in range(1, n + 1)] == \
           [deck.jobs[n - k].fields() for k in range(1, n + 1)]
    storm = deck.jobs[0].storm
    storm.RATIO = [1.0] * len(storm.RATIO)
    assert "    1.00    1.00    1.00    1.00    1.00\n" in deck.to_cards()
    deck.NJOB = len(deck.jobs) + 1  # more jobs than the deck holds: no cards
    with pytest.raises(ValueError, match="NJOB"):
        deck.to_cards()


def test_a_deck_is_its_name_and_its_cards_and_hides_no_model_attribute():
    cards = kajiyama_deck("      1x.0      30.0")
    assert designflood.Deck(cards, "a.dat") != designflood.Deck(cards, "b.dat")
    assert designflood.Deck(cards, "a.dat") == designflood.Deck(cards, "a.dat")
    # A notebook asks for _repr_latex_ and the like: no card is read for it.
    assert not hasattr(designflood.Deck(cards), "_repr_latex_")


def test_a_pickled_run_that_is_not_whole_is_refused():
    result = designflood.run(kajiyama_deck("       0.0      30.0"), raise_errors=False)
    assert result.view("err") == result.stderr != result.screen
    with pytest.raises(ValueError, match="not pdf"):
        result.view("pdf")
    state = result._output.__getstate__()
    rows, texts, places = state[6]
    for table in ((rows + b"x", texts, places), (rows, b"", places), (rows, texts, places[:-1])):
        output = designflood._core.RunOutput.__new__(designflood._core.RunOutput)
        with pytest.raises(ValueError, match="not the state of a run's results"):
            output.__setstate__(state[:6] + (table,))


def test_a_field_shows_the_shortest_text_of_its_stored_value():
    basin = designflood.read_deck(SAMPLE).jobs[0].basins[0]
    assert "C=0.6," in repr(basin) and "XL=12," in repr(basin)
    basin.C = 0.1
    assert "C=0.1," in repr(basin)


def test_paths_are_path_like_and_a_file_name_is_not_taken_for_cards(tmp_path, monkeypatch):
    deck = designflood.read_deck(pathlib.Path(SAMPLE))
    assert deck == designflood.read_deck(str(SAMPLE))
    assert designflood.run(pathlib.Path(SAMPLE)).report == designflood.run(deck).report
    result = designflood.run(deck, report=tmp_path / "report.txt")
    assert (tmp_path / "report.txt").read_bytes() == result.report
    assert result.view() == result.report and result.view("screen") == result.screen
    assert result.view().readonly
    result.csv(tmp_path / "out.csv")
    assert (tmp_path / "out.csv").read_bytes() == result.csv_bytes()
    with pytest.raises(ValueError, match="read_deck"):
        designflood.run(str(SAMPLE))
    monkeypatch.chdir(SAMPLE.parent)
    with pytest.raises(ValueError, match="read_deck"):
        designflood.run_many([SAMPLE.name])
    # Cards whose lines end in CR alone are cards, even where a file bears their text as its name.
    monkeypatch.chdir(tmp_path)
    (tmp_path / "    x\r").write_bytes(b"")
    with pytest.raises(designflood.DeckError):
        designflood.run("    x\r")


def byte_decks():
    """Decks of bytes a run may meet: texts that are not UTF-8 where a number
    or a title goes, control characters, noise."""
    rng = random.Random(28)
    good = kajiyama_deck("      10.0      30.0").encode()
    decks = [
        kajiyama_deck("      1\xe9.0      30.0").encode("latin-1"),  # F6103 at a Latin-1 byte
        kajiyama_deck("      10.0      30.0", title="M\xdcNCHEN").encode("latin-1"),
        good.replace(b"    3\n", b"    \xff\n"),
        good.replace(b"100.00", b"1\x0000.0"),
        b"\xff\xfe\x00\x01" * 50,
        b"",
        b"\n" * 3,
        b"\x80",
    ]
    decks += [bytes(rng.randrange(256) for _ in range(rng.randrange(1, 300))) for _ in range(40)]
    decks += [good[:k] + bytes([rng.randrange(128, 256)]) + good[k + 1:]
              for k in rng.sample(range(len(good)), 30)]
    return decks


def test_no_deck_whatever_its_bytes_raises_anything_but_deck_and_run_errors():
    decks = byte_decks()
    for cards in decks:
        try:
            result = designflood.run(cards)
        except (designflood.DeckError, designflood.RunError) as e:
            str(e), e.message, e.report_text
            assert isinstance(e.bytes["message"], bytes)
            assert round_trip(e).fields() == e.fields()
        else:
            assert result.ok
        result = designflood.run(designflood.Deck(cards), raise_errors=False)
        result.peaks, result.rows, result.csv_bytes(), result._repr_html_()
    good = designflood.read_deck(SAMPLE)
    many = designflood.run_many([good] + decks + [good], threads=4)
    assert len(many) == len(decks) + 2
    assert many[0].report == many[-1].report == designflood.run(good).report
    for outcome in many:
        assert isinstance(outcome, (designflood.Result, designflood.DeckError,
                                    designflood.RunError))


def test_a_text_that_is_not_utf8_is_shown_escaped_and_kept_as_its_bytes():
    cards = kajiyama_deck("      1\xe9.0      30.0", title="M\xdcNCHEN").encode("latin-1")
    with pytest.raises(designflood.DeckError) as caught:
        designflood.run(cards)
    e = caught.value
    assert e.number == 6103 and e.line == 7
    assert "\\xe9" in e.text and e.bytes["text"] == b"1\xe9.0"
    assert e.bytes["basin_title"] == b"M\xdcNCHEN" and "\\xdc" in e.basin_title


def test_the_workbenchs_exceptions_pickle_with_their_fields():
    deck_text = pytest.importorskip("designflood.workbench.deck_text")
    engine = pytest.importorskip("designflood.workbench.engine")
    for error in (deck_text.DeckRefused("too long", 413), engine.NotBuilt("no drawing"),
                  engine.NotConverted("no JSON form")):
        back = round_trip(error)
        assert type(back) is type(error) and str(back) == str(error)
        assert vars(back) == vars(error)


def test_a_json_deck_of_any_bytes_raises_only_json_deck_error(tmp_path):
    rng = random.Random(32)
    texts = [b'{"jobs": "\xff"}', b"\xff\xfe", b'{"NJOB": 1, "x": "\xe9"}', "\ud800", "{\"a\": \"\udcff\"}"]
    texts += [bytes(rng.randrange(256) for _ in range(rng.randrange(1, 60))) for _ in range(30)]
    for k, text in enumerate(texts):
        with pytest.raises(designflood.JsonDeckError) as caught:
            designflood.Deck.from_json(text)
        str(caught.value).encode()  # shown escaped: printable as UTF-8
        assert round_trip(caught.value).message == caught.value.message
        if isinstance(text, bytes):
            path = tmp_path / f"deck{k}.json"
            path.write_bytes(text)
            with pytest.raises(designflood.JsonDeckError):
                designflood.read_deck(path)


def test_card_text_with_lone_surrogates_runs_as_its_bytes():
    for cards in ("\ud800", kajiyama_deck("      10.0      30.0", title="A\ud800B")):
        result = designflood.run(cards, raise_errors=False)
        assert result.ok or isinstance(result.error, (designflood.DeckError,
                                                      designflood.RunError))
        str(result.error or "").encode()


def test_a_deck_runs_its_own_bytes_until_a_value_is_set():
    cards = kajiyama_deck("      10.0      30.0", title="M\xdcNCHEN").encode("latin-1")
    deck = designflood.Deck(cards)
    assert deck.card_bytes() is deck.card_bytes() and deck.card_bytes() == cards
    deck.jobs[0].basins[0].AREA = 40.0
    assert deck.card_bytes().endswith(b"      10.0      40.0\n")
    assert b"M\xdcNCHEN" in deck.card_bytes()
    assert designflood.run(deck).report == designflood.run(deck.card_bytes()).report
