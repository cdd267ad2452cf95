#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang++, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs them, starting from the committed
# corpora.  Inputs that find new paths go to build/fuzz/corpus/<target>,
# failing inputs to build/fuzz/artifacts; the committed corpora are only read.
#
#   fuzz/run.sh SECONDS [TARGET...]
#       each target as one process for SECONDS, all side by side
#   fuzz/run.sh --runs N [--cores C] [--slices S] [TARGET...]
#       each target until N executions, cut into S processes of N/S (default
#       10), at most C processes (default 4) at a time, in the order given
#
# Targets: format scan vpr vin (all by default).  Prints one line per target:
# its executions and their rate, and the coverage of its corpus (committed and
# grown) as libFuzzer counts it: cov, the code edges reached, and ft, the
# finer features; then the first failure of each failed target.  Exits
# non-zero when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: fuzz/run.sh SECONDS [TARGET...] | --runs N [--cores C] [--slices S] [TARGET...]" >&2; exit 2; }

seconds= runs= cores=4 slices=10
if [ "${1:-}" = --runs ]; then
  while [ $# -gt 0 ]; do
    case $1 in
      --runs) runs=${2:?}; shift 2 ;;
      --cores) cores=${2:?}; shift 2 ;;
      --slices) slices=${2:?}; shift 2 ;;
      --*) usage ;;
      *) break ;;
    esac
  done
  [ "$runs" -gt 0 ] && [ "$cores" -gt 0 ] && [ "$slices" -gt 0 ] || usage
else
  seconds=${1:-}
  [ -n "$seconds" ] || usage
  shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(format scan vpr vin)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzz}" >/dev/null

out=build/fuzz
mkdir -p "$out/artifacts" "$out/logs"
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  rm -f "$out/logs/$t".*log
done

# One libFuzzer process of target $1, logging to $2, with its further options.
fuzz_one() {
  local t=$1 log=$2
  shift 2
  "$out/fuzz/${t}_fuzz" "$@" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t-" "$out/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1
}

failed=()
if [ -n "$seconds" ]; then
  pids=()
  for t in "${targets[@]}"; do
    fuzz_one "$t" "$out/logs/$t.log" -max_total_time="$seconds" &
    pids+=($!)
  done
  for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || failed+=("${targets[$i]}")
  done
else
  # Slices of every target in turn, so that all of them advance together.
  # Processes of one target share its corpus directory and pick up each
  # other's finds as they go.
  queue=()
  for ((s = 1; s <= slices; s++)); do
    for t in "${targets[@]}"; do queue+=("$t.$s"); done
  done
  per_slice=$(((runs + slices - 1) / slices))
  declare -A slice_of=()
  for job in "${queue[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do
      wait -n -p done_pid || failed+=("${slice_of[$done_pid]}")
    done
    fuzz_one "${job%.*}" "$out/logs/$job.log" -runs="$per_slice" &
    slice_of[$!]=$job
  done
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do
    wait -n -p done_pid || failed+=("${slice_of[$done_pid]}")
  done
fi

# Sums a final statistic over a target's logs.
stat_sum() {
  cat "$out/logs/$1".*log 2>/dev/null | sed -n "s/^stat::$2: *//p" | awk '{ s += $1 } END { print s + 0 }'
}

# Executions per second of one process: all executions over the seconds all
# processes took (each log gives its executions and their average rate).
one_process_rate() {
  for log in "$out/logs/$1".*log; do
    sed -n 's/^stat::number_of_executed_units: *//p; s/^stat::average_exec_per_sec: *//p' "$log" | paste -sd' '
  done | awk 'NF == 2 && $2 > 0 { n += $1; s += $1 / $2 } END { if (s > 0) printf "%d", n / s; else print "?" }'
}

status=0
for t in "${targets[@]}"; do
  result=ok
  for f in "${failed[@]}"; do [ "${f%.*}" = "$t" ] && result=FAILED; done
  [ $result = ok ] || status=1
  executions=$(stat_sum "$t" number_of_executed_units)
  rate=$(one_process_rate "$t")
  # One pass over the whole corpus measures what it covers.
  coverage=$("$out/fuzz/${t}_fuzz" -runs=0 "$out/corpus/$t" "fuzz/corpus/$t" 2>&1 |
    sed -n 's/.*DONE *cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/cov \1  ft \2  corpus \3/p' | tail -1)
  printf '%-8s %-6s %12s executions %8s/s   %s   logs: %s\n' "$t" "$result" "$executions" "$rate" \
    "${coverage:-cov ?}" "$out/logs/$t.*log"
done
for t in "${targets[@]}"; do
  for log in "$out/logs/$t".*log; do
    grep -A4 -m1 -E 'FUZZ CHECK FAILED|ERROR: ' "$log" || true
  done
done
exit $status
