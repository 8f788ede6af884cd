#!/usr/bin/env bash
# Rewrites the expected files of the golden test (tests/e2e/golden_test.cpp)
# from the program as it is built now:
#
#   tests/golden/update.sh [BUILD_FOLDER]      (default: build)
#
# A golden file may be changed only when you can name the rule of the report
# format that makes the new bytes right: the layout of the record, the field
# conversion, the carriage control, the formula of the value.  A change that
# only follows the program is not a reason; find the cause first.  The test
# runs the decks exactly as it compares them, so after this script
# `git diff --stat tests/golden` shows every file that moved; look at each
# difference before committing it, and say in the commit message which rule
# it follows.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"

cmake --build "$build" --target designflood e2e_tests >/dev/null
DF_GOLDEN_UPDATE=1 "$build/tests/e2e_tests" --gtest_filter='Decks/Golden.*:GoldenGenerated.*' --gtest_brief=1
git -C "$root" status --short -- tests/golden
