"""The result of a run: the report and the screen as bytes, the exit status,
and every computed result as pandas DataFrames.

The DataFrames are made from the rows of the run's CSV export (one source
for both): ``result.csv_bytes()`` is the file that ``designflood --csv``
writes, and each frame holds the rows of one quantity, with the columns the
CSV gives them.  The column ``value`` is named for what it holds and the
CSV's ``return_period_years`` is ``return_period``; columns that a
quantity leaves empty are left out of its frame.
"""

import io

# quantity of the CSV -> (attribute of the Result, name of its value column)
QUANTITIES = {
    "flood_discharge": ("hydrographs", "discharge_m3s"),
    "flood_peak": ("peaks", "peak_m3s"),
    "effective_rainfall": ("effective_rainfall", "rainfall_mm"),
    "unit_hydrograph": ("unit_hydrographs", "ordinate_m3s_per_mm"),
    "kajiyama_peak": ("kajiyama_peaks", "peak_m3s"),
    "rational_peak": ("rational_peaks", "peak_m3s"),
    "input": ("inputs", "value"),
}
_RENAMED = {"return_period_years": "return_period"}


def read_csv_rows(csv):
    """The CSV export's rows as one DataFrame, every column as the CSV has it."""
    import pandas
    frame = pandas.read_csv(io.BytesIO(csv), keep_default_na=False, na_values=[""],
                            dtype={"title": str, "quantity": str, "unit": str})
    if "title" in frame:
        frame["title"] = frame["title"].fillna("")
    # Times and values are reals however they are written (a whole hour as 1).
    for column in ("time_h", "coefficient", "value"):
        if column in frame:
            frame[column] = frame[column].astype("float64")
    return frame


def quantity_frame(rows, quantity, value_name):
    """The rows of one quantity, its empty columns and its constant labels left out."""
    part = rows[rows["quantity"] == quantity] if "quantity" in rows else rows.iloc[0:0]
    labels = ("quantity", "unit") if quantity == "input" else ("quantity", "unit", "name")
    part = part.drop(columns=[c for c in labels if c in part])
    keep = [c for c in part.columns if c == "title" or part[c].notna().any() or part.empty]
    part = part[keep].rename(columns=dict(_RENAMED, value=value_name))
    for column in ("return_period", "step"):
        if column in part and part[column].notna().all():
            part[column] = part[column].astype("int64")
    return part.reset_index(drop=True)


class Result:
    """What a run gives: ``report``, ``screen``, ``status``, the DataFrames,
    and on request ``pdf`` (bytes) and ``charts`` (file name -> SVG bytes)."""

    def __init__(self, raw, deck_name="deck.dat"):
        self.deck_name = deck_name
        self.status = raw["status"]
        self.report = raw["report"]
        self.screen = raw["screen"]
        self.stderr = raw["err"]
        self.pdf = raw["pdf"]
        self.charts = dict(raw["charts"])
        self._csv = raw["csv"]
        self._rows = None
        self.error = None
        if raw["error"] is not None:
            from .errors import error_of
            self.error = error_of(raw["error"], self)

    @property
    def ok(self):
        return self.error is None and self.status == 0

    def csv_bytes(self):
        """The CSV of every result, as ``designflood --csv`` writes it."""
        return self._csv

    def csv(self, path):
        """Writes the CSV of every result to `path`."""
        with open(path, "wb") as f:
            f.write(self._csv)

    @property
    def rows(self):
        """Every row of the CSV, all quantities in one DataFrame."""
        if self._rows is None:
            self._rows = read_csv_rows(self._csv) if self._csv else _empty_rows()
        return self._rows

    def frame(self, quantity):
        """The rows of one quantity of the CSV (``flood_peak``, ...)."""
        value = QUANTITIES.get(quantity, (None, "value"))[1]
        return quantity_frame(self.rows, quantity, value)

    def __getattr__(self, name):
        for quantity, (attribute, value) in QUANTITIES.items():
            if attribute == name:
                return quantity_frame(self.rows, quantity, value)
        raise AttributeError(name)

    def __repr__(self):
        return (f"<designflood.Result {self.deck_name!r} status {self.status}, "
                f"{len(self.report)} report bytes>")


def _empty_rows():
    import pandas
    return pandas.DataFrame({"quantity": pandas.Series([], dtype=str)})
