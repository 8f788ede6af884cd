"""designflood in Python: decks run in this process, results as DataFrames.

    import designflood
    deck = designflood.read_deck("examples/sample.dat")
    result = designflood.run(deck)
    result.report            # the report's bytes, as the command line writes them
    result.peaks             # a pandas DataFrame of the flood peaks
    designflood.run_many(decks, threads=8)
    designflood.study("basins.csv", "template.dat")   # a table of basins, its peaks
"""

from . import _core
from .check import (SEVERITIES, Diagnostic, ExplainedField, ExplainedLine, check, check_status,
                    explain)
from .deck import Deck, read_deck
from .errors import DeckError, Error, JsonDeckError, RunError
from .result import Result
from .runs import run, run_many

# A request to stop runs under way: set(), is_set(), clear().
StopFlag = _core.StopFlag

__all__ = [
    "Deck", "DeckError", "Diagnostic", "Error", "JsonDeckError", "ExplainedField", "ExplainedLine", "Result",
    "RunError", "SEVERITIES", "StopFlag", "check", "check_status", "drawing", "explain",
    "field_text", "is_json_deck_name", "read_deck", "run", "run_many", "schema", "study",
    "value_text",
]

# The card rules of the engine: a value's text in its field, a stored value's
# shortest text, and which deck names are JSON.
field_text = _core.field_text
value_text = _core.value_text
is_json_deck_name = _core.is_json_deck_name

# Whether this build draws the PDF and the charts (it needs cairo).
drawing = _core.drawing


def schema():
    """The JSON Schema (a dict) of a deck's JSON form, as --to-json writes it."""
    if not hasattr(_core, "schema_text"):
        raise NotImplementedError("this build of designflood has no deck schema")
    import json
    return json.loads(_core.schema_text())


def __getattr__(name):
    # designflood.study is the module of `python3 -m designflood.study`, and
    # calling it runs a study; imported on first use, so that the command
    # does not find it imported already.
    if name == "study":
        import importlib
        return importlib.import_module(".study", __name__)
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
