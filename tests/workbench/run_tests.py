"""Runs the workbench's tests with pytest, or says why they cannot run (exit 77)."""

import importlib.util
import sys

SKIP = 77

for module, package in (("pytest", "python3-pytest"), ("flask", "python3-flask")):
    if importlib.util.find_spec(module) is None:
        print(f"SKIP: the workbench's tests do not run: {module} is missing "
              f"(apt-get install {package})")
        sys.exit(SKIP)

import pytest  # noqa: E402

sys.exit(pytest.main(["-q", "-rs", "-p", "no:cacheprovider", *sys.argv[1:]]))
