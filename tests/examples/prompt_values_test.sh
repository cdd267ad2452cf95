#!/usr/bin/env bash
# Runs an example program on each NAME.in of DIR as its
# standard input; it must exit with 0 and print exactly NAME.expected.
#
# usage: prompt_values_test.sh DIR [EMULATOR...] PROGRAM
set -euo pipefail
dir=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for input in "$dir"/*.in; do
    "$@" <"$input" >"$out"
    diff -u "${input%.in}.expected" "$out"
done
