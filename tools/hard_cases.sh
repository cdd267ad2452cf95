#!/bin/sh
# Builds tools/hard_cases.cpp as the library is built (IEEE doubles, no
# fused multiply-add), runs its regions side by side and measures every
# candidate with the mpmath reference.  Prints each region's candidates,
# nearest a midpoint first, to OUT_DIR/REGION.txt, and the table rows of the
# N nearest (default 6) to standard output.
# Usage: tools/hard_cases.sh OUT_DIR [N]
set -eu
out=${1:?usage: $0 OUT_DIR [N]}
rows=${2:-6}
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
${CXX:-g++} -std=c++20 -O2 -ffp-contract=off -I"$top/src" "$top/tools/hard_cases.cpp" \
    "$top/src/floating/double_double_math.cpp" -o "$out/hard_cases"
# region and size: the exponent the arcsine's search stops below, the count
# of doubles below 1 and on each side of pi/2 and of each power of ten, and
# of the cosine's midpoint crossings near 0; the exponent its search near
# pi/2 stops below; the doubles on each side of 1 for the logarithm.
set -- asin0 -15 asin1 16777216 cos0 16777216 cospi2 16777216 cospi2x -16 log10 32768 \
    log10one 268435456
while [ $# -gt 0 ]; do
    region=$1 size=$2
    shift 2
    ( "$out/hard_cases" "$region" "$size" 2>"$out/$region.count" |
        /usr/bin/python3 "$top/tools/rounded_math_reference.py" 2>"$out/$region.error" |
        sort -t' ' -k5,5 -g >"$out/$region.txt" ) &
done
wait
cat "$out"/*.count >&2
for f in "$out"/*.error; do sed "s|^# |# $(basename "$f" .error), |" "$f"; done >&2
cat "$out"/*.txt | awk '{ print $1, $2, $3 }' | /usr/bin/python3 "$top/tools/rounded_math_reference.py" --table "$rows"
