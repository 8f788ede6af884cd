"""Who may drive the workbench: the page it served, on the loopback address.

A page of another site open in the same browser can send requests to any
address, loopback included.  The browser names that page in Origin, and a
name that only resolves to the loopback address (DNS rebinding) still shows
in Host; the workbench answers only when both are its own.
"""

from urllib.parse import urlsplit

LOOPBACK_NAMES = ("127.0.0.1", "localhost", "[::1]")


def own_hosts(port):
    return {f"{name}:{port}" for name in LOOPBACK_NAMES}


def refusal(host, origin, port):
    """Why a request is refused, or None when it comes from the page itself."""
    hosts = own_hosts(port)
    if (host or "").lower() not in hosts:
        return f"Host {host!r} is not this workbench's address; the request was refused."
    if origin is None:
        # Not sent by a page at all (a command-line client on this machine).
        return None
    parts = urlsplit(origin.lower())
    if parts.scheme != "http" or parts.netloc not in hosts:
        return f"A page from {origin!r} may not use this workbench; the request was refused."
    return None
