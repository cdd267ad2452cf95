#!/usr/bin/env bash
# The whole default run of vantrel as a process against a minimal C stdio
# program that prints the same bytes and loads the same shared libraries,
# measured side by side in one run.  Prints both times and their ratio; the
# goal is a ratio of at most 1.05.
# Usage: bench/startup_compare.sh BUILD_DIR   (built with VANTREL_BENCH=ON)
#
# A run takes well under a millisecond, so a few per cent are a few
# microseconds: both programs run on one processor (the last this script may
# use, unless it was given one already), and in alternating rounds, so that a
# change of the machine's speed or load during the measurement falls on both.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
if command -v taskset >/dev/null; then
  allowed=$(taskset -pc $$ | sed 's/.*: *//')
  case $allowed in
    *[,-]*) exec taskset -c "${allowed##*[,-]}" "$0" "$@" ;;
  esac
fi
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
  csv=$(mktemp) log=$(mktemp)
  trap 'rm -f "$csv" "$log"' EXIT
  # No shell between hyperfine and the programs; standard input is empty, so
  # both prompts take their defaults.  Ten rounds of 300 runs each, the
  # order of the two swapped every round; the ratios are of the sums of the
  # rounds' means and medians.
  rounds=10 base_mean=0 base_median=0 prog_mean=0 prog_median=0
  add() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.9f", a + b }'; }
  us() { awk -v t="$1" -v n="${2:-1}" 'BEGIN { printf "%.1f us", t / n * 1e6 }'; }
  for ((round = 1; round <= rounds; round++)); do
    if ((round % 2 == 1)); then order=("$baseline" "$program"); else order=("$program" "$baseline"); fi
    if ! hyperfine -N --style basic --warmup 30 --runs 300 --export-csv "$csv" "${order[@]}" >"$log" 2>&1; then
      cat "$log" >&2
      exit 2
    fi
    # Columns: command,mean,stddev,median,user,system,min,max (seconds).
    while IFS=, read -r command mean _ median _; do
      if [ "$command" = "$baseline" ]; then
        base_mean=$(add "$base_mean" "$mean") base_median=$(add "$base_median" "$median")
        base_round=$median
      else
        prog_mean=$(add "$prog_mean" "$mean") prog_median=$(add "$prog_median" "$median")
        prog_round=$median
      fi
    done < <(tail -n +2 "$csv")
    echo "round $round, medians: stdio baseline $(us "$base_round"), vantrel $(us "$prog_round")"
  done
  where=
  command -v taskset >/dev/null && where="; on processor $(taskset -pc $$ | sed 's/.*: *//')"
  echo "means: stdio baseline $(us "$base_mean" "$rounds"), vantrel $(us "$prog_mean" "$rounds")$where"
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
