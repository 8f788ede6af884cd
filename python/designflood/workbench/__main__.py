"""python3 -m designflood.workbench [--port N]: the deck workbench on this machine."""

import argparse
import os
import socket
import sys

from .app import HOW_TO_BUILD_THE_PAGE, create_app, default_bundle_dir
from .engine import default_engine
from .limits import DEFAULT_LIMITS
from .serving import make_server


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
    if not 0 <= options.port <= 65535:
        parser.error(f"--port {options.port} is not a port (0 to 65535)")
    served = {}
    try:
        # Waitress serves, its bounds in serving.py, on the loopback address
        # only; the socket is bound before the address is printed, and the
        # application learns its port from it.
        server = make_server(lambda environ, start: served["app"](environ, start),
                             options.port, body_bytes=DEFAULT_LIMITS.request_bytes)
    except OSError as failure:
        print(f"designflood workbench: cannot listen on 127.0.0.1:{options.port}: "
              f"{failure.strerror or failure}", file=sys.stderr)
        return 1
    port = server.effective_port
    served["app"] = create_app(default_engine(), port=port)
    if not os.path.isfile(os.path.join(default_bundle_dir(), "index.html")):
        print(f"designflood workbench: the page is not built: {HOW_TO_BUILD_THE_PAGE}",
              file=sys.stderr)
    print(f"designflood workbench: open http://127.0.0.1:{port}/ (Ctrl-C ends it)", flush=True)
    try:
        server.run()
    except KeyboardInterrupt:
        pass
    finally:
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
