"""What the study's tests share: the regional table and its templates, and
the command line's peaks of a deck."""

import csv
import io
import subprocess

import numpy

from conftest import EXE, SOURCE

EXAMPLES = SOURCE / "examples" / "python"
TABLE = EXAMPLES / "regional_basins.csv"
TEMPLATES = {m: EXAMPLES / "regional_templates" / f"method{m}.json" for m in (1, 3, 4)}
FIELDS = {"name": "TITLE", "method": "METHOD", "area_km2": "AREA", "length_km": "XL",
          "dt_h": "DT", "c": "C", "kf": "KF", "reach_m": "DELL", "fall_m": "DELH"}


def cli_peaks(cards, folder):
    """{return period: (peak, time or None, K or None)} of the command line's
    CSV for a deck: the flood peak, the Rational peak, or Kajiyama's middle one
    of its five coefficients."""
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "deck.dat").write_text(cards)
    subprocess.run([EXE, "--csv", "out.csv", "deck.dat", "report.txt"], cwd=folder, check=True,
                   capture_output=True, stdin=subprocess.DEVNULL)
    rows = [r for r in csv.DictReader(io.StringIO((folder / "out.csv").read_text()))
            if r["quantity"].endswith("_peak")]
    kajiyama = sorted({r["coefficient"] for r in rows if r["quantity"] == "kajiyama_peak"}, key=float)
    if kajiyama:
        rows = [r for r in rows if r["coefficient"] == kajiyama[2]]
    single = lambda text: numpy.float32(text) if text else None  # noqa: E731
    return {int(r["return_period_years"]): (single(r["value"]), single(r["time_h"]),
                                            single(r.get("francou_rodier_k", "")))
            for r in rows}


def study_peaks(row, periods):
    """The same of a row of a study's wide table."""
    def single(v):
        return None if numpy.isnan(v) else numpy.float32(v)
    return {t: (single(row[f"peak_m3s_{t}"]), single(row[f"time_h_{t}"]),
                single(row[f"francou_rodier_k_{t}"])) for t in periods
            if not numpy.isnan(row[f"peak_m3s_{t}"])}


def holds_every_peak(peaks, decks, folder):
    """Every row's peaks, times and K are the command line's of its deck."""
    periods = sorted(int(c.rsplit("_", 1)[1]) for c in peaks.columns if c.startswith("peak_m3s_"))
    for k, cards in enumerate(decks):
        mine = study_peaks(peaks.iloc[k], periods)
        assert mine == cli_peaks(cards, folder / f"row{k}"), (k, cards)
