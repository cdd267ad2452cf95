#!/usr/bin/env bash
# Compiles SOURCE (C11 for a .c file, else C++20) with -DCASE and no code
# generation.  With MESSAGEs the
# compile must fail and its diagnostics hold every one of them; without any
# it must succeed.
#
# usage: expect_error.sh COMPILER INCLUDE_DIR SOURCE CASE [MESSAGE...]
set -uo pipefail
compiler=$1 include=$2 source=$3 case=$4
shift 4
case $source in
*.c) standard=-std=c11 ;;
*) standard=-std=c++20 ;;
esac
log=$(LC_ALL=C "$compiler" $standard -fsyntax-only -Wall -Wextra -Wpedantic -I"$include" -D"$case" "$source" 2>&1)
status=$?
if [ $# -eq 0 ]; then
    [ $status -eq 0 ] && exit 0
    printf '%s\n' "$log"
    echo "$case: expected to compile" >&2
    exit 1
fi
if [ $status -eq 0 ]; then
    echo "$case: compiled, expected an error naming $*" >&2
    exit 1
fi
for message in "$@"; do
    if ! grep -qF -- "$message" <<<"$log"; then
        printf '%s\n' "$log"
        echo "$case: the error does not name $message" >&2
        exit 1
    fi
done
