#!/usr/bin/env python3
"""Writes a regional study: COUNT varied decks, one job each, into FOLDER.

    bench/regional_study.py FOLDER [COUNT] [SEED]

Each deck draws its METHOD (1 to 4), its return periods (1 to 12), its
basins (18 to 200 for a peak formula, 1 to 4 for a unit hydrograph) and, for
the unit-hydrograph methods, the storm's step and whether the convolution
tables and plots are printed, so that the reports run from a few KB to about
1 MB, as the decks of a study do.  The same
COUNT and SEED give the same decks.
"""
import os
import random
import sys

PERIODS = [(2, 150.0), (5, 190.0), (10, 230.0), (20, 265.0), (25, 280.0), (30, 290.0),
           (50, 320.0), (80, 340.0), (100, 350.0), (150, 370.0), (200, 385.0), (500, 420.0)]


def job_cards(rnd, method, basins):
    nyear = rnd.randint(1, len(PERIODS))
    cards = ["%5d" % 1, "%5d" % nyear]
    cards += ["%5d%10.2f" % PERIODS[k] for k in range(nyear)]
    cards.append("%5d%5d" % (basins, method))
    return cards


def storm_cards(rnd):
    tstep = rnd.choice([1.0, 0.5])
    idur = rnd.choice([6, 12, 24]) if tstep == 1.0 else rnd.choice([3, 6, 12])
    nratio = min(16, int(idur / tstep))
    scs = rnd.random() < 0.3
    cards = ["1 %.1f" % rnd.uniform(60.0, 90.0) if scs else "0 0",
             "%5d%5d%10.2f%5d%10.3f" % (0, idur, tstep, 1, rnd.uniform(0.0, 3.0)),
             "%5d" % nratio]
    # Average intensities from the start of the storm, per cent of the day's
    # rainfall per hour, falling with duration.
    ratios = ["%8.2f" % (30.0 / (1.0 + 0.35 * k * tstep)) for k in range(nratio)]
    cards += ["".join(ratios[k:k + 5]) for k in range(0, nratio, 5)]
    return cards


def basin_cards(rnd, method, k):
    title = "BASIN %d OF THE STUDY" % k
    iprint = "%5d" % (1 if rnd.random() < 0.5 else 0)
    if method == 1:
        return [title, "%10.3f%10.3f%10.3f%10.3f" % (rnd.uniform(3, 30), rnd.uniform(5, 120),
                                                     rnd.choice([0.5, 1.0]), rnd.uniform(0.4, 0.8)),
                iprint]
    if method == 2:
        zones = rnd.randint(2, 12)
        cards = [title, "%5d%10.2f%10.2f%10.2f%10s%10.2f" % (zones, 0.5, rnd.uniform(3, 15),
                                                            rnd.uniform(0.4, 0.8), "", 0.5)]
        cards += ["%10.1f%10.1f%10.1f" % (rnd.uniform(1, 6), rnd.uniform(1, 3), 20.0 * (z + 1))
                  for z in range(zones)]
        return cards + [iprint]
    if method == 3:
        return [title, "%10.1f%10.1f" % (rnd.uniform(3, 40), rnd.uniform(5, 200))]
    reaches = rnd.randint(1, 8)
    cards = [title, "%5d%10.2f%10.2f%5d" % (reaches, rnd.uniform(0.5, 10), rnd.uniform(0.4, 0.9),
                                            rnd.randint(1, 3))]
    return cards + ["%10.1f%10.1f" % (rnd.uniform(200, 1500), rnd.uniform(5, 30))
                    for _ in range(reaches)]


def deck(rnd):
    method = rnd.choice([1, 2, 3, 4])
    basins = rnd.randint(18, 200) if method in (3, 4) else rnd.randint(1, 4)
    cards = job_cards(rnd, method, basins)
    if method in (1, 2):
        cards += storm_cards(rnd)
    for k in range(1, basins + 1):
        cards += basin_cards(rnd, method, k)
    return "\n".join(cards) + "\n"


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    rnd = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    os.makedirs(folder, exist_ok=True)
    for n in range(count):
        with open(os.path.join(folder, "deck%03d.dat" % n), "w") as f:
            f.write(deck(rnd))


if __name__ == "__main__":
    main()
