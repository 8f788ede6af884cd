"""python3 -m designflood.workbench: the address it prints, loopback only,
and a port it cannot have."""

import os
import re
import socket
import subprocess
import sys
import urllib.request

import pytest


def start(*options):
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    return subprocess.Popen([sys.executable, "-m", "designflood.workbench", *options],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL, env=environment)


@pytest.fixture
def workbench():
    process = start()
    yield process
    process.terminate()
    process.wait(30)


def test_it_prints_the_address_it_serves_on_the_loopback_address(workbench):
    line = workbench.stdout.readline().decode()
    found = re.fullmatch(r"designflood workbench: open http://127\.0\.0\.1:(\d+)/ "
                         r"\(Ctrl-C ends it\)\n", line)
    assert found, line
    port = int(found.group(1))
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/api/library") as answer:
        assert answer.status == 200
    listening = [row.split()[1] for row in open("/proc/net/tcp").read().splitlines()[1:]]
    assert f"0100007F:{port:04X}" in listening
    assert all(not address.endswith(f":{port:04X}") or address.startswith("0100007F")
               for address in listening)


def test_a_port_that_is_taken_is_said_so():
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        process = start("--port", str(port))
        out, err = process.communicate(timeout=60)
    assert process.returncode == 1 and out == b""
    assert err.decode().startswith(
        f"designflood workbench: cannot listen on 127.0.0.1:{port}: Address already in use")
