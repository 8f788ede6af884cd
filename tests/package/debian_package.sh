#!/bin/bash
# The Debian package of a build tree, as a machine without the build gets it.
#
#   debian_package.sh build  BUILD         cpack -G DEB: BUILD/designflood_*.deb
#   debian_package.sh program BUILD SOURCE  unpacked: the program runs the sample
#   debian_package.sh python BUILD SOURCE   unpacked: import designflood runs it, the workbench starts
#   debian_package.sh manual BUILD          unpacked: man renders the page
#   debian_package.sh install BUILD         cmake --install puts the same files
#   debian_package.sh apt BUILD             apt-get install --simulate finds every dependency
#   debian_package.sh lintian BUILD         lintian finds no error
set -euo pipefail
mode=$1 build=$2 source=${3:-}
SKIP=77

the_package() {
  local debs=("$build"/designflood_*.deb)
  if [[ ! -f ${debs[0]} ]]; then
    echo "SKIP: no package in $build (Package.Build made none: see its output)"
    exit $SKIP
  fi
  echo "${debs[0]}"
}

# The package's files in a fresh folder, as dpkg -x lays them out.
unpacked() {
  local deb; deb=$(the_package)
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
  dpkg -x "$deb" "$folder"
}

case $mode in
build)
  for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is missing (apt-get install cmake dpkg-dev file)"; exit $SKIP; }
  done
  rm -f "$build"/designflood_*.deb
  (cd "$build" && cpack -G DEB)
  deb=$(the_package)
  dpkg-deb --info "$deb"
  dpkg-deb --contents "$deb" | awk '{print $1, $6}'
  ;;
program)
  unpacked
  cp "$folder/usr/share/designflood/examples/sample.dat" "$folder/deck.dat"
  # The PDF and the charts drawn by the package's own module, where the
  # build had cairo to make one.
  drawn=()
  [[ -f "$folder/usr/lib/designflood/designflood-draw.so" ]] && drawn=(--pdf report.pdf --charts charts)
  (cd "$folder" && ./usr/bin/designflood deck.dat report.txt "${drawn[@]}" >/dev/null)
  cmp "$folder/report.txt" "$source/tests/golden/sample.report"
  if [[ ${#drawn[@]} -gt 0 ]]; then
    [[ -s "$folder/report.pdf" && -s "$folder/charts/chart_1_1.svg" ]]
  else
    echo "the package has no drawing module (cairo was not found when it was built)"
  fi
  for file in usr/share/bash-completion/completions/designflood usr/share/doc/designflood/copyright \
              usr/share/designflood/deck.schema.json usr/share/designflood/examples/templates/method1.dat \
              usr/share/doc/designflood/deck-format.md usr/share/doc/designflood/csv-format.md \
              usr/share/doc/designflood/hydrology-notes.md; do
    [[ -f "$folder/$file" ]] || { echo "the package has no $file"; exit 1; }
  done
  echo "the unpacked program ran the sample to its report${drawn:+, drew its PDF and charts}"
  ;;
python)
  unpacked
  cd "$folder"
  PYTHONPATH="$folder/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - \
      "$folder" "$source/tests/golden/sample.report" <<'PYTHON'
import sys
folder, golden = sys.argv[1], sys.argv[2]
import designflood
assert designflood.__file__.startswith(folder), designflood.__file__
deck = designflood.read_deck(folder + "/usr/share/designflood/examples/sample.dat")
result = designflood.run(deck)
assert result.report == open(golden, "rb").read(), "the report differs from the sample's"
print("import designflood from the unpacked package ran the sample to its report")
try:
    import flask  # noqa: F401
except ImportError:
    print("the workbench is not started: flask is missing (apt-get install python3-flask)")
    sys.exit(0)
from designflood.workbench.app import create_app
from designflood.workbench.engine import default_engine
app = create_app(default_engine(), port=8765)
client = app.test_client()
headers = {"Host": "127.0.0.1:8765"}
page = client.get("/", headers=headers)
from designflood.workbench.app import default_bundle_dir
import os
if not os.path.isfile(os.path.join(default_bundle_dir(), "index.html")):
    # A package built without npm: the workbench says how to get its page.
    assert page.status_code == 404 and b"npm" in page.data, page.data[:300]
    print("the package has no page (npm was not found when it was built); "
          "its workbench says how to get one")
    sys.exit(0)
assert page.status_code == 200 and b"<html" in page.data.lower(), page.data[:300]
script = client.get("/workbench.js", headers=headers)
assert script.status_code == 200 and len(script.data) > 10000
decks = client.get("/api/library", headers=headers).get_json()["decks"]
names = [deck["name"] for deck in decks]
assert "examples/sample.dat" in names and any("templates" in name for name in names), names
print(f"its workbench served its page and {len(decks)} example and template decks")

# The workbench as a user starts it: the address it prints serves the page.
import re
import subprocess
import urllib.request
server = subprocess.Popen([sys.executable, "-m", "designflood.workbench"], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
try:
    said = ""
    for line in server.stdout:
        said += line
        found = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if found:
            break
    assert found, said
    with urllib.request.urlopen(found.group(0), timeout=30) as answer:
        assert answer.status == 200 and b"<html" in answer.read().lower()
    print(f"python3 -m designflood.workbench started and served its page at {found.group(0)}")
finally:
    server.terminate()
    server.wait(timeout=30)
PYTHON
  ;;
manual)
  unpacked
  command -v man >/dev/null || { echo "SKIP: man is missing (apt-get install man-db)"; exit $SKIP; }
  page=$folder/usr/share/man/man1/designflood.1.gz
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || { echo "$warnings"; exit 1; }
  shown=$(MANWIDTH=80 man -l "$page" | col -b)
  grep -q -- "--csv FILE" <<<"$shown"
  grep -q "/usr/share/designflood/examples/sample.dat" <<<"$shown"
  echo "man renders the packaged page, which names the package's files"
  ;;
install)
  # cmake --install, under /usr as the package is: the same files.
  deb=$(the_package)
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
  DESTDIR=$folder/root cmake --install "$build" --prefix /usr >/dev/null
  (cd "$folder/root" && find . ! -type d | sort) >"$folder/installed"
  dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort >"$folder/packaged"
  if ! diff "$folder/packaged" "$folder/installed"; then
    echo "cmake --install and the package hold other files (< package, > install)"; exit 1
  fi
  echo "cmake --install installs the package's $(wc -l <"$folder/packaged") files"
  ;;
apt)
  # Every dependency is a package that apt knows, by its Debian name.
  deb=$(the_package)
  command -v apt-get >/dev/null || { echo "SKIP: apt-get is missing"; exit $SKIP; }
  apt-get install --simulate "$deb" 2>&1 | tail -3
  apt-get install --simulate "$deb" 2>/dev/null | grep -q "^Conf designflood "
  echo "apt-get would install the package and its dependencies"
  ;;
lintian)
  deb=$(the_package)
  command -v lintian >/dev/null || { echo "SKIP: lintian is missing (apt-get install lintian)"; exit $SKIP; }
  # Errors fail; a warning is shown, for the package to fix or explain.
  lintian --fail-on error "$deb"
  echo "lintian: no error"
  ;;
*)
  echo "usage: $0 build|program|python|manual|install|apt|lintian BUILD [SOURCE]"; exit 2 ;;
esac
