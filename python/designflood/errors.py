"""The errors of a run, as exceptions with the parts of the run's report.

A run that stops prints a numbered report on standard error, e.g.::

    run-time error F6103: READ(deck.dat)
    - invalid real "1.2.3" in line 14, columns 21-30

A card that does not read is a DeckError (a READ report); anything else
that stops a run (a floating-point fault, a math function out of its
domain, a write that failed) is a RunError.  Both keep the whole Result of
the run in ``.result``: the report holds every record written before.
"""

class Error(Exception):
    """A run of a deck that stopped with a numbered report."""

    def __init__(self, error, result=None):
        self.report_text = error["text"].decode("utf-8", "surrogateescape")
        self.status = error["status"]
        self.number = error["number"]         # 6103 of F6103
        self.code = error["code"]             # "F6103", "M6104"
        self.statement = error["statement"]   # READ, WRITE, OPEN, MATH, ...
        self.file = error["file"]
        self.message = error["description"]  # the report's "- " line
        self.line = error["line"]
        self.first_column = error["first_column"]
        self.last_column = error["last_column"]
        self.job = error["job"]
        self.basin = error["basin"]
        self.basin_title = error["basin_title"]
        self.card = error["card"]             # "K1": the card read, or whose values were used
        self.computing = error["computing"]   # what was being computed; None while reading
        self.result = result
        super().__init__(self._summary())

    def _summary(self):
        where = ""
        if self.job:
            where = f" (job {self.job}, basin {self.basin}"
            where += f" {self.basin_title!r})" if self.basin_title else ")"
        return f"{self.code}: {self.statement}: {self.message}{where}"


class DeckError(Error):
    """A card of the deck that does not read: its line, its columns and its text."""

    def __init__(self, error, result=None):
        super().__init__(error, result)
        self.text = error["field_text"]      # the field's text as the report quotes it


class RunError(Error):
    """A run that stopped in a computation or an output: its number, job and basin."""


def error_of(error, result=None):
    """The exception for the error of a run."""
    kind = DeckError if error["statement"] == "READ" else RunError
    return kind(error, result)


class JsonDeckError(ValueError):
    """A JSON text that is not a deck: where (line, columns, path) and why."""

    def __init__(self, error):
        self.line = error["line"]
        self.column = error["column"]
        self.last_column = error["last_column"]
        self.path = error["path"]
        self.message = error["message"]
        where = f"{self.path}: " if self.path else ""
        super().__init__(f"line {self.line}, column {self.column}: {where}{self.message}")
