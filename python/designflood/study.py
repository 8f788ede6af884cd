"""A study: a table of basins in, the same table with its peaks out.

    import designflood
    peaks = designflood.study("basins.csv", "template.dat", {"area_km2": "AREA", "length_km": "XL"})
    peaks = designflood.study(layer, {1: "method1.dat", 3: "method3.dat"}, client=client)

Every row of the table runs as the template, a deck of one job and one
basin, with the row's values set in its named fields through the deck
model; a column named as a field (``AREA``, ``XL``) needs no entry in
``fields``.  A field of a list names its item, from 1, as the cards do:
``RAIN(3)``, ``DELL(1)``, ``RATIO(5)``; a list of one item takes the plain
name.  Templates given per METHOD are chosen row by row by the column that
gives METHOD.

The result is the table with, for each return period T, ``peak_m3s_T``,
``time_h_T`` (the flood peak's time; none for the peak formulas) and
``francou_rodier_k_T``, then ``status`` ("ok" or "failed") and ``error``
(the error's text, None where the row ran).  A failing row fails alone.
With ``long=True`` it is one row per basin and return period instead.

The rows run here on threads (``run_many``), or, given a Dask ``client``,
in batches on its workers, each batch run by ``run_many`` in the worker;
only the columns the decks need travel, and the peaks come back.

    python3 -m designflood.study BASINS TEMPLATE... -o PEAKS [--fields COLUMN=FIELD,...]
                                 [--scheduler ADDRESS]
"""

import math
import os
import sys
import types

from . import runs
from ._core import StopFlag
from .deck import Deck, read_deck
from .errors import Error
from .model import Fields
from .result import QUANTITIES

# The peak rows of a run's CSV, one quantity a method family.
PEAK_QUANTITIES = tuple(q for q in QUANTITIES if q.endswith("_peak"))
KAJIYAMA = "kajiyama_peak"
STATUS_OK, STATUS_FAILED = "ok", "failed"

# Rows a batch: a Dask task, or a turn of run_many here.
BATCH_LIMITS = (50, 5000)
LOCAL_BATCH = 2000


# --- the table ---------------------------------------------------------------

def _gis_missing(why):
    return ImportError(f"{why} needs geopandas (Debian: python3-geopandas), which is not "
                       "installed; a table (a DataFrame or a CSV file) needs nothing more")


def read_basins(basins, layer=None):
    """The table of a study: a DataFrame or a GeoDataFrame as given, a CSV
    file read by pandas, any other file read as a GIS layer by geopandas."""
    import pandas
    if isinstance(basins, pandas.DataFrame):
        return basins
    path = os.fspath(basins)
    if path.lower().endswith(".csv"):
        return pandas.read_csv(path)
    try:
        import geopandas
    except ImportError:
        raise _gis_missing(f"reading the GIS layer {path!r}") from None
    return geopandas.read_file(path, layer=layer) if layer else geopandas.read_file(path)


def _is_layer(table):
    return getattr(table, "geometry", None) is not None and hasattr(table, "crs")


def polygon_areas_km2(layer):
    """The area of each polygon in km2, in a Lambert azimuthal equal-area
    projection centred on the layer, whatever the layer's own projection."""
    if layer.crs is None:
        raise ValueError("the layer has no coordinate reference system, so its polygons have no "
                         "area: give it one, or give the table an area column")
    kinds = set(layer.geometry.geom_type.dropna())
    if not kinds <= {"Polygon", "MultiPolygon"}:
        raise ValueError(f"the layer's geometries are {', '.join(sorted(kinds))}, not polygons: "
                         "give the table an area column")
    west, south, east, north = layer.geometry.to_crs(4326).total_bounds
    lon, lat = (west + east) / 2.0, (south + north) / 2.0
    equal_area = f"+proj=laea +lat_0={lat} +lon_0={lon} +datum=WGS84 +units=m +no_defs"
    return layer.geometry.to_crs(equal_area).area / 1e6


