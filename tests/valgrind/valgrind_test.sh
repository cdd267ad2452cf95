#!/usr/bin/env bash
# vantrel under memcheck: the default answers and a file of hostile input
# (a 1 MB line, CR LF, invalid UTF-8, NUL bytes, every byte value) must run
# without a memory error.  Exits 77 (skipped) when valgrind is missing.
set -euo pipefail
vantrel=${1:?usage: $0 VANTREL}
here=$(cd "$(dirname "$0")" && pwd)
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '\n\n' >"$work/default"
{
  head -c 1048576 /dev/zero | tr '\0' '7'
  printf '\n2\r\n\xff\xfe\xc0\x80 1\0x\n'
  for i in $(seq 0 255); do printf "\\x$(printf %02x "$i")"; done
} >"$work/hostile"

status=0
for answers in default hostile; do
  if ! valgrind -q --error-exitcode=1 --leak-check=full \
      --suppressions="$here/static-glibc.supp" "$vantrel" <"$work/$answers" >/dev/null; then
    echo "memcheck reported errors for the $answers answers"
    status=1
  fi
done
exit $status
