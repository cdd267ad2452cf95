#!/bin/sh
# The line and branch figures of src/ after a run of the tests in a build
# with gcov's counters (the coverage preset), which CTest calls before and
# after the tests:
#
#   figures.sh reset BUILD        forget the counts of an earlier run
#   figures.sh report SRC BUILD   print the files not wholly reached, with
#                                 their lines and branches missed, and the
#                                 figures of the whole of src/
#
# Branches the compiler makes for exceptions, and those on lines with no
# code of their own, are left out: no test can take them.
set -eu

case "${1:-}" in
reset)
    find "$2" -name '*.gcda' -delete
    ;;
report)
    root=$2
    build=$3
    command -v gcovr >/dev/null || { echo "gcovr is not installed (sh tools/setup.sh ci)" >&2; exit 1; }
    json=$build/coverage.json
    gcovr --root "$root" --filter "$root/src/" --object-directory "$build" \
        --exclude-unreachable-branches --exclude-throw-branches -j 2 \
        --json "$json" "$build"
    # The text reports list every file; the ones wholly reached are dropped.
    for metric in lines branches; do
        echo "src/ files with $metric not reached:"
        flag=
        [ "$metric" = branches ] && flag=--branches
        gcovr --root "$root" --add-tracefile "$json" $flag --txt - |
            awk 'NF > 1 && $1 ~ /^src\// && $4 != "100%" && $4 != "--%"'
    done
    gcovr --root "$root" --add-tracefile "$json" --print-summary --txt "$build/coverage.txt"
    ;;
*)
    echo "usage: figures.sh reset BUILD | report SRC BUILD" >&2
    exit 2
    ;;
esac
