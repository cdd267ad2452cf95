#!/usr/bin/env bash
# Runs vantrel of a cross build under its emulator and vantrel of the build's
# own machine on the same random answers, and compares standard output,
# standard error and exit status byte for byte; then the same for
# tests/value_dump, which prints what cf, prec, vpr, vin, the formatter and
# the scanner give for as many random values, specs, formats, texts and
# answers each.
#
#   tools/cross_compare.sh PRESET [RUNS [SEED [JOBS]]]
#
# PRESET is a cross preset already built (build/PRESET/vantrel, and its host
# process tests, which hold the emulator's command); the reference is
# build/test/vantrel, else build/release/vantrel.  RUNS (10000) dialogues are
# made from SEED (1): each answer is a random number text of any size and
# form, or one of the texts the stops and the limits turn on (zero, infinity,
# NaN, the range's ends, an empty, overlong or unreadable answer, no newline
# at the end).  Prints the count of runs, the stops and exit statuses seen,
# and every run that differs (its answers, then both outcomes); exits with 1
# when one does, or when the dumps differ (their first differing lines).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: tools/cross_compare.sh PRESET [RUNS [SEED [JOBS]]]}
runs=${2:-10000}
seed=${3:-1}
jobs=${4:-$(nproc)}

target=build/$preset/vantrel
[ -x "$target" ] || target=build/$preset/vantrel.exe
[ -x "$target" ] || { echo "no vantrel in build/$preset" >&2; exit 2; }
reference=build/test/vantrel
[ -x "$reference" ] || reference=build/release/vantrel
[ -x "$reference" ] || { echo "no vantrel in build/test or build/release" >&2; exit 2; }
target_dump=build/$preset/tests/value_dump
[ -x "$target_dump" ] || target_dump=build/$preset/tests/value_dump.exe
reference_dump=$(dirname "$reference")/tests/value_dump
[ -x "$target_dump" ] && [ -x "$reference_dump" ] || { echo "no tests/value_dump beside both programs" >&2; exit 2; }
cache=build/$preset/tests/host/CMakeCache.txt
emulator=$(sed -n 's/^VANTREL_EMULATOR:[A-Z]*=//p' "$cache" 2>/dev/null | tr '|' ' ')
[ -n "$emulator" ] || { echo "no emulator in $cache" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The answers of run i in $work/in/i.
mkdir "$work/in"
awk -v runs="$runs" -v seed="$seed" -v dir="$work/in" '
function pick(n) { return int(rand() * n) }
function digits(n,   s, i) { s = ""; for (i = 0; i < n; ++i) s = s pick(10); return s }
function number(   s, form) {
    s = pick(4) == 0 ? "-" : (pick(10) == 0 ? "+" : "")
    form = pick(6)
    if (form == 0) s = s digits(1 + pick(3))
    else if (form == 1) s = s digits(1 + pick(2)) "." digits(1 + pick(9))
    else if (form == 2) s = s "0." digits(pick(12)) digits(1 + pick(8))
    else if (form == 3) s = s digits(1) "." digits(pick(17)) "e" (pick(2) ? "-" : "") pick(330)
    else if (form == 4) s = s digits(1 + pick(20))
    else s = s "." digits(1 + pick(6)) (pick(2) ? "e" (pick(2) ? "-" : "+") pick(40) : "")
    return s
}
function special(   k) {
    k = pick(24)
    if (k == 0) return ""
    if (k == 1) return "0"
    if (k == 2) return "-0"
    if (k == 3) return "inf"
    if (k == 4) return "-inf"
    if (k == 5) return "nan"
    if (k == 6) return "-nan"
    if (k == 7) return "1e308"
    if (k == 8) return "-1.7976931348623157e308"
    if (k == 9) return "1.8e308"
    if (k == 10) return "4.9e-324"
    if (k == 11) return "2.2250738585072014e-308"
    if (k == 12) return "1e-320"
    if (k == 13) return digits(45)
    if (k == 14) return "abc"
    if (k == 15) return "1,5"
    if (k == 16) return " 2"
    if (k == 17) return "3x"
    if (k == 18) return "1e400"
    if (k == 19) return "0x1p3"
    if (k == 20) return "1.5\r"
    if (k == 21) return "99999999999999999999999999999999999999"
    if (k == 22) return "1e-5"
    return "0.5"
}
function answer() { return pick(3) == 0 ? special() : number() }
BEGIN {
    srand(seed)
    for (i = 0; i < runs; ++i) {
        f = dir "/" i
        shape = pick(10)
        first = answer()
        second = answer()
        if (shape == 0) printf "%s\n", first > f                  # the second answer at end of input
        else if (shape == 1) printf "%s\n%s", first, second > f   # no newline at the end
        else if (shape == 2) printf "" > f                        # no input at all
        else printf "%s\n%s\n", first, second > f
        close(f)
    }
}'

# Each worker runs both programs on its share of the runs and writes one
# line a run: its number, then "same" or "differs", then the status.
compare_runs() {
    local i r t
    for i; do
        r="$work/out/$i.ref"
        t="$work/out/$i.tgt"
        set +e
        "$reference" <"$work/in/$i" >"$r.out" 2>"$r.err"
        echo $? >"$r.status"
        # shellcheck disable=SC2086 # the emulator's words
        $emulator "$target" <"$work/in/$i" >"$t.out" 2>"$t.err"
        echo $? >"$t.status"
        set -e
        if cmp -s "$r.out" "$t.out" && cmp -s "$r.err" "$t.err" && cmp -s "$r.status" "$t.status"; then
            echo "$i same $(cat "$r.status")"
            rm -f "$r".* "$t".*
        else
            echo "$i differs $(cat "$r.status") $(cat "$t.status")"
        fi
    done
}
export -f compare_runs
export work reference target emulator
mkdir "$work/out"
seq 0 $((runs - 1)) | xargs -P "$jobs" -n 100 bash -c 'compare_runs "$@"' _ >"$work/results"

differ=$(awk '$2 == "differs"' "$work/results" | wc -l)
echo "$preset: $runs runs against $reference, $differ differ"
echo "exit statuses:" $(awk '{ print $3 }' "$work/results" | sort -n | uniq -c | awk '{ printf "%s x%s, ", $2, $1 }' | sed 's/, $//')
awk '$2 == "differs" { print $1 }' "$work/results" | sort -n | head -20 | while read -r i; do
    echo "--- run $i, answers:"
    od -c "$work/in/$i" | head -5
    for side in ref tgt; do
        echo "$side: exit status $(cat "$work/out/$i.$side.status"), standard error:"
        head -c 300 "$work/out/$i.$side.err" | od -c | head -8
    done
    echo "standard output, reference (<) and target (>):"
    diff <(od -c "$work/out/$i.ref.out") <(od -c "$work/out/$i.tgt.out") | head -12 || true
done

# The library's own calls, RUNS of each kind.
"$reference_dump" "$seed" "$runs" >"$work/dump.ref"
# shellcheck disable=SC2086 # the emulator's words
$emulator "$target_dump" "$seed" "$runs" >"$work/dump.tgt"
dump_lines=$(wc -l <"$work/dump.ref")
if cmp -s "$work/dump.ref" "$work/dump.tgt"; then
    echo "value_dump: $runs of each call, $dump_lines lines, the same bytes"
    dumps_differ=0
else
    echo "value_dump: $runs of each call, $dump_lines lines, differ:"
    diff "$work/dump.ref" "$work/dump.tgt" | head -20 || true
    dumps_differ=1
fi
[ "$differ" -eq 0 ] && [ "$dumps_differ" -eq 0 ]
