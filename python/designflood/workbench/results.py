"""The run's results as the page draws them, read from the records of the CSV export.

The CSV export holds every computed result of a run, one value a row, so the
page's charts and tables show the very numbers a user downloads.
"""

import csv
import io

# Quantities drawn as lines against time, one line per return period.
_SERIES = {
    "flood_discharge": "hydrograph",
    "effective_rainfall": "rainfall",
}
_PEAKS = ("flood_peak", "kajiyama_peak", "rational_peak")


def _number(text):
    return float(text) if text not in ("", None) else None


def _basin(table, row):
    key = (int(row["job"]), int(row["basin"]))
    basin = table.get(key)
    if basin is None:
        basin = table[key] = {
            "job": key[0], "basin": key[1], "title": row["title"].strip(),
            "method": int(row["method"]), "hydrograph": {}, "rainfall": {},
            "unit_hydrograph": [], "peaks": [],
        }
    return basin


def _add_series(basin, name, row):
    years = row["return_period_years"]
    basin[name].setdefault(years, []).append([_number(row["time_h"]), _number(row["value"])])


def _add_peak(basin, row):
    basin["peaks"].append({
        "kind": row["quantity"], "years": int(row["return_period_years"]),
        "coefficient": _number(row["coefficient"]), "time_h": _number(row["time_h"]),
        "value": _number(row["value"]),
    })


def _as_lines(series):
    return [{"years": int(years), "points": points} for years, points in series.items()]


def basin_results(csv_bytes, most=None, frames=()):
    """The basins of the run (the first `most` of them) with their hydrographs,
    effective rainfall and peaks, and the frame of each basin's chart as the
    engine gives it (`frames`, session/chart_frames.h): the page draws its
    charts in the frame the SVG charts are drawn in."""
    table = {}
    for row in csv.DictReader(io.StringIO(csv_bytes.decode("utf-8", "replace"))):
        quantity = row.get("quantity")
        if quantity is None or not row.get("job"):
            continue
        if most is not None and len(table) >= most and \
                (int(row["job"]), int(row["basin"])) not in table:
            break
        basin = _basin(table, row)
        if quantity in _SERIES:
            _add_series(basin, _SERIES[quantity], row)
        elif quantity == "unit_hydrograph":
            basin["unit_hydrograph"].append([_number(row["time_h"]), _number(row["value"])])
        elif quantity in _PEAKS:
            _add_peak(basin, row)
    frame_of = {(frame["job"], frame["basin"]): frame for frame in frames or ()}
    for key, basin in table.items():
        basin["hydrograph"] = _as_lines(basin["hydrograph"])
        basin["rainfall"] = _as_lines(basin["rainfall"])
        basin["frame"] = frame_of.get(key)
    return [table[key] for key in sorted(table)]

