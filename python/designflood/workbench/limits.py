"""The bounds of the workbench: how large a deck, how long a run, how many points."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Limits:
    # A card deck of a few thousand basins is well under a megabyte; a deck
    # past this is a paste gone wrong, not a river system.
    deck_bytes: int = 2 * 1024 * 1024
    # The request carries the deck in JSON, where a byte may take up to six
    # characters (\u00e9); the body may be that much larger than the deck.
    request_bytes: int = 6 * 2 * 1024 * 1024 + 64 * 1024
    run_seconds: float = 20.0
    sweep_seconds: float = 30.0
    sweep_points: int = 200
    # Runs in flight at once: the rest wait their turn rather than take
    # every processor of the machine.
    concurrent_runs: int = 4


DEFAULT_LIMITS = Limits()
