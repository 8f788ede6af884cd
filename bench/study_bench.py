#!/usr/bin/env python3
"""designflood.study at size: ROWS one-basin rows (the regional study's
table taken again and again, its areas grown by 1 % each round) on a local
Dask cluster of WORKERS worker processes, against the same rows in one
process on as many threads; then the memory of the result table.

    study_bench.py [BUILD_FOLDER] [ROWS] [WORKERS]     (build, 100000, 8)
    study_bench.py memory [BUILD_FOLDER] [ROWS]        the process's peak memory

RUNS (default 3) rounds after a warm-up, each round the three ways in turn:
  - study here: designflood.study(table, ..., threads=WORKERS), the default way;
  - run_many: designflood.run_many over the same decks made beforehand
    (designflood.study.decks), WORKERS threads: the runs alone, CSV kept;
  - study on the cluster: designflood.study(..., client=client), the cluster
    started before (its start is given apart), batches sized by the study.
The cluster listens on 127.0.0.1 only.
"""

import os
import pathlib
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "examples" / "python"))


def table_of(rows):
    import pandas
    import regional_study
    base = pandas.read_csv(regional_study.HERE / "regional_basins.csv")
    rounds = [base.assign(area_km2=base["area_km2"] * (1.0 + 0.01 * k))
              for k in range(-(-rows // len(base)))]
    table = pandas.concat(rounds, ignore_index=True).head(rows)
    table["basin"] = range(1, len(table) + 1)
    return table


def timed(work, keep=False):
    start = time.perf_counter()
    got = work()
    elapsed = time.perf_counter() - start
    return (elapsed, got) if keep else elapsed


def memory_per_row(peaks, table):
    added = [c for c in peaks.columns if c not in table.columns]
    whole = peaks.memory_usage(deep=True, index=False).sum()
    mine = peaks[added].memory_usage(deep=True, index=False).sum()
    return whole / len(peaks), mine / len(peaks), added


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
    workers = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    runs = int(os.environ.get("RUNS", "3"))
    sys.path.insert(0, str(build / "python"))
    os.environ["PYTHONPATH"] = os.pathsep.join([str(build / "python"), os.environ.get("PYTHONPATH", "")])
    import designflood
    import regional_study
    from distributed import Client, LocalCluster

    templates, fields = regional_study.TEMPLATES, regional_study.FIELDS
    table = table_of(rows)
    print(f"{rows} one-basin rows (METHOD 1, 3, 4), {workers} threads / worker processes, "
          f"{runs} rounds; load average {os.getloadavg()[0]:.1f} at the start")

    start = time.perf_counter()
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                           dashboard_address=None)
    client = Client(cluster)
    t_start = time.perf_counter() - start
    start = time.perf_counter()
    decks = designflood.study.decks(table, templates, fields)
    t_decks = time.perf_counter() - start
    # The three ways in turn, round after round, so that each round's
    # figures share the machine's load of the moment.
    rounds = []
    try:
        designflood.study(table.head(2000), templates, fields, threads=workers)
        designflood.study(table.head(2000), templates, fields, client=client, progress=False)
        for _ in range(runs):
            t_many = timed(lambda: designflood.run_many(decks, threads=workers))
            t_dask, on_cluster = timed(lambda: designflood.study(
                table, templates, fields, client=client, progress=False), keep=True)
            t_here, peaks = timed(lambda: designflood.study(
                table, templates, fields, threads=workers, progress=False), keep=True)
            rounds.append((t_here, t_many, t_dask, os.getloadavg()[0]))
    finally:
        client.close()
        cluster.close()
    del decks
    assert on_cluster.equals(peaks), "the cluster's peaks are not those of the threads"
    failed = int((peaks["status"] != "ok").sum())
    print(f"  {'round':<6}{'study here':>12}{'run_many':>10}{'cluster':>10}"
          f"{'cluster/run_many':>18}{'cluster/here':>14}{'load':>7}")
    for k, (here, many, dask, load) in enumerate(rounds, 1):
        print(f"  {k:<6}{here:>11.3f}s{many:>9.3f}s{dask:>9.3f}s{many / dask:>18.2f}{here / dask:>14.2f}"
              f"{load:>7.1f}")
    ratios = sorted(many / dask for _, many, dask, _ in rounds)
    best = [min(r[i] for r in rounds) for i in range(3)]
    print(f"  best times: study here {best[0]:.3f} s ({rows / best[0]:.0f} rows/s), run_many "
          f"{best[1]:.3f} s ({rows / best[1]:.0f} rows/s), cluster {best[2]:.3f} s "
          f"({rows / best[2]:.0f} rows/s)")
    print(f"  cluster / run_many: median {ratios[len(ratios) // 2]:.2f} of the throughput, "
          f"{ratios[0]:.2f} to {ratios[-1]:.2f} (target 0.70); best against best {best[1] / best[2]:.2f}")
    print(f"  the decks made beforehand for run_many: {t_decks:.3f} s on one thread; "
          f"the cluster started in {t_start:.3f} s")
    whole, mine, added = memory_per_row(peaks, table)
    print(f"  result table: {whole:.0f} bytes a row in all, {mine:.0f} bytes a row for the "
          f"{len(added)} columns of the study; 1,000,000 rows: {whole * 1e6 / 2**20:.0f} MiB "
          f"({mine * 1e6 / 2**20:.0f} MiB of them the study's)")
    long = designflood.study(table.head(10_000), templates, fields, long=True)
    lw, lm, _ = memory_per_row(long, table)
    print(f"  long form: {lw * len(long) / 10_000:.0f} bytes a basin in all, {len(long) / 10_000:.0f} "
          f"rows a basin; 1,000,000 basins: {lw * len(long) / 10_000 * 1e6 / 2**20:.0f} MiB")
    print(f"  {failed} row(s) failed; load average {os.getloadavg()[0]:.1f} at the end")


def memory():
    """The peak resident memory of a process that runs a study here, against
    the same process with the table read and the package imported."""
    import resource
    build = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else "build").resolve()
    rows = int(sys.argv[3]) if len(sys.argv) > 3 else 100_000
    sys.path.insert(0, str(build / "python"))
    import designflood
    import regional_study
    table = table_of(rows)
    designflood.study(table.head(10), regional_study.TEMPLATES, regional_study.FIELDS)
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    peaks = designflood.study(table, regional_study.TEMPLATES, regional_study.FIELDS, progress=False)
    after = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    print(f"{len(peaks)} rows here: peak resident memory {before:.0f} MiB before the study, "
          f"{after:.0f} MiB after ({(after - before) * 2**20 / rows:.0f} bytes a row)")


if __name__ == "__main__":
    memory() if sys.argv[1:2] == ["memory"] else main()
