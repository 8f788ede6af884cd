"""The workbench's server in this process, the command line beside it, and a
headless chromium driven by Selenium for the page."""

import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import threading

import pytest

SOURCE = pathlib.Path(os.environ.get("DF_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
EXE = os.environ.get("DF_EXE", str(SOURCE / "build" / "src" / "designflood"))
# The package of the build tree: the compiled core, the workbench beside it.
sys.path.insert(0, os.environ.get("DF_PYTHON_PATH", str(SOURCE / "build" / "python")))

from designflood.workbench.app import (HOW_TO_BUILD_THE_PAGE, create_app,  # noqa: E402
                                       default_bundle_dir)
from designflood.workbench.engine import default_engine  # noqa: E402

# The page the workbench serves: the build's, in the package's own folder.
BUNDLE = pathlib.Path(default_bundle_dir())
SAMPLE = (SOURCE / "examples" / "sample.dat").read_bytes()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Cli:
    """The command line's run of a deck named deck.dat, in a folder of its own."""

    def __init__(self, deck, *options, outputs=()):
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder)
            (path / "deck.dat").write_bytes(deck)
            done = subprocess.run([EXE, *options], cwd=folder, capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=120)
            self.status = done.returncode
            self.out = done.stdout
            self.err = done.stderr
            self.files = {}
            for name in outputs:
                target = path / name
                if target.is_dir():
                    self.files[name] = {p.name: p.read_bytes() for p in sorted(target.iterdir())}
                elif target.exists():
                    self.files[name] = target.read_bytes()


@pytest.fixture(scope="session")
def cli():
    if not os.path.exists(EXE):
        pytest.skip(f"the program is not built ({EXE} is missing)")
    return Cli


@pytest.fixture(scope="session")
def engine():
    return default_engine()


@pytest.fixture(scope="session")
def port():
    return free_port()


@pytest.fixture(scope="session")
def app(engine, port):
    return create_app(engine, port=port, bundle_dir=str(BUNDLE))


class PageClient:
    """Flask's test client, its requests sent to the server's own address."""

    def __init__(self, app, port):
        self._client = app.test_client()
        self._host = f"127.0.0.1:{port}"

    def _headers(self, headers):
        return {"Host": self._host, **(headers or {})}

    def get(self, path, headers=None, **options):
        return self._client.get(path, headers=self._headers(headers), **options)

    def post(self, path, headers=None, **options):
        return self._client.post(path, headers=self._headers(headers), **options)


@pytest.fixture
def client(app, port):
    return PageClient(app, port)


class Seen:
    """Every request the live server answered: method, path, Origin, status."""

    def __init__(self, wsgi):
        self.wsgi = wsgi
        self.requests = []

    def __call__(self, environ, start_response):
        def start(status, headers, *rest):
            self.requests.append((environ["REQUEST_METHOD"], environ.get("PATH_INFO"),
                                  environ.get("HTTP_ORIGIN"), int(status.split()[0])))
            return start_response(status, headers, *rest)
        return self.wsgi(environ, start)


@pytest.fixture(scope="session")
def seen(app):
    recorder = Seen(app.wsgi_app)
    app.wsgi_app = recorder
    return recorder


@pytest.fixture(scope="session")
def live(app, port, seen):
    from werkzeug.serving import make_server
    server = make_server("127.0.0.1", port, app, threaded=True)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    yield f"http://127.0.0.1:{port}"
    server.shutdown()
    thread.join()


def _browser_missing():
    for need in ("chromium", "chromedriver"):
        if not shutil.which(need) and not os.path.exists(f"/usr/bin/{need}"):
            return f"{need} is not installed (apt-get install chromium chromium-driver)"
    if not (BUNDLE / "workbench.js").exists():
        return f"the page is not built ({BUNDLE}/workbench.js is missing: " \
               f"{HOW_TO_BUILD_THE_PAGE})"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "selenium is not installed (apt-get install python3-selenium)"
    return None


@pytest.fixture(scope="session")
def chromium():
    why = _browser_missing()
    if why:
        print(f"SKIP: the browser tests do not run: {why}", file=sys.stderr)
        pytest.skip(why)
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    profile = tempfile.mkdtemp(prefix="workbench-chromium-")
    options = webdriver.ChromeOptions()
    for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=1500,1000", f"--user-data-dir={profile}"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    downloads = tempfile.mkdtemp(prefix="workbench-downloads-")
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads, "download.prompt_for_download": False})
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    driver.set_script_timeout(60)
    driver.downloads = pathlib.Path(downloads)
    yield driver
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)
    shutil.rmtree(downloads, ignore_errors=True)


def pytest_configure(config):
    config.addinivalue_line("markers", "browser: drives the page in headless chromium")


def pytest_collection_modifyitems(items):
    # The browser tests are a test of their own for CTest (workbench.browser),
    # so that their skipping shows in its summary.
    for item in items:
        if "chromium" in item.fixturenames:
            item.add_marker(pytest.mark.browser)
