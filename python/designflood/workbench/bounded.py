"""Calls into the package bounded in time and in how many run at once."""

import concurrent.futures

from .deck_text import DeckRefused


class Bounded:
    """Calls into the engine with a bound on time and on how many run at once.
    The checks as the user types have threads of their own, so that runs and
    sweeps under way never hold them up."""

    def __init__(self, limits):
        self._runs = concurrent.futures.ThreadPoolExecutor(
            max_workers=limits.concurrent_runs, thread_name_prefix="designflood-run")
        self._checks = concurrent.futures.ThreadPoolExecutor(
            max_workers=limits.concurrent_runs, thread_name_prefix="designflood-check")

    def call(self, seconds, what, function, *args, **kwargs):
        pool = self._checks if what == "check" else self._runs
        future = pool.submit(function, *args, **kwargs)
        try:
            return future.result(timeout=seconds)
        except concurrent.futures.TimeoutError:
            future.cancel()
            raise DeckRefused(f"The {what} took longer than {seconds:g} s and was given up; "
                              "try a smaller deck.", 503) from None
