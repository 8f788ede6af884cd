#!/usr/bin/env python3
"""A regional study on a Dask cluster: every basin of a table run through
designflood.study, the peaks written as a table and plotted.

    regional_study.py [--scheduler ADDRESS] [--table CSV] [--plot PNG] [--peaks CSV]

Each row of the table (METHOD 1, 3 or 4) runs as the template of its METHOD
(regional_templates/method*.json: the return periods, the storm and one
basin), its values set in the template's fields by designflood.study.
Without --scheduler the study starts a local cluster of two worker
processes on 127.0.0.1.  With --scheduler tcp://HOST:8786 it runs on a
cluster already started (dask-scheduler on one host, dask-worker
tcp://HOST:8786 on each of the others, every worker able to import
designflood).  The rows go to the workers in batches, each batch run by
run_many in its worker; only the columns the decks need and the peaks
travel.
"""

import argparse
import os
import pathlib

HERE = pathlib.Path(__file__).resolve().parent

# The table's columns and the fields of the templates they fill.
FIELDS = {"name": "TITLE", "method": "METHOD", "area_km2": "AREA", "length_km": "XL",
          "dt_h": "DT", "c": "C", "kf": "KF", "reach_m": "DELL", "fall_m": "DELH"}
TEMPLATES = {method: HERE / "regional_templates" / f"method{method}.json" for method in (1, 3, 4)}


def local_cluster():
    from distributed import LocalCluster
    return LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                        dashboard_address=None)


def run_study(table, scheduler=None):
    """One row per basin and return period, in the table's order."""
    import designflood
    from distributed import Client
    cluster = None if scheduler else local_cluster()
    try:
        with Client(scheduler or cluster) as client:
            return designflood.study(table, TEMPLATES, FIELDS, client=client, long=True)
    finally:
        if cluster is not None:
            cluster.close()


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
    peaks = run_study(args.table, args.scheduler)
    peaks.to_csv(args.peaks, index=False)
    plot(peaks[peaks["status"] == "ok"], args.plot)
    failed = peaks.loc[peaks["status"] != "ok", "basin"].nunique()
    print(f"{peaks['basin'].nunique()} basins, {failed} failed, {peaks['peak_m3s'].notna().sum()} "
          f"peaks: {args.peaks}, {args.plot}")


if __name__ == "__main__":
    os.environ.setdefault("MPLBACKEND", "Agg")
    main()
