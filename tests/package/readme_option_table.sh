#!/bin/bash
# The README's option table is the one made from the documented options.
# usage: readme_option_table.sh DESIGNFLOOD_MANUAL README.md
set -euo pipefail
made=$("$1" readme)
kept=$(sed -n '/^| option | what it does |$/,/^<!-- end of the option table -->$/p' "$2" | sed '$d')
if [[ "$made" != "$kept" ]]; then
  echo "The README's option table is not the one the options make; put this in its place:"
  echo "$made"
  diff <(echo "$kept") <(echo "$made") || true
  exit 1
fi
echo "the README's option table is the generated one ($(wc -l <<<"$made") lines)"
