"""The workbench's web application: the page, and the calls it makes with a deck.

Decks and results travel in requests and responses only: no request names a
file, and nothing a request sends is written anywhere.
"""

import io
import json
import math
import os
import zipfile

from flask import Flask, Response, jsonify, request, send_from_directory

from .. import _core
from .bounded import Bounded
from ..runs import PAPERS
from .engine import DECK_NAME
from .deck_text import DeckRefused, deck_bytes, deck_text
from .library import load_library, project_root
from .limits import DEFAULT_LIMITS
from .request_bounds import check_column, check_decimals, check_field_place, check_real
from .results import basin_results
from .sweep import run_sweep, sweep_values, typed_text
from .web_guards import install_guards

BUNDLE_FILES = ("index.html", "workbench.js", "workbench.css", "workbench.js.map",
                "workbench.css.map")


# The page in the package's own folder (made by the build, taken by an
# install), or in a source tree where it was built by hand.
PAGE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page")
HOW_TO_BUILD_THE_PAGE = ("build the project where npm is installed (apt-get install nodejs npm), "
                         "or run npm ci && npm run build in workbench/")


def default_bundle_dir():
    if os.path.isfile(os.path.join(PAGE_DIR, "index.html")):
        return PAGE_DIR
    return os.path.join(project_root(), "workbench", "dist")


def _body():
    data = request.get_json(silent=True, force=False)
    if not isinstance(data, dict):
        raise DeckRefused("The request is not a JSON object.")
    return data


def _number(data, name, kind=float):
    try:
        number = kind(data[name])
        if math.isfinite(number):
            return number
    except (KeyError, TypeError, ValueError, OverflowError):
        pass
    raise DeckRefused(f"The request's {name} is missing or not a number.")


def field_shape(field):
    """(integer, decimals) of a field as the explanation of its card gives them
    (the page sends the engine's kind and decimals): the layout's rule is the
    engine's, never guessed here from the field's text."""
    kind = field.get("kind")
    if kind not in ("integer", "real"):
        if not isinstance(field.get("integer"), bool):
            raise DeckRefused("The field's kind (integer or real) is missing: the page takes "
                              "it, with its decimals, from the deck's explanation.")
        kind = "integer" if field["integer"] else "real"
    if kind == "integer":
        return True, 0
    return False, field.get("decimals") or 0


def _field_of(where):
    """A field as the page names it: its columns, and how a value is written in it."""
    width = _number(where, "width", int)
    if not 1 <= width <= 200:
        raise DeckRefused(f"A field of {width} columns is not a field of a card.")
    check_decimals(where, width)
    first = _number(where, "first", int)
    check_column(first, DEFAULT_LIMITS.deck_bytes)
    integer, decimals = field_shape(where)
    return {"first": first, "width": width, "integer": integer,
            "decimals": decimals, "free": bool(where.get("free"))}


def deck_name_of(data):
    """The name the page gives its deck (the file it opened, without its
    folder), for the reports to name it; deck.dat when it gives none."""
    name = data.get("name")
    if not isinstance(name, str):
        return DECK_NAME
    name = name.replace("\\", "/").rsplit("/", 1)[-1].strip()
    name = "".join(c if c.isprintable() else "?" for c in name)[:255]
    return name or DECK_NAME


def charts_zip(charts):
    """The charts of a run, one SVG a basin, as one zip file."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, svg in sorted(charts.items()):
            archive.writestr(name, svg)
    return out.getvalue()


def shown_report(report, most):
    """The report's whole records up to `most` bytes: what the page shows of it."""
    if len(report) <= most:
        return report
    end = report.rfind(b"\r\n", 0, most)
    return report[:end + 2] if end >= 0 else b""


def _attachment(data, name, mime):
    return Response(data, mimetype=mime,
                    headers={"Content-Disposition": f'attachment; filename="{name}"'})


