#!/usr/bin/env bash
# The deck as data against the run: a generated deck of about 5 MB turned
# into JSON (--to-json) and back into cards (--to-cards), each timed, best
# of RUNS (default 3), against the run of the same deck.  The conversion
# computes nothing and writes a few megabytes; the run writes a report of
# over a gigabyte, so both conversions together must take less time than
# the run.  The cards made again from the JSON make the same JSON again.
#
#   bench/deck_convert.sh [SIZE]     (SIZE 6, the default, gives a deck of about 5 MB)
#
# DESIGNFLOOD times another build; BENCH_TMP names the folder for the files.
set -euo pipefail

SIZE="${1:-6}"
RUNS="${RUNS:-3}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"

if ! out="$(cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDF_TESTS=OFF \
              -DDF_BENCH=ON 2>&1 && ninja -C "$BUILD" designflood gen_deck timed_run 2>&1)"; then
  printf '%s\n' "$out" >&2
  exit 1
fi
EXE="${DESIGNFLOOD:-$BUILD/src/designflood}"
TIMED="$BUILD/bench/timed_run"
WORK="$(mktemp -d "${BENCH_TMP:-$BUILD}/convert.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/gen_deck" "$WORK/deck.dat" "$SIZE" >/dev/null
best() { "$TIMED" --runs "$RUNS" --quiet -- "$@" | awk '$1 == "best_seconds" { print $2 }'; }

run=$(best "$EXE" "$WORK/deck.dat" "$WORK/report.txt")
to_json=$(best sh -c '"$1" --to-json "$2" > "$3"' sh "$EXE" "$WORK/deck.dat" "$WORK/deck.json")
to_cards=$(best sh -c '"$1" --to-cards "$2" > "$3"' sh "$EXE" "$WORK/deck.json" "$WORK/cards.dat")
"$EXE" --to-json "$WORK/cards.dat" > "$WORK/again.json"
cmp -s "$WORK/deck.json" "$WORK/again.json" || { echo "the JSON of the cards differs" >&2; exit 1; }

mb() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1e6 }'; }
echo "deck $(mb "$WORK/deck.dat") MB, JSON $(mb "$WORK/deck.json") MB, report $(mb "$WORK/report.txt") MB"
printf '%-28s %8.3f s\n' "run of the deck" "$run" "--to-json" "$to_json" "--to-cards" "$to_cards"
both=$(echo "$to_json + $to_cards" | bc -l)
printf '%-28s %8.3f s  (%.2f of the run; target below 1)\n' "both conversions" "$both" \
  "$(echo "$both / $run" | bc -l)"
