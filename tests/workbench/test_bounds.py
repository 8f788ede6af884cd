"""Runs bounded in time, and requests that do not wait for one another: an
engine whose runs hold until the test lets them go."""

import json
import threading

import pytest

from conftest import SAMPLE, PageClient
from designflood.workbench.app import create_app
from designflood.workbench.limits import Limits


class HeldRuns:
    """The package's calls, the runs held until `release` is set."""

    def __init__(self, engine):
        self.engine = engine
        self.started = threading.Event()
        self.release = threading.Event()

    def run(self, deck, **options):
        self.started.set()
        self.release.wait(60)
        return self.engine.run(deck, **options)

    def __getattr__(self, name):
        return getattr(self.engine, name)


def post(client, path, body):
    return client.post(path, data=json.dumps(body), content_type="application/json")


def test_a_run_past_its_bound_is_given_up_with_a_message(engine, port):
    held = HeldRuns(engine)
    app = create_app(held, port=port, limits=Limits(run_seconds=0.1), library=[])
    try:
        answer = post(PageClient(app, port), "/api/run", {"deck": SAMPLE.decode("latin-1")})
    finally:
        held.release.set()
    assert answer.status_code == 503
    assert answer.get_json()["error"] == (
        "The run took longer than 0.1 s and was given up; try a smaller deck.")


def long_deck(basins):
    """One Nakayasu job of many basins, each with its tables and plots."""
    head = ("    1\n    3\n    2    150.00\n   10    230.00\n   50    310.00\n"
            f"{basins:5d}    1\n0 0\n    0   12      1.00    1     2.000\n   12\n"
            "   20.00   15.00   12.00   10.00    8.50\n    7.50    6.70    6.00    5.50    5.00\n"
            "    4.60    4.30\n")
    return head + "KAWA RIVER\n    12.000    45.000     1.000     0.600\n    1\n" * basins


@pytest.mark.parametrize("path, asked", [("/api/run", {}), ("/api/export", {"what": "csv"})])
def test_a_run_past_its_bound_is_stopped_and_its_thread_is_free_again(engine, port, path, asked):
    app = create_app(engine, port=port, library=[],
                     limits=Limits(run_seconds=0.3, concurrent_runs=1))
    client = PageClient(app, port)
    sample = {"deck": SAMPLE.decode("latin-1")}
    assert post(client, "/api/run", sample).get_json()["status"] == 0
    threads = threading.active_count()
    # A deck that would run for seconds and write a report of gigabytes.
    answer = post(client, path, {"deck": long_deck(30000), **asked})
    assert answer.status_code == 503
    assert answer.get_json()["error"] == (
        "The run took longer than 0.3 s and was stopped; try a smaller deck.")
    assert threading.active_count() == threads
    # The one thread for runs is free: the next run is answered within the bound.
    assert post(client, "/api/run", sample).get_json()["status"] == 0


def test_a_check_is_answered_while_every_run_is_under_way(engine, port):
    held = HeldRuns(engine)
    app = create_app(held, port=port, library=[], limits=Limits(concurrent_runs=2))
    answers = []

    def run():
        answers.append(post(PageClient(app, port), "/api/run",
                            {"deck": SAMPLE.decode("latin-1")}))
    running = [threading.Thread(target=run) for _ in range(2)]
    for thread in running:
        thread.start()
    try:
        assert held.started.wait(60)
        checked = post(PageClient(app, port), "/api/analyse", {"deck": SAMPLE.decode("latin-1")})
        assert checked.status_code == 200 and answers == []
    finally:
        held.release.set()
        for thread in running:
            thread.join()
    assert [answer.get_json()["status"] for answer in answers] == [0, 0]


def test_a_long_run_shows_its_first_pages_and_basins(engine, port, cli):
    app = create_app(engine, port=port, library=[],
                     limits=Limits(shown_report_bytes=50000, shown_basins=2))
    answer = post(PageClient(app, port), "/api/run", {"deck": SAMPLE.decode("latin-1")})
    shown = answer.get_json()
    whole = cli(SAMPLE, "deck.dat", "report.txt", outputs=("report.txt",)).files["report.txt"]
    report = shown["report"].encode("latin-1")
    # Whole records only, as many as 50,000 bytes hold.
    assert report.endswith(b"\r\n") and whole.startswith(report)
    assert len(report) <= 50000 < len(report) + len(whole[len(report):].split(b"\r\n")[0]) + 2
    assert shown["report_bytes"] == len(whole)
    assert [(b["job"], b["basin"]) for b in shown["basins"]] == [(1, 1), (2, 1)]
