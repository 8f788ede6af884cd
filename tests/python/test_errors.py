"""A deck that stops raises DeckError (a card that does not read) or RunError
(a computation that fails), with the fields of the run's report, its exit
status, and the Result whose report keeps every record written before."""

import pytest

import designflood
from conftest import kajiyama_deck

# Record 1 of the Kajiyama report, written before its arithmetic: 20 blanks,
# the label and the area in F9.3.
AREA_RECORD = b" " * 20 + b"BASIN   AREA =   30.000(SQ.KM)\r\n"

DECK_ERRORS = [
    # (card of the basin, number, line, first column, last column, text)
    ("      1x.0      30.0", 6103, 7, 1, 10, "1x.0"),
    ("      10.0     3.0.0", 6103, 7, 11, 20, "3.0.0"),
]


@pytest.mark.parametrize("card, number, line, first, last, text", DECK_ERRORS)
def test_a_field_that_does_not_read_is_a_deck_error_at_its_card(card, number, line, first,
                                                               last, text, cli):
    deck = kajiyama_deck(card)
    done = cli(deck.encode())
    with pytest.raises(designflood.DeckError) as caught:
        designflood.run(deck)
    e = caught.value
    assert (e.number, e.line, e.first_column, e.last_column, e.text) == (number, line, first,
                                                                         last, text)
    assert e.statement == "READ" and e.file == "deck.dat"
    assert (e.card, e.computing) == ("K1", None)
    assert e.message == f'invalid real "{text}" in line {line}, columns {first}-{last}'
    assert (e.job, e.basin, e.basin_title) == (1, 1, "TEST BASIN")
    assert e.status == done.status == 1
    # Standard error: the numbered report, then the line that says where.
    assert done.err == e.report_text.encode() + (
        b'- in job 1, basin 1 "TEST BASIN", reading card K1 at line 7 '
        b'(run designflood --check deck.dat for the cause)\r\n')
    assert e.result.stderr == done.err
    # The report keeps the job's header and the basin's title, written before.
    assert e.result.report == done.report and b"TEST BASIN" in e.result.report
    assert e.result.status == 1


def test_the_end_of_the_deck_is_a_deck_error_without_a_line():
    deck = "    1\n    1\n   10    100.00\n    1    3\nTEST BASIN\n"
    with pytest.raises(designflood.DeckError) as caught:
        designflood.run(deck)
    e = caught.value
    assert e.number == 6501
    assert e.message == ("end of file: a card was read after the last line of the deck "
                         "(5 lines)")
    # The line of the card looked for, after the deck's five.
    assert e.line == 6 and e.status == 1


RUN_ERRORS = [
    # XL = 0: FK = AREA / XL**2 divides by zero after record 1.
    ("       0.0      30.0", 6103, "floating-point error: divide by 0", 131),
]


@pytest.mark.parametrize("card, number, message, status", RUN_ERRORS)
def test_a_computation_that_fails_is_a_run_error_of_its_basin(card, number, message, status,
                                                            cli):
    deck = kajiyama_deck(card)
    done = cli(deck.encode())
    with pytest.raises(designflood.RunError) as caught:
        designflood.run(deck)
    e = caught.value
    assert (e.number, e.code, e.statement, e.message) == (number, f"M{number}", "MATH", message)
    assert (e.job, e.basin, e.basin_title) == (1, 1, "TEST BASIN")
    # The card whose values were being used (line 7, K1) and what was computed.
    assert (e.card, e.line, e.first_column) == ("K1", 7, None)
    assert e.computing and "Kajiyama" in e.computing
    assert e.status == done.status == status
    assert e.result.report == done.report
    assert e.result.report.endswith(AREA_RECORD)
    assert not isinstance(e, designflood.DeckError)


# An error names its job and basin, and the basin's title where it has one.
@pytest.mark.parametrize("deck, summary", [
    ("    x\n", 'F6101: READ: invalid integer "x" in line 1, columns 1-5'),
    (kajiyama_deck("       0.0      30.0", title=""),
     "M6103: MATH: floating-point error: divide by 0 (job 1, basin 1)"),
    (kajiyama_deck("       0.0      30.0"),
     "M6103: MATH: floating-point error: divide by 0 (job 1, basin 1 'TEST BASIN')"),
])
def test_an_error_says_what_stopped_and_where(deck, summary):
    with pytest.raises(designflood.Error) as caught:
        designflood.run(deck)
    assert str(caught.value) == summary


def test_without_raising_the_result_holds_the_error():
    result = designflood.run(kajiyama_deck("       0.0      30.0"), raise_errors=False)
    assert result.status == 131 and not result.ok
    assert isinstance(result.error, designflood.RunError)
    assert result.error.result is result


def test_a_deck_of_another_type_is_refused_at_once():
    with pytest.raises(TypeError):
        designflood.run(42)
