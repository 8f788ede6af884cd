"""A deck: the cards of a run, and the same deck as objects with named fields.

A deck made from cards keeps its text: a run reads exactly those bytes.  Its
model (``deck.jobs[0].basins[0].AREA``) is read from the cards, by the
program's own card readers, the first time it is asked for; once a value is
set, the cards are written anew from the model.
"""

import os

from . import _core

# The name the reports give a deck that was given none (the engine's).
DECK_NAME = _core.deck_name


def _has_model():
    return hasattr(_core, "read_model")


class Deck:
    """The cards of a deck, in the fixed columns the program reads, and their model."""

    def __init__(self, cards, name=DECK_NAME):
        given = cards if isinstance(cards, bytes) else None
        if given is not None:
            cards = cards.decode("utf-8", "surrogateescape")
        if not isinstance(cards, str):
            raise TypeError(f"a deck's cards are text, not {type(cards).__name__}")
        object.__setattr__(self, "_cards", cards)
        object.__setattr__(self, "_bytes", given)  # the bytes a run reads, once known
        object.__setattr__(self, "_model", None)
        object.__setattr__(self, "_dirty", False)
        object.__setattr__(self, "name", name)

    @classmethod
    def from_cards(cls, text, name=DECK_NAME):
        return cls(text, name)

    @classmethod
    def from_json(cls, text, name=DECK_NAME):
        """The deck of a JSON text (``designflood --to-json``'s form), as str or
        bytes; a text that is no deck (bytes not UTF-8 among them) raises
        JsonDeckError."""
        _need_model()
        if isinstance(text, str):
            text = _text_bytes(text)
        got = _core.model_from_json(text)
        if isinstance(got, dict):
            from .errors import JsonDeckError
            raise JsonDeckError(got)
        deck = cls(got.to_cards(), name)
        object.__setattr__(deck, "_model", got)
        return deck

    def to_cards(self):
        """The card text: as given, or written anew once a value was set."""
        if self._dirty:
            written = self._model.to_cards()
            object.__setattr__(self, "_cards", written.decode("utf-8", "surrogateescape"))
            object.__setattr__(self, "_bytes", written)
            object.__setattr__(self, "_dirty", False)
        return self._cards

    def card_bytes(self):
        """The bytes a run reads: the cards' own, kept from one run to the next."""
        cards = self.to_cards()
        if self._bytes is None:
            object.__setattr__(self, "_bytes", _text_bytes(cards))
        return self._bytes

    def to_json(self):
        return self.model().to_json()

    def model(self):
        """The deck's model, read from its cards (DeckError when a card does not read)."""
        if self._model is None:
            _need_model()
            cards, name = _text_bytes(self._cards), self.name
            got = _core.read_model(cards, name)
            if isinstance(got, dict):
                from .errors import error_of
                raise error_of(got)
            object.__setattr__(self, "_model", got)
        return self._model

    def _changed(self):
        object.__setattr__(self, "_dirty", True)

    @property
    def jobs(self):
        from .model import Items, Job
        m = self.model()
        return Items(m.job_count, m.job, lambda j: Job(j, self))

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        return self.model().fields.get(name)

    def __setattr__(self, name, value):
        if name == "name":
            object.__setattr__(self, name, value)
            return
        self.model().fields.set(name, value)
        self._changed()

    def __repr__(self):
        lines = self.to_cards().count("\n")
        return f"<designflood.Deck {self.name!r}, {lines} lines>"

    def _repr_html_(self):
        from .notebook import deck_html
        return deck_html(self)

    # A deck pickles as its cards and its name; its model is read again
    # from the cards when it is asked for.
    def __getstate__(self):
        return {"cards": self.to_cards(), "name": self.name}

    def __setstate__(self, state):
        Deck.__init__(self, state["cards"], state["name"])

    def __eq__(self, other):
        if not isinstance(other, Deck):
            return NotImplemented
        return self.name == other.name and self.to_cards() == other.to_cards()

    __hash__ = None


def _text_bytes(text):
    """A text's bytes: those that bytes decoded with surrogateescape came
    from; a lone surrogate of another kind as its own UTF-8 bytes."""
    try:
        return text.encode("utf-8", "surrogateescape")
    except UnicodeEncodeError:
        return text.encode("utf-8", "surrogatepass")


def _need_model():
    if not _has_model():
        raise NotImplementedError("this build of designflood has no deck model")


def read_deck(path):
    """The deck in the file `path`; its error reports name it as given, as the
    command line names its deck.  A file the program takes for a JSON deck
    by its name (is_json_deck_name) is read as one."""
    name = os.fsdecode(path)
    with open(path, "rb") as f:
        data = f.read()
    if _core.is_json_deck_name(name):
        return Deck.from_json(data, name)  # bytes not UTF-8: a JsonDeckError
    return Deck(data, name)


def cards_and_name(deck):
    """The card text and the name of a deck given as a Deck, as card text,
    or as the path of a deck file (an os.PathLike)."""
    if isinstance(deck, Deck):
        return deck.to_cards(), deck.name
    if isinstance(deck, (bytes, bytearray, memoryview)):
        return bytes(deck).decode("utf-8", "surrogateescape"), DECK_NAME
    if isinstance(deck, str):
        if "\n" not in deck and "\r" not in deck and deck.strip() and os.path.isfile(deck):
            raise ValueError(f"{deck!r} names a file, not the cards of a deck: read it with "
                             f"designflood.read_deck({deck!r})")
        return deck, DECK_NAME
    if isinstance(deck, os.PathLike):
        return cards_and_name(read_deck(deck))
    raise TypeError(f"a deck is a Deck, its card text or a path, not {type(deck).__name__}")


def deck_bytes(deck):
    """The bytes a run reads for a deck, and the deck's name."""
    if isinstance(deck, Deck):
        return deck.card_bytes(), deck.name
    cards, name = cards_and_name(deck)
    return _text_bytes(cards), name
