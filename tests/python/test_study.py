"""designflood.study on threads: every row of a table runs as its template
with the row's values in its fields and gives the command line's peaks of
that deck; a row with a bad value fails alone with its error; the fields
are named as the cards name them; the command writes what the call gives."""

import os
import signal
import subprocess
import sys
import time

import numpy
import pandas
import pytest

import designflood
from conftest import SOURCE
from study_support import FIELDS, TABLE, TEMPLATES, cli_peaks, holds_every_peak, study_peaks

METHOD1 = SOURCE / "examples" / "methods" / "method1.dat"
METHOD4 = SOURCE / "examples" / "methods" / "method4.dat"


def test_the_regional_table_gives_the_command_lines_peaks_of_the_same_decks(tmp_path):
    peaks = designflood.study(TABLE, TEMPLATES, FIELDS, threads=4, batch_size=64)
    table = pandas.read_csv(TABLE)
    assert len(peaks) == 300 and (peaks["status"] == "ok").all() and peaks["error"].isna().all()
    # Every peak of these basins has its K (held against the command line's below).
    assert peaks.filter(like="francou_rodier_k_").notna().all().all()
    pandas.testing.assert_frame_equal(peaks[table.columns], table)
    decks = designflood.study.decks(TABLE, TEMPLATES, FIELDS)
    # Each deck is its template with the row's values: the basin card holds them.
    for k in (0, 1, 2):
        row, basin = table.iloc[k], designflood.Deck(decks[k]).jobs[0].basins[0]
        assert (basin.TITLE, basin.AREA) == (row["name"], numpy.float32(row["area_km2"]))
    holds_every_peak(peaks, decks, tmp_path)


def test_decks_written_by_hand_give_the_peaks_of_their_rows(tmp_path):
    """Independently of the deck model: the cards of three rows, one a method."""
    jobs = "    1\n    3\n    2    150.00\n   10    230.00\n  100    350.00\n"
    storm = ("0 0\n    0   12      1.00    1     2.000\n   12\n"
             "   18.00   14.00   11.67   10.00    8.80\n    7.83    7.14    6.50    6.00    5.60\n"
             "    5.27    5.00\n")
    hand = {
        2: jobs + "    1    4\nSTUDY BASIN 002\n    1      5.44      0.66    2\n     651.0      18.2\n",
        3: jobs + "    1    1\n" + storm + "STUDY BASIN 003\n    19.060   119.000     0.500     0.500\n    0\n",
        4: jobs + "    1    3\nSTUDY BASIN 004\n      12.9      68.8\n",
    }
    table = pandas.read_csv(TABLE)
    part = table[table["basin"].isin(hand)]
    peaks = designflood.study(part, TEMPLATES, FIELDS)
    assert list(peaks.index) == list(part.index)     # the table's own index, kept
    for k, basin in enumerate(sorted(hand)):
        assert study_peaks(peaks.iloc[k], (2, 10, 100)) == cli_peaks(hand[basin], tmp_path / str(basin))


def test_a_row_with_a_bad_value_fails_alone_with_its_error():
    table = pandas.read_csv(TABLE).head(12)
    bad = table.copy()
    cases = {
        0: ("area_km2", -5.0, "M62"),                  # Kajiyama: log10 of a negative area
        1: ("kf", 2.5, "KF"),                          # a whole number field
        2: ("dt_h", numpy.nan, "no value"),            # an empty cell for a field of the template
        3: ("method", 2, "no template for METHOD 2"),
        4: ("area_km2", 1.2345678e-20, "cannot be written in the 10 columns of AREA"),
        6: ("length_km", 0.0, "M6103"),                # Kajiyama: AREA / XL**2, XL zero
    }
    for k, (column, value, _) in cases.items():
        bad.loc[k, column] = value
    good = designflood.study(table, TEMPLATES, FIELDS)
    got = designflood.study(bad, TEMPLATES, FIELDS)
    for k, (column, value, text) in cases.items():
        assert got.loc[k, "status"] == "failed", (k, got.loc[k, "error"])
        assert text in got.loc[k, "error"], (k, got.loc[k, "error"])
        assert got.filter(like="peak_m3s_").iloc[k].isna().all()
    rest = [k for k in range(len(table)) if k not in cases]
    assert (got.loc[rest, "status"] == "ok").all()
    pandas.testing.assert_frame_equal(got.loc[rest].filter(like="peak_"), good.loc[rest].filter(like="peak_"))
    # The long form keeps a failed row once, its error with it.
    long = designflood.study(bad, TEMPLATES, FIELDS, long=True)
    assert len(long) == 3 * len(rest) + len(cases)
    assert list(long.loc[long["status"] == "failed", "basin"]) == [table.loc[k, "basin"] for k in cases]


