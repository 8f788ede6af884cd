"""What the workbench asks of designflood: check, explain, run, export, the schema.

Every call takes the deck's bytes and hands back plain data; the server turns
it into JSON.  The calls go to the designflood package in this process: a run
is a library call, as from the command line, with the report and the exports
in memory.
"""

import json
from dataclasses import dataclass, field

from ..deck import DECK_NAME
from ..runs import PAPERS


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
    frames: list = field(default_factory=list)  # each chart's frame (frames=True)
    columns: dict = field(default_factory=dict)  # every result, by the CSV's column names


class LibraryEngine:
    """The designflood package, called in this process."""

    def __init__(self, package, schema_file=None):
        self._df = package
        self._schema_file = schema_file

    def _deck(self, deck, name):
        return self._df.Deck(deck, name)

    def stop_flag(self):
        """A request to stop a run under way (None where the package has none)."""
        flag = getattr(self._df, "StopFlag", None)
        return flag() if flag else None

    def analyse(self, deck, name=DECK_NAME):
        """The explanation, the diagnostics and the field map of one checked
        run, as the JSON text the page reads (bytes)."""
        return self._df._core.analyse(deck, name)

    def run(self, deck, *, name=DECK_NAME, pdf=False, paper=PAPERS[0], charts=False,
            frames=False, stop=None):
        """One run; with `frames`, the frame of each basin's chart as the SVG
        charts draw it (its time axis's end, its ticks, its colours), computed
        by the engine without drawing."""
        if frames:
            return self._run_with_frames(deck, name, pdf, paper, charts, stop)
        given = {"stop": stop} if stop is not None else {}
        result = self._df.run(self._deck(deck, name), pdf=pdf, paper=paper, charts=charts,
                              raise_errors=False, **given)
        return self._outcome(result, pdf, charts)

    def _run_with_frames(self, deck, name, pdf, paper, charts, stop):
        from designflood.result import Result
        from designflood.runs import _options
        options = _options(pdf, paper, charts, None)
        options.chart_frames = True
        output = self._df._core.run(deck, name, options, stop)
        outcome = self._outcome(Result(output, name), pdf, charts)
        outcome.frames = json.loads(output.chart_frames() or "[]")
        return outcome

    def _outcome(self, result, pdf, charts):
        exports = {}
        if pdf:
            exports["pdf"] = result.pdf
        if charts:
            exports["charts"] = dict(result.charts)
        error = result.stderr.decode("latin-1") if result.stderr else ""
        return Outcome(result.report, result.screen, result.status, error,
                       result.csv_bytes() or b"", exports, columns=result.columns(None))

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

    def to_json(self, deck, name=DECK_NAME):
        self._json_calls()
        try:
            return self._deck(deck, name).to_json()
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