# --- the templates and their fields ------------------------------------------

def _template_deck(template):
    """A template as a Deck: a Deck, a file, card text or a JSON text."""
    if isinstance(template, Deck):
        return template
    if isinstance(template, bytes):
        template = template.decode("utf-8", "surrogateescape")
    if isinstance(template, str) and "\n" in template:
        if template.lstrip().startswith("{"):
            return Deck.from_json(template, "template.json")
        return Deck(template, "template.dat")
    return read_deck(template)


def _one_job_one_basin(deck):
    jobs = deck.jobs
    if len(jobs) != 1 or len(jobs[0].basins) != 1:
        basins = sum(len(j.basins) for j in jobs)
        raise ValueError(f"a study's template is a deck of one job and one basin; {deck.name} "
                         f"has {len(jobs)} job(s) and {basins} basin(s)")
    return deck


def templates_of(template):
    """{METHOD value or None: Deck}: one template for every row, or one per METHOD."""
    if isinstance(template, dict):
        if not template:
            raise ValueError("no template given")
        return {_whole(k, "a METHOD of the templates"): _one_job_one_basin(_template_deck(t))
                for k, t in template.items()}
    return {None: _one_job_one_basin(_template_deck(template))}


def _split_name(field):
    """'DELL(2)' -> ('DELL', 2); 'AREA' -> ('AREA', None)."""
    if field.endswith(")") and "(" in field:
        name, index = field[:-1].split("(", 1)
        if index.strip().isdigit() and int(index) >= 1:
            return name.strip(), int(index)
        raise ValueError(f"{field}: an item of a list is named from 1, as in DELL(1)")
    return field, None


def _records(deck):
    """The template's records: (where, index or None, Fields), the single
    records first, then every item of its lists."""
    job = deck.jobs[0]
    basin = job.basins[0]
    single = [("deck", Fields(deck.model().fields, deck)), ("job", job), ("basin", basin)]
    if job.storm is not None:
        single.insert(2, ("storm", job.storm))
    lists = [("return period", list(job.return_periods)), ("zone", list(basin.zones)),
             ("reach", list(basin.reaches))]
    return single, lists


def _names(record):
    """The names of a record's fields (a record lists them as its attributes)."""
    return dir(record)


def resolve_field(deck, field):
    """Where a field named by a study lies in a template: (where, index, name),
    index counting from 0 in a list; None when the template has no such field."""
    name, index = _split_name(field)
    single, lists = _records(deck)
    if name == "RATIO" and deck.jobs[0].storm is not None:
        count = len(deck.jobs[0].storm.RATIO)
        return _item_of(field, "ratio", index, count, name)
    if index is None:
        for where, record in single:
            if name in _names(record):
                return (where, None, name)
    for where, items in lists:
        if items and name in _names(items[0]):
            return _item_of(field, where, index, len(items), name)
    return None


def _item_of(field, where, index, count, name):
    if index is None:
        if count == 1:
            return (where, 0, name)
        raise ValueError(f"{name} is a field of each of the template's {count} {where}s: "
                         f"name one, {name}(1) to {name}({count})")
    if index > count:
        raise ValueError(f"{field}: the template has {count} {where}(s)")
    return (where, index - 1, name)


def field_plan(table_columns, templates, fields):
    """For each template, the (column, place) pairs its rows set: every entry
    of ``fields`` and every column named as a field of the template."""
    fields = dict(fields or {})
    missing = [c for c in fields if c not in table_columns]
    if missing:
        raise ValueError(f"fields names columns the table does not have: {', '.join(map(str, missing))}")
    wanted = dict(fields)
    for column in table_columns:
        if isinstance(column, str) and column not in fields and column not in fields.values():
            wanted[column] = column
    plans = {}
    for key, deck in templates.items():
        plan = []
        for column, field in wanted.items():
            place = resolve_field(deck, str(field))
            if place is not None:
                plan.append((column, place))
        plans[key] = plan
    for column, field in fields.items():
        if all(resolve_field(d, str(field)) is None for d in templates.values()):
            raise ValueError(f"the template has no field {field} (for column {column!r})")
    return plans