def test_the_long_form_is_the_wide_one_a_row_per_return_period():
    wide = designflood.study(TABLE, TEMPLATES, FIELDS)
    long = designflood.study(TABLE, TEMPLATES, FIELDS, long=True)
    assert list(long.columns[-6:]) == ["return_period", "peak_m3s", "time_h", "francou_rodier_k",
                                       "status", "error"]
    assert len(long) == 900
    for years in (2, 10, 100):
        part = long[long["return_period"] == years].reset_index(drop=True)
        assert list(part["basin"]) == list(wide["basin"])
        for column in ("peak_m3s", "time_h", "francou_rodier_k"):
            numpy.testing.assert_array_equal(part[column], wide[f"{column}_{years}"])


@pytest.mark.parametrize("fields, template, message", [
    ({"area": "AREA"}, METHOD1, "columns the table does not have"),
    ({"area_km2": "AREAS"}, METHOD1, "no field AREAS"),
    ({"reach_m": "DELL"}, METHOD4, "DELL(1) to DELL(3)"),
    ({"reach_m": "DELL(4)"}, METHOD4, "3 reach"),
    ({"reach_m": "DELL(0)"}, METHOD4, "from 1"),
    ({}, SOURCE / "examples" / "methods" / "method3.dat", "one job and one basin"),
    ({}, {}, "no template"),
    ({}, METHOD1, "no column of the table gives a field"),
])
def test_fields_and_templates_that_do_not_fit_are_refused_at_once(fields, template, message):
    table = pandas.DataFrame({"area_km2": [10.0], "reach_m": [100.0]})
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")):
        designflood.study(table, template, fields)


def test_fields_of_lists_and_of_the_storm_are_named_as_the_cards_name_them(tmp_path):
    deck = designflood.read_deck(METHOD1)
    table = pandas.DataFrame({"AREA": [48.0, 60.0], "rain100": [350.0, 400.0], "cn": [0.0, 0.0],
                              "first": [18.0, 20.0], "TITLE": ["ONE", "TWO"]})
    fields = {"rain100": "RAIN(3)", "cn": "CN", "first": "RATIO(1)"}
    peaks = designflood.study(table, deck, fields)
    made = designflood.study.decks(table, deck, fields)
    second = designflood.Deck(made[1])
    job = second.jobs[0]
    assert (job.basins[0].AREA, job.basins[0].TITLE) == (60.0, "TWO")
    assert job.return_periods[2].RAIN == 400.0 and job.storm.RATIO[0] == 20.0
    assert job.storm.RATIO[1:] == deck.jobs[0].storm.RATIO[1:]
    holds_every_peak(peaks, made, tmp_path)
    # The first row is the example deck itself: the same peaks as its run.
    alone = designflood.run(deck).peaks
    assert list(peaks.iloc[0][["peak_m3s_2", "peak_m3s_10", "peak_m3s_100"]]) == list(alone["peak_m3s"])


def test_a_value_takes_the_kind_of_its_field_and_a_bool_is_no_method():
    table = pandas.DataFrame({"METHOD": [True, 1], "TITLE": [7, 8]}, dtype=object)
    made = designflood.study.decks(table, {1: METHOD1}, {})
    assert isinstance(made[0], TypeError) and "True is not a whole number" in str(made[0])
    assert designflood.Deck(made[1]).jobs[0].basins[0].TITLE == "8"


