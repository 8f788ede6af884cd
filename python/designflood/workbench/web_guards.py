"""What every request meets before and after its route: who may ask, how
large a request may be, the headers that keep the page its own, and every
failure answered as a message for the page."""

import logging

from flask import jsonify, request

from .any_bytes import EscapingJSON
from .deck_text import DeckRefused
from .engine import NotBuilt, NotConverted
from .guard import refusal
from .request_bounds import refused_body

log = logging.getLogger("designflood.workbench")


def install_guards(app, port, limits):
    app.json = EscapingJSON(app)

    @app.before_request
    def own_page_only():
        why = refusal(request.host, request.headers.get("Origin"), port)
        if why:
            return jsonify(error=why), 403
        if request.method != "POST":
            return None
        if not request.is_json:
            return jsonify(error="The workbench takes JSON requests only."), 415
        # Refused before a byte of the body is read, whatever the toolkit's
        # own bound does with a body of unknown length.
        if request.content_length is None:
            return jsonify(error="The request does not say how long it is; it was refused."), 411
        if request.content_length > limits.request_bytes:
            return too_large(None)
        why = refused_body()
        if why:
            return jsonify(error=why), 400
        return None

    @app.after_request
    def no_framing(response):
        response.headers["X-Frame-Options"] = "DENY"
        response.headers["X-Content-Type-Options"] = "nosniff"
        response.headers["Cache-Control"] = "no-store"
        response.headers["Content-Security-Policy"] = (
            "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
            "frame-ancestors 'none'")
        return response

    @app.errorhandler(DeckRefused)
    def refused(error):
        return jsonify(error=error.message), error.http_status

    @app.errorhandler(NotConverted)
    def not_converted(error):
        return jsonify(error=str(error)), 400

    @app.errorhandler(NotBuilt)
    def not_built(error):
        return jsonify(error=str(error)), 501

    @app.errorhandler(413)
    def too_large(_error):
        return jsonify(error=(
            f"The request is larger than {limits.request_bytes // (1024 * 1024)} MiB and was "
            f"refused; the workbench takes decks of up to "
            f"{limits.deck_bytes // (1024 * 1024)} MiB.")), 413

    @app.errorhandler(404)
    def not_found(_error):
        return jsonify(error="There is nothing at this address."), 404

    @app.errorhandler(405)
    def wrong_method(_error):
        return jsonify(error="This address does not take that method."), 405

    @app.errorhandler(Exception)
    def failed(error):
        log.exception("request failed: %s", error)
        return jsonify(error=f"The workbench could not do that: {error}"), 500
