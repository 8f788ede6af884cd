"""The example notebook runs from top to bottom in a kernel (Debian's
nbclient and ipykernel) and shows what it says: the deck under its ruler,
the study's table, its plots, and the sample's Result."""

import nbformat
import pytest
from nbclient import NotebookClient

from conftest import SOURCE

NOTEBOOK = SOURCE / "examples" / "python" / "sensitivity_study.ipynb"


def outputs(cell, kind):
    return [o for o in cell.get("outputs", []) if kind in o.get("data", {})]


@pytest.fixture(scope="module")
def executed():
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    NotebookClient(notebook, timeout=300, kernel_name="python3",
                   resources={"metadata": {"path": str(NOTEBOOK.parent)}}).execute()
    return [c for c in notebook.cells if c.cell_type == "code"]


def test_the_notebook_runs_and_shows_its_study(executed):
    basin, deck, runs, table, plot, result, check = executed
    assert "C=0.6" in basin.outputs[0]["data"]["text/plain"]
    ruler = deck.outputs[0]["data"]["text/html"]
    assert "1234567890" in ruler and "KAWA RIVER AT MINAMI BRIDGE" in ruler
    assert runs.outputs[0]["text"] == "75 runs, 75 ok\n"
    assert "return_period" in outputs(table, "text/html")[0]["data"]["text/html"]
    assert len(outputs(plot, "image/png")) == 1
    shown = result.outputs[0]["data"]["text/html"]
    assert "status 0" in shown and "<table" in shown and "<svg" in shown
    assert check.outputs[0]["text"] == "every peak grows with C: True\n"


def test_a_result_and_a_deck_show_themselves_in_html():
    import designflood
    from conftest import kajiyama_deck
    failed = designflood.run(kajiyama_deck("       0.0      30.0"), raise_errors=False)
    shown = failed._repr_html_()
    assert "status 131" in shown and "M6103" in shown
    kajiyama = designflood.run(kajiyama_deck("      10.0      30.0"))._repr_html_()
    assert "kajiyama_peaks" in kajiyama and "<table" in kajiyama and "<svg" not in kajiyama
    deck = designflood.Deck(kajiyama_deck("      10.0      30.0", title="A <B> & C"))
    html = deck._repr_html_()
    assert "A &lt;B&gt; &amp; C" in html
    # The ruler: tens over units, column 10 under its 1, as wide as the widest line.
    for width, title in ((80, "A <B> & C"), (100, "W" * 100)):
        tens = "".join(" " * 9 + str(k % 10) for k in range(1, width // 10 + 1))
        html = designflood.Deck(kajiyama_deck("      10.0      30.0", title=title))._repr_html_()
        assert f'#888">{tens}\n{"1234567890" * (width // 10)}</span>' in html
    if designflood.drawing:
        drawn = designflood.run(designflood.read_deck(SOURCE / "examples" / "sample.dat"),
                                charts=True)
        assert drawn.charts[sorted(drawn.charts)[0]].decode() in drawn._repr_html_()
