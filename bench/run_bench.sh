#!/usr/bin/env bash
# The whole-run benchmark of designflood, in one command:
#
#   bench/run_bench.sh [SIZE]        (SIZE 1, the default, gives a report above 200 MB)
#
# It builds a Release tree in build-bench, generates a regional-study deck,
# times designflood on it (best of RUNS, default 3) and the floor, a plain
# copy of the same report to a new file on the same file system (best of
# RUNS), and prints both times, the report size, MB/s, the ratio
# program/floor and the peak resident memory of the program; then the
# start-to-exit time of a one-basin deck (best of 20); then the same big run
# and its floor held to one processor (taskset -c 0), in wall and in CPU
# time (user + system), and there against `true` the start-up of three small
# decks: the one-basin deck of the generator (406 KB of report), the one-basin
# METHOD 3 deck bench/one_basin.dat (582 bytes) and examples/sample.dat; then a
# regional study, 300 varied decks (bench/regional_study.py) run side by side with GNU
# parallel, against the floor of copying their reports one process each.
# MICRO=1 also runs the writer's microbenchmarks; INSTR=1 counts the
# instructions of a run per 10 MB of report (valgrind's callgrind); CPU
# names the processor of the one-processor runs (default 0); DESIGNFLOOD
# times another build of the program (an older one, for a before and after).
# BENCH_TMP names the folder for the deck and the reports (default: a
# temporary folder inside build-bench).
set -euo pipefail

SIZE="${1:-1}"
RUNS="${RUNS:-3}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"

# The build's own output is shown only when it fails.
quietly() {
  local out
  if ! out="$("$@" 2>&1)"; then
    printf '%s\n' "$out" >&2
    echo "run_bench: failed: $*" >&2
    exit 1
  fi
}

targets=(designflood gen_deck timed_run)
if [[ "${MICRO:-0}" == 1 ]]; then targets+=(microbench); fi
quietly cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDF_TESTS=OFF -DDF_BENCH=ON
quietly ninja -C "$BUILD" "${targets[@]}"

EXE="${DESIGNFLOOD:-$BUILD/src/designflood}"
GEN="$BUILD/bench/gen_deck"
TIMED="$BUILD/bench/timed_run"

WORK="$(mktemp -d "${BENCH_TMP:-$BUILD}/run.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

value() { awk -v k="$1" '$1 == k { print $2 }'; }

# Peak resident memory of one run, in kB: /usr/bin/time -v where there is
# one, otherwise the getrusage figure of timed_run.
peak_rss_kb() {
  local deck="$1" report="$2"
  rm -f "$report"
  if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -v "$EXE" "$deck" "$report" 2>&1 >/dev/null |
      awk -F': ' '/Maximum resident set size/ { print $2 }'
  else
    "$TIMED" --runs 1 --remove "$report" --quiet -- "$EXE" "$deck" "$report" | value max_rss_kb
  fi
}

echo "== generating the deck (SIZE $SIZE)"
"$GEN" "$WORK/deck.dat" "$SIZE"
"$GEN" "$WORK/one.dat" 0 >/dev/null

echo "== designflood, best of $RUNS"
prog="$("$TIMED" --runs "$RUNS" --remove "$WORK/report.txt" --quiet -- "$EXE" "$WORK/deck.dat" "$WORK/report.txt")"
bytes="$(stat -c %s "$WORK/report.txt")"

echo "== floor: cp of the report to a new file, best of $RUNS"
floor="$("$TIMED" --runs "$RUNS" --remove "$WORK/copy.txt" -- cp "$WORK/report.txt" "$WORK/copy.txt")"
cmp -s "$WORK/report.txt" "$WORK/copy.txt" || { echo "copy differs" >&2; exit 1; }
rm -f "$WORK/copy.txt"

rss_big="$(peak_rss_kb "$WORK/deck.dat" "$WORK/report.txt")"
rm -f "$WORK/report.txt"
rss_one="$(peak_rss_kb "$WORK/one.dat" "$WORK/one.txt")"

