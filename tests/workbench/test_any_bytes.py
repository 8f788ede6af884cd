"""Decks of any bytes in the workbench: a Latin-1 title, bytes of 0x80 and
above in a field, binary garbage.  Every call answers with the deck's own
error report or diagnostics, never a 500, and a text that is not UTF-8 goes
to the page with its bytes escaped (\\xNN)."""

import json

import pytest

from conftest import SAMPLE

LINES = SAMPLE.split(b"\n")


def deck_with(changes):
    lines = list(LINES)
    for index, text in changes.items():
        lines[index] = text
    return b"\n".join(lines)


# Line 13 is the first basin's title; line 14 its Nakayasu card.
MUNCHEN = deck_with({12: b"M\xdcNCHEN"})
BAD_FIELD = deck_with({12: b"M\xdcNCHEN", 13: b"  \xdc\xff" + LINES[13][4:]})
GARBAGE = bytes(range(128, 256)) * 8 + b"\n" + bytes(range(256))


def post(client, path, deck):
    return client.post(path, data=json.dumps({"deck": deck.decode("latin-1")}),
                       content_type="application/json")


def texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from texts(item)
    elif isinstance(value, list):
        for item in value:
            yield from texts(item)


@pytest.mark.parametrize("path, deck, status, part", [
    ("/api/run", MUNCHEN, 200, None),
    ("/api/analyse", MUNCHEN, 200, None),
    ("/api/to-json", MUNCHEN, 400, "the title holds bytes that are not UTF-8 text"),
    ("/api/run", BAD_FIELD, 200, None),
    ("/api/analyse", BAD_FIELD, 200, 'invalid real "\\xdc\\xff12.000" in line 14, columns 1-10'),
    ("/api/to-json", BAD_FIELD, 400, 'invalid real "\\xdc\\xff12.000"'),
    ("/api/run", GARBAGE, 200, None),
    ("/api/analyse", GARBAGE, 200, "NJOB of J1"),
    ("/api/to-json", GARBAGE, 400, "invalid integer"),
])
def test_a_deck_of_any_bytes_gets_its_own_answer(client, path, deck, status, part):
    answer = post(client, path, deck)
    assert answer.status_code == status, answer.get_data()[:300]
    body = answer.get_json()
    shown = list(texts(body))
    assert not any("\udc80" <= c <= "\udcff" for text in shown for c in text)
    if part:
        assert any(part in text for text in shown), shown[:20]


def test_a_run_that_stops_shows_its_report_with_the_title_as_the_deck_has_it(client, cli):
    answer = post(client, "/api/run", BAD_FIELD).get_json()
    by_hand = cli(BAD_FIELD, "deck.dat", "report.txt")
    assert answer["status"] == by_hand.status == 1
    # The report on standard error is 8-bit text, as the deck is.
    assert answer["error"].encode("latin-1") == by_hand.err
    assert "M\xdcNCHEN" in answer["error"]
