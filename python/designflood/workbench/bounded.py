"""Calls into the package bounded in time and in how many run at once."""

import concurrent.futures

from .deck_text import DeckRefused

# A stopped run ends at its next record, within a tenth of a second; this
# is how long the server waits for its thread before it answers anyway.
STOP_WAIT_SECONDS = 2.0


class Bounded:
    """Calls into the engine with a bound on time and on how many run at once.
    The checks as the user types have threads of their own, so that runs and
    sweeps under way never hold them up.  A call given up at its bound is
    stopped (its StopFlag set), so that its thread is free again for the
    next run instead of computing a report nobody will see."""

    def __init__(self, limits, stop_flag=lambda: None):
        self._stop_flag = stop_flag
        self._runs = concurrent.futures.ThreadPoolExecutor(
            max_workers=limits.concurrent_runs, thread_name_prefix="designflood-run")
        self._checks = concurrent.futures.ThreadPoolExecutor(
            max_workers=limits.concurrent_runs, thread_name_prefix="designflood-check")

    def call(self, seconds, what, function, *args, **kwargs):
        # A check is over in milliseconds and has nothing to stop.
        checking = what == "check"
        pool = self._checks if checking else self._runs
        stop = None if checking else self._stop_flag()
        if stop is not None:
            kwargs["stop"] = stop
        future = pool.submit(function, *args, **kwargs)
        try:
            return future.result(timeout=seconds)
        except concurrent.futures.TimeoutError:
            if not future.cancel() and stop is not None:
                stop.set()
                concurrent.futures.wait([future], timeout=STOP_WAIT_SECONDS)
            ended = "was stopped" if future.done() else "was given up"
            raise DeckRefused(f"The {what} took longer than {seconds:g} s and {ended}; "
                              "try a smaller deck.", 503) from None
