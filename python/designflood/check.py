"""What --check and --explain say of a deck, as objects."""

from dataclasses import dataclass, field
from typing import Any, List, Optional

from . import _core
from .deck import deck_bytes


# The severity names, least first, as the check writes them (from the engine).
SEVERITIES = tuple(_core.severities)


@dataclass(frozen=True)
class Diagnostic:
    """One diagnostic of the check, as the engine hands it over."""
    line: int
    column: int
    last_column: int
    card: Optional[str]   # the card of the line ("N1"); None for a line no card took
    field: Optional[str]  # the field it is at ("AREA", "RATIO(3)"); None for none
    severity: str         # one of SEVERITIES
    message: str
    text: str             # the diagnostic as --check prints it


@dataclass(frozen=True)
class ExplainedField:
    name: str
    unit: str
    meaning: str
    first_column: int
    width: int
    text: str
    value: Any  # int, float or str as read; None for a field that did not read
    kind: str = "real"  # "integer", "real" or "text": how the layout reads the field
    decimals: int = 0   # the implied decimals of a real field (Fw.d)


@dataclass(frozen=True)
class ExplainedLine:
    line: int
    text: str
    card: Optional[str]   # "N1"; None for a line the run never reads
    what: str             # "N1, Nakayasu basin card of basin 1 of job 1"
    fields: List[ExplainedField] = field(default_factory=list)
    diagnostics: List[Diagnostic] = field(default_factory=list)
    free_list: bool = False  # values anywhere on the line (S1), not in columns


def _checked(deck):
    cards, name = deck_bytes(deck)
    return _core.check(cards, name)


def check(deck):
    """The diagnostics of the deck, in line and column order."""
    return [Diagnostic(**d) for d in _checked(deck)["diagnostics"]]


def check_status(deck):
    """The exit status of --check: 0 nothing to say, 3 warnings, 1 a card that does not read."""
    return _checked(deck)["status"]


def explain(deck):
    """Every line of the deck with its card and its fields, as --explain shows them."""
    raw = _checked(deck)
    diagnostics = [Diagnostic(**d) for d in raw["diagnostics"]]
    lines = []
    for ln in raw["lines"]:
        fields = [ExplainedField(**f) for f in ln["fields"]]
        mine = [d for d in diagnostics if d.line == ln["line"]]
        lines.append(ExplainedLine(ln["line"], ln["text"], ln["card"], ln["what"], fields, mine,
                                   free_list=ln.get("free_list", False)))
    return lines
