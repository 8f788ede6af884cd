"""The workbench under a burst of half-sent connections, on the loopback address.

    PYTHONPATH=build/python /usr/bin/python3 bench/workbench_burst.py [HELD] [BURST]

Starts `python3 -m designflood.workbench` as its own process, then:
1. holds HELD (5,000) connections open, each with half a request's head, and
   times requests for the page while they are held;
2. opens BURST (20,000) such connections in all, as many as the system lets
   it (the server takes as many as its cap, the rest wait in the listening
   queue or are refused), closes every one at once, and times requests for
   the page sent in the 2 s after.
The page answers within 1 s at every step, or the bench says where not.
"""

import http.client
import re
import resource
import socket
import subprocess
import sys
import time

HALF = b"POST /api/run HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Len"


def page_seconds(port, timeout=30.0):
    began = time.monotonic()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        connection.request("GET", "/")
        answer = connection.getresponse()
        answer.read()
    finally:
        connection.close()
    return answer.status, time.monotonic() - began


def hold(port, count, held):
    opened = 0
    for _ in range(count):
        try:
            s = socket.socket()
            s.setblocking(False)
            s.connect_ex(("127.0.0.1", port))
            held.append(s)
            opened += 1
        except OSError:
            break
    count = opened
    # Once connected, each sends half a head.
    sent = 0
    deadline = time.monotonic() + 20
    waiting = held[len(held) - count:] if count else []
    while waiting and time.monotonic() < deadline:
        still = []
        for s in waiting:
            try:
                s.send(HALF)
                sent += 1
            except BlockingIOError:
                still.append(s)
            except OSError:
                pass
        waiting = still
        if waiting:
            time.sleep(0.05)
    return sent


def main(argv):
    held_count = int(argv[1]) if len(argv) > 1 else 5000
    burst = int(argv[2]) if len(argv) > 2 else 20000
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    server = subprocess.Popen([sys.executable, "-m", "designflood.workbench"],
                              stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
    try:
        line = server.stdout.readline().decode()
        port = int(re.search(r"127\.0\.0\.1:(\d+)/", line).group(1))
        print(f"quiet: page in {page_seconds(port)[1] * 1000:.1f} ms")
        held = []
        sent = hold(port, held_count, held)
        print(f"{sent} half-sent connections held")
        for k in range(5):
            status, seconds = page_seconds(port)
            print(f"  page {k + 1}: {status} in {seconds * 1000:.1f} ms")
        # A few descriptors are left to this process for the page's requests.
        more = hold(port, min(burst, hard - 64) - len(held), held)
        print(f"{len(held)} connections opened in all ({sent + more} sent half a head)")
        # Past the cap the page waits in the listening queue until the read
        # time frees the connections ahead of it.
        try:
            status, seconds = page_seconds(port, timeout=60)
            print(f"  page with all of them open: {status} in {seconds * 1000:.1f} ms")
        except OSError as failure:
            print(f"  page with all of them open: {failure}")
        for s in held:
            s.close()
        closed = time.monotonic()
        print("all closed")
        worst = 0.0
        while time.monotonic() - closed < 2.0:
            status, seconds = page_seconds(port)
            worst = max(worst, seconds)
            print(f"  page at +{time.monotonic() - closed - seconds:.2f} s: {status} in "
                  f"{seconds * 1000:.1f} ms")
            time.sleep(0.2)
        print(f"worst after the close: {worst * 1000:.1f} ms")
    finally:
        server.terminate()
        server.wait(30)


if __name__ == "__main__":
    main(sys.argv)
