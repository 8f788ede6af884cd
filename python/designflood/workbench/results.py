"""The run's results as the page draws them, from the run's own columns.

The run hands every computed result over as typed columns, one entry a row
(the rows of its CSV export), so the page's charts and tables show the very
numbers a user downloads, without the CSV being written and read back.
"""

import math

# Quantities drawn as lines against time, one line per return period.
_SERIES = {
    "flood_discharge": "hydrograph",
    "effective_rainfall": "rainfall",
}
_PEAKS = ("flood_peak", "kajiyama_peak", "rational_peak")


def _number(value):
    value = float(value)
    return None if math.isnan(value) else value


def _basin(table, key, title, method):
    basin = table.get(key)
    if basin is None:
        basin = table[key] = {
            "job": key[0], "basin": key[1], "title": title.strip(), "method": int(method),
            "hydrograph": {}, "rainfall": {}, "unit_hydrograph": [], "peaks": [],
        }
    return basin


def _as_lines(series):
    return [{"years": years, "points": points} for years, points in series.items()]


def basin_results(columns, most=None, frames=()):
    """The basins of the run (the first `most` of them) with their hydrographs,
    effective rainfall and peaks, from the run's columns (Result.columns(None)),
    and the frame of each basin's chart as the engine gives it (`frames`,
    session/chart_frames.h): the page draws its charts in the frame the SVG
    charts are drawn in."""
    table = {}
    rows = zip(columns["job"].tolist(), columns["basin"].tolist(), columns["title"],
               columns["method"].tolist(), columns["quantity"],
               columns["return_period_years"].tolist(), columns["time_h"].tolist(),
               columns["value"].tolist(), columns["coefficient"].tolist())
    for job, number, title, method, quantity, years, time_h, value, coefficient in rows:
        if not job:
            continue
        key = (job, number)
        if most is not None and len(table) >= most and key not in table:
            break
        basin = _basin(table, key, title, method)
        if quantity in _SERIES:
            basin[_SERIES[quantity]].setdefault(years, []).append(
                [_number(time_h), _number(value)])
        elif quantity == "unit_hydrograph":
            basin["unit_hydrograph"].append([_number(time_h), _number(value)])
        elif quantity in _PEAKS:
            basin["peaks"].append({"kind": quantity, "years": years,
                                   "coefficient": _number(coefficient),
                                   "time_h": _number(time_h), "value": _number(value)})
    frame_of = {(frame["job"], frame["basin"]): frame for frame in frames or ()}
    for key, basin in table.items():
        basin["hydrograph"] = _as_lines(basin["hydrograph"])
        basin["rainfall"] = _as_lines(basin["rainfall"])
        basin["frame"] = frame_of.get(key)
    return [table[key] for key in sorted(table)]
