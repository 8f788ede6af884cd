"""A run is stopped by its caller through a StopFlag: it ends before its next
record with the F6905 report and status 130, the report keeping its whole
records, and its thread is free again."""

import threading

import pytest

import designflood


def long_deck(basins):
    """One Nakayasu job of many basins, each with its tables and plots."""
    head = ("    1\n    3\n    2    150.00\n   10    230.00\n   50    310.00\n"
            f"{basins:5d}    1\n0 0\n    0   12      1.00    1     2.000\n   12\n"
            "   20.00   15.00   12.00   10.00    8.50\n    7.50    6.70    6.00    5.50    5.00\n"
            "    4.60    4.30\n")
    return head + "KAWA RIVER\n    12.000    45.000     1.000     0.600\n    1\n" * basins


def test_the_flag_is_set_read_and_cleared():
    flag = designflood.StopFlag()
    assert not flag.is_set()
    flag.set()
    assert flag.is_set()
    flag.clear()
    assert not flag.is_set()


def expect_stopped(error, whole):
    assert isinstance(error, designflood.RunError)
    assert (error.code, error.status, error.statement) == ("F6905", 130, "STOP")
    assert error.message == "the run was stopped before its end"
    report = error.result.report
    assert whole.startswith(report) and len(report) < len(whole)
    assert report == b"" or report.endswith(b"\r\n")


def test_a_run_stopped_before_and_while_it_runs_ends_at_a_record():
    deck = long_deck(2000)
    whole = designflood.run(deck).report
    flag = designflood.StopFlag()
    flag.set()
    with pytest.raises(designflood.RunError) as caught:
        designflood.run(deck, stop=flag)
    expect_stopped(caught.value, whole)
    assert caught.value.result.report == b""

    flag.clear()
    ended = {}

    def work():
        ended["result"] = designflood.run(deck, stop=flag, raise_errors=False)
    thread = threading.Thread(target=work)
    thread.start()
    flag.set()
    thread.join(timeout=10)
    assert not thread.is_alive()
    expect_stopped(ended["result"].error, whole)

    # A flag that is never set changes nothing.
    flag.clear()
    assert designflood.run(deck, stop=flag).report == whole
