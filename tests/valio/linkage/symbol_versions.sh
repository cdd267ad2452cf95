#!/usr/bin/env bash
# The shared library's dynamic symbols as objdump -T shows them: each
# defined name with the version that brought it, exactly EXPECTED.
# usage: symbol_versions.sh OBJDUMP LIBRARY EXPECTED
set -euo pipefail
objdump=$1 library=$2 expected=$3
# On 64-bit POWER a function's local entry point ("0x60", its st_other)
# stands between the version and the name.
"$objdump" -T "$library" |
    awk '$NF != "" && $0 !~ /\*UND\*/ && NF >= 6 && $2 == "g" {
        version = $(NF - 1)
        if (version ~ /^0x[0-9a-f]+$/) version = $(NF - 2)
        print version, $NF
    }' |
    LC_ALL=C sort | diff -u "$expected" -
