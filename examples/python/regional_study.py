#!/usr/bin/env python3
"""A regional study on a Dask cluster: every basin of a table run as its own
one-basin deck, the flood peaks gathered into one DataFrame and plotted.

    regional_study.py [--scheduler ADDRESS] [--table CSV] [--plot PNG] [--peaks CSV]

Without --scheduler the study starts a local cluster of two worker
processes on 127.0.0.1.  With --scheduler tcp://HOST:8786 it runs on a
cluster already started (dask-scheduler on one host, dask-worker
tcp://HOST:8786 on each of the others, every worker able to import
designflood).  Each task runs one deck with designflood.run in the worker's
process and hands back its peaks: the decks are made and run where the
workers are, only the table's rows and the peaks travel.
"""

import argparse
import csv
import os
import pathlib

HERE = pathlib.Path(__file__).resolve().parent

# Every deck of the study: one job, three return periods with their design
# daily rainfall (cards J1 to J3), then card J4 with the basin's METHOD.
RETURN_PERIODS = [(2, 150.0), (10, 230.0), (100, 350.0)]

# The storm of the METHOD 1 basins (cards S1 to S4): no SCS excess, 12 hours
# of one-hour steps, a loss of 2 mm a step, twelve intensity ratios.
STORM = ["0 0",
         "    0   12      1.00    1     2.000",
         "   12",
         "   18.00   14.00   11.67   10.00    8.80",
         "    7.83    7.14    6.50    6.00    5.60",
         "    5.27    5.00"]


def read_table(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def basin_cards(row):
    """The cards after the title: N1 and P1, K1, or R1 and one reach R2."""
    method = int(row["method"])
    area = float(row["area_km2"])
    if method == 1:
        return ["%10.3f%10.3f%10.3f%10.3f" % (float(row["length_km"]), area,
                                             float(row["dt_h"]), float(row["c"])),
                "    0"]
    if method == 3:
        return ["%10.1f%10.1f" % (float(row["length_km"]), area)]
    return ["%5d%10.2f%10.2f%5d" % (1, area, float(row["c"]), int(row["kf"])),
            "%10.1f%10.1f" % (float(row["reach_m"]), float(row["fall_m"]))]


def deck_for(row):
    """The one-basin deck of a row of the table, as card text."""
    method = int(row["method"])
    cards = ["%5d" % 1, "%5d" % len(RETURN_PERIODS)]
    cards += ["%5d%10.2f" % p for p in RETURN_PERIODS]
    cards.append("%5d%5d" % (1, method))
    if method in (1, 2):
        cards += STORM
    cards.append(row["name"])
    cards += basin_cards(row)
    return "\n".join(cards) + "\n"


def basin_peaks(row):
    """Runs in a worker: the peak discharge of each return period of one basin.

    The flood peak for METHOD 1; for the peak formulas the Rational peak and
    the Kajiyama peak of the middle coefficient."""
    import designflood
    result = designflood.run(designflood.Deck(deck_for(row), f"basin{row['basin']}.dat"))
    method = int(row["method"])
    if method == 3:
        peaks = result.kajiyama_peaks
        middle = sorted(peaks["coefficient"].unique())[2]
        peaks = peaks[peaks["coefficient"] == middle]
    else:
        peaks = result.rational_peaks if method == 4 else result.peaks
    return [{"basin": int(row["basin"]), "name": row["name"], "method": method,
             "area_km2": float(row["area_km2"]), "return_period": int(p.return_period),
             "peak_m3s": float(p.peak_m3s)} for p in peaks.itertuples()]


def local_cluster():
    from distributed import LocalCluster
    return LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                        dashboard_address=None)


def run_study(rows, scheduler=None):
    """The peaks of every row, gathered from the cluster, in the table's order."""
    import pandas
    from distributed import Client
    cluster = None if scheduler else local_cluster()
    try:
        with Client(scheduler or cluster) as client:
            futures = client.map(basin_peaks, rows, pure=False)
            gathered = client.gather(futures)
    finally:
        if cluster is not None:
            cluster.close()
    return pandas.DataFrame([p for basin in gathered for p in basin])


def plot(peaks, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(8, 5))
    names = {1: "Nakayasu", 3: "Kajiyama", 4: "Rational"}
    for (method, years), part in peaks.groupby(["method", "return_period"]):
        ax.scatter(part["area_km2"], part["peak_m3s"], s=10,
                   label=f"{names.get(method, method)}, {years} years")
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xlabel("basin area (km2)")
    ax.set_ylabel("peak discharge (m3/s)")
    ax.set_title(f"Regional study: {peaks['basin'].nunique()} basins")
    ax.legend(fontsize=7)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--scheduler", help="a running Dask scheduler, tcp://HOST:8786")
    parser.add_argument("--table", default=str(HERE / "regional_basins.csv"))
    parser.add_argument("--plot", default="regional_study.png")
    parser.add_argument("--peaks", default="regional_peaks.csv")
    args = parser.parse_args()
    peaks = run_study(read_table(args.table), args.scheduler)
    peaks.to_csv(args.peaks, index=False)
    plot(peaks, args.plot)
    print(f"{peaks['basin'].nunique()} basins, {len(peaks)} peaks: {args.peaks}, {args.plot}")


if __name__ == "__main__":
    os.environ.setdefault("MPLBACKEND", "Agg")
    main()
