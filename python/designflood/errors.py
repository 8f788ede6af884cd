"""The errors of a run, as exceptions with the fields of the run's report.

A run that stops prints a numbered report on standard error, e.g.::

    run-time error F6103: READ(deck.dat)
    - invalid real "1.2.3" in line 14, columns 21-30

A card that does not read is a DeckError (statement READ); anything else
that stops a run (a floating-point fault, a math function out of its
domain, a write that failed) is a RunError.  Both keep the whole Result of
the run in ``.result``: the report holds every record written before.
"""

import re

_HEAD = re.compile(r"run-time error ([FM])(\d+): ([A-Z]+)(?:\(([^)]*)\))?")
_LINE = re.compile(r"\bline (\d+)")
_COLUMNS = re.compile(r"\bcolumns? (\d+)(?:-(\d+))?")
_TEXT = re.compile(r'"([^"]*)"')


class Error(Exception):
    """A run of a deck that stopped with a report."""

    def __init__(self, report_text, status, job=0, basin=0, basin_title="", result=None):
        self.report_text = report_text
        self.status = status
        self.result = result
        head = _HEAD.search(report_text) or None
        self.number = int(head.group(2)) if head else 0
        self.code = head.group(1) + head.group(2) if head else ""
        self.statement = head.group(3) if head else ""
        self.file = head.group(4) or "" if head else ""
        lines = [ln[2:] for ln in report_text.split("\r\n") if ln.startswith("- ")]
        self.message = "\n".join(lines)
        self.job = job or None
        self.basin = basin or None
        self.basin_title = basin_title or None
        super().__init__(self._summary())

    def _summary(self):
        where = ""
        if self.job:
            where = f" (job {self.job}, basin {self.basin}"
            where += f", {self.basin_title})" if self.basin_title else ")"
        return f"{self.code}: {self.statement}: {self.message}{where}"


class DeckError(Error):
    """A card of the deck that does not read: its line, its columns and its text."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        line = _LINE.search(self.message)
        columns = _COLUMNS.search(self.message)
        text = _TEXT.search(self.message)
        self.line = int(line.group(1)) if line else None
        self.first_column = int(columns.group(1)) if columns else None
        self.last_column = int(columns.group(2) or columns.group(1)) if columns else None
        self.text = text.group(1) if text else None


class RunError(Error):
    """A run that stopped in a computation or an output: its number, job and basin."""


def error_of(error, result=None):
    """The exception for the error dictionary of a run."""
    text = error["text"].decode("latin-1")
    head = _HEAD.search(text)
    kind = DeckError if head and head.group(3) == "READ" else RunError
    return kind(text, error["status"], error["job"], error["basin"],
                error["basin_title"], result)
