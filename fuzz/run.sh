#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang++, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each of them at the same time for
# SECONDS, starting from its committed corpus.  Inputs that find new paths go
# to build/fuzz/corpus/<target>, failing inputs to build/fuzz/artifacts; the
# committed corpora are only read.  Prints one line per target with its
# executions; exits non-zero when any target failed.
#
#   fuzz/run.sh SECONDS [TARGET...]      targets: format scan vpr vin
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(format scan vpr vin)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzz}" >/dev/null

out=build/fuzz
mkdir -p "$out/artifacts" "$out/logs"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  "$out/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-" \
    "$out/corpus/$t" "fuzz/corpus/$t" >"$out/logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/logs/$t.log" | tail -1)
  printf '%-8s %-6s %12s executions %8s/s   log: %s\n' "$t" "$result" "${runs:-?}" "${speed:-?}" "$out/logs/$t.log"
  if [ $result = FAILED ]; then grep -A4 -m1 -E 'FUZZ CHECK FAILED|ERROR: ' "$out/logs/$t.log" || true; fi
done
exit $status
