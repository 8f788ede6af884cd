#!/usr/bin/env bash
# Runs every deck (*.dat) of a folder in parallel with GNU parallel: one
# report and one CSV per deck, written next to each other in the output
# folder, then a summary of the exit statuses.  The runs share nothing: each
# has its own report, CSV, screen and error files, and designflood keeps no
# state between runs.
#
#   examples/batch/run_all.sh [DECK_FOLDER [OUTPUT_FOLDER]]
#
# DESIGNFLOOD names the program (default: designflood on the PATH), JOBS the
# number of runs at a time (default: one per processor).  The exit status is
# 0 when every deck ran to its normal end, 1 otherwise.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
decks=${1:-$here/decks}
out=${2:-batch-out}
exe=${DESIGNFLOOD:-designflood}
mkdir -p "$out"

# Each run: DECK.txt (the report), DECK.csv, DECK.screen, DECK.err.  The
# deck is given after -- so that a deck whose name begins with -- is still
# a file name.
find "$decks" -maxdepth 1 -name '*.dat' -print0 | sort -z |
  parallel --will-cite -0 --jobs "${JOBS:-100%}" --joblog "$out/joblog.tsv" \
    "$exe" --csv "$out/{/.}.csv" -- {} "$out/{/.}.txt" \
    '<' /dev/null '>' "$out/{/.}.screen" '2>' "$out/{/.}.err" || true

# The job log holds one line per run: its exit value in column 7, the
# command (with the deck's name) in column 9.
awk -F'\t' '
  NR == 1 { next }
  {
    n = split($9, words, " ")
    deck = ""
    for (k = 1; k <= n; ++k) if (words[k] == "--") { deck = words[k + 1]; break }
    sub(".*/", "", deck)
    status[deck] = $7
    if ($7 == 0) ok++; else failed++
  }
  END {
    for (deck in status) printf "%-32s exit %s\n", deck, status[deck] | "sort"
    close("sort")
    printf "%d deck(s) ended normally, %d failed\n", ok, failed
    exit failed > 0
  }' "$out/joblog.tsv"
