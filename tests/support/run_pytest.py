"""Runs pytest for CTest: a run whose every test skipped exits 77 after its
reasons, so that CTest counts the test as skipped and names it in its
summary, instead of "Passed".

    run_pytest.py [--needs MODULE:DEBIAN_PACKAGE]... PYTEST_ARGUMENT...
"""

import importlib.util
import sys

SKIP = 77


class Outcomes:
    def __init__(self):
        self.ran = 0
        self.skipped = 0

    def pytest_runtest_logreport(self, report):
        if report.skipped and report.when in ("setup", "call"):
            self.skipped += 1
        elif report.when == "call":
            self.ran += 1


def run(arguments, what="the tests"):
    while arguments[:1] == ["--needs"]:
        module, package = arguments[1].split(":")
        arguments = arguments[2:]
        if importlib.util.find_spec(module) is None:
            print(f"SKIP: {what} do not run: {module} is missing (apt-get install {package})")
            return SKIP
    import pytest
    outcomes = Outcomes()
    status = pytest.main(["-q", "-rs", "-p", "no:cacheprovider", *arguments], plugins=[outcomes])
    if status == 0 and outcomes.ran == 0 and outcomes.skipped:
        print(f"SKIP: all {outcomes.skipped} tests skipped (the reasons above)")
        return SKIP
    return int(status)


if __name__ == "__main__":
    sys.exit(run(["--needs", "pytest:python3-pytest", *sys.argv[1:]]))
