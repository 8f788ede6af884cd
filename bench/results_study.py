#!/usr/bin/env python3
"""A study in Python as fast as its runs: the frames of 1,000 results against
the runs alone, and run_many on 1, 2, 4 and 8 threads.

    results_study.py [BUILD_FOLDER] [COUNT]        (build, 1000)

1. COUNT variants of the sample's Nakayasu basin (the whole sample, the
   first job's basin given areas from 5 to 500 km2) through run_many on 8
   threads, then the same call with `.peaks` read on every result; the
   same again with the sample's first job alone (the Nakayasu basin and
   nothing else: the shortest run a frame can follow).
2. COUNT one-basin decks (those of many_decks.py: the regional study's
   basins, METHOD 1, 3 and 4 in turn) through run_many on 1, 2, 4 and 8
   threads.

Each figure is the best of RUNS (default 7) calls in this process, the
decks made beforehand; the load average before and after is printed, since
the thread figures need free processors.
"""

import os
import pathlib
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "examples" / "python"))

RUNS = int(os.environ.get("RUNS", "7"))


def best(call):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return min(times)


def nakayasu_variants(designflood, count, alone=False):
    sample = (HERE.parent / "examples" / "sample.dat").read_text()
    if alone:  # the first job alone, cut from the deck's JSON form
        import sensitivity
        sample = designflood.Deck.from_json(sensitivity.job_one(sample)).to_cards()
    decks = []
    for k in range(count):
        deck = designflood.Deck(sample, "variant%04d.dat" % k)
        deck.jobs[0].basins[0].AREA = 5.0 + 495.0 * k / max(count - 1, 1)
        decks.append(deck)
    return decks


def one_basin_decks(designflood, count):
    import pandas
    import regional_study
    table = pandas.read_csv(regional_study.HERE / "regional_basins.csv")
    rounds = [table.assign(area_km2=table["area_km2"] * (1.0 + 0.05 * k))
              for k in range(-(-count // len(table)))]
    table = pandas.concat(rounds, ignore_index=True).head(count)
    cards = designflood.study.decks(table, regional_study.TEMPLATES, regional_study.FIELDS)
    return [designflood.Deck(c, "deck%04d.dat" % n) for n, c in enumerate(cards)]


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else HERE.parent / "build").resolve()
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    sys.path.insert(0, str(build / "python"))
    import designflood

    print(f"{os.cpu_count()} processors, load average {os.getloadavg()[0]:.1f} before, "
          f"best of {RUNS}")
    for alone in (False, True):
        study = nakayasu_variants(designflood, count, alone)
        runs = best(lambda: designflood.run_many(study, threads=8))

        def with_peaks():
            for result in designflood.run_many(study, threads=8):
                result.peaks
        peaks = best(with_peaks)
        what = "the first job alone" if alone else "the whole sample"
        print(f"{count} Nakayasu variants ({what}), run_many on 8 threads: {runs * 1e3:.1f} ms; "
              f"with .peaks read on every result: {peaks * 1e3:.1f} ms "
              f"(ratio {peaks / runs:.2f}, target at most 2)")

    decks = one_basin_decks(designflood, count)
    one = None
    for threads in (1, 2, 4, 8):
        t = best(lambda: designflood.run_many(decks, threads=threads))
        one = one or t
        print(f"{count} one-basin decks, run_many on {threads} thread{'s' * (threads > 1)}: "
              f"{t * 1e3:.1f} ms (ratio to 1 thread {one / t:.2f})")
    print(f"load average {os.getloadavg()[0]:.1f} after")


if __name__ == "__main__":
    main()
