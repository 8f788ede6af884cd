"""check() gives the diagnostics of --check as objects, check_status() its
status, and explain() every line with its card and fields."""

import pytest

import designflood
from conftest import EXAMPLE_DECKS, kajiyama_deck

# The Nakayasu deck of the examples with DT 0.25 h on its basin card N1
# (line 14, columns 21-30).
METHOD1 = next(p for p in EXAMPLE_DECKS if p.name == "method1.dat")


def short_step_deck():
    lines = METHOD1.read_text().split("\n")
    assert lines[13] == "    12.500    48.000     1.000     0.650"
    lines[13] = "    12.500    48.000     0.250     0.650"
    return "\n".join(lines)


def test_the_examples_have_nothing_to_say():
    for path in EXAMPLE_DECKS:
        if path.name != "one_card_short.dat":
            assert designflood.check(designflood.read_deck(path)) == []
            assert designflood.check_status(designflood.read_deck(path)) == 0


def test_a_short_step_is_a_warning_at_its_field(cli):
    deck = short_step_deck()
    found = designflood.check(deck)
    assert designflood.check_status(deck) == 3
    dt = [d for d in found if d.line == 14]
    assert len(dt) == 1
    d = dt[0]
    assert (d.column, d.last_column, d.severity) == (21, 30, "warning")
    assert (d.card, d.field) == ("N1", "DT")
    assert d.message.startswith("DT = 0.25 h is below 0.5 h")
    assert d.text == "deck.dat:14:21-30: warning: " + d.message


def test_each_diagnostic_is_a_record_of_its_own():
    # A C of 65 on N1 (line 14): a percentage at its field, and the titles
    # that print it as asterisks, at the same field; a line after the last
    # card, which no card took.
    lines = METHOD1.read_text().split("\n")
    lines[13] = "    12.500    48.000     1.000    65.000"
    found = designflood.check("\n".join(lines) + "LEFT OVER\n")
    assert len(found) == 5
    assert [(d.line, d.card, d.field) for d in found] == [(14, "N1", "C")] * 4 + [(16, None, None)]
    for d in found:
        assert d.severity in designflood.SEVERITIES
        span = f"{d.column}-{d.last_column}" if d.last_column > d.column else f"{d.column}"
        assert d.text == f"deck.dat:{d.line}:{span}: {d.severity}: {d.message}"


def test_a_field_of_a_repeated_name_is_named_with_its_index():
    lines = METHOD1.read_text().split("\n")
    lines[9] = "   18.00   14.00    9.00   10.00    8.80"
    (d,) = designflood.check("\n".join(lines))
    assert (d.line, d.column, d.card, d.field) == (10, 17, "S4", "RATIO(3)")


def test_the_severity_names_are_the_engines():
    assert designflood.SEVERITIES == ("note", "warning", "error")


def test_a_card_that_does_not_read_is_an_error_with_status_1():
    deck = kajiyama_deck("      1x.0      30.0")
    found = designflood.check(deck)
    assert designflood.check_status(deck) == 1
    errors = [d for d in found if d.severity == "error"]
    assert [(d.line, d.column) for d in errors] == [(7, 1)]


def test_explain_gives_each_line_its_card_and_fields():
    lines = designflood.explain(short_step_deck())
    n1 = lines[13]
    assert (n1.line, n1.card) == (14, "N1")
    assert n1.what == "N1, Nakayasu basin card of basin 1 of job 1"
    assert [(f.name, f.unit, f.first_column, f.width) for f in n1.fields] == [
        ("XL", "km", 1, 10), ("AREA", "km2", 11, 10), ("DT", "h", 21, 10), ("C", "", 31, 10)]
    # The values as stored, in single precision.
    assert [f.value for f in n1.fields] == pytest.approx([12.5, 48.0, 0.25, 0.65], rel=1e-7)
    assert n1.fields[1].text == "    48.000"
    assert [d.severity for d in n1.diagnostics] == ["warning"]
    assert lines[0].card == "J1" and lines[0].fields[0].value == 1


def test_explain_gives_each_field_the_line_kind_and_decimals_its_layout_reads():
    lines = designflood.explain(short_step_deck())
    # S2 is 2I5,F10.2,I5,F10.3; S4 is 5F8.2, its twelve ratios five a line.
    assert [(f.first_column, f.width, f.kind, f.decimals) for f in lines[7].fields] == [
        (1, 5, "integer", 0), (6, 5, "integer", 0), (11, 10, "real", 2), (21, 5, "integer", 0),
        (26, 10, "real", 3)]
    for line, ratios in ((10, range(1, 6)), (11, range(6, 11)), (12, range(11, 13))):
        assert [(f.name, f.first_column, f.kind, f.decimals) for f in lines[line - 1].fields] == [
            (f"RATIO({k})", 1 + 8 * j, "real", 2) for j, k in enumerate(ratios)]
    assert [ln.line for ln in lines if ln.free_list] == [7]  # S1: ISCS and CN anywhere
    # Each line has the diagnostics at that line, and no other.
    said = designflood.check(short_step_deck())
    for ln in lines:
        assert ln.diagnostics == [d for d in said if d.line == ln.line]
    assert {ln.line for ln in lines if ln.diagnostics} == {d.line for d in said} != set()


@pytest.mark.parametrize("place, card", [(6, "S1"), (15, None)], ids=["before S1", "at the end"])
def test_explain_gives_every_line_of_a_stretch_of_blank_lines(place, card):
    lines = METHOD1.read_text().split("\n")
    lines[place:place] = ["", "   ", ""]
    deck = "\n".join(lines)
    explained = designflood.explain(deck)
    assert [ln.line for ln in explained] == list(range(1, deck.count("\n") + 1))
    for blank in explained[place:place + 3]:
        assert (blank.card, blank.fields) == (card, [])
