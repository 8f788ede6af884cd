"""Runs of decks in this process: one at a time, or many side by side."""

import os

from . import _core
from .deck import deck_bytes
from .result import Result

# The PDF's papers, as the engine has them, its default first.
PAPERS = tuple(_core.papers)

# The threads of run_many, kept from call to call (a pool is never
# destroyed).  A child process made by fork has none of its parent's
# threads: it makes a pool of its own.
_POOL = [None]  # made at the first run_many


def _pool():
    if _POOL[0] is None:
        _POOL[0] = _core.RunPool()
    return _POOL[0]


def _new_pool_after_fork():
    if _POOL[0] is not None:
        _POOL[0].forsake()  # the parent's results are freed where they are let go
        _POOL[0] = None


if hasattr(os, "register_at_fork"):
    os.register_at_fork(after_in_child=_new_pool_after_fork)


def _options(pdf, paper, charts, report):
    if paper not in PAPERS:
        raise ValueError(f"paper is one of {', '.join(PAPERS)}, not {paper!r}")
    o = _core.Options()
    o.results = True
    o.pdf = bool(pdf)
    o.paper = paper
    o.charts = bool(charts)
    o.report_path = os.fspath(report) if report else ""
    return o


def run(deck, *, pdf=False, paper=PAPERS[0], charts=False, report=None, raise_errors=True,
        stop=None):
    """Runs one deck (a Deck, its card text, or the path of a deck file as
    an os.PathLike) and returns its Result.

    A deck that stops with an error raises DeckError (a card that does not
    read) or RunError (a computation or an output that failed); the Result,
    with the report up to the error, is the exception's ``.result``.  With
    ``raise_errors=False`` the Result comes back instead, its ``.error`` set.
    ``report`` names a file that receives the report as well.  ``stop``, a
    StopFlag, stops the run when set (from another thread): it ends before
    its next record with the F6905 report, as a RunError.
    """
    cards, name = deck_bytes(deck)
    result = Result(_core.run(cards, name, _options(pdf, paper, charts, report), stop), name)
    if raise_errors and result.error is not None:
        raise result.error
    return result


def run_many(decks, threads=None, *, pdf=False, paper=PAPERS[0], charts=False, reports=None,
             stop=None):
    """Runs the decks side by side in `threads` threads (all processors by
    default) and returns their Results in the order of the decks.  A deck
    that stops with an error has its DeckError or RunError in its place
    (its ``.result`` the run's Result); the others run on.  ``reports``,
    when given, names a report file for each deck.  ``stop``, a StopFlag,
    stops every run when set (each ends with F6905 in its place); Ctrl-C
    stops them too (setting ``stop`` when given) and raises
    KeyboardInterrupt once they have ended."""
    given = [deck_bytes(d) for d in decks]
    threads = threads or os.cpu_count() or 1
    paths = [os.fspath(p) for p in reports] if reports is not None else []
    if reports is not None and len(paths) != len(given):
        raise ValueError(f"run_many: {len(given)} decks but {len(paths)} report files")
    outputs, failed = _core.run_many(_pool(), given, int(threads),
                                     _options(pdf, paper, charts, None), paths, stop)
    out = [Result(output, name, False) for output, (_, name) in zip(outputs, given)]
    for k in failed:
        out[k]._take_error()
        if out[k].error is not None:
            out[k] = out[k].error
    return out
