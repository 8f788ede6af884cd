#!/usr/bin/env python3
"""The JSON Schema of a deck against the decks it describes.

  check_schema.py DESIGNFLOOD SCHEMA EXAMPLES_DIR

The JSON form of every example deck (designflood --to-json) validates
against SCHEMA, and each bad document below (another format, an unknown key,
a missing field, a wrong type, a value beyond its card's columns, more
entries than a capacity, basin cards of another METHOD, a list nested where
a job belongs) is rejected; a code beyond its known values (METHOD 0 or 7,
IPLOT 2, KF 4) validates, as the program runs it.  Exits 0 when all holds, 1 otherwise, 77 when
jsonschema is missing.
"""
import copy
import glob
import json
import os
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    print("skipped: python3-jsonschema is not installed")
    sys.exit(77)


def deck_json(exe, path):
    out = subprocess.run([exe, "--to-json", path], capture_output=True, check=True)
    return json.loads(out.stdout)


def bad_documents(deck):
    """(what, document) pairs that no deck is, made from a good one."""
    def changed(what, change):
        d = copy.deepcopy(deck)
        change(d)
        return what, d

    basin = lambda d: d["jobs"][0]["basins"][0]
    period = lambda d: d["jobs"][0]["return_periods"][0]
    yield changed("another format", lambda d: d.update(format="designflood-deck/2"))
    yield changed("no format", lambda d: d.pop("format"))
    yield changed("an unknown key", lambda d: basin(d).update(AERA=basin(d).pop("AREA")))
    yield changed("a missing field", lambda d: basin(d).pop("AREA"))
    yield changed("a wrong type", lambda d: basin(d).update(XL="10"))
    yield changed("an integer with a fraction", lambda d: period(d).update(IYEAR=2.5))
    yield changed("an integer beyond its columns", lambda d: period(d).update(IYEAR=123456))
    yield changed("a title beyond its columns", lambda d: basin(d).update(TITLE="N" * 81))
    yield changed("a real beyond a single value", lambda d: basin(d).update(AREA=1e39))
    yield changed("more return periods than 12",
                  lambda d: d["jobs"][0].update(return_periods=[period(d)] * 13))
    yield changed("NYEAR beyond 12", lambda d: d.update(NYEAR=13))
    yield changed("another METHOD's basin cards", lambda d: d["jobs"][0].update(METHOD=4))
    yield changed("a METHOD without its storm", lambda d: d["jobs"][0].update(METHOD=1))
    yield changed("no basin", lambda d: d["jobs"][0].update(basins=[]))
    yield changed("a list nested where a job belongs", lambda d: d.update(jobs=[[[[]]]]))


def main():
    exe, schema_path, examples = sys.argv[1:4]
    with open(schema_path) as f:
        schema = json.load(f)
    jsonschema.Draft7Validator.check_schema(schema)
    validator = jsonschema.Draft7Validator(schema)
    failed = False
    # The example decks (the templates are cards with their columns named,
    # not decks).
    decks = [os.path.join(examples, "sample.dat")]
    for folder in ("methods", os.path.join("batch", "decks")):
        decks += sorted(glob.glob(os.path.join(examples, folder, "*.dat")))
    good = 0
    for path in decks:
        if "short" in path:  # a deck that ends a card too soon has no JSON form
            continue
        errors = list(validator.iter_errors(deck_json(exe, path)))
        good += 1
        for e in errors:
            print(f"{path}: {list(e.absolute_path)}: {e.message}")
            failed = True
    kajiyama = deck_json(exe, os.path.join(examples, "methods", "method3.dat"))
    for what, document in bad_documents(kajiyama):
        if validator.is_valid(document):
            print(f"the schema takes {what}")
            failed = True
    # The storm's and the zones' capacities, on the other methods' decks.
    area = deck_json(exe, os.path.join(examples, "methods", "method2.dat"))
    storm = area["jobs"][0]["storm"]
    for what, document in [
        ("17 ratios", {**area, "jobs": [{**area["jobs"][0], "storm": {**storm, "RATIO": [1.0] * 17}}]}),
        ("a zone of 101", {**area, "jobs": [{**area["jobs"][0], "basins": [
            {**area["jobs"][0]["basins"][0], "zones": area["jobs"][0]["basins"][0]["zones"] * 34}]}]}),
        ("a METHOD 2 job without its storm",
         {**area, "jobs": [{k: v for k, v in area["jobs"][0].items() if k != "storm"}]}),
    ]:
        if validator.is_valid(document):
            print(f"the schema takes {what}")
            failed = True
    # Codes beyond the known ones are decks the program runs (METHOD 0 or 7
    # is Nakayasu's, IPLOT 2 no charts, KF 4 Rziha's): they validate, and an
    # editor is offered the known ones.
    nakayasu = deck_json(exe, os.path.join(examples, "methods", "method1.dat"))
    rational = deck_json(exe, os.path.join(examples, "methods", "method4.dat"))
    job = nakayasu["jobs"][0]
    odd = [(f"METHOD {m}", {**nakayasu, "jobs": [{**job, "METHOD": m}]}) for m in (0, 7, -1)]
    odd.append(("IPLOT 2", {**nakayasu, "jobs": [{**job, "storm": {**job["storm"], "IPLOT": 2}}]}))
    odd.append(("KF 4", {**rational, "jobs": [{**rational["jobs"][0], "basins": [
        {**rational["jobs"][0]["basins"][0], "KF": 4}]}]}))
    for what, document in odd:
        for e in validator.iter_errors(document):
            print(f"the schema refuses {what}: {list(e.absolute_path)}: {e.message}")
            failed = True
        run = subprocess.run([exe, "--to-cards", "/dev/stdin"], input=json.dumps(document).encode(),
                             capture_output=True)
        if run.returncode != 0:
            print(f"the program refuses {what}: {run.stderr.decode()}")
            failed = True
    fields = schema["definitions"]
    for definition, name, known in [("job", "METHOD", [1, 2, 3, 4]),
                                    ("rational_basin", "KF", [1, 2, 3]),
                                    ("storm", "IPLOT", [0, 1])]:
        if fields[definition]["properties"][name].get("examples") != known:
            print(f"{name} does not offer {known}")
            failed = True
    if good < 9:
        print(f"only {good} example decks found in {examples}")
        failed = True
    print(f"{good} example decks valid, the bad documents rejected" if not failed else "FAILED")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
