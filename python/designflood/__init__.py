"""designflood in Python: decks run in this process, results as DataFrames.

    import designflood
    deck = designflood.read_deck("examples/sample.dat")
    result = designflood.run(deck)
    result.report            # the report's bytes, as the command line writes them
    result.peaks             # a pandas DataFrame of the flood peaks
    designflood.run_many(decks, threads=8)
"""

from . import _core
from .check import (SEVERITIES, Diagnostic, ExplainedField, ExplainedLine, check, check_status,
                    explain)
from .deck import Deck, read_deck
from .errors import DeckError, Error, JsonDeckError, RunError
from .result import Result
from .runs import run, run_many

__all__ = [
    "Deck", "DeckError", "Diagnostic", "Error", "JsonDeckError", "ExplainedField", "ExplainedLine", "Result",
    "RunError", "SEVERITIES", "check", "check_status", "drawing", "explain", "read_deck", "run",
    "run_many", "schema",
]

# Whether this build draws the PDF and the charts (it needs cairo).
drawing = _core.drawing


def schema():
    """The JSON Schema (a dict) of a deck's JSON form, as --to-json writes it."""
    if not hasattr(_core, "schema_text"):
        raise NotImplementedError("this build of designflood has no deck schema")
    import json
    return json.loads(_core.schema_text())
