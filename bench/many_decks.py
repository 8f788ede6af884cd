#!/usr/bin/env python3
"""1,000 one-basin decks in one process (designflood.run_many) against as
many processes of the command line side by side (GNU parallel), on the same
processors; then run_many on 8 threads against 1.

    many_decks.py bench [BUILD_FOLDER] [COUNT] [JOBS]   (build, 1000, 8)
    many_decks.py write FOLDER [COUNT]      the decks, FOLDER/deckNNNN.dat
    many_decks.py run FOLDER THREADS        run_many over them, reports beside them

Both ways write every report to a file beside its deck.  Each figure is the
best wall time of RUNS (default 3) whole processes: the interpreter's start
and the package's import are counted for run_many.

The decks are the regional study's basins (examples/python/regional_study.py:
METHOD 1, 3 and 4 in turn, made by designflood.study.decks from its templates),
the table taken again with its areas grown by 5 % each round, so that no two
decks are the same.
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "examples" / "python"))

import regional_study  # noqa: E402


def write(folder, count):
    """The decks of designflood.study for the table taken count / 300 times."""
    import designflood
    import pandas
    folder.mkdir(parents=True, exist_ok=True)
    table = pandas.read_csv(regional_study.HERE / "regional_basins.csv")
    rounds = [table.assign(area_km2=table["area_km2"] * (1.0 + 0.05 * k))
              for k in range(-(-count // len(table)))]
    table = pandas.concat(rounds, ignore_index=True).head(count)
    decks = designflood.study.decks(table, regional_study.TEMPLATES, regional_study.FIELDS)
    for n, cards in enumerate(decks):
        (folder / ("deck%04d.dat" % n)).write_text(cards)


def run(folder, threads):
    import designflood
    paths = sorted(folder.glob("deck*.dat"))
    start = time.perf_counter()
    decks = [designflood.read_deck(p) for p in paths]
    results = designflood.run_many(decks, threads=threads,
                                   reports=[p.with_suffix(".txt") for p in paths])
    elapsed = time.perf_counter() - start
    failed = sum(1 for r in results if isinstance(r, designflood.Error))
    print(f"{len(paths)} decks, {threads} threads: {elapsed:.3f} s in run_many, {failed} failed")


def best_time(command, runs, env=None, shell=False):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, env=env, shell=shell)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def bench(build, count, jobs):
    runs = int(os.environ.get("RUNS", "3"))
    exe = build / "src" / "designflood"
    env = dict(os.environ, PYTHONPATH=str(build / "python"))
    sys.path.insert(0, str(build / "python"))
    with tempfile.TemporaryDirectory(prefix="many-decks.") as work:
        decks = pathlib.Path(work) / "decks"
        write(decks, count)
        cli = (f"find {decks} -name 'deck*.dat' | "
               f"parallel -j {jobs} {exe} {{}} {{.}}.txt")
        t_cli = best_time(cli, runs, shell=True)
        many = [sys.executable, __file__, "run", str(decks)]
        t_many = best_time(many + [str(jobs)], runs, env)
        t_one = best_time(many + ["1"], runs, env)
    print(f"{count} one-basin decks, {jobs} at a time, best of {runs}")
    print(f"  command line, {count} processes (parallel -j {jobs}): {t_cli:.3f} s")
    print(f"  run_many in one process, {jobs} threads:          {t_many:.3f} s")
    print(f"  ratio processes / run_many:                      {t_cli / t_many:.1f}")
    print(f"  run_many in one process, 1 thread:               {t_one:.3f} s")
    print(f"  ratio 1 thread / {jobs} threads:                     {t_one / t_many:.1f}")


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "bench":
        build = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else HERE.parent / "build")
        bench(build.resolve(), int(sys.argv[3]) if len(sys.argv) > 3 else 1000,
              int(sys.argv[4]) if len(sys.argv) > 4 else 8)
    elif len(sys.argv) >= 3 and sys.argv[1] == "write":
        write(pathlib.Path(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) > 3 else 1000)
    elif len(sys.argv) == 4 and sys.argv[1] == "run":
        run(pathlib.Path(sys.argv[2]), int(sys.argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
