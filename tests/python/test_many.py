"""run_many runs decks side by side in threads and gives the results in the
order of the decks, each what the deck gives alone; a failing deck gives its
error in its place and stops nothing else.  Two Python threads that run at
once give the reports each gives alone."""

import re
import threading

import pytest

import designflood
from conftest import EXAMPLE_DECKS, kajiyama_deck


def good_decks():
    return [designflood.read_deck(p) for p in EXAMPLE_DECKS if p.name != "one_card_short.dat"]


def test_results_come_in_order_and_equal_the_runs_alone():
    decks = good_decks() * 3
    alone = [designflood.run(d) for d in decks]
    for threads in (1, 4):
        many = designflood.run_many(decks, threads=threads)
        assert [r.report for r in many] == [r.report for r in alone]
        assert [r.screen for r in many] == [r.screen for r in alone]
        assert [r.csv_bytes() for r in many] == [r.csv_bytes() for r in alone]


def test_a_failing_deck_gives_its_error_in_its_place():
    decks = good_decks()
    bad_card = kajiyama_deck("      1x.0      30.0")
    bad_math = kajiyama_deck("       0.0      30.0")
    given = decks[:2] + [bad_card] + decks[2:] + [bad_math]
    many = designflood.run_many(given, threads=3)
    assert isinstance(many[2], designflood.DeckError)
    assert (many[2].number, many[2].line) == (6103, 7)
    assert isinstance(many[-1], designflood.RunError) and many[-1].status == 131
    good = many[:2] + many[3:-1]
    assert all(isinstance(r, designflood.Result) and r.status == 0 for r in good)
    assert [r.report for r in good] == [designflood.run(d).report for d in decks]


def test_two_threads_at_once_give_the_reports_each_gives_alone():
    decks = good_decks()
    alone = {d.name: designflood.run(d).report for d in decks}
    seen = {}
    start = threading.Barrier(2)

    def work(k):
        start.wait()
        seen[k] = [(d.name, designflood.run(d).report) for d in decks for _ in range(5)]

    threads = [threading.Thread(target=work, args=(k,)) for k in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for k in range(2):
        assert all(report == alone[name] for name, report in seen[k])


def test_each_deck_writes_the_report_file_named_for_it(tmp_path):
    decks = good_decks()[:3]
    paths = [tmp_path / f"report{k}.txt" for k in range(4)]
    many = designflood.run_many(decks, threads=2, reports=paths[:3])
    assert [p.read_bytes() for p in paths[:3]] == [designflood.run(d).report for d in decks]
    assert [r.report for r in many] == [p.read_bytes() for p in paths[:3]]
    for given in (paths[:2], paths):
        with pytest.raises(ValueError, match=f"^run_many: 3 decks but {len(given)} report files$"):
            designflood.run_many(decks, reports=given)


@pytest.mark.parametrize("given", [[("    1\n", "deck.dat")], [(b"    1\n",)],
                                   [(b"    1\n", "deck.dat", "x")]],
                         ids=["text", "no name", "three"])
def test_the_binding_takes_a_deck_only_as_its_cards_bytes_and_its_name(given):
    from designflood import _core
    from designflood.runs import _POOL, _options
    with pytest.raises(TypeError, match="each deck is a pair of its cards' bytes and its name"):
        _core.run_many(_POOL[0], given, 1, _options(False, "fanfold", False, None))


def test_no_decks_give_no_results():
    assert designflood.run_many([], threads=4) == []


@pytest.mark.skipif(not designflood.drawing, reason="this build has no drawing (no cairo)")
def test_drawings_made_side_by_side_are_those_made_alone():
    decks = good_decks() * 2
    alone = [designflood.run(d, pdf=True, charts=True) for d in decks]
    many = designflood.run_many(decks, threads=6, pdf=True, charts=True)
    # A PDF carries the second it was made in; everything else is the same.
    dated = re.compile(rb"/CreationDate \(D:\d+Z\)")
    for a, m in zip(alone, many):
        assert m.charts == a.charts and m.report == a.report
        assert dated.sub(b"", m.pdf) == dated.sub(b"", a.pdf)


def test_a_stop_flag_and_ctrl_c_stop_every_run_and_the_threads_serve_on():
    import _thread
    import time
    sample = next(d for d in good_decks() if d.name.endswith("sample.dat"))
    flag = designflood.StopFlag()
    flag.set()
    stopped = designflood.run_many([sample] * 20, threads=4, stop=flag)
    assert all(isinstance(r, designflood.RunError) and r.number == 6905 for r in stopped)
    # Ctrl-C while thousands of runs are under way: they stop at their next
    # record, and KeyboardInterrupt is raised once all have ended.
    timer = threading.Timer(0.2, _thread.interrupt_main)
    began = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        designflood.run_many([sample] * 50000, threads=2)
    timer.join()
    assert time.monotonic() - began < 5
    again = designflood.run_many([sample] * 8, threads=4)
    assert [r.report for r in again] == [designflood.run(sample).report] * 8


def _run_in_child(queue, parents):
    del parents[:]  # the parent's results, let go in the child
    sample = next(d for d in good_decks() if d.name.endswith("sample.dat"))
    queue.put([r.report for r in designflood.run_many([sample] * 4, threads=4)])


def test_a_child_made_by_fork_runs_on_threads_of_its_own():
    import multiprocessing
    sample = next(d for d in good_decks() if d.name.endswith("sample.dat"))
    parents = designflood.run_many([sample] * 4, threads=4)  # the parent's threads are up
    context = multiprocessing.get_context("fork")
    queue = context.Queue()
    child = context.Process(target=_run_in_child, args=(queue, parents))
    child.start()
    reports = queue.get(timeout=60)
    child.join(timeout=60)
    assert child.exitcode == 0
    assert reports == [designflood.run(sample).report] * 4
