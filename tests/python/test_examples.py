"""The Python examples: the sensitivity study makes its plot and its peaks
rise with CN; the regional study runs designflood.study on a local Dask
cluster of two worker processes and gives the study's peaks for all 300
basins, the command line's."""

import csv
import importlib.util
import io
import os
import subprocess
import sys

import pytest

import designflood

from conftest import EXE, SOURCE

EXAMPLES = SOURCE / "examples" / "python"
PNG = b"\x89PNG\r\n\x1a\n"


def have(module):
    return importlib.util.find_spec(module) is not None


def run_example(script, folder, *args):
    env = dict(os.environ, MPLBACKEND="Agg")
    done = subprocess.run([sys.executable, str(EXAMPLES / script), *args], cwd=folder, env=env,
                          capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr
    return done


def read_rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def cli_peaks(deck_text, folder):
    """The peak rows of the command line's CSV for a deck."""
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "deck.dat").write_text(deck_text)
    subprocess.run([EXE, "--csv", "out.csv", "deck.dat", "report.txt"], cwd=folder, check=True,
                   capture_output=True, stdin=subprocess.DEVNULL)
    rows = list(csv.DictReader(io.StringIO((folder / "out.csv").read_text())))
    return [r for r in rows if r["quantity"].endswith("_peak")]


@pytest.mark.skipif(not have("matplotlib"), reason="python3-matplotlib is not installed")
def test_sensitivity_plots_peaks_that_rise_with_the_curve_number(tmp_path):
    run_example("sensitivity.py", tmp_path)
    assert (tmp_path / "sensitivity.png").read_bytes().startswith(PNG)
    peaks = read_rows(tmp_path / "sensitivity_peaks.csv")
    # CN 50 to 95, three return periods of the sample's first job.
    assert len(peaks) == 46 * 3
    for years in ("2", "10", "50"):
        series = [float(p["peak_m3s"]) for p in peaks if p["return_period"] == years]
        assert series == sorted(series) and series[0] < series[-1]
    sys.path.insert(0, str(EXAMPLES))
    try:
        import sensitivity
    finally:
        sys.path.remove(str(EXAMPLES))
    lines = sensitivity.job_one((SOURCE / "examples" / "sample.dat").read_text())
    deck = sensitivity.deck_with_curve_number(lines, 75)
    mine = [p for p in peaks if p["cn"] == "75"]
    theirs = [r for r in cli_peaks(deck.to_cards(), tmp_path / "cli") if r["quantity"] == "flood_peak"]
    assert [float(p["peak_m3s"]) for p in mine] == [float(r["value"]) for r in theirs]


@pytest.mark.skipif(not (have("distributed") and have("matplotlib")),
                    reason="python3-distributed or python3-matplotlib is not installed")
def test_regional_study_on_a_local_cluster_gives_the_command_lines_peaks(tmp_path):
    import pandas
    run_example("regional_study.py", tmp_path, "--plot", "study.png", "--peaks", "peaks.csv")
    assert (tmp_path / "study.png").read_bytes().startswith(PNG)
    peaks = pandas.read_csv(tmp_path / "peaks.csv", keep_default_na=False, na_values=[""])
    assert sorted(peaks["basin"].unique()) == list(range(1, 301)) and len(peaks) == 900
    assert (peaks["status"] == "ok").all()
    # The study's long form of the same table and templates, whose every
    # peak test_study.py holds against the command line's CSV of its deck.
    sys.path.insert(0, str(EXAMPLES))
    try:
        import regional_study
    finally:
        sys.path.remove(str(EXAMPLES))
    here = designflood.study(EXAMPLES / "regional_basins.csv", regional_study.TEMPLATES,
                             regional_study.FIELDS, long=True)
    here["status"] = here["status"].astype(str)
    pandas.testing.assert_frame_equal(peaks, here, check_dtype=False)
    table = pandas.read_csv(EXAMPLES / "regional_basins.csv")
    decks = designflood.study.decks(table, regional_study.TEMPLATES, regional_study.FIELDS)
    for k in (0, 1, 2):
        theirs = cli_peaks(decks[k], tmp_path / f"cli{k}")
        if table.loc[k, "method"] == 3:
            middle = sorted({r["coefficient"] for r in theirs}, key=float)[2]
            theirs = [r for r in theirs if r["coefficient"] == middle]
        mine = peaks[peaks["basin"] == table.loc[k, "basin"]]
        assert [float(v) for v in mine["peak_m3s"]] == [float(r["value"]) for r in theirs]
