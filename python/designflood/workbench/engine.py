"""What the workbench asks of designflood: check, explain, run, export, the schema.

Every call takes the deck's bytes and hands back plain data; the server turns
it into JSON.  The calls go to the designflood package in this process: a run
is a library call, as from the command line, with the report and the exports
in memory.
"""

import math
import struct
from dataclasses import dataclass, field

DECK_NAME = "deck.dat"


class NotBuilt(Exception):
    """A call this build of the package does not have."""


class NotConverted(Exception):
    """A deck that has no other form: the reason, for the page."""


@dataclass
class Outcome:
    """One run: the report's bytes, the screen's, the exit status, the stop."""
    report: bytes
    screen: bytes
    status: int
    error: str = ""
    csv: bytes = b""
    exports: dict = field(default_factory=dict)


def _single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def _value_text(value):
    """A value as the card reader stored it: the shortest text of its single
    precision (0.6, not 0.600000024)."""
    if value is None:
        return "does not read"
    if isinstance(value, float):
        if not math.isfinite(value):
            return str(value)
        for digits in range(1, 10):
            text = f"{value:.{digits}g}"
            if _single(float(text)) == _single(value):
                return text
    return str(value)


def _field(item):
    return {
        "name": item.name, "unit": item.unit, "meaning": item.meaning,
        "first": item.first_column, "width": item.width,
        "text": item.text, "value": _value_text(item.value),
        "kind": item.kind, "integer": item.kind == "integer", "decimals": item.decimals,
    }


def _what(entry):
    # The explanation says "N1, Nakayasu basin card of basin 1 of job 1"; the
    # page shows the card's name apart.
    prefix = f"{entry.card}, "
    return entry.what[len(prefix):] if entry.what.startswith(prefix) else entry.what


def _one_text(fields):
    """The words of a text read as several fields (the title's 20A4) as the
    one field a user types: its columns end to end, its text whole."""
    joined = []
    for item in fields:
        last = joined[-1] if joined else None
        follows = last and last["first"] + last["width"] == item["first"]
        if (follows and item["kind"] == "text" and last["kind"] == "text"
                and item["name"] == last["name"]):
            last["width"] += item["width"]
            last["text"] += item["text"]
            last["value"] = last["text"].rstrip()
        else:
            joined.append(dict(item))
    return joined


def _line(entry):
    return {"line": entry.line, "card": entry.card, "what": _what(entry),
            "free": entry.free_list,
            "fields": _one_text([_field(item) for item in entry.fields])}


def _diagnostic(item):
    return {
        "line": item.line, "column": item.column,
        "last_column": item.last_column or item.column,
        "card": item.card, "field": item.field,
        "severity": item.severity, "message": item.message, "text": item.text,
    }


class LibraryEngine:
    """The designflood package, called in this process."""

    def __init__(self, package, schema_file=None):
        self._df = package
        self._schema_file = schema_file

    def _deck(self, deck):
        return self._df.Deck(deck, DECK_NAME)

    def analyse(self, deck):
        lines = self._df.explain(self._deck(deck))
        return {
            "lines": [_line(entry) for entry in lines if entry.card],
            "diagnostics": [_diagnostic(item) for item in self._df.check(self._deck(deck))],
            "severities": list(self._df.SEVERITIES),
        }

    def run(self, deck, *, pdf=False, paper="fanfold", charts=False):
        result = self._df.run(self._deck(deck), pdf=pdf, paper=paper, charts=charts,
                              raise_errors=False)
        exports = {}
        if pdf:
            exports["pdf"] = result.pdf
        if charts:
            exports["charts"] = dict(result.charts)
        error = result.stderr.decode("latin-1") if result.stderr else ""
        return Outcome(result.report, result.screen, result.status, error,
                       result.csv_bytes() or b"", exports)

    def schema(self):
        """The JSON Schema of a deck: the package's, or the project's file of it."""
        schema = getattr(self._df, "schema", None)
        if schema is not None:
            try:
                return schema()
            except NotImplementedError:
                pass
        return self._schema_file

    def _json_calls(self):
        if not hasattr(self._df.Deck, "from_json") or not hasattr(self._df.Deck, "to_json"):
            raise NotBuilt("This designflood package reads and writes no JSON decks.")

    def to_json(self, deck):
        self._json_calls()
        try:
            return self._deck(deck).to_json()
        except self._df.Error as bad:
            raise NotConverted(f"The deck has no JSON form while a card does not read: {bad}") \
                from None
        except ValueError as bad:  # a text that JSON cannot hold
            raise NotConverted(f"The deck has no JSON form: {bad}") from None

    def from_json(self, text):
        self._json_calls()
        cards = self._df.Deck.from_json(text).to_cards()
        return cards.encode("utf-8", "surrogateescape") if isinstance(cards, str) else cards


def default_engine():
    import designflood
    from .library import load_schema
    return LibraryEngine(designflood, load_schema())
