"""The result of a run: the report and the screen as bytes, the exit status,
and every computed result as pandas DataFrames.

The run hands its results over as typed columns, one entry a row (the rows
of its CSV export, in the same order): each DataFrame is built from them,
as numpy arrays, the first time it is read, and kept.  Each frame holds the
rows of one quantity with the columns the CSV gives them, but for its
constant labels (the quantity, and but for the inputs the name and the
unit) and the reals that none of its rows has; the column ``value`` is
named for what it holds and the CSV's ``return_period_years`` is
``return_period``.  A real holds the number that its text in the CSV reads
as.  The CSV itself is made from the same columns when it is asked for:
``result.csv_bytes()`` is the file that ``designflood --csv`` writes.
"""

from .deck import DECK_NAME
from .frames import columns_of, frame_of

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
_MISSING = object()
_FRAMES = {attribute: (quantity, value) for quantity, (attribute, value) in QUANTITIES.items()}


class Result:
    """What a run gives: ``report``, ``screen``, ``status``, the DataFrames,
    and on request ``pdf`` (bytes) and ``charts`` (file name -> SVG bytes)."""

    error = None  # the run's DeckError or RunError, if it stopped with one
    _csv = None

    def __init__(self, output, deck_name=DECK_NAME, failed=None):
        self.deck_name = deck_name
        self._output = output
        self._frames = {}
        # A run of status 0 has no error; run_many knows which failed.
        if failed if failed is not None else output.status != 0:
            self._take_error()

    def _take_error(self):
        raw = self._output.error()
        if raw is not None:
            from .errors import error_of
            self.error = error_of(raw, self)

    @property
    def status(self):
        """The exit status the command line gives the same run."""
        return self._output.status

    @property
    def ok(self):
        return self.error is None and self.status == 0

    # The run's bytes, copied out of the run the first time each is read.
    def _part(self, name, read):
        kept = self.__dict__.get(name, _MISSING)
        if kept is _MISSING:
            kept = self.__dict__[name] = read()
        return kept

    @property
    def report(self):
        """The report's bytes, as the command line writes the report file."""
        return self._part("_report", self._output.report)

    def view(self, part="report"):
        """A read-only memoryview of the run's ``report``, ``screen`` or
        ``err`` bytes, lent without a copy (to write them to a file or a
        socket, or to search them)."""
        return memoryview(self._output.view(part))

    @property
    def screen(self):
        return self._part("_screen", self._output.screen)

    @property
    def stderr(self):
        return self._part("_stderr", self._output.err)

    @property
    def pdf(self):
        return self._part("_pdf", self._output.pdf)

    @property
    def charts(self):
        return self._part("_charts", self._output.charts)

    def csv_bytes(self):
        """The CSV of every result, as ``designflood --csv`` writes it."""
        if self._csv is None:
            self._csv = self._output.csv_bytes()
        return self._csv

    def csv(self, path):
        """Writes the CSV of every result to `path` (a str or an os.PathLike)."""
        with open(path, "wb") as f:
            f.write(self.csv_bytes())

    @property
    def rows(self):
        """Every row of the CSV, all quantities in one DataFrame."""
        if None not in self._frames:
            self._frames[None] = frame_of(self._output.frame_blocks(None))
        return self._frames[None]

    def frame(self, quantity):
        """The rows of one quantity of the CSV (``flood_peak``, ...)."""
        if quantity not in self._frames:
            value = QUANTITIES.get(quantity, (None, "value"))[1]
            self._frames[quantity] = frame_of(self._output.frame_blocks(quantity), value)
        return self._frames[quantity]

    def columns(self, quantity):
        """The rows of one quantity as the run's own columns (numpy arrays by
        the CSV's names), with no DataFrame made: for a study that reads the
        peaks of many runs."""
        return columns_of(self._output.frame_blocks(quantity))


    # A Result pickles as the run's bytes and columns, its error with it.
    def __getstate__(self):
        return {"deck_name": self.deck_name, "output": self._output, "error": self.error}

    def __setstate__(self, state):
        self.deck_name = state["deck_name"]
        self._output = state["output"]
        self._frames = {}
        self._csv = None
        self.error = state["error"]

    def __eq__(self, other):
        if not isinstance(other, Result):
            return NotImplemented
        return (self.deck_name == other.deck_name and self.status == other.status
                and self.report == other.report and self.screen == other.screen
                and self.stderr == other.stderr and self.pdf == other.pdf
                and self.charts == other.charts and self.csv_bytes() == other.csv_bytes()
                and _same_error(self.error, other.error))

    __hash__ = None

    def __repr__(self):
        return (f"<designflood.Result {self.deck_name!r} status {self.status}, "
                f"{len(self.report)} report bytes>")

    def _repr_html_(self):
        from .notebook import result_html
        return result_html(self)


def _frame_property(quantity):
    def read(self):
        frames = self._frames
        frame = frames.get(quantity)
        return frame if frame is not None else self.frame(quantity)
    read.__doc__ = f"The rows of {quantity} as a DataFrame, built once when first read."
    return property(read)


# result.peaks, result.hydrographs, ...: each quantity's frame.
for _attribute, (_quantity, _) in _FRAMES.items():
    setattr(Result, _attribute, _frame_property(_quantity))


def _same_error(a, b):
    if a is None or b is None:
        return a is b
    return type(a) is type(b) and a.fields() == b.fields()
