#!/usr/bin/env bash
# Runs an example program on each NAME.in of DIR as its
# standard input; it must exit with 0 and print exactly NAME.expected.
#
# usage: prompt_values_test.sh PROGRAM DIR
set -euo pipefail
program=$1 dir=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for input in "$dir"/*.in; do
    "$program" <"$input" >"$out"
    diff -u "${input%.in}.expected" "$out"
done
