"""examples/table: designflood.study's command gives the peaks of a table of
basins and writes the deck of every row, and GNU parallel runs those decks,
one report a basin."""

import shutil
import subprocess

import pandas
import pytest

from conftest import EXE, SOURCE

SCRIPT = SOURCE / "examples" / "table" / "run_table.sh"


def area_line(area):
    return f"BASIN  AREA     =   {area}SQ,KM".encode()


@pytest.mark.skipif(shutil.which("parallel") is None, reason="GNU parallel is not installed")
def test_every_row_runs_as_its_own_deck(tmp_path, cli):
    done = subprocess.run([str(SCRIPT), str(SOURCE / "examples" / "table" / "basins.csv"), "out"],
                          cwd=tmp_path, capture_output=True, text=True, timeout=300,
                          env={**__import__("os").environ, "DESIGNFLOOD": EXE,
                               "PYTHON": "/usr/bin/python3"})
    assert done.returncode == 0, done.stderr
    assert "5 basin(s) run" in done.stdout
    out = tmp_path / "out"
    # Each report shows its row's area as the Nakayasu basin size line does.
    for row, area in [("asa", "48.00"), ("kita", "32.50"), ("minami", "14.20"),
                      ("higashi", "75.30"), ("nishi", "21.00")]:
        assert area_line(area) in (out / f"{row}.txt").read_bytes(), row
        assert (out / f"{row}.err").read_bytes() == b"", row
    peaks = pandas.read_csv(out / "peaks.csv")
    assert list(peaks["id"]) == ["asa", "kita", "minami", "higashi", "nishi"]
    assert (peaks["status"] == "ok").all() and peaks["peak_m3s_100"].notna().all()
    # The first row is the METHOD 1 example of the deck reference without its
    # charts and convolution tables (IPLOT and IPRINT 0): the same report.
    example = (SOURCE / "examples" / "methods" / "method1.dat").read_bytes()
    example = example.replace(b"    1     2.000", b"    0     2.000")
    cut = example.rfind(b"    1\n")
    example = example[:cut] + b"    0\n" + example[cut + 6:]
    alone = cli(example)
    assert alone.status == 0
    assert (out / "asa.txt").read_bytes() == alone.report
