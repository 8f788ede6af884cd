#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60), all at once, each on its
# own grown corpus (build-fuzz/corpus/<target>, started from the committed
# seeds in fuzz/corpus/<target>; the whole run also from examples/).  A
# crash, a hang (an input running longer than 5 s) or a sanitizer report
# fails the script; the input that caused it is left in
# build-fuzz/artifacts/<target>/.
#   fuzz/run.sh [SECONDS] [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build-fuzz}"
"$root/fuzz/build.sh" "$build" >/dev/null

targets=(card_reader list_reader layout_writer whole_run deck_data)
pids=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  seeds=("$root/fuzz/corpus/$t")
  extra=()
  if [[ $t == whole_run || $t == deck_data ]]; then
    seeds+=("$root/examples")
    extra+=(-dict="$root/fuzz/whole_run.dict")
  fi
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
    "$build/fuzz/fuzz_$t" "$corpus" "${seeds[@]}" \
      -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=8192 \
      -artifact_prefix="$artifacts/" -print_final_stats=1 "${extra[@]}" \
      >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for k in "${!targets[@]}"; do
  t=${targets[$k]}
  if wait "${pids[$k]}"; then
    echo "fuzz_$t: $(grep -E 'stat::number_of_executed_units' "$build/fuzz-$t.log" | awk '{print $2}') runs," \
         "corpus $(ls "$build/corpus/$t" | wc -l) inputs, no finding"
  else
    echo "fuzz_$t: FINDING, see $build/fuzz-$t.log and $build/artifacts/$t/" >&2
    tail -40 "$build/fuzz-$t.log" >&2
    failed=1
  fi
done
exit $failed
