"""What if: one numeric field of the deck over a range, each value a run in process,
and the peak of every basin and return period against it."""

import time

from .. import _core
from ..deck import DECK_NAME
from .results import basin_results


def typed_text(value, field):
    """The text of `value` in `field` by the card writer's rule: in its columns, or
    as the deck model writes a free-list value (ValueError when it does not fit)."""
    if field.get("free"):
        return str(int(value)) if field.get("integer") else _core.value_text(value)
    return _core.field_text(value, field["width"], integer=bool(field.get("integer")),
                            decimals=int(field.get("decimals") or 0))


def put_field(deck, line, first, width, text):
    """The deck with `text` in columns first..first+width-1 of line `line` (from 1)."""
    lines = deck.split(b"\n")
    if not 1 <= line <= len(lines):
        raise ValueError(f"the deck has no line {line}")
    row = lines[line - 1]
    ends_cr = row.endswith(b"\r")
    if ends_cr:
        row = row[:-1]
    start = first - 1
    row = row.ljust(start) if len(row) < start else row
    row = row[:start] + text.encode("latin-1") + row[start + width:]
    lines[line - 1] = row + (b"\r" if ends_cr else b"")
    return b"\n".join(lines)


def sweep_values(start, stop, count):
    if count < 2:
        return [start]
    step = (stop - start) / (count - 1)
    return [start + k * step for k in range(count)]


def _peak_lines(basins):
    """(job, basin, label) -> peak, for one run."""
    found = {}
    for basin in basins:
        for peak in basin["peaks"]:
            if peak["kind"] != "kajiyama_peak" or peak["coefficient"] is None:
                label = f"T = {peak['years']} years"
            else:
                label = f"T = {peak['years']} years, coefficient {peak['coefficient']:g}"
            found[(basin["job"], basin["basin"], basin["title"], label)] = peak["value"]
    return found


def _gather(runs):
    """The lines of the chart: one per basin, return period (and coefficient)."""
    lines = {}
    for value, peaks in runs:
        for key, peak in peaks.items():
            lines.setdefault(key, []).append([value, peak])
    return [{"job": job, "basin": basin, "title": title, "label": label, "points": points}
            for (job, basin, title, label), points in lines.items()]


def run_sweep(engine, deck, where, values, seconds, name=DECK_NAME, stop=None):
    """Every value of `values` written into the field `where` and run; stops at
    `seconds`, or when `stop` (a StopFlag) is set."""
    deadline = time.monotonic() + seconds
    runs, stops, message = [], [], ""
    for value in values:
        if stop is not None and stop.is_set():
            break
        if time.monotonic() > deadline:
            message = (f"The sweep was stopped after {seconds:g} s, at {len(runs)} of "
                       f"{len(values)} values.")
            break
        try:
            text = typed_text(value, where)
        except ValueError as narrow:
            stops.append({"value": value, "error": str(narrow)})
            continue
        changed = put_field(deck, where["line"], where["first"], where["width"], text)
        outcome = engine.run(changed, name=name, stop=stop)
        if outcome.status != 0:
            stops.append({"value": value, "error": outcome.error.strip()})
            continue
        runs.append((value, _peak_lines(basin_results(outcome.columns))))
    return {"lines": _gather(runs), "runs": len(runs), "stops": stops, "message": message}
