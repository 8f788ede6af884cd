"""pip install of the Python package designflood from this checkout, without
a network:

    /usr/bin/python3 -m venv --system-site-packages .venv
    .venv/bin/pip install --no-build-isolation --no-index .

The compiled module is built by the project's CMake (the libraries, the
module and, where npm is present, the workbench's page; no tests, no
benchmark) in a folder of the build, for the interpreter that runs pip.
"""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, find_packages, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        # A CMake tree of its own (DF_PIP_BUILD, or build-pip in the checkout),
        # kept, so that a second install builds only what changed.
        build = pathlib.Path(os.environ.get("DF_PIP_BUILD", ROOT / "build-pip")).resolve()
        build.mkdir(parents=True, exist_ok=True)
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DDF_TESTS=OFF", "-DDF_BENCH=OFF",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(os.cpu_count() or 1, 8)))
        subprocess.run(["cmake", "--build", str(build), "--target", "_core", "-j", jobs],
                       check=True)
        built = next((build / "python" / "designflood").glob("_core*.so"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(built, target)
        self.build_page(build, jobs, target.parent / "workbench" / "page")

    def build_page(self, build, jobs, into):
        """The workbench's page, built by the same CMake where it found npm."""
        cache = (build / "CMakeCache.txt").read_text()
        if not any(line.startswith("DF_NPM:FILEPATH=/") for line in cache.splitlines()):
            print("designflood: npm was not found: the workbench's page is not built "
                  "(apt-get install nodejs npm, then install again)", file=sys.stderr)
            return
        subprocess.run(["cmake", "--build", str(build), "--target", "workbench_page", "-j", jobs],
                       check=True)
        shutil.rmtree(into, ignore_errors=True)
        shutil.copytree(build / "python" / "designflood" / "workbench" / "page", into)


setup(
    name="designflood",
    version="1.0.0",
    description="Design-flood estimation of small river basins, in process",
    package_dir={"": "python"},
    packages=find_packages("python"),  # designflood, its workbench, and any added
    ext_modules=[Extension("designflood._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
)
