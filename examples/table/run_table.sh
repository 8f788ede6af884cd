#!/usr/bin/env bash
# A table of basins run as decks: one JSON deck a row (make_decks.py), each
# converted to cards (designflood --to-cards) and all of them run at once
# with GNU parallel, one report a basin.
#
#   examples/table/run_table.sh [BASINS_CSV [OUTPUT_FOLDER]]
#
# In OUTPUT_FOLDER: ID.json, ID.dat (its cards), ID.txt (the report),
# ID.screen and ID.err.  DESIGNFLOOD names the program (default: designflood
# on the PATH), PYTHON the Python (default: python3), JOBS the number of runs
# at a time (default: one per processor).  The exit status is 0 when every
# basin ran to its normal end.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
table=${1:-$here/basins.csv}
out=${2:-table-out}
exe=${DESIGNFLOOD:-designflood}
mkdir -p "$out"

"${PYTHON:-python3}" "$here/make_decks.py" "$table" "$here/storm.json" "$out"

# The cards of every deck, then the runs of the cards; a deck named *.json
# would run as it is, the cards are kept to be read and archived.
find "$out" -maxdepth 1 -name '*.json' -print0 | sort -z |
  parallel --will-cite -0 --jobs "${JOBS:-100%}" --halt now,fail=1 \
    "$exe" --to-cards {} '>' "$out/{/.}.dat"
find "$out" -maxdepth 1 -name '*.dat' -print0 | sort -z |
  parallel --will-cite -0 --jobs "${JOBS:-100%}" --joblog "$out/joblog.tsv" \
    "$exe" -- {} "$out/{/.}.txt" '<' /dev/null '>' "$out/{/.}.screen" '2>' "$out/{/.}.err"
echo "$(($(wc -l < "$out/joblog.tsv") - 1)) basin(s) run; reports in $out"
