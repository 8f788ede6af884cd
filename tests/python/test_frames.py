"""The DataFrames hold the values of the command line's CSV, row for row, and
the report's printed figures are those values rounded."""

import csv
import io
import math

import pytest

import designflood
from conftest import EXAMPLE_DECKS, kajiyama_deck

SAMPLE = next(p for p in EXAMPLE_DECKS if p.name == "sample.dat")

# (CSV quantity, DataFrame, its value column), as the package documents them.
FRAMES = [("flood_discharge", "hydrographs", "discharge_m3s"), ("flood_peak", "peaks", "peak_m3s"),
          ("effective_rainfall", "effective_rainfall", "rainfall_mm"),
          ("unit_hydrograph", "unit_hydrographs", "ordinate_m3s_per_mm"),
          ("kajiyama_peak", "kajiyama_peaks", "peak_m3s"),
          ("rational_peak", "rational_peaks", "peak_m3s"), ("input", "inputs", "value")]


def number(text):
    return math.nan if text == "" else float(text)


@pytest.mark.parametrize("path", EXAMPLE_DECKS, ids=lambda p: p.name)
def test_every_frame_holds_the_rows_of_its_quantity_in_the_command_lines_csv(path, cli):
    done = cli(path.read_bytes(), path.name, ["--csv", "out.csv"])
    rows = list(csv.DictReader(io.StringIO((done.folder / "out.csv").read_text())))
    result = designflood.run(designflood.read_deck(path), raise_errors=False)
    for quantity, attribute, value in FRAMES:
        mine = [r for r in rows if r["quantity"] == quantity]
        frame = getattr(result, attribute)
        assert len(frame) == len(mine), quantity
        for k, row in enumerate(mine):
            got = frame.iloc[k]
            assert (got["job"], got["basin"]) == (int(row["job"]), int(row["basin"]))
            assert got["title"] == row["title"]
            assert got[value] == number(row["value"])
            if quantity == "input":
                assert (got["name"], got["unit"]) == (row["name"], row["unit"])
            for csv_name, frame_name in (("time_h", "time_h"), ("coefficient", "coefficient"),
                                         ("return_period_years", "return_period")):
                if row[csv_name] != "":
                    assert got[frame_name] == number(row[csv_name]), (quantity, csv_name)


def test_the_hydrographs_frame_has_the_columns_of_a_hydrograph():
    sample = next(p for p in EXAMPLE_DECKS if p.name == "sample.dat")
    result = designflood.run(designflood.read_deck(sample))
    columns = list(result.hydrographs.columns)
    for name in ("job", "basin", "title", "return_period", "time_h", "discharge_m3s"):
        assert name in columns
    # 50 ordinates a return period (three return periods) for each of the two
    # METHOD 1 and 2 basins of the sample.
    assert len(result.hydrographs) == 2 * 3 * 50
    assert result.hydrographs["time_h"].dtype == "float64"


def test_kajiyama_peaks_are_the_reports_figures():
    # AREA 30 km2, XL 10 km, two return periods: five coefficients each.
    result = designflood.run(kajiyama_deck("      10.0      30.0"))
    peaks = result.kajiyama_peaks
    assert list(peaks["return_period"]) == [10] * 5 + [50] * 5
    assert peaks["peak_m3s"].gt(0).all()
    # Each peak is printed in the report with two decimals (F10.2 or wider).
    report = result.report.decode()
    for value in peaks["peak_m3s"]:
        assert f"{value:.2f}" in report


def test_a_run_that_stops_early_has_frames_of_the_basins_before():
    # The second basin's card does not read: the first basin's peaks are kept.
    deck = ("    1\n    1\n   10    100.00\n    2    3\nONE\n      10.0      30.0\n"
            "TWO\n      1x.0      30.0\n")
    with pytest.raises(designflood.DeckError) as caught:
        designflood.run(deck)
    peaks = caught.value.result.kajiyama_peaks
    assert set(peaks["basin"]) == {1}
    assert len(peaks) == 5