def create_app(engine, *, port, limits=DEFAULT_LIMITS, bundle_dir=None, library=None):
    app = Flask(__name__, static_folder=None)
    app.config["MAX_CONTENT_LENGTH"] = limits.request_bytes
    bundle_dir = bundle_dir or default_bundle_dir()
    decks = load_library() if library is None else library
    bounded = Bounded(limits, getattr(engine, "stop_flag", lambda: None))

    def deck_of(data):
        return deck_bytes(data.get("deck"), limits.deck_bytes)

    install_guards(app, port, limits)

    @app.get("/")
    def page():
        return bundle("index.html")

    @app.get("/<name>")
    def bundle(name):
        if name not in BUNDLE_FILES or not os.path.isfile(os.path.join(bundle_dir, name)):
            return jsonify(error=f"The page is not built ({name} is missing): "
                                 f"{HOW_TO_BUILD_THE_PAGE}."), 404
        return send_from_directory(bundle_dir, name)

    @app.get("/api/library")
    def library_list():
        return jsonify(decks=decks, limits={"deck_bytes": limits.deck_bytes,
                                            "sweep_points": limits.sweep_points},
                       engine={"deck_name": DECK_NAME, "papers": list(PAPERS),
                               "colours": list(_core.series_colours)})

    @app.get("/api/schema")
    def schema():
        return jsonify(schema=engine.schema())

    @app.post("/api/analyse")
    def analyse():
        data = _body()
        # The engine writes the answer's JSON itself: a deck of hundreds of
        # basins is thousands of fields.
        answer = bounded.call(limits.run_seconds, "check", engine.analyse, deck_of(data),
                              deck_name_of(data))
        return Response(answer, mimetype="application/json")

    @app.post("/api/run")
    def run():
        data = _body()
        deck = deck_of(data)
        # With the frame of each chart, the page's drawn as the SVG charts are.
        outcome = bounded.call(limits.run_seconds, "run", engine.run, deck,
                               name=deck_name_of(data), frames=True)
        report = shown_report(outcome.report, limits.shown_report_bytes)
        return jsonify(report=deck_text(report), report_bytes=len(outcome.report),
                       screen=deck_text(outcome.screen[:limits.shown_report_bytes]),
                       status=outcome.status, error=outcome.error,
                       basins=basin_results(outcome.columns, limits.shown_basins,
                                            outcome.frames),
                       shown_basins=limits.shown_basins)

    @app.post("/api/export")
    def export():
        data = _body()
        deck = deck_of(data)
        name = deck_name_of(data)
        what = data.get("what")
        paper = data.get("paper", PAPERS[0])
        if paper not in PAPERS:
            raise DeckRefused(f"The paper {paper!r} is not one of {', '.join(PAPERS)}.")
        if what == "report":
            outcome = bounded.call(limits.run_seconds, "run", engine.run, deck, name=name)
            return _attachment(outcome.report, "report.txt", "text/plain")
        if what == "csv":
            outcome = bounded.call(limits.run_seconds, "run", engine.run, deck, name=name)
            return _attachment(outcome.csv, "results.csv", "text/csv")
        if what == "pdf":
            outcome = bounded.call(limits.run_seconds, "run", engine.run, deck, name=name,
                                   pdf=True, paper=paper)
            if not outcome.exports.get("pdf"):
                raise DeckRefused("This build of designflood makes no PDF (it has no cairo).")
            return _attachment(outcome.exports["pdf"], "report.pdf", "application/pdf")
        if what == "charts":
            outcome = bounded.call(limits.run_seconds, "run", engine.run, deck, name=name,
                                   charts=True)
            charts = outcome.exports.get("charts")
            if not charts:
                raise DeckRefused("This run draws no charts." if outcome.status == 0 else
                                  "The run stopped before it drew a chart: "
                                  + outcome.error.strip())
            return _attachment(charts_zip(charts), "charts.zip", "application/zip")
        raise DeckRefused(f"There is no export {what!r}; there are report, csv, pdf, charts.")

    @app.post("/api/to-json")
    def to_json():
        data = _body()
        return jsonify(json=engine.to_json(deck_of(data), deck_name_of(data)))

    def cards_of_json(text):
        if not isinstance(text, str) or len(text) > limits.request_bytes:
            raise DeckRefused("The request holds no JSON deck.")
        try:
            return deck_text(engine.from_json(text))
        except (ValueError, KeyError, json.JSONDecodeError, RuntimeError) as bad:
            raise DeckRefused(f"The JSON deck does not read: {bad}") from None

    @app.post("/api/from-json")
    def from_json():
        return jsonify(deck=cards_of_json(_body().get("json")))

    @app.post("/api/deck-kind")
    def deck_kind():
        """Whether the program reads a file of this name as a JSON deck or as cards."""
        name = _body().get("name")
        if not isinstance(name, str):
            raise DeckRefused("The request names no file.")
        return jsonify(kind="json" if _core.is_json_deck_name(name) else "cards")

    @app.post("/api/field-text")
    def value_in_field():
        data = _body()
        where = data.get("field")
        if not isinstance(where, dict):
            raise DeckRefused("The request names no field.")
        field = _field_of(where)
        value = check_real(_number(data, "value"), "value")
        if field["integer"] and value != int(value):
            name = where.get("name", "the field")
            raise DeckRefused(f"{value:g} is not a whole number, and {name} is an integer "
                              "field: the value was not written.")
        try:
            text = typed_text(value, field)
        except ValueError as narrow:
            raise DeckRefused(f"{narrow}: the value was not written.") from None
        return jsonify(text=text)

    @app.post("/api/sweep")
    def sweep():
        data = _body()
        deck = deck_of(data)
        where = data.get("field")
        if not isinstance(where, dict):
            raise DeckRefused("The sweep names no field.")
        field = _field_of(where)
        field["line"] = _number(where, "line", int)
        check_field_place(field, deck)
        count = _number(data, "count", int)
        if not 1 <= count <= limits.sweep_points:
            raise DeckRefused(f"A sweep takes 1 to {limits.sweep_points} values, not {count}.")
        values = sweep_values(check_real(_number(data, "from"), "from"),
                              check_real(_number(data, "to"), "to"), count)
        if field["integer"]:
            values = sorted(set(round(value) for value in values))
        return jsonify(bounded.call(limits.sweep_seconds + 1, "sweep", run_sweep, engine,
                                    deck, field, values, limits.sweep_seconds,
                                    deck_name_of(data)))

    return app
