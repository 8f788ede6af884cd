#!/usr/bin/env bash
# A table of basins run as decks: designflood.study gives the peaks of every
# row and writes the deck each row ran (the template, template.json, with the
# row's values in its fields); GNU parallel then runs those decks for their
# reports, one a basin.
#
#   examples/table/run_table.sh [BASINS_CSV [OUTPUT_FOLDER]]
#
# In OUTPUT_FOLDER: peaks.csv (the table with its peaks), and for each row
# ID.dat (its deck), ID.txt (the report), ID.screen and ID.err.  DESIGNFLOOD
# names the program (default: designflood on the PATH), PYTHON the Python
# (default: python3), JOBS the number of runs at a time (default: one per
# processor).  The exit status is 0 when every basin ran to its normal end.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
table=${1:-$here/basins.csv}
out=${2:-table-out}
exe=${DESIGNFLOOD:-designflood}
mkdir -p "$out"

"${PYTHON:-python3}" -m designflood.study "$table" "$here/template.json" -o "$out/peaks.csv" \
  --fields name=TITLE,area_km2=AREA,length_km=XL,runoff_coefficient=C,dt_h=DT \
  --decks "$out" --id id --no-progress

find "$out" -maxdepth 1 -name '*.dat' -print0 | sort -z |
  parallel --will-cite -0 --jobs "${JOBS:-100%}" --joblog "$out/joblog.tsv" \
    "$exe" -- {} "$out/{/.}.txt" '<' /dev/null '>' "$out/{/.}.screen" '2>' "$out/{/.}.err"
echo "$(($(wc -l < "$out/joblog.tsv") - 1)) basin(s) run; peaks in $out/peaks.csv, reports in $out"