echo "== one-basin deck, start to exit, best of 20"
one="$("$TIMED" --runs 20 --remove "$WORK/one.txt" --quiet -- "$EXE" "$WORK/one.dat" "$WORK/one.txt")"
one_bytes="$(stat -c %s "$WORK/one.txt")"

# Held to one processor: timed_run itself runs under taskset, so that the
# runs it starts inherit the processor and no taskset is timed with them.
CPU="${CPU:-0}"
one_true="best_seconds 0"; one1="best_seconds 0"; small1="best_seconds 0"; sample1="best_seconds 0"
if command -v taskset >/dev/null 2>&1; then
  echo "== the same, held to one processor (taskset -c $CPU), best of $RUNS"
  prog1="$(taskset -c "$CPU" "$TIMED" --runs "$RUNS" --remove "$WORK/report.txt" --quiet -- "$EXE" "$WORK/deck.dat" "$WORK/report.txt")"
  floor1="$(taskset -c "$CPU" "$TIMED" --runs "$RUNS" --remove "$WORK/copy.txt" -- cp "$WORK/report.txt" "$WORK/copy.txt")"
  rm -f "$WORK/copy.txt"
  echo "== small decks against true, one processor, best of 200"
  one1="$(taskset -c "$CPU" "$TIMED" --runs 200 --remove "$WORK/one.txt" --quiet -- "$EXE" "$WORK/one.dat" "$WORK/one.txt")"
  small1="$(taskset -c "$CPU" "$TIMED" --runs 200 --remove "$WORK/small.txt" --quiet -- \
              "$EXE" "$ROOT/bench/one_basin.dat" "$WORK/small.txt")"
  sample1="$(taskset -c "$CPU" "$TIMED" --runs 200 --remove "$WORK/sample.txt" --quiet -- \
               "$EXE" "$ROOT/examples/sample.dat" "$WORK/sample.txt")"
  one_true="$(taskset -c "$CPU" "$TIMED" --runs 200 -- true)"
else
  prog1="best_seconds 0"; floor1="best_seconds 0"
fi

# Instructions of a run per 10 MB of report (callgrind), with INSTR=1.
instr_per_10mb=0
if [[ "${INSTR:-0}" == 1 ]] && command -v valgrind >/dev/null 2>&1; then
  echo "== instructions of a run on a deck of about 10 MB of report (callgrind)"
  "$GEN" "$WORK/mid.dat" 0.047 >/dev/null
  refs="$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$EXE" "$WORK/mid.dat" \
            "$WORK/mid.txt" 2>&1 >/dev/null | awk '/refs:/ { gsub(",", "", $NF); print $NF }')"
  instr_per_10mb="$(awk -v r="$refs" -v b="$(stat -c %s "$WORK/mid.txt")" 'BEGIN { print r / (b / 1e7) }')"
  rm -f "$WORK/mid.txt"
fi

region_s=0; region_floor_s=0; region_bytes=0
if command -v parallel >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1; then
  echo "== regional study: 300 decks side by side (GNU parallel), best of $RUNS"
  python3 "$ROOT/bench/regional_study.py" "$WORK/region" 300
  mkdir -p "$WORK/region-out" "$WORK/region-copy"
  # Every deck once, so that the floor has the reports to copy.
  (cd "$WORK/region" && parallel "$EXE" {} "$WORK/region-out/{.}.txt" '>/dev/null' ::: *.dat)
  region_bytes="$(cat "$WORK"/region-out/*.txt | wc -c)"
  region="$("$TIMED" --runs "$RUNS" --quiet -- sh -c \
    "cd '$WORK/region' && parallel '$EXE' {} '$WORK/region-out/{.}.txt' '>/dev/null' ::: *.dat")"
  region_floor="$("$TIMED" --runs "$RUNS" --quiet -- sh -c \
    "cd '$WORK/region-out' && parallel cp {} '$WORK/region-copy/{}' ::: *.txt")"
  region_s="$(value best_seconds <<<"$region")"
  region_floor_s="$(value best_seconds <<<"$region_floor")"
fi

