#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and moves the prefix away
# (an installed tree must not depend on where it was first put), then builds a
# C and a C++ program against it, once through the CMake package and once
# through pkg-config; each program must print exactly its expected text.
#
# usage: install_test.sh BUILD_DIR LIBDIR CC CXX CFLAGS CXXFLAGS LDFLAGS
# (the compilers and flags of the build, so a sanitizer build links its own
# runtime into the programs too)
set -euo pipefail
build=$1 libdir=$2 cc=$3 cxx=$4 cflags=$5 cxxflags=$6 ldflags=$7
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "$build/install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/stage" >/dev/null
mv "$work/stage" "$work/prefix"
prefix=$work/prefix

# The exported targets have one file per build type: valioTargets-<type>.cmake.
sed "s|@LIBDIR@|$libdir|" "$here/installed_files.expected" | LC_ALL=C sort >"$work/files.expected"
(cd "$prefix" && find . -type f | sed -e 's|^\./||' -e 's|valioTargets-.*\.cmake$|valioTargets-TYPE.cmake|' |
    LC_ALL=C sort) >"$work/files"
diff -u "$work/files.expected" "$work/files"

# run NAME EXPECTED PROGRAM: the program must succeed and print EXPECTED exactly.
run() {
    "$3" >"$work/$1.out"
    diff -u "$here/$2" "$work/$1.out"
}

warn=(-Wall -Wextra -Wpedantic -Werror)
for lang in C CXX; do
    cmake --no-warn-unused-cli -S "$here/consumer" -B "$work/cmake-$lang" -DCONSUMER_LANG=$lang \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF \
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$cflags" \
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" \
        -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >"$work/cmake-$lang.log" ||
        { cat "$work/cmake-$lang.log"; exit 1; }
    cmake --build "$work/cmake-$lang" >>"$work/cmake-$lang.log" ||
        { cat "$work/cmake-$lang.log"; exit 1; }
done
run cmake-c consumer_c.expected "$work/cmake-C/consumer"
run cmake-cxx consumer_cpp.expected "$work/cmake-CXX/consumer"

export PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig"
unset PKG_CONFIG_PATH
read -r -a pc <<<"$(pkg-config --cflags --libs valio)"
read -r -a cf <<<"$cflags"
read -r -a cxf <<<"$cxxflags"
read -r -a lf <<<"$ldflags"
"$cc" "${cf[@]}" -std=c99 "${warn[@]}" "$here/consumer.c" "${pc[@]}" "${lf[@]}" -o "$work/pc-c"
"$cxx" "${cxf[@]}" -std=c++20 "${warn[@]}" "$here/consumer.cpp" "${pc[@]}" "${lf[@]}" -o "$work/pc-cxx"
run pc-c consumer_c.expected "$work/pc-c"
run pc-cxx consumer_cpp.expected "$work/pc-cxx"
