#!/usr/bin/env bash
# The shared library's dynamic symbols as objdump -T shows them: each
# defined name with the version that brought it, exactly EXPECTED.
# usage: symbol_versions.sh OBJDUMP LIBRARY EXPECTED
set -euo pipefail
objdump=$1 library=$2 expected=$3
"$objdump" -T "$library" | awk '$NF != "" && $0 !~ /\*UND\*/ && NF >= 6 && $2 == "g" { print $(NF-1), $NF }' |
    LC_ALL=C sort | diff -u "$expected" -
