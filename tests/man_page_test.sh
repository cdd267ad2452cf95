#!/usr/bin/env bash
# The man page must render without a single warning from groff.
# usage: man_page_test.sh GROFF PAGE
set -euo pipefail
out=$("$1" -man -Tutf8 -ww -z "$2" 2>&1)
if [ -n "$out" ]; then
    printf '%s\n' "$out"
    exit 1
fi
