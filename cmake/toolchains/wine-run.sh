#!/bin/sh
# Runs a Windows program under wine, quietly and without a display, in the
# wine prefix PREFIX.  The first run of a build sets the prefix up (under a
# lock, as CTest starts several at once); later runs only use it.
#
# usage: wine-run.sh PREFIX PROGRAM [ARGUMENT...]
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    flock "$prefix/.setup.lock" sh -c \
        '[ -f "$WINEPREFIX/system.reg" ] || { wine wineboot --init && wineserver --wait; }' \
        </dev/null >/dev/null 2>&1
fi
exec wine "$@"
