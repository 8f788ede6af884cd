"""Texts of a deck of any bytes, as the page gets them.

The package hands a deck's text, and a message quoting it, with every byte
that is not UTF-8 as a lone surrogate (Python's "surrogateescape"); a page
cannot show those, so each goes out as the escape \\xNN that the program's
own one-line messages use (a Latin-1 MÜNCHEN is M\\xdcNCHEN).  The report and
the deck themselves travel as 8-bit text (deck_text.py) and are not touched.
"""

import re

from flask.json.provider import DefaultJSONProvider

_ESCAPED_BYTE = re.compile("[\udc80-\udcff]")


def _escape(match):
    return f"\\x{ord(match.group()) - 0xdc00:02x}"


def escaped_texts(value):
    """`value` with every string's escaped bytes written as \\xNN."""
    if isinstance(value, str):
        return _ESCAPED_BYTE.sub(_escape, value) if _ESCAPED_BYTE.search(value) else value
    if isinstance(value, dict):
        return {key: escaped_texts(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [escaped_texts(item) for item in value]
    return value


class EscapingJSON(DefaultJSONProvider):
    """Flask's JSON, its texts' escaped bytes written as \\xNN."""

    def dumps(self, obj, **kwargs):
        return super().dumps(escaped_texts(obj), **kwargs)
