"""The package from the build tree, the program beside it, the example decks."""

import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("DF_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
EXE = os.environ.get("DF_EXE", str(SOURCE / "build" / "src" / "designflood"))

EXAMPLE_DECKS = sorted(
    [SOURCE / "examples" / "sample.dat"]
    + list((SOURCE / "examples" / "methods").glob("*.dat"))
    + list((SOURCE / "examples" / "batch" / "decks").glob("*.dat")))


class Cli:
    """The command line's run of a deck, in a folder of its own."""

    def __init__(self, folder, deck_text, name="deck.dat", options=()):
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(deck_text)
        done = subprocess.run([EXE, *options, name, "report.txt"], cwd=folder,
                              capture_output=True, stdin=subprocess.DEVNULL)
        self.status = done.returncode
        self.screen = done.stdout
        self.err = done.stderr
        report = folder / "report.txt"
        self.report = report.read_bytes() if report.exists() else b""
        self.folder = folder


@pytest.fixture
def cli(tmp_path):
    count = iter(range(10**6))

    def run(deck_text, name="deck.dat", options=()):
        return Cli(tmp_path / f"run{next(count)}", deck_text, name, options)
    return run


# The job cards of a one-job deck with two return periods (10 and 50 years,
# 100 and 200 mm) and the Kajiyama method, then one basin.
def kajiyama_deck(card, title="TEST BASIN"):
    return ("    1\n    2\n   10    100.00\n   50    200.00\n    1    3\n"
            f"{title}\n{card}\n")
