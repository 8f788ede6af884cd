#!/bin/bash
# The bash completion completes the options, the paper names, folders after
# --charts and file names elsewhere.
# usage: completion.sh COMPLETION_FILE
set -euo pipefail
source "$1"
cd "$(mktemp -d)"
trap 'rm -rf "$PWD"' EXIT
mkdir charts.d
touch deck.dat deck.json
failed=0
# complete WORD... : COMPREPLY for the last word, sorted, on one line
complete_line() {
  COMP_WORDS=(designflood "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _designflood 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
expect() {
  local want=$1; shift
  local got; got=$(complete_line "$@")
  if [[ "$got" != "$want" ]]; then
    echo "designflood $* <TAB>: got '$got', expected '$want'"; failed=1
  fi
}
expect "--charts --check --csv " --c
expect "--paper " --pa
expect "a4 " --paper a
expect "fanfold " --pdf r.pdf --paper = f
expect "a4 fanfold letter " --paper =
expect "charts.d " --charts c
expect "deck.json " --to-cards deck
expect "deck.dat deck.json " --csv d
expect "deck.dat deck.json " d
expect "--help " --he
[[ $failed == 0 ]] && echo "the completion completes options, papers, folders and files"
exit $failed
