"""designflood.study on a local Dask cluster (loopback only): the rows go in
batches to the workers, each batch run by run_many there, and every peak is
the command line's of the same deck; a bad row fails alone there too."""

import importlib.util

import pandas
import pytest

import designflood
from study_support import FIELDS, TABLE, TEMPLATES, holds_every_peak

pytestmark = pytest.mark.skipif(importlib.util.find_spec("distributed") is None,
                                reason="python3-distributed is not installed")


@pytest.fixture(scope="module")
def client():
    from distributed import Client, LocalCluster
    cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                           dashboard_address=None)
    with Client(cluster) as c:
        yield c
    cluster.close()


def test_every_peak_on_the_cluster_is_the_command_lines_of_the_same_deck(client, tmp_path):
    peaks = designflood.study(TABLE, TEMPLATES, FIELDS, client=client, batch_size=37)
    assert len(peaks) == 300 and (peaks["status"] == "ok").all()
    holds_every_peak(peaks, designflood.study.decks(TABLE, TEMPLATES, FIELDS), tmp_path)
    here = designflood.study(TABLE, TEMPLATES, FIELDS)
    pandas.testing.assert_frame_equal(peaks, here)


def test_a_bad_row_fails_alone_on_the_cluster(client):
    table = pandas.read_csv(TABLE)
    row = table.index[table["method"] == 4][50]
    table.loc[row, "kf"] = 1.5
    peaks = designflood.study(table, TEMPLATES, FIELDS, client=client, long=True)
    failed = peaks[peaks["status"] == "failed"]
    assert list(failed["basin"]) == [table.loc[row, "basin"]] and "KF" in failed["error"].iloc[0]
    assert len(peaks) == 299 * 3 + 1
    assert peaks["peak_m3s"].notna().sum() == 299 * 3


def test_the_cluster_shows_dasks_own_progress(client, capsys):
    designflood.study(TABLE, TEMPLATES, FIELDS, client=client, progress=True, batch_size=100)
    assert "100% Completed" in capsys.readouterr().out
