#!/usr/bin/env bash
# Each file loads libc and libm and nothing else: no C++ runtime, no
# libgcc_s, and vantrel not libvalio.so either (valio is linked in).  The
# dynamic loader, which runs every dynamic program anyway, does not count:
# on arm64 and MIPS (whose loader is ld.so.1) the stack protector's guard
# lives there, so a hardened build names it.
# usage: needed_test.sh FILE...
set -euo pipefail
status=0
for file; do
    needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | { grep -Ev '^(ld-linux[-a-z0-9_]*|ld)\.so\.[0-9]+$' || true; } |
        LC_ALL=C sort | tr '\n' ' ')
    if [ "$needed" != "libc.so.6 libm.so.6 " ]; then
        echo "$file loads: $needed"
        status=1
    fi
done
exit $status