@pytest.mark.parametrize("rows, shown", [(3999, False), (4000, True)])
def test_a_study_of_two_local_batches_shows_its_progress_in_a_notebook(rows, shown, monkeypatch):
    from designflood.study import LOCAL_BATCH, _progress_wanted
    assert 2 * LOCAL_BATCH == 4000
    monkeypatch.setitem(sys.modules, "ipykernel", sys)
    assert _progress_wanted(None, rows) is shown
    assert _progress_wanted(False, 10**6) is False and _progress_wanted(True, 1) is True


def test_kajiyama_gives_the_coefficient_asked_for(tmp_path):
    table = pandas.read_csv(TABLE)
    table = table[table["method"] == 3].head(3)
    middle = designflood.study(table, TEMPLATES, FIELDS)
    first = designflood.study(table, TEMPLATES, FIELDS, kajiyama_coefficient=0.0072)
    ratio = first["peak_m3s_100"] / middle["peak_m3s_100"]
    numpy.testing.assert_allclose(ratio, 0.0072 / 0.0088, rtol=1e-6)
    with pytest.raises(ValueError, match="coefficients are"):
        designflood.study(table, TEMPLATES, FIELDS, kajiyama_coefficient=0.5)


def test_progress_shows_as_a_bar_when_asked_for(capsys):
    designflood.study(TABLE, TEMPLATES, FIELDS, progress=True, batch_size=100)
    err = capsys.readouterr().err
    assert "300/300" in err and "basin" in err


def study_command(*args, cwd):
    env = dict(os.environ)
    return subprocess.run([sys.executable, "-m", "designflood.study", *map(str, args)], cwd=cwd,
                          env=env, capture_output=True, text=True, timeout=300)


def test_the_command_writes_the_table_that_the_call_gives(tmp_path):
    templates = [f"{m}={p}" for m, p in TEMPLATES.items()]
    fields = ",".join(f"{c}={f}" for c, f in FIELDS.items())
    done = study_command(TABLE, *templates, "-o", "peaks.csv", "--fields", fields, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stderr == "designflood.study: 300 row(s) written to peaks.csv, 0 basin(s) failed\n"
    written = pandas.read_csv(tmp_path / "peaks.csv", keep_default_na=False, na_values=[""])
    called = designflood.study(TABLE, TEMPLATES, FIELDS)
    called["status"] = called["status"].astype(str)
    pandas.testing.assert_frame_equal(written, called, check_dtype=False)

    bad = pandas.read_csv(TABLE).head(5)
    bad.loc[1, "kf"] = 2.5
    bad.to_csv(tmp_path / "bad.csv", index=False)
    done = study_command("bad.csv", *templates, "-o", "bad_peaks.csv", "--fields", fields,
                         "--long", cwd=tmp_path)
    assert done.returncode == 1 and "1 basin(s) failed" in done.stderr
    assert len(pandas.read_csv(tmp_path / "bad_peaks.csv")) == 4 * 3 + 1


@pytest.mark.parametrize("template, args, message", [
    (METHOD1, ["--fields", "area_km2"], "COLUMN=FIELD"),
    (METHOD1, ["--fields", "nothere=AREA"], "columns the table does not have"),
    ("nothere.dat", [], "No such file"),
    ("bad.dat", [], "F6103"),
])
def test_the_command_refuses_what_does_not_fit_with_status_2(tmp_path, template, args, message):
    (tmp_path / "bad.dat").write_text(METHOD1.read_text().replace("    12.500", "    12.5x0"))
    done = study_command(TABLE, template, "-o", "p.csv", *args, cwd=tmp_path)
    assert done.returncode == 2 and message in done.stderr
    assert not (tmp_path / "p.csv").exists()


def test_ctrl_c_stops_a_study_with_keyboard_interrupt():
    templates = {m: str(p) for m, p in TEMPLATES.items()}
    script = f"""
import pandas, designflood
table = pandas.concat([pandas.read_csv({str(TABLE)!r})] * 400, ignore_index=True)
print("start", flush=True)
designflood.study(table, {templates!r}, {FIELDS!r}, threads=2, progress=False)
print("done", flush=True)
"""
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    assert child.stdout.readline() == "start\n"
    time.sleep(0.5)
    child.send_signal(signal.SIGINT)
    out, err = child.communicate(timeout=120)
    assert child.returncode != 0 and "KeyboardInterrupt" in err and "done" not in out, err
