"""Runs the workbench's tests with pytest, or says why they cannot run (exit
77, as when every test skipped)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from run_pytest import run  # noqa: E402

sys.exit(run(["--needs", "pytest:python3-pytest", "--needs", "flask:python3-flask",
              *sys.argv[1:]], "the workbench's tests"))