prog_s="$(value best_seconds <<<"$prog")"
floor_s="$(value best_seconds <<<"$floor")"
one_s="$(value best_seconds <<<"$one")"

prog1_s="$(value best_seconds <<<"$prog1")"
floor1_s="$(value best_seconds <<<"$floor1")"
prog1_cpu="$(value best_cpu_seconds <<<"$prog1")"
floor1_cpu="$(value best_cpu_seconds <<<"$floor1")"
one1_s="$(value best_seconds <<<"$one1")"
small1_s="$(value best_seconds <<<"$small1")"
sample1_s="$(value best_seconds <<<"$sample1")"
small_bytes="$(stat -c %s "$WORK/small.txt" 2>/dev/null || echo 0)"
sample_bytes="$(stat -c %s "$WORK/sample.txt" 2>/dev/null || echo 0)"
true_s="$(value best_seconds <<<"$one_true")"

awk -v b="$bytes" -v p="$prog_s" -v f="$floor_s" -v rb="$rss_big" -v ro="$rss_one" \
    -v o="$one_s" -v ob="$one_bytes" -v p1="$prog1_s" -v f1="$floor1_s" \
    -v rs="$region_s" -v rf="$region_floor_s" -v rgb="$region_bytes" \
    -v c1="${prog1_cpu:-0}" -v fc1="${floor1_cpu:-0}" -v o1="${one1_s:-0}" -v t1="${true_s:-0}" \
    -v s1="${small1_s:-0}" -v sb="$small_bytes" -v e1="${sample1_s:-0}" -v eb="$sample_bytes" \
    -v ins="$instr_per_10mb" 'BEGIN {
  mb = b / 1e6
  ratio = p / f
  printf "\nreport size          %.1f MB (%d bytes)\n", mb, b
  printf "designflood          %.3f s   %.1f MB/s\n", p, mb / p
  printf "floor (cp)           %.3f s   %.1f MB/s\n", f, mb / f
  printf "ratio program/floor  %.2f\n", ratio
  printf "peak RSS             %.2f MB on this deck, %.2f MB on the one-basin deck (target 8 MB: %s)\n", \
         rb / 1024, ro / 1024, rb <= 8192 ? "met" : "NOT met"
  printf "one-basin deck       %.3f ms start to exit, report %d bytes (target 2 ms: %s)\n", \
         o * 1000, ob, o <= 0.002 ? "met" : "NOT met"
  if (p1 > 0) {
    printf "one processor, wall  %.3f s against a floor of %.3f s: ratio %.2f (target 3.0: %s)\n", \
           p1, f1, p1 / f1, p1 / f1 <= 3.0 ? "met" : "NOT met"
    if (fc1 > 0)
      printf "one processor, CPU   %.3f s against a floor of %.3f s: ratio %.2f (target 2.5: %s)\n", \
             c1, fc1, c1 / fc1, c1 / fc1 <= 2.5 ? "met" : "NOT met"
  }
  if (t1 > 0) {
    printf "start-up             true %.3f ms; against it, one processor:\n", t1 * 1000
    printf "  METHOD 3, one basin  %.3f ms, report %d bytes: ratio %.2f (target 1.6: %s)\n", \
           s1 * 1000, sb, s1 / t1, s1 / t1 <= 1.6 ? "met" : "NOT met"
    printf "  examples/sample.dat  %.3f ms, report %d bytes: ratio %.2f\n", e1 * 1000, eb, e1 / t1
    printf "  generated one basin  %.3f ms, report %d bytes: ratio %.2f\n", o1 * 1000, ob, o1 / t1
  }
  if (ins > 0)
    printf "instructions         %.1f M per 10 MB of report\n", ins / 1e6
  if (rs > 0)
    printf "regional study       300 decks, %.1f MB of reports: %.3f s against a floor of %.3f s: ratio %.2f\n", \
           rgb / 1e6, rs, rf, rs / rf
}'

if [[ "${MICRO:-0}" == 1 ]]; then
  echo
  echo "== microbenchmarks of the writer"
  "$BUILD/bench/microbench" --benchmark_min_time=0.2
fi
