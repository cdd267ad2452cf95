#!/usr/bin/env bash
# The whole default run of vantrel as a process against a minimal C stdio
# program that prints the same bytes and loads the same shared libraries,
# measured side by side in one run.  Prints both times and their ratio; the
# goal is a ratio of at most 1.05.
# Usage: bench/startup_compare.sh BUILD_DIR   (built with VANTREL_BENCH=ON)
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
program=$build/vantrel
baseline=$build/bench/stdio_baseline
for exe in "$program" "$baseline"; do
  [ -x "$exe" ] || { echo "$0: $exe is not built" >&2; exit 2; }
done
if ! cmp -s <("$program" </dev/null) <("$baseline"); then
  echo "$0: the two programs do not print the same bytes" >&2
  exit 2
fi

# Both must load the same libraries, or the comparison says nothing.
needed() { readelf -d "$1" 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | LC_ALL=C sort | tr '\n' ' '; }
if command -v readelf >/dev/null; then
  if [ "$(needed "$program")" != "$(needed "$baseline")" ]; then
    echo "$0: vantrel loads [$(needed "$program")], the baseline [$(needed "$baseline")]" >&2
    exit 2
  fi
  echo "both load: $(needed "$program")"
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

if command -v hyperfine >/dev/null; then
  csv=$(mktemp)
  trap 'rm -f "$csv"' EXIT
  # No shell between hyperfine and the programs; standard input is empty, so
  # both prompts take their defaults.
  hyperfine -N --style basic --warmup 50 --runs 2000 --export-csv "$csv" \
    "$baseline" "$program"
  # Columns: command,mean,stddev,median,user,system,min,max (seconds).
  base_mean=$(awk -F, 'NR == 2 { print $2 }' "$csv")
  base_median=$(awk -F, 'NR == 2 { print $4 }' "$csv")
  prog_mean=$(awk -F, 'NR == 3 { print $2 }' "$csv")
  prog_median=$(awk -F, 'NR == 3 { print $4 }' "$csv")
  echo "vantrel / stdio baseline: mean $(ratio "$prog_mean" "$base_mean"), median $(ratio "$prog_median" "$base_median")"
else
  # Alternating blocks of runs, so that a change of machine load hits both.
  runs=200 blocks=5 base=0 prog=0
  elapsed() {
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$1" </dev/null >/dev/null; done
    end=$(date +%s%N)
    echo $((end - start))
  }
  for ((b = 0; b < blocks; b++)); do
    base=$((base + $(elapsed "$baseline")))
    prog=$((prog + $(elapsed "$program")))
  done
  n=$((runs * blocks))
  echo "stdio baseline: $((base / n / 1000)) us per run; vantrel: $((prog / n / 1000)) us per run"
  echo "vantrel / stdio baseline: $(ratio "$prog" "$base") (each run includes the shell's fork and exec)"
fi