def method_column(table_columns, fields):
    """The column that gives METHOD: the one mapped to it, or METHOD itself."""
    for column, field in (fields or {}).items():
        if field == "METHOD":
            return column
    return "METHOD" if "METHOD" in table_columns else None


# --- a batch of rows, where it runs -----------------------------------------

def _whole(value, what):
    if isinstance(value, bool):
        raise TypeError(f"{what}: {value!r} is not a whole number")
    if isinstance(value, float) and value.is_integer():
        return int(value)
    if isinstance(value, int):
        return value
    raise TypeError(f"{what}: {value!r} is not a whole number")


def _missing(value):
    return value is None or (isinstance(value, float) and math.isnan(value)) or \
        type(value).__name__ in ("NAType", "NaTType")


def _field_value(template_value, value, column, name):
    """A table's value in the kind the field holds (the template's value tells)."""
    if _missing(value):
        raise ValueError(f"column {column!r} has no value for {name}")
    if hasattr(value, "item"):
        value = value.item()
    if isinstance(template_value, int) and not isinstance(template_value, bool):
        return _whole(value, f"column {column!r} for {name}")
    if isinstance(template_value, str) and not isinstance(value, str):
        return str(value)
    return value


def _converter(template_value, column, name):
    """The conversion of a column's values for a field, its common case
    (a float for a real, a whole float or an int for an integer, a str for a
    text) taken at once and the rest by _field_value."""
    def other(value):
        return _field_value(template_value, value, column, name)
    if isinstance(template_value, bool) or template_value is None:
        return other
    if isinstance(template_value, int):
        def whole(value):
            if type(value) is int:
                return value
            if type(value) is float and value.is_integer():
                return int(value)
            return other(value)
        return whole
    if isinstance(template_value, float):
        return lambda value: value if type(value) is float and value == value else other(value)
    return lambda value: value if type(value) is str else other(value)


class _Setter:
    """A template's deck, kept for a batch, and where each column's value goes."""

    def __init__(self, cards, name, plan, place):
        self.deck = Deck(cards, name)
        single, lists = _records(self.deck)
        places = dict(single)
        places.update(lists)
        self.storm = self.deck.jobs[0].storm
        self.ratio = list(self.storm.RATIO) if self.storm is not None else None
        self.ratios, self.sets = [], []
        for column, (where, index, name) in plan:
            if where == "ratio":
                self.ratios.append((place[column], column, index))
                continue
            record = places[where] if index is None else places[where][index]
            self.sets.append((place[column], record, name,
                              _converter(getattr(record, name), column, name)))

    def cards(self, row):
        """The deck's cards with the row's values set (``row``: a tuple of
        the used columns' values, ``place`` giving where each column's is)."""
        for at, record, name, convert in self.sets:
            setattr(record, name, convert(row[at]))
        if self.ratios:
            ratio = list(self.ratio)
            for at, column, index in self.ratios:
                ratio[index] = float(_field_value(0.0, row[at], column, f"RATIO({index + 1})"))
            self.storm.RATIO = ratio
        return self.deck.to_cards()


