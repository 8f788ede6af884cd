"""Every peak's Francou-Rodier K in the peak frames, and the envelopes'
warnings in check(): the regional example's Rational basins above the world's
maximum observed floods, an area in hectares and a length in metres."""

import csv
import pathlib

import designflood
from conftest import EXAMPLE_DECKS

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
METHOD1 = next(p for p in EXAMPLE_DECKS if p.name == "method1.dat")


def regional_rational_rows():
    with open(EXAMPLES / "python" / "regional_basins.csv", newline="") as f:
        return [row for row in csv.DictReader(f) if row["method"] == "4"]


def rational_deck(row):
    """The deck of a METHOD 4 row of the regional table, as its template
    (regional_templates/method4.json) makes it: three return periods, the
    basin card R1 and one reach R2."""
    cards = ["    1", "    3", "    2    150.00", "   10    230.00", "  100    350.00",
             "    1    4", row["name"],
             "%5d%10.2f%10.2f%5d" % (1, float(row["area_km2"]), float(row["c"]), int(row["kf"])),
             "%10.1f%10.1f" % (float(row["reach_m"]), float(row["fall_m"]))]
    return designflood.Deck("\n".join(cards) + "\n", "deck.dat")


def test_every_peak_frame_has_its_k():
    result = designflood.run(designflood.read_deck(EXAMPLES / "sample.dat"))
    for frame in (result.peaks, result.kajiyama_peaks, result.rational_peaks):
        assert "francou_rodier_k" in frame
        assert frame["francou_rodier_k"].notna().all()
    # The sample's Rational basin of 20 km2, its 50-year peak 2145.9587 m3/s:
    # K = 10 x (1 - (log10 2145.9587 - 6) / (log10 20 - 8))
    #   = 10 x (1 - (-2.6683519) / (-6.6989700)) = 6.016733.
    fifty = result.rational_peaks.query("return_period == 50")
    assert abs(fifty["francou_rodier_k"].iloc[0] - 6.016733) < 1e-5


def test_the_regional_rational_basins_above_the_envelope_are_warned_of():
    warned = 0
    for row in regional_rational_rows():
        deck = rational_deck(row)
        peaks = designflood.run(deck).rational_peaks
        above = [d for d in designflood.check(deck)
                 if "is above the world's maximum observed floods" in d.message]
        # More than 5 % above the K = 6 curve: K above 6 and the peak above
        # 1.05 times the curve's discharge for the basin's area.
        area = float(row["area_km2"])
        envelope = 1e6 * (area / 1e8) ** 0.4
        expected = (peaks["peak_m3s"] > 1.05 * envelope).any()
        assert bool(above) == expected, row["name"]
        if above:
            warned += 1
            d = above[0]
            assert d.severity == "warning"
            assert "(card R1, line 8)" in d.message
            assert "likely cause: the concentration time TC" in d.message
    assert warned > 50


def test_an_area_in_hectares_and_a_length_in_metres_are_named():
    lines = METHOD1.read_text().split("\n")
    assert lines[13] == "    12.500    48.000     1.000     0.650"
    # Each at its field: AREA in columns 11-20, XL in 1-10.
    for card, columns, slip in (("     8.500  2200.000     1.000     0.650", (11, 20),
                                 "AREA = 2200 looks typed in hectares"),
                                ("  8500.000    22.000     1.000     0.650", (1, 10),
                                 "XL = 8500 looks typed in metres")):
        lines[13] = card
        found = [d for d in designflood.check("\n".join(lines)) if "Hack's law" in d.message]
        assert len(found) == 1
        assert found[0].line == 14 and found[0].severity == "warning"
        assert slip in found[0].message
        assert (found[0].column, found[0].last_column) == columns
