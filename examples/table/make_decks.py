#!/usr/bin/env python3
"""One JSON deck a row of a table of basins.

  make_decks.py BASINS_CSV STORM_JSON OUTPUT_FOLDER

Each row of BASINS_CSV (id, name, area_km2, length_km, runoff_coefficient,
dt_h) becomes OUTPUT_FOLDER/ID.json: a deck of one job of the Nakayasu
method (METHOD 1) whose return periods and storm are those of STORM_JSON,
with one basin: its title, XL, AREA, DT and C from the row, IPRINT 0.  The
counts (NJOB, NYEAR, NBASIN, NRATIO) are left to the lists.
"""
import csv
import json
import os
import sys


def deck(row, storm):
    basin = {
        "TITLE": row["name"],
        "XL": float(row["length_km"]),
        "AREA": float(row["area_km2"]),
        "DT": float(row["dt_h"]),
        "C": float(row["runoff_coefficient"]),
        "IPRINT": 0,
    }
    job = {"return_periods": storm["return_periods"], "METHOD": 1,
           "storm": storm["storm"], "basins": [basin]}
    return {"format": "designflood-deck/1", "jobs": [job]}


def main():
    table, storm_path, out = sys.argv[1:4]
    with open(storm_path) as f:
        storm = json.load(f)
    os.makedirs(out, exist_ok=True)
    with open(table, newline="") as f:
        for row in csv.DictReader(f):
            with open(os.path.join(out, row["id"] + ".json"), "w") as d:
                json.dump(deck(row, storm), d, indent=2)
                d.write("\n")


if __name__ == "__main__":
    main()