def _chosen(peaks, kajiyama_coefficient):
    """Which peak rows give a return period's peak: all but Kajiyama's, of
    whose five coefficients the one asked for (the middle one unless named)."""
    import numpy
    kaji = peaks["kajiyama"]
    keep = numpy.ones(len(kaji), bool)
    if kaji.any():
        coefficient = peaks["coefficient"].astype(numpy.float32)
        coefficients = numpy.unique(coefficient[kaji])
        if kajiyama_coefficient is None:
            pick = coefficients[len(coefficients) // 2]
        else:
            pick = numpy.float32(kajiyama_coefficient)
            if pick not in coefficients:
                raise ValueError(f"Kajiyama's coefficients are {', '.join(map(str, coefficients))}, "
                                 f"not {kajiyama_coefficient}")
        keep = ~kaji | (coefficient == pick)
    return keep


def row_decks(templates, plans, switch, columns):
    """The card text of each row's deck, or the error that the row's values
    give (TypeError, ValueError), in the order of the rows."""
    return (cards for _, cards in _keyed_decks(templates, plans, switch, columns))


def _keyed_decks(templates, plans, switch, columns):
    """(the key of the row's template, its deck or its error) for each row."""
    place = {c: k for k, c in enumerate(columns)}
    setters = {k: _Setter(cards, name, plans[k], place) for k, (cards, name) in templates.items()}
    at = place.get(switch)
    for row in zip(*columns.values()):
        key = None
        try:
            key = None if switch is None else _whole(row[at], f"column {switch!r} for METHOD")
            setter = setters.get(key)
            if setter is None:
                raise ValueError(f"no template for METHOD {key}")
            yield key, setter.cards(row)
        except (TypeError, ValueError, AttributeError) as e:
            yield key, e


def _nothing(errors=()):
    import numpy
    return {"errors": list(errors), "row": numpy.zeros(0, numpy.int64),
            "return_period": numpy.zeros(0, numpy.int64), "peak_m3s": numpy.zeros(0),
            "time_h": numpy.zeros(0), "francou_rodier_k": numpy.zeros(0)}


def run_batch(templates, plans, switch, columns, threads=1, kajiyama_coefficient=None):
    """Runs rows of a study and gives their outcome as plain arrays: runs in
    a Dask worker, or here.  ``templates`` is {key: (cards, name)}, ``plans``
    {key: [(column, place)]}, ``columns`` {column: list of values}."""
    errors, decks, positions = make_batch(templates, plans, switch, columns)
    return collect_batch(errors, positions, run_decks(decks, threads), kajiyama_coefficient)


def make_batch(templates, plans, switch, columns):
    """The decks of a batch's rows, the rows they belong to with the keys of
    their templates, and each row's error (None for a row that made its deck)."""
    errors, decks, positions = [], [], []
    for k, (key, cards) in enumerate(_keyed_decks(templates, plans, switch, columns)):
        errors.append(str(cards) if isinstance(cards, Exception) else None)
        if errors[-1] is None:
            decks.append(cards)
            positions.append((k, key))
    return errors, decks, positions


def run_decks(decks, threads, stop=None):
    return runs.run_many(decks, threads=threads, stop=stop) if decks else []


def collect_batch(errors, positions, results, kajiyama_coefficient):
    """The outcome of a batch from its runs: each row's error, and the peak
    rows as arrays (the row, the return period, the peak, its time, its K),
    gathered from the runs' columns without a frame for each."""
    import numpy
    parts = {k: [] for k in ("return_period", "peak_m3s", "time_h", "francou_rodier_k", "coefficient")}
    owners = []              # (row, its peak rows, whether they are Kajiyama's)
    none = numpy.full(16, numpy.nan)
    # One basin has the peaks of its one method: the quantity that the last
    # run of the same template gave is asked first, and the first that has
    # rows is the run's.
    orders = {}
    for (k, key), got in zip(positions, results):
        if isinstance(got, Exception):
            errors[k] = str(got)
            continue
        order = orders.setdefault(key, list(PEAK_QUANTITIES))
        for quantity in order:
            columns = got.columns(quantity)
            count = len(columns["value"])
            if not count:
                continue
            if quantity != order[0]:
                order.remove(quantity)
                order.insert(0, quantity)
            if len(none) < count:
                none = numpy.full(count, numpy.nan)
            owners.append((k, count, quantity == KAJIYAMA))
            parts["return_period"].append(columns["return_period_years"])
            parts["peak_m3s"].append(columns["value"])
            for name in ("time_h", "francou_rodier_k", "coefficient"):
                parts[name].append(columns.get(name, none[:count]))
            break
    out = _nothing(errors)
    if not owners:
        return out
    peaks = {name: numpy.concatenate(arrays) for name, arrays in parts.items()}
    rows, counts, kajiyama = (numpy.array(v) for v in zip(*owners))
    peaks["row"] = numpy.repeat(rows, counts)
    peaks["kajiyama"] = numpy.repeat(kajiyama.astype(bool), counts)
    keep = _chosen(peaks, kajiyama_coefficient)
    for name in ("row", "return_period", "peak_m3s", "time_h", "francou_rodier_k"):
        out[name] = peaks[name][keep].astype(out[name].dtype)
    return out


# --- the study ---------------------------------------------------------------

def _progress_wanted(progress, count):
    if progress is not None:
        return bool(progress)
    interactive = "ipykernel" in sys.modules or (hasattr(sys.stderr, "isatty") and sys.stderr.isatty())
    return interactive and count >= 2 * LOCAL_BATCH


def _rows(columns, start, end):
    """The rows start to end of the used columns, as lists of Python values
    (made a batch at a time: a value as a Python object costs more than in
    its column)."""
    return {c: v.iloc[start:end].tolist() for c, v in columns.items()}


def _batches(count, size):
    return [(start, min(start + size, count)) for start in range(0, count, size)]


def _batch_size(count, slots, batch_size):
    if batch_size:
        return int(batch_size)
    low, high = BATCH_LIMITS
    return max(low, min(high, math.ceil(count / (8 * max(1, slots)))))


def _run_here(batch_args, count, threads, batch_size, progress):
    """The batches on threads here: while run_many runs one batch (the
    interpreter's lock released), the next batch's decks are made and the
    last one's peaks collected."""
    from concurrent.futures import ThreadPoolExecutor
    templates, plans, switch, values, kajiyama = batch_args
    size = int(batch_size or LOCAL_BATCH)
    bar = None
    if _progress_wanted(progress, count):
        from tqdm.auto import tqdm
        bar = tqdm(total=count, unit="basin", desc="study")
    outs, running = [], None
    # Ctrl-C reaches this thread, not the runner's: it stops the runs under way.
    stop = StopFlag()

    def collect(made, future, rows):
        errors, _, positions = made
        outs.append(collect_batch(errors, positions, future.result(), kajiyama))
        if bar is not None:
            bar.update(rows)
    try:
        with ThreadPoolExecutor(max_workers=1) as runner:
            try:
                for start, end in _batches(count, size):
                    made = make_batch(templates, plans, switch, _rows(values, start, end))
                    future = runner.submit(run_decks, made[1], threads, stop)
                    if running is not None:
                        collect(*running)
                    running = (made, future, end - start)
                if running is not None:
                    collect(*running)
            except KeyboardInterrupt:
                stop.set()
                raise
        return outs
    finally:
        if bar is not None:
            bar.close()


class _Packed:
    """A batch's arguments pickled at once: Dask looks through lists and
    dicts handed to a task for futures, which over thousands of rows costs
    more than the task."""

    def __init__(self, arguments):
        import pickle
        self.data = pickle.dumps(arguments, protocol=pickle.HIGHEST_PROTOCOL)


def _run_packed(packed):
    import pickle
    return run_batch(*pickle.loads(packed.data))


def _run_on_cluster(client, job_args, count, batch_size, progress):
    slots = sum(client.nthreads().values()) or 1
    size = _batch_size(count, slots, batch_size)
    templates, plans, switch, columns, kajiyama = job_args
    futures = []
    for start, end in _batches(count, size):
        batch = (templates, plans, switch, _rows(columns, start, end), 1, kajiyama)
        futures.append(client.submit(_run_packed, _Packed(batch), pure=False))
    try:
        if _progress_wanted(progress, count):
            from distributed import progress as dask_progress
            dask_progress(futures)
        return client.gather(futures)
    except KeyboardInterrupt:
        client.cancel(futures)
        raise
    finally:
        for f in futures:
            f.release()


def _assemble(table, outs, count, long):
    """The table with its peaks (wide: columns per return period; long: a row
    per basin and return period), its status and its error.  The batches'
    outcomes are let go once gathered (``outs`` is emptied)."""
    import numpy
    import pandas
    parts = outs or [_nothing()]
    offsets = numpy.cumsum([0] + [len(o["errors"]) for o in parts])
    errors = [e for o in parts for e in o["errors"]]
    pick = {k: numpy.concatenate([o[k] + (off if k == "row" else 0) for o, off in zip(parts, offsets)])
            for k in ("row", "return_period", "peak_m3s", "time_h", "francou_rodier_k")}
    del parts
    outs.clear()
    status = pandas.Categorical([STATUS_OK if e is None else STATUS_FAILED for e in errors],
                                categories=[STATUS_OK, STATUS_FAILED])
    if long:
        return _long_form(table.reset_index(drop=True), pick, status, errors, count)
    added = pandas.DataFrame(index=table.index)
    for years in sorted(numpy.unique(pick["return_period"])):
        here = pick["return_period"] == years
        rows = pick["row"][here]
        for column in ("peak_m3s", "time_h", "francou_rodier_k"):
            values = numpy.full(count, numpy.nan)
            values[rows] = pick[column][here]
            added[f"{column}_{years}"] = values
    del pick
    added["status"] = status
    added["error"] = pandas.Series(errors, dtype=object, index=table.index)
    return _with_columns(table, added)


def _long_form(table, pick, status, errors, count):
    import numpy
    import pandas
    failed = numpy.flatnonzero(numpy.asarray(status) == STATUS_FAILED)
    rows = numpy.concatenate([pick["row"], failed])
    order = numpy.argsort(rows, kind="stable")
    rows = rows[order]
    pad = numpy.full(len(failed), numpy.nan)
    added = pandas.DataFrame({
        "return_period": pandas.array(numpy.concatenate([pick["return_period"], pad])[order], dtype="Int64"),
        "peak_m3s": numpy.concatenate([pick["peak_m3s"], pad])[order],
        "time_h": numpy.concatenate([pick["time_h"], pad])[order],
        "francou_rodier_k": numpy.concatenate([pick["francou_rodier_k"], pad])[order],
        "status": status[rows],
        "error": pandas.Series(errors, dtype=object).iloc[rows].reset_index(drop=True),
    })
    return _with_columns(table.iloc[rows].reset_index(drop=True), added)


def _with_columns(table, added):
    import pandas
    clash = [c for c in added.columns if c in table.columns]
    table = table.drop(columns=clash)
    both = pandas.concat([table, added], axis=1)
    if _is_layer(table):
        import geopandas
        return geopandas.GeoDataFrame(both, geometry=table.geometry.name, crs=table.crs)
    return both


def _prepare(basins, template, fields, layer):
    """The table (with AREA from its polygons where it needs one), and what
    its rows are run with: {key: (cards, name)}, the plans, the column of
    METHOD and the used columns' values."""
    table = read_basins(basins, layer)
    templates = templates_of(template)
    columns = list(table.columns)
    fields = dict(fields or {})
    needs_area = any((resolve_field(d, "AREA") or ("",))[0] == "basin" for d in templates.values())
    if needs_area and "AREA" not in columns and "AREA" not in fields.values() and _is_layer(table):
        table = table.assign(AREA=polygon_areas_km2(table).to_numpy())
        columns.append("AREA")
    switch = method_column(columns, fields)
    if None not in templates and switch is None:
        raise ValueError("templates per METHOD need a column METHOD, or one that fields maps to METHOD")
    if None in templates:
        switch = None
    plans = field_plan(columns, templates, fields)
    used = sorted({c for plan in plans.values() for c, _ in plan} | ({switch} if switch else set()),
                  key=columns.index)
    if not used:
        raise ValueError("no column of the table gives a field of the template: name them in fields")
    values = {c: table[c] for c in used}
    given = {k: (d.to_cards(), d.name) for k, d in templates.items()}
    return table, (given, plans, switch, values)


def decks(basins, template, fields=None, *, layer=None):
    """The deck (card text) each row of a study runs, or the error its values
    give, in the order of the rows: the study's decks, to keep or to run
    elsewhere."""
    table, (given, plans, switch, values) = _prepare(basins, template, fields, layer)
    return list(row_decks(given, plans, switch, _rows(values, 0, len(table))))


def study(basins, template, fields=None, *, client=None, threads=None, batch_size=None,
          long=False, progress=None, layer=None, kajiyama_coefficient=None):
    """Runs every row of ``basins`` as ``template`` with the row's values in
    its fields and gives the table with its peaks; see the module's text.

    ``basins``: a DataFrame, a GeoDataFrame, or the path of a CSV file or a
    GIS layer (``layer`` names one of a GeoPackage's).  ``template``: a deck
    of one job and one basin (a Deck, a file, card or JSON text), or a dict
    METHOD -> template.  ``fields``: {column: field}.  ``client``: a Dask
    client to run on (batches of ``batch_size`` rows, sized for the cluster
    when not given); without it the rows run here on ``threads`` threads
    (all processors by default).  ``progress``: True or False, or None for a
    bar on long studies in a terminal or a notebook.  ``kajiyama_coefficient``:
    which of Kajiyama's five coefficients gives the peak (the middle one
    unless another is named)."""
    table, (given, plans, switch, values) = _prepare(basins, template, fields, layer)
    count = len(table)
    job_args = (given, plans, switch, values, kajiyama_coefficient)
    if count == 0:
        outs = []
    elif client is not None:
        outs = _run_on_cluster(client, job_args, count, batch_size, progress)
    else:
        outs = _run_here(job_args, count, threads or os.cpu_count() or 1, batch_size, progress)
    return _assemble(table, outs, count, long)


# --- writing the result, and the command ------------------------------------

def write_peaks(peaks, path, layer="peaks"):
    """Writes a study's result: a GIS layer for a table of geometries (a
    GeoPackage for .gpkg, its layer named ``layer``; otherwise the format
    geopandas takes from the name), or a CSV file for .csv."""
    path = os.fspath(path)
    if path.lower().endswith(".csv"):
        frame = peaks.drop(columns=[peaks.geometry.name]) if _is_layer(peaks) else peaks
        frame.to_csv(path, index=False)
        return
    if not _is_layer(peaks):
        raise ValueError(f"{path}: a table without geometries is written as CSV (name it .csv)")
    written = peaks.copy()
    written["status"] = written["status"].astype(str)
    if path.lower().endswith(".gpkg"):
        written.to_file(path, layer=layer, driver="GPKG")
    else:
        written.to_file(path)


def write_decks(basins, template, fields, folder, id_column=None, layer=None):
    """Writes the deck of each row that makes one as FOLDER/ID.dat, ID the
    row's value in ``id_column`` (its number from 1 without one)."""
    table = read_basins(basins, layer)
    names = [str(k + 1) for k in range(len(table))] if id_column is None else \
        [str(v) for v in table[id_column].tolist()]
    for name in names:
        if not name or name in (".", "..") or "/" in name or os.sep in name:
            raise ValueError(f"column {id_column!r}: {name!r} cannot name a deck file")
    if len(set(names)) != len(names):
        raise ValueError(f"column {id_column!r} names two rows alike")
    os.makedirs(folder, exist_ok=True)
    for name, cards in zip(names, decks(table, template, fields, layer=layer)):
        if not isinstance(cards, Exception):
            with open(os.path.join(folder, name + ".dat"), "w", encoding="utf-8",
                      errors="surrogateescape", newline="") as f:
                f.write(cards)


def _parse_fields(texts):
    fields = {}
    for text in texts or []:
        for pair in text.split(","):
            if not pair.strip():
                continue
            column, sep, field = pair.partition("=")
            if not sep or not column.strip() or not field.strip():
                raise ValueError(f"--fields takes COLUMN=FIELD pairs, not {pair!r}")
            fields[column.strip()] = field.strip()
    return fields


def _parse_templates(texts):
    """TEMPLATE or METHOD=TEMPLATE ...: one template, or one per METHOD."""
    per_method = {}
    for text in texts:
        method, sep, path = text.partition("=")
        if sep and method.strip().isdigit():
            per_method[int(method)] = path
        elif len(texts) == 1:
            return text
        else:
            raise ValueError(f"several templates are given as METHOD=FILE, not {text!r}")
    return per_method


def main(argv=None):
    import argparse
    parser = argparse.ArgumentParser(
        prog="python3 -m designflood.study",
        description="Runs every basin of a table or a GIS layer as a template deck and writes "
                    "the table with its peaks (CSV, or a GIS layer such as a GeoPackage).")
    parser.add_argument("basins", help="a CSV file or a GIS layer (GeoPackage, shapefile, ...)")
    parser.add_argument("template", nargs="+",
                        help="the template deck (cards or JSON), or METHOD=FILE for each METHOD")
    parser.add_argument("-o", "--output", required=True, help="the peaks: NAME.csv or NAME.gpkg")
    parser.add_argument("--fields", action="append", metavar="COLUMN=FIELD,...",
                        help="a column's field in the template (a column named as a field needs none)")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="a Dask scheduler, tcp://HOST:8786")
    parser.add_argument("--layer", help="the layer of a GeoPackage with several")
    parser.add_argument("--threads", type=int, help="threads here (default: all processors)")
    parser.add_argument("--batch-size", type=int, help="rows of a Dask task")
    parser.add_argument("--long", action="store_true", help="one row per basin and return period")
    parser.add_argument("--no-progress", action="store_true", help="no progress bar")
    parser.add_argument("--decks", metavar="FOLDER", help="writes each row's deck there as ID.dat")
    parser.add_argument("--id", metavar="COLUMN", help="the column naming the decks (default: row 1, 2, ...)")
    args = parser.parse_args(argv)
    try:
        fields = _parse_fields(args.fields)
        template = _parse_templates(args.template)
    except ValueError as e:
        parser.error(str(e))
    client = None
    try:
        if args.scheduler:
            from distributed import Client
            client = Client(args.scheduler)
        peaks = study(args.basins, template, fields, client=client, threads=args.threads,
                      batch_size=args.batch_size, long=args.long, layer=args.layer,
                      progress=False if args.no_progress else None)
        write_peaks(peaks, args.output)
        if args.decks:
            write_decks(args.basins, template, fields, args.decks, args.id, args.layer)
    except (OSError, ValueError, TypeError, ImportError, Error) as e:
        print(f"designflood.study: {e}", file=sys.stderr)
        return 2
    finally:
        if client is not None:
            client.close()
    # A failed basin is one row in either form.
    failed = int((peaks["status"] == STATUS_FAILED).sum())
    print(f"designflood.study: {len(peaks)} row(s) written to {args.output}, {failed} basin(s) failed",
          file=sys.stderr)
    return 1 if failed else 0


class _CallableModule(types.ModuleType):
    """``designflood.study(...)`` is this module called: the module of
    ``python3 -m designflood.study`` and the function are one name."""

    def __call__(self, *args, **kwargs):
        return study(*args, **kwargs)


sys.modules[__name__].__class__ = _CallableModule

if __name__ == "__main__":
    from designflood import study as _module
    sys.exit(_module.main())
