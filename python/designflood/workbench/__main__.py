"""python3 -m designflood.workbench [--port N]: the deck workbench on this machine."""

import argparse
import socket
import sys

from .app import create_app
from .engine import default_engine


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="python3 -m designflood.workbench",
        description="The deck workbench: edit, check and run a deck in the browser.")
    parser.add_argument("--port", type=int, default=0,
                        help="the port on 127.0.0.1 (default: a free one)")
    options = parser.parse_args(argv)
    port = options.port or free_port()
    app = create_app(default_engine(), port=port)
    print(f"designflood workbench: open http://127.0.0.1:{port}/", flush=True)
    # The server of Flask's own toolkit, one thread per request; loopback only.
    app.run(host="127.0.0.1", port=port, threaded=True, debug=False, use_reloader=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
