"""The workbench served by waitress: a burst of connections, slow or idle ones,
cannot stop it answering the page.

Waitress reads every connection on one loop and hands a request to a worker
thread only once the request is whole, so a connection that sends half a
request holds no thread; the loop polls (not select), so it holds thousands of
them.  The bounds: how many connections at once (the rest wait in the
listening queue), how many threads, how long a request may take to arrive
(read) and how long a connection may sit without one (idle), and how large
a request's head and body may be.
"""

import resource
import time
from dataclasses import dataclass

from waitress.channel import HTTPChannel
from waitress.server import TcpWSGIServer


@dataclass(frozen=True)
class ServerLimits:
    # Connections held at once.  A half-sent request costs the loop a
    # descriptor and a few kilobytes, not a thread.
    connections: int = 10000
    # Threads that answer whole requests; runs have their own bound.
    threads: int = 8
    # A request whose head and body have not arrived within this many
    # seconds of its first byte is dropped, however slowly it trickles in.
    read_seconds: float = 15.0
    # A connection with no request under way, and no byte for this long.
    idle_seconds: float = 30.0
    # How often the loop looks for connections past those times.
    sweep_seconds: float = 1.0
    # Connections the system queues before the loop takes them.
    backlog: int = 4096
    head_bytes: int = 64 * 1024


DEFAULT_SERVER_LIMITS = ServerLimits()


class _TimedChannel(HTTPChannel):
    """A connection that remembers when the request under way began."""

    request_began = None

    def received(self, data):
        if self.request is None and data:
            self.request_began = time.time()
        done = super().received(data)
        if self.request is None:
            self.request_began = None
        return done


class _BoundedServer(TcpWSGIServer):
    channel_class = _TimedChannel
    read_seconds = DEFAULT_SERVER_LIMITS.read_seconds
    # Connections taken from the listening queue at each turn of the loop:
    # one a turn, a burst of thousands waits on the loop's every turn over
    # all the connections it holds, and the page's request with it.
    accepts_a_turn = 512

    def handle_accept(self):
        for _ in range(self.accepts_a_turn):
            if len(self._map) >= self.adj.connection_limit:
                return
            try:
                taken = self.accept()
            except OSError:
                return
            if taken is None:
                return  # the queue is empty
            connection, address = taken
            self.set_socket_options(connection)
            self.channel_class(self, connection, self.fix_addr(address), self.adj,
                               map=self._map)

    def maintenance(self, now):
        super().maintenance(now)
        cutoff = now - self.read_seconds
        for channel in list(self.active_channels.values()):
            began = getattr(channel, "request_began", None)
            if began is not None and began < cutoff and not channel.requests:
                channel.will_close = True


def _descriptors_for(connections):
    """The connections the process's descriptors allow, the soft limit raised
    as far as the hard one lets it."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = connections + 256
    if soft != resource.RLIM_INFINITY and soft < wanted:
        raised = wanted if hard == resource.RLIM_INFINITY else min(wanted, hard)
        try:
            resource.setrlimit(resource.RLIMIT_NOFILE, (raised, hard))
            soft = raised
        except (ValueError, OSError):
            pass
    if soft == resource.RLIM_INFINITY:
        return connections
    return max(16, min(connections, soft - 256))


def make_server(application, port, limits=DEFAULT_SERVER_LIMITS, host="127.0.0.1",
                body_bytes=None):
    """The server, its socket bound (OSError when it cannot be), not yet serving."""
    options = dict(
        host=host, port=port, threads=limits.threads,
        connection_limit=_descriptors_for(limits.connections),
        channel_timeout=limits.idle_seconds, cleanup_interval=limits.sweep_seconds,
        backlog=limits.backlog, max_request_header_size=limits.head_bytes,
        asyncore_use_poll=True, ident="designflood workbench",
        expose_tracebacks=False, clear_untrusted_proxy_headers=True)
    if body_bytes is not None:
        options["max_request_body_size"] = body_bytes
    server = _BoundedServer(application, **options)
    server.read_seconds = limits.read_seconds
    return server
