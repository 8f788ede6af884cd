"""The workbench as waitress serves it: half-sent, trickling and idle
connections do not stop it answering the page, and bad requests of any kind
get a 4xx with the reason.  Bounded in count and time, on the loopback
address only."""

import http.client
import json
import socket
import threading
import time

import pytest

pytest.importorskip("waitress", reason="waitress is missing (apt-get install python3-waitress)")

from conftest import BUNDLE, SAMPLE  # noqa: E402
from designflood.workbench.app import create_app  # noqa: E402
from designflood.workbench.serving import ServerLimits, make_server  # noqa: E402

SAMPLE_TEXT = SAMPLE.decode("latin-1")
LIMITS = ServerLimits(connections=2000, threads=4, read_seconds=1.5, idle_seconds=2.0,
                      sweep_seconds=0.2)


@pytest.fixture(scope="module")
def served(engine):
    """The workbench on a free port, served for the tests of this file."""
    holder = {}
    server = make_server(lambda environ, start: holder["app"](environ, start), 0, LIMITS)
    port = server.effective_port
    holder["app"] = create_app(engine, port=port, bundle_dir=str(BUNDLE))
    threading.Thread(target=server.run, daemon=True).start()
    return port


def ask(port, method="GET", path="/api/library", body=None, timeout=5.0):
    """(status, JSON) of one request, and the seconds it took to answer."""
    began = time.monotonic()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        headers = {"Content-Type": "application/json"} if body is not None else {}
        connection.request(method, path, body=body, headers=headers)
        answer = connection.getresponse()
        data = answer.read()
    finally:
        connection.close()
    return answer.status, json.loads(data or b"null"), time.monotonic() - began


def half_sent(port, count):
    """`count` connections, each with the first half of a request's head."""
    held = []
    for _ in range(count):
        s = socket.create_connection(("127.0.0.1", port))
        s.sendall(b"POST /api/run HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Len")
        held.append(s)
    return held


def closed_by_server(s, within):
    """Whether the server closes `s` within `within` seconds."""
    s.settimeout(within)
    try:
        return s.recv(1) == b""
    except socket.timeout:
        return False
    except ConnectionResetError:
        return True


def test_the_page_answers_while_half_sent_connections_are_held_and_after(served):
    held = half_sent(served, 500)
    try:
        status, _, seconds = ask(served)
        assert status == 200
        assert seconds < 1.0
    finally:
        for s in held:
            s.close()
    status, _, seconds = ask(served)
    assert status == 200
    assert seconds < 1.0


@pytest.mark.parametrize("what, trickle", [
    # Half a head, and nothing more: past the read time it is dropped.
    ("a half-sent request", None),
    # A byte now and then keeps the connection busy, never idle: the read
    # time counts from the request's first byte, so it is dropped all the same.
    ("a trickling request", 0.3),
])
def test_a_request_that_does_not_arrive_in_time_is_dropped(served, what, trickle):
    [s] = half_sent(served, 1)
    began = time.monotonic()
    try:
        if trickle:
            closed = False
            while not closed and time.monotonic() - began < 5:
                try:
                    s.sendall(b"x")
                except OSError:
                    closed = True
                    break
                closed = closed_by_server(s, trickle)
        else:
            closed = closed_by_server(s, 5)
        assert closed, what
        assert time.monotonic() - began < LIMITS.read_seconds + 2
    finally:
        s.close()


def test_an_idle_connection_is_closed(served):
    s = socket.create_connection(("127.0.0.1", served))
    began = time.monotonic()
    try:
        assert closed_by_server(s, 6)
        assert LIMITS.idle_seconds - 0.5 < time.monotonic() - began < LIMITS.idle_seconds + 2
    finally:
        s.close()


def sweep(**field):
    return {"deck": SAMPLE_TEXT,
            "field": {"line": 8, "first": 16, "width": 10, "kind": "real", **field},
            "count": 3, "from": 1, "to": 2}


DEEP = "[" * 50000 + "]" * 50000
NESTED = "The request nests deeper than 16 levels; the workbench's requests do not, and it " \
         "was refused."


@pytest.mark.parametrize("path, body, message", [
    ("/api/analyse", DEEP, NESTED),
    ("/api/run", '{"deck": ' + DEEP + "}", NESTED),
    ("/api/run", '{"deck": ' + "[" * 17 + "]" * 17 + "}", NESTED),
    ("/api/sweep", sweep(first=1500000000),
     "Column 1500000000 is not a column of a deck's line (1 to 2,097,152)."),
    ("/api/sweep", sweep(first=0), "Column 0 is not a column of a deck's line (1 to 2,097,152)."),
    ("/api/sweep", sweep(first=2000),
     "Column 2000 is not a column of line 8: a field there begins in columns 1 to 80."),
    ("/api/sweep", sweep(line=5000), "The deck has no line 5000: it has 49."),
    ("/api/sweep", sweep(line=-1), "The deck has no line -1: it has 49."),
    ("/api/sweep", {**sweep(), "from": -1e308, "to": 1e308},
     "The request's from (-1e+308) is beyond the range of a card's real values."),
    ("/api/field-text", {"field": {"first": 1, "width": 10, "integer": True}, "value": 1e300},
     "The request's value (1e+300) is beyond the range of a card's real values."),
    ("/api/field-text", {"field": {"first": 1, "width": 10, "decimals": "abc"}, "value": 1},
     "The field's decimals ('abc') are not a whole number from 0 to its width, 10."),
    ("/api/sweep", sweep(decimals=11),
     "The field's decimals (11) are not a whole number from 0 to its width, 10."),
    ("/api/field-text", {"field": {"first": 10 ** 30, "width": 10}, "value": 1},
     "Column 1000000000000000000000000000000 is not a column of a deck's line (1 to 2,097,152)."),
])
def test_a_request_past_a_bound_gets_a_400_with_its_reason(served, path, body, message):
    text = body if isinstance(body, str) else json.dumps(body)
    status, answer, _ = ask(served, "POST", path, text.encode())
    assert (status, answer["error"]) == (400, message)
