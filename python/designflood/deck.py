"""A deck: the cards of a run, held as their text."""

import os


class Deck:
    """The cards of a deck, in the fixed columns the program reads."""

    def __init__(self, cards, name="deck.dat"):
        if isinstance(cards, bytes):
            cards = cards.decode("utf-8", "surrogateescape")
        if not isinstance(cards, str):
            raise TypeError(f"a deck's cards are text, not {type(cards).__name__}")
        self._cards = cards
        self.name = name

    @classmethod
    def from_cards(cls, text, name="deck.dat"):
        return cls(text, name)

    def to_cards(self):
        return self._cards

    def __repr__(self):
        lines = self._cards.count("\n")
        return f"<designflood.Deck {self.name!r}, {lines} lines>"


def read_deck(path):
    """The deck in the file `path`; its name in error reports is the file's name."""
    with open(path, "rb") as f:
        return Deck(f.read().decode("utf-8", "surrogateescape"), os.path.basename(path))


def cards_and_name(deck):
    """The card text and the name of a deck given as a Deck or as card text."""
    if isinstance(deck, Deck):
        return deck.to_cards(), deck.name
    to_cards = getattr(deck, "to_cards", None)
    if to_cards is not None:
        return to_cards(), getattr(deck, "name", "deck.dat")
    if isinstance(deck, bytes):
        return deck.decode("utf-8", "surrogateescape"), "deck.dat"
    if isinstance(deck, str):
        return deck, "deck.dat"
    raise TypeError(f"a deck is a Deck or its card text, not {type(deck).__name__}")


def deck_bytes(deck):
    """The bytes a run reads for a deck, and the deck's name."""
    cards, name = cards_and_name(deck)
    return cards.encode("utf-8", "surrogateescape"), name
