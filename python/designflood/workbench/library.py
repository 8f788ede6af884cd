"""The decks the page opens by name: the examples and the templates.

They are read once, when the server starts, from the project's own folders;
the page picks one by the name in this list and never names a file.
"""

import json
import os

_HERE = os.path.dirname(os.path.abspath(__file__))
_FOLDERS = (("example", "examples"), ("example", "examples/methods"),
            ("template", "examples/templates"))


def project_root():
    """The source tree: the one the build tree's package was made from, or the
    one this file stands in."""
    try:
        # An installed package's is relative to this folder (its share/designflood).
        from ._source import SOURCE_DIR
        return os.path.normpath(os.path.join(_HERE, SOURCE_DIR))
    except ImportError:
        return os.path.normpath(os.path.join(_HERE, "..", "..", ".."))


def _decks_in(folder):
    if not os.path.isdir(folder):
        return []
    return sorted(name for name in os.listdir(folder)
                  if name.endswith(".dat") and os.path.isfile(os.path.join(folder, name)))


def load_library(root=None):
    """Every example and template deck: kind, name, the deck's text."""
    root = root or project_root()
    found = []
    for kind, folder in _FOLDERS:
        path = os.path.join(root, folder)
        for name in _decks_in(path):
            with open(os.path.join(path, name), "rb") as deck:
                text = deck.read().decode("latin-1")
            label = os.path.relpath(os.path.join(path, name), root)
            found.append({"kind": kind, "name": label, "deck": text})
    return found


def load_schema(root=None):
    """The deck's JSON Schema as the project keeps it (docs/deck.schema.json), or None."""
    root = root or project_root()
    # docs/ in a source tree; an installation keeps it beside the examples.
    path = os.path.join(root, "docs", "deck.schema.json")
    if not os.path.isfile(path):
        path = os.path.join(root, "deck.schema.json")
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as schema:
        return json.load(schema)
