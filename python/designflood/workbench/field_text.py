"""A value written into a field's columns so that the card reader reads it back.

A real field is written with its decimal point: a point typed in the field
overrides the layout's implied decimals, so the value reads back whatever the
layout says.  The point goes where the layout's decimals would put it
(12.5 in F10.3 is "    12.500"), with more decimals only when the value
needs them.
"""

import struct


class FieldTooNarrow(ValueError):
    pass


def _single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def real_text(value, decimals=0):
    """The shortest fixed-point text from `decimals` places on that reads back to `value`."""
    target = _single(value)
    for places in range(max(decimals, 0), 10):
        text = f"{value:.{places}f}"
        if _single(float(text)) == target:
            return text if "." in text else text + "."
    return f"{value:.9f}"


def integer_like(text, value):
    """Whether a field holds a whole number as typed: an integer field, or a real
    one without implied decimals whose text has no point."""
    digits = text.strip()
    if not digits or "." in digits:
        return False
    try:
        return float(int(digits)) == float(value)
    except (TypeError, ValueError):
        return False


def field_text(value, width, *, integer=False, decimals=0, free=False):
    """The text of `value` in a field of `width` columns (a free-list value: any width)."""
    if integer:
        if value != int(value):
            raise FieldTooNarrow(f"{value:g} is not a whole number")
        text = str(int(value))
    else:
        text = real_text(value, decimals)
    if free:
        return text
    if len(text) > width:
        raise FieldTooNarrow(f"{text} does not fit in {width} columns")
    return text.rjust(width)


def put_field(deck, line, first, width, text):
    """The deck with `text` in columns first..first+width-1 of line `line` (from 1)."""
    lines = deck.split(b"\n")
    if not 1 <= line <= len(lines):
        raise ValueError(f"the deck has no line {line}")
    row = lines[line - 1]
    ends_cr = row.endswith(b"\r")
    if ends_cr:
        row = row[:-1]
    start = first - 1
    row = row.ljust(start) if len(row) < start else row
    row = row[:start] + text.encode("latin-1") + row[start + width:]
    lines[line - 1] = row + (b"\r" if ends_cr else b"")
    return b"\n".join(lines)


def _implied_decimals(digits, value):
    """The decimals a layout implies, seen from a field typed without a point."""
    number = int(digits)
    for decimals in range(0, 10):
        if number != 0 and _single(number / 10 ** decimals) == _single(value):
            return decimals
    return 0


def field_shape(field):
    """(integer, decimals) of a field: as the explanation gives them, else as its
    text and value show them."""
    if "integer" in field or "decimals" in field:
        return bool(field.get("integer")), int(field.get("decimals") or 0)
    text = str(field.get("text", "")).strip()
    try:
        value = float(field.get("value"))
    except (TypeError, ValueError):
        return False, 0
    if "." in text:
        return False, len(text.split(".", 1)[1])
    if integer_like(text, value):
        return True, 0
    digits = text.lstrip("+-")
    if digits.isdigit():
        return False, _implied_decimals(digits, value)
    return False, 0
