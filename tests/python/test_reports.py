"""The report, the screen, the errors and the status of a run from Python are
the command line's, byte for byte, for every example deck; and the CSV
behind the DataFrames is the command line's --csv file."""

import pytest

import designflood
from conftest import EXAMPLE_DECKS


@pytest.mark.parametrize("path", EXAMPLE_DECKS, ids=lambda p: p.name)
def test_report_screen_and_status_are_the_command_lines(path, cli):
    deck = designflood.Deck(path.read_bytes(), path.name)
    done = cli(path.read_bytes(), path.name, ["--csv", "out.csv"])
    result = designflood.run(deck, raise_errors=False)
    assert result.report == done.report
    assert result.screen == done.screen
    assert result.stderr == done.err
    assert result.status == done.status
    assert result.csv_bytes() == (done.folder / "out.csv").read_bytes()


def test_card_text_and_a_deck_run_alike():
    path = EXAMPLE_DECKS[0]
    text = path.read_text()
    assert designflood.run(text).report == designflood.run(designflood.Deck(text)).report


def test_the_report_and_the_csv_written_to_files(tmp_path):
    deck = designflood.read_deck(EXAMPLE_DECKS[0])
    result = designflood.run(deck, report=tmp_path / "r.txt")
    result.csv(tmp_path / "r.csv")
    assert (tmp_path / "r.txt").read_bytes() == result.report
    assert (tmp_path / "r.csv").read_bytes() == result.csv_bytes()


@pytest.mark.skipif(not designflood.drawing, reason="this build has no drawing (no cairo)")
def test_pdf_and_charts_come_back_in_memory():
    deck = next(p for p in EXAMPLE_DECKS if p.name == "sample.dat")
    plain = designflood.run(designflood.read_deck(deck))
    drawn = designflood.run(designflood.read_deck(deck), pdf=True, paper="a4", charts=True)
    assert drawn.report == plain.report
    assert drawn.pdf.startswith(b"%PDF-") and drawn.pdf.rstrip().endswith(b"%%EOF")
    # The sample's four jobs hold one basin each but the third (Kajiyama, J4
    # "    2    3"), which holds two.
    assert sorted(drawn.charts) == ["chart_1_1.svg", "chart_2_1.svg", "chart_3_1.svg",
                                    "chart_3_2.svg", "chart_4_1.svg"]
    assert all(svg.startswith(b"<?xml") and b"<svg" in svg for svg in drawn.charts.values())
    assert plain.pdf is None and plain.charts == {}


def test_an_unknown_paper_is_refused():
    with pytest.raises(ValueError, match="paper"):
        designflood.run(designflood.read_deck(EXAMPLE_DECKS[0]), pdf=True, paper="a3")


def variants():
    """Decks as a user's editor or a script may leave them: every one runs from
    Python as from the command line, whatever it gives."""
    sample = next(p for p in EXAMPLE_DECKS if p.name == "sample.dat").read_bytes()
    lines = sample.split(b"\n")
    return {
        "crlf": sample.replace(b"\n", b"\r\n"),
        "no final line end": sample.rstrip(b"\n"),
        "empty": b"",
        "one line": lines[0],
        "cut in a card": sample[:sample.index(b"KAWA") + 10],
        "a tab in a field": sample.replace(b"    12.000    45.000", b"\t12.000    45.000", 1),
        "trailing blanks": b"\n".join(line + b"   " for line in lines),
        "a title in Latin-1": sample.replace(b"KAWA RIVER", b"K\xc4WA RIVER", 1),
        "a NUL byte": sample.replace(b"KAWA", b"K\x00WA", 1),
        "text after the last card": sample + b"THE END\n",
        "a bad real": sample.replace(b"    45.000", b"    45.0.0", 1),
        "a line longer than 80 columns": sample.replace(b"KAWA", b"K" * 200, 1),
    }


@pytest.mark.parametrize("name", list(variants()))
def test_a_variant_runs_as_on_the_command_line(name, cli):
    deck = variants()[name]
    done = cli(deck)
    result = designflood.run(deck, raise_errors=False)
    assert (result.report, result.screen, result.stderr, result.status) == \
        (done.report, done.screen, done.err, done.status)
