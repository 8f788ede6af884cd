"""The bounds of what a request may ask: how deeply its JSON nests, and where a
field it names may stand.  A request past them is refused with a 400 and the
reason, before any work is done for it."""

from flask import request

from .. import _core
from .deck_text import DeckRefused

# The page's requests nest three levels deep (a sweep's field in its body);
# a body nested deeper is not one of them.
MOST_NESTING = 16
# A card reads at most 80 columns; a free list's values stand anywhere on
# the line the deck already has.
CARD_COLUMNS = 80


def too_deep(value, most=MOST_NESTING):
    """Whether `value` (parsed JSON) nests more than `most` levels, walked
    without recursion."""
    todo = [(value, 1)]
    while todo:
        item, depth = todo.pop()
        if isinstance(item, dict):
            children = item.values()
        elif isinstance(item, list):
            children = item
        else:
            continue
        if depth > most:
            return True
        todo.extend((child, depth + 1) for child in children)
    return False


def refused_body():
    """The reason a JSON body is refused, or None: one that nests too deeply
    (which the parser itself may not survive)."""
    try:
        data = request.get_json(silent=True)
    except RecursionError:
        data = None
        deep = True
    else:
        deep = too_deep(data)
    if deep:
        return (f"The request nests deeper than {MOST_NESTING} levels; the workbench's "
                "requests do not, and it was refused.")
    return None  # a body that does not parse is the route's to refuse


def check_field_place(field, deck):
    """A field to write into the deck stands on one of its lines, beginning in
    the card's columns or, past them, no further than just after the line's end."""
    lines = deck.split(b"\n")
    line = field["line"]
    if not 1 <= line <= len(lines):
        raise DeckRefused(f"The deck has no line {line}: it has {len(lines)}.")
    row = lines[line - 1].rstrip(b"\r")
    most = max(CARD_COLUMNS, len(row) + 1)
    if not 1 <= field["first"] <= most:
        raise DeckRefused(f"Column {field['first']} is not a column of line {line}: a field "
                          f"there begins in columns 1 to {most}.")


def check_column(first, deck_bytes):
    """A field's first column, with no deck to hold it against: no further
    than the largest deck the workbench takes."""
    if not 1 <= first <= deck_bytes:
        raise DeckRefused(f"Column {first} is not a column of a deck's line (1 to {deck_bytes:,}).")


# The largest magnitude a card's real holds, as the engine stores it.
LARGEST_REAL = _core.largest_real


def check_real(value, name):
    """A value meant for a card's real field: within single precision."""
    if not -LARGEST_REAL <= value <= LARGEST_REAL:
        raise DeckRefused(f"The request's {name} ({value:g}) is beyond the range of a card's "
                          "real values.")
    return value


def check_decimals(field, width):
    """A field's decimals, when the request gives them: a whole number from 0
    to the field's width."""
    decimals = field.get("decimals")
    if decimals is None:
        return
    if isinstance(decimals, bool) or not isinstance(decimals, int) or not 0 <= decimals <= width:
        shown = repr(decimals) if len(repr(decimals)) <= 40 else repr(decimals)[:40] + "..."
        raise DeckRefused(f"The field's decimals ({shown}) are not a whole number from 0 to "
                          f"its width, {width}.")
