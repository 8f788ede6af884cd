"""A stand-in for the library calls while the package's run call is not built:
the same answers from the command line's --check, --explain and exports."""

import json
import os
import re
import subprocess
import tempfile

from .engine import DECK_NAME, Outcome

_DIAGNOSTIC = re.compile(r"^(.*?):(\d+):(\d+)(?:-(\d+))?: (error|warning|note): (.*)$")
_LINE_HEAD = re.compile(r"^line (\d+): ([^,]+), (.*)$")
_FIELD = re.compile(r'^  (\S+)\s+(\d+)(?:-(\d+))?\s+"(.*)"(?:\s{2,}(.*))?$')


def _explain_field(match):
    first = int(match.group(2))
    last = int(match.group(3) or first)
    rest = match.group(5) or ""
    value_unit, meaning = rest[:17].strip(), rest[17:].strip()
    parts = value_unit.split(" ", 1)
    return {"name": match.group(1), "first": first, "width": last - first + 1,
            "text": match.group(4), "value": parts[0],
            "unit": parts[1] if len(parts) > 1 else "", "meaning": meaning}


def parse_explain(text):
    lines, current = [], None
    for row in text.splitlines():
        head = _LINE_HEAD.match(row)
        if head:
            current = {"line": int(head.group(1)), "card": head.group(2),
                       "what": head.group(3), "fields": []}
            lines.append(current)
            continue
        match = _FIELD.match(row)
        if current is not None and match:
            current["fields"].append(_explain_field(match))
    return lines


def parse_check(text):
    found = []
    for row in text.splitlines():
        match = _DIAGNOSTIC.match(row)
        if match:
            column = int(match.group(3))
            found.append({"line": int(match.group(2)), "column": column,
                          "last_column": int(match.group(4) or column),
                          "severity": match.group(5), "message": match.group(6),
                          "text": row})
    return found


class CommandEngine:
    def __init__(self, exe):
        self._exe = exe

    def _call(self, deck, *options, files=()):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, DECK_NAME), "wb") as out:
                out.write(deck)
            done = subprocess.run([self._exe, *options], cwd=folder, capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=60)
            read = {}
            for name in files:
                path = os.path.join(folder, name)
                if os.path.isdir(path):
                    read[name] = {}
                    for entry in sorted(os.listdir(path)):
                        with open(os.path.join(path, entry), "rb") as f:
                            read[name][entry] = f.read()
                elif os.path.exists(path):
                    with open(path, "rb") as f:
                        read[name] = f.read()
            return done, read

    def analyse(self, deck):
        explained, _ = self._call(deck, "--explain", DECK_NAME)
        checked, _ = self._call(deck, "--check", DECK_NAME)
        return {"lines": parse_explain(explained.stdout.decode("latin-1")),
                "diagnostics": parse_check(checked.stdout.decode("latin-1"))}

    def run(self, deck, *, pdf=False, paper="fanfold", charts=False):
        options = ["--csv", "r.csv"]
        if pdf:
            options += ["--pdf", "r.pdf", "--paper", paper]
        if charts:
            options += ["--charts", "charts"]
        done, read = self._call(deck, *options, DECK_NAME, "r.txt",
                                files=("r.txt", "r.csv", "r.pdf", "charts"))
        exports = {}
        if pdf:
            exports["pdf"] = read.get("r.pdf")
        if charts:
            exports["charts"] = read.get("charts", {})
        return Outcome(read.get("r.txt", b""), done.stdout, done.returncode,
                       done.stderr.decode("latin-1"), read.get("r.csv", b""), exports)

    def schema(self):
        return None

    def to_json(self, deck):
        return json.dumps({"cards": deck.decode("latin-1").split("\n")})

    def from_json(self, text):
        return "\n".join(json.loads(text)["cards"]).encode("latin-1")
