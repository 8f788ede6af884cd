"""The deck as it travels between the page and the server.

A deck is bytes, as the card reader sees them.  It travels in JSON as a string
whose characters U+0000 to U+00FF stand for the bytes 0 to 255 (the page reads
a file that way too), so that the deck the page holds and the file it came
from, or is saved to, are the same bytes.
"""


class DeckRefused(Exception):
    """A request the workbench will not take; the message is for the page."""

    def __init__(self, message, http_status=400):
        super().__init__(message)
        self.message = message
        self.http_status = http_status


def _where(text, index):
    line = text.count("\n", 0, index) + 1
    column = index - (text.rfind("\n", 0, index) + 1) + 1
    return line, column


def deck_bytes(text, limit):
    """The bytes of a deck sent by the page, or DeckRefused with the reason."""
    if not isinstance(text, str):
        raise DeckRefused("The request holds no deck (a text of cards).")
    if len(text) > limit:
        raise DeckRefused(
            f"The deck is {len(text):,} characters long; the workbench takes decks "
            f"of up to {limit:,} ({limit // (1024 * 1024)} MiB). Nothing was read.",
            413)
    try:
        return text.encode("latin-1")
    except UnicodeEncodeError as bad:
        line, column = _where(text, bad.start)
        char = text[bad.start]
        raise DeckRefused(
            f"Line {line}, column {column} holds {char!r} (U+{ord(char):04X}), "
            "which is not a character a card can hold; a deck is plain 8-bit text.") from None


def deck_text(data):
    """The string that stands for the bytes of a deck or a report."""
    return data.decode("latin-1")
