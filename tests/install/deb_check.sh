#!/usr/bin/env bash
# Builds the .deb packages of a build tree, installs them on this machine
# (root only) and checks what they put there: the installed vantrel prints the
# default dialogue for two empty answers, and a C program builds against the
# installed libvalio-dev through pkg-config and prints its expected text.
#
# usage: deb_check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=$build/packages
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$build/cpack.log" ||
    { cat "$build/cpack.log"; exit 1; }
dpkg -i "$out"/vantrel_*.deb "$out"/libvalio-dev_*.deb >/dev/null

printf '\n\n' | /usr/bin/vantrel >"$out/dialogue"
cmp "$here/default_dialogue.expected" "$out/dialogue"

# The valio.pc of the package, not one that another install left earlier on
# the search path.
pc_dir=$(dirname "$(dpkg -L libvalio-dev | grep '/valio\.pc$')")
read -r -a pc <<<"$(PKG_CONFIG_LIBDIR=$pc_dir PKG_CONFIG_PATH='' pkg-config --cflags --libs valio)"
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/consumer.c" "${pc[@]}" -o "$out/consumer"
"$out/consumer" | cmp "$here/consumer_c.expected" -
echo "packages installed and checked: $(cd "$out" && echo *.deb)"
