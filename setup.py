"""pip install of the Python package designflood from this checkout, without
a network:

    python3 -m venv --system-site-packages .venv
    .venv/bin/pip install --no-build-isolation --no-index .

The compiled module is built by the project's CMake (the libraries, the
module, nothing else: no tests, no benchmark) in a folder of the build, for
the interpreter that runs pip.
"""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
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


setup(
    name="designflood",
    version="1.0.0",
    description="Design-flood estimation of small river basins, in process",
    package_dir={"": "python"},
    packages=["designflood"],
    ext_modules=[Extension("designflood._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
)
