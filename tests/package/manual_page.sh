#!/bin/bash
# man renders the manual page without a warning, and it shows every option
# and every exit status that --help shows.
# usage: manual_page.sh DESIGNFLOOD MANUAL_PAGE
set -euo pipefail
if ! command -v man >/dev/null; then
  echo "SKIP: man is not installed (apt-get install man-db)"
  exit 77
fi
warnings=$(MANWIDTH=80 man --warnings -l "$2" 2>&1 >/dev/null)
if [[ -n "$warnings" ]]; then
  echo "man warns of the page:"; echo "$warnings"; exit 1
fi
shown=$(MANWIDTH=80 man -l "$2" | col -b)
missing=0
# Every entry of --help: a line of two spaces and an option or a status.
while IFS= read -r entry; do
  if ! grep -qF -- "$entry" <<<"$shown"; then
    echo "the manual page does not show $entry"; missing=1
  fi
done < <("$1" --help | sed -n 's/^  \([-0-9][^ ]*\( [A-Z][^ ]*\)\{0,1\}\).*/\1/p' | sed 's/,$//')
[[ $missing == 0 ]] || exit 1
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
  grep -qx "$section" <<<"$shown" || { echo "no section $section"; exit 1; }
done
echo "the manual page shows every entry of --help"