def variants():
    """The example decks, and variants of each basin of the sample and of the
    methods' decks: other areas, lengths and runoff coefficients."""
    decks = [designflood.read_deck(p) for p in EXAMPLE_DECKS]
    for path in [p for p in EXAMPLE_DECKS if p.parent.name == "methods"] + [SAMPLE]:
        for k, (area, scale) in enumerate([(3.5, 0.5), (120.25, 1.5), (0.75, 2.0)]):
            deck = designflood.read_deck(path)
            deck.name = f"{path.stem}_{k}.dat"
            for job in deck.jobs:
                for basin in job.basins:
                    fields = basin.fields()
                    if "AREA" in fields:
                        basin.AREA = area
                    if fields.get("C") is not None:
                        basin.C = min(0.95, fields["C"] * scale)
            decks.append(deck)
    return decks


def test_the_frames_and_the_csv_hold_the_command_lines_values_for_many_decks(cli):
    decks = variants()
    results = designflood.run_many(decks, threads=4)
    for deck, got in zip(decks, results):
        result = got if isinstance(got, designflood.Result) else got.result
        done = cli(deck.to_cards().encode(), "deck.dat", ["--csv", "out.csv"])
        text = (done.folder / "out.csv").read_bytes()
        assert result.csv_bytes() == text, deck.name
        rows = list(csv.DictReader(io.StringIO(text.decode())))
        frame = result.rows
        assert list(frame.columns) == text.decode().split("\r\n")[0].split(",")
        assert len(frame) == len(rows), deck.name
        for column in frame.columns:
            mine = list(frame[column])
            if frame[column].dtype == object:
                assert mine == [r[column] for r in rows], (deck.name, column)
            else:
                theirs = [number(r[column]) for r in rows]
                assert all(a == b or (math.isnan(a) and math.isnan(b))
                           for a, b in zip(mine, theirs)), (deck.name, column)


def test_a_frame_is_built_once_and_kept():
    result = designflood.run(designflood.read_deck(SAMPLE))
    assert result.peaks is result.peaks
    assert result.hydrographs is result.frame("flood_discharge")
    assert result.rows is result.rows


def test_frames_built_column_by_column_are_those_assembled_from_the_blocks(monkeypatch):
    from designflood import frames
    decks = [designflood.read_deck(p) for p in EXAMPLE_DECKS]
    fast = designflood.run_many(decks, threads=2)
    monkeypatch.setattr(frames, "_ASSEMBLE", [None])
    slow = designflood.run_many(decks, threads=2)
    for a, b in zip(fast, slow):
        a = a if isinstance(a, designflood.Result) else a.result
        b = b if isinstance(b, designflood.Result) else b.result
        for name in ("rows", "peaks", "hydrographs", "inputs", "kajiyama_peaks",
                     "rational_peaks", "effective_rainfall", "unit_hydrographs"):
            x, y = getattr(a, name), getattr(b, name)
            assert x.equals(y) and list(x.columns) == list(y.columns), name
            assert list(x.dtypes) == list(y.dtypes), name


def test_every_peak_frame_carries_each_peaks_k_and_no_other_frame_does():
    decks = [designflood.read_deck(p) for p in EXAMPLE_DECKS if p.parent.name == "methods"]
    for got in designflood.run_many(decks, threads=2):
        for name in ("peaks", "kajiyama_peaks", "rational_peaks"):
            frame = getattr(got, name)
            if len(frame):
                assert frame["francou_rodier_k"].notna().all(), name
        for name in ("hydrographs", "unit_hydrographs", "effective_rainfall", "inputs"):
            frame = getattr(got, name)  # an empty frame keeps every column
            assert not len(frame) or "francou_rodier_k" not in frame.columns, name


def test_a_quantity_no_row_has_is_an_empty_frame_of_every_column():
    # Its constant labels left out, the value named value, the return period renamed.
    frame = designflood.run(designflood.read_deck(SAMPLE)).frame("no_such_quantity")
    assert len(frame) == 0
    assert list(frame.columns) == ["job", "basin", "title", "method", "return_period", "step",
                                   "time_h", "coefficient", "value", "francou_rodier_k"]
