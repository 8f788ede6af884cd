"""What the workbench asks of designflood: check, explain, run, export, the schema.

Every call takes the deck's bytes and hands back plain data; the server turns
it into JSON.  The calls go to the designflood package in this process: a run
is a library call, as from the command line, with the report and the exports
in memory.
"""

from dataclasses import dataclass, field

DECK_NAME = "deck.dat"


@dataclass
class Outcome:
    """One run: the report's bytes, the screen's, the exit status, the stop."""
    report: bytes
    screen: bytes
    status: int
    error: str = ""
    csv: bytes = b""
    exports: dict = field(default_factory=dict)


def _field(item):
    return {
        "name": item.name, "unit": item.unit, "meaning": item.meaning,
        "first": item.first_column, "width": item.width,
        "text": item.text, "value": item.value,
    }


def _line(entry):
    return {
        "line": entry.line, "card": entry.card, "what": entry.what,
        "fields": [_field(item) for item in entry.fields],
    }


def _diagnostic(item):
    return {
        "line": item.line, "column": item.column,
        "last_column": item.last_column or item.column,
        "severity": item.severity, "message": item.message, "text": item.text,
    }


class LibraryEngine:
    """The designflood package, called in this process."""

    def __init__(self, package):
        self._df = package

    def _deck(self, deck):
        return self._df.Deck.from_cards(deck.decode("latin-1"))

    def analyse(self, deck):
        text = deck.decode("latin-1")
        return {
            "lines": [_line(entry) for entry in self._df.explain(text)],
            "diagnostics": [_diagnostic(item) for item in self._df.check(text)],
        }

    def run(self, deck, *, pdf=False, paper="fanfold", charts=False):
        result = self._df.run(deck.decode("latin-1"), pdf=pdf, paper=paper, charts=charts)
        exports = {}
        if pdf:
            exports["pdf"] = result.pdf
        if charts:
            exports["charts"] = dict(result.charts)
        return Outcome(result.report, result.screen, result.status,
                       getattr(result, "error_text", "") or "", result.csv_bytes(), exports)

    def schema(self):
        return self._df.schema()

    def to_json(self, deck):
        return self._deck(deck).to_json()

    def from_json(self, text):
        return self._df.Deck.from_json(text).to_cards().encode("latin-1")


def default_engine():
    import designflood
    if hasattr(designflood, "run"):
        return LibraryEngine(designflood)
    import os
    from .command_engine import CommandEngine
    from .library import project_root
    exe = os.environ.get("DESIGNFLOOD_EXE",
                         os.path.join(project_root(), "build", "src", "designflood"))
    return CommandEngine(exe)
