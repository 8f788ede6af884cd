"""The bounds of the workbench: how large a deck, how long a run, how many points."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Limits:
    # A card deck of a few thousand basins is well under a megabyte; a deck
    # past this is a paste gone wrong, not a river system.
    deck_bytes: int = 2 * 1024 * 1024
    # The request carries the deck in JSON: room for a deck with its escapes
    # (a tab or a quote takes two characters); anything larger is refused
    # before it is read.
    request_bytes: int = 4 * 1024 * 1024 + 64 * 1024
    run_seconds: float = 20.0
    sweep_seconds: float = 30.0
    sweep_points: int = 200
    # What a run shows on the page: a report of a few thousand pages and the
    # charts of a hundred basins; the downloads hold the whole run.
    shown_report_bytes: int = 8 * 1024 * 1024
    shown_basins: int = 100
    # Runs in flight at once: the rest wait their turn rather than take
    # every processor of the machine.
    concurrent_runs: int = 4


DEFAULT_LIMITS = Limits()
