"""pip installs the package from the checkout without a network, into a
virtual environment that sees Debian's packages, as the README says; the
installed package runs the sample as the command line does."""

import importlib.util
import os
import pathlib
import shutil
import subprocess
import sys

import pytest

from conftest import EXE, SOURCE


# A virtual environment gets its pip from ensurepip (Debian's python3-venv).
@pytest.mark.skipif(importlib.util.find_spec("pip") is None or
                    importlib.util.find_spec("ensurepip") is None,
                    reason="pip or venv is not installed for this interpreter (python3-pip, "
                           "python3-venv)")
def test_pip_install_from_the_checkout_without_a_network(tmp_path):
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["DF_PIP_BUILD"] = str(tmp_path / "cmake")
    done = subprocess.run([str(venv / "bin" / "pip"), "install", "--no-build-isolation",
                           "--no-index", str(SOURCE)], env=env, capture_output=True, text=True,
                          timeout=1200)
    assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
    probe = ("import designflood, sys; r = designflood.run(designflood.read_deck(sys.argv[1]));"
             "sys.stdout.buffer.write(r.report); print(designflood.__file__, file=sys.stderr)")
    sample = SOURCE / "examples" / "sample.dat"
    ran = subprocess.run([str(venv / "bin" / "python"), "-c", probe, str(sample)], env=env,
                         cwd=tmp_path, capture_output=True, check=True)
    assert str(venv) in ran.stderr.decode()
    (tmp_path / "sample.dat").write_bytes(sample.read_bytes())
    subprocess.run([EXE, "sample.dat", "report.txt"], cwd=tmp_path, check=True,
                   capture_output=True)
    assert ran.stdout == (tmp_path / "report.txt").read_bytes()
    # The workbench comes along, and its page where npm built it.
    page = subprocess.run([str(venv / "bin" / "python"), "-c",
                           "from designflood.workbench.app import default_bundle_dir;"
                           "print(default_bundle_dir())"],
                          env=env, cwd=tmp_path, capture_output=True, text=True, check=True)
    if shutil.which("npm"):
        folder = pathlib.Path(page.stdout.strip())
        assert str(venv) in str(folder)
        assert (folder / "index.html").is_file() and (folder / "workbench.js").is_file()
