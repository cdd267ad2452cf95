#!/bin/bash
# Holds two builds of value_compare against each other over the same seeds:
#   compare.sh OLD NEW COUNT SEED...
# Prints one line a seed and kind; exits 1 at the first difference, which
# cmp shows by byte and line.
set -eu
old=$1 new=$2 count=$3
shift 3
status=0
for seed in "$@"; do
  for kind in vpr prec format scan vin; do
    if cmp <("$old" "$seed" "$count" "$kind" </dev/null) <("$new" "$seed" "$count" "$kind" </dev/null); then
      echo "seed $seed $kind: $count cases, no difference"
    else
      echo "seed $seed $kind: DIFFERENT"
      status=1
    fi
  done
done
exit $status
