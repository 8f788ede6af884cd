"""The errors of a run, as exceptions with the parts of the run's report.

A run that stops prints a numbered report on standard error, e.g.::

    run-time error F6103: READ(deck.dat)
    - invalid real "1.2.3" in line 14, columns 21-30

A card that does not read is a DeckError (a READ report); anything else
that stops a run (a floating-point fault, a math function out of its
domain, a write that failed) is a RunError.  Both keep the whole Result of
the run in ``.result``: the report holds every record written before.

A deck's texts need not be UTF-8: the texts of an error show any other
byte escaped (``\\xe9``), and ``.bytes`` keeps each text's own bytes
(``file``, ``message``, ``text``, ``basin_title``).  Every exception of the
package pickles and unpickles with its fields (and its Result).
"""

# The parts of the run's error, by the attribute that holds each.
_PARTS = {"status": "status", "number": "number", "code": "code", "statement": "statement",
          "file": "file", "message": "description", "line": "line",
          "first_column": "first_column", "last_column": "last_column", "job": "job",
          "basin": "basin", "basin_title": "basin_title", "card": "card",
          "computing": "computing"}
_BYTES = {"file": "file", "message": "description", "text": "field_text",
          "basin_title": "basin_title"}


def _rebuilt(kind, args, state):
    """An exception of the package from its pickle: made without its
    constructor, then given its fields."""
    error = kind.__new__(kind)
    Exception.__init__(error, *args)
    error.__dict__.update(state)
    return error


class _Pickled:
    """Pickles an exception as its message and its fields (the default
    pickle calls the constructor with the message alone)."""

    def __reduce__(self):
        return (_rebuilt, (type(self), self.args, {}), self.__dict__)


class Error(_Pickled, Exception):
    """A run of a deck that stopped with a numbered report."""

    def __init__(self, error, result=None):
        self.report_text = error["text"].decode("utf-8", "surrogateescape")
        for attribute, part in _PARTS.items():
            setattr(self, attribute, error[part])
        # number: 6103 of F6103; code: "F6103", "M6104"; statement: READ,
        # WRITE, OPEN, MATH, ...; message: the report's "- " line; card: "K1",
        # the card read or whose values were used; computing: what was being
        # computed, None while reading.
        raw = error.get("bytes") or {}
        self.bytes = {attribute: raw.get(part) for attribute, part in _BYTES.items()}
        self.result = result
        super().__init__(self._summary())

    def fields(self):
        """The error's parts by name (its Result left out)."""
        return {k: v for k, v in self.__dict__.items() if k != "result"}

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


class JsonDeckError(_Pickled, ValueError):
    """A JSON text that is not a deck: where (line, columns, path) and why."""

    def __init__(self, error):
        self.line = error["line"]
        self.column = error["column"]
        self.last_column = error["last_column"]
        self.path = error["path"]
        self.message = error["message"]
        where = f"{self.path}: " if self.path else ""
        super().__init__(f"line {self.line}, column {self.column}: {where}{self.message}")
