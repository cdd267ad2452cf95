#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and moves the prefix away
# (an installed tree must not depend on where it was first put), then builds a
# C and a C++ program against it, through the CMake package and through
# pkg-config, each with the shared and with the static library; each program
# must print exactly its expected text and load libvalio.so only when it was
# linked against the shared library.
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
# A build without the shared library (VALIO_SHARED=OFF) installs the rest.
links=(static)
shared_only='^$'
if [ -e "$prefix/$libdir/libvalio.so" ]; then
    links=(shared static)
else
    shared_only='libvalio\.so'
fi
sed "s|@LIBDIR@|$libdir|" "$here/installed_files.expected" | grep -Ev "$shared_only" |
    LC_ALL=C sort >"$work/files.expected"
(cd "$prefix" && find . -type f | sed -e 's|^\./||' -e 's|valioTargets-.*\.cmake$|valioTargets-TYPE.cmake|' |
    LC_ALL=C sort) >"$work/files"
diff -u "$work/files.expected" "$work/files"

# run NAME EXPECTED PROGRAM LINK: the program must succeed and print EXPECTED
# exactly; LINK (shared or static) tells whether it may load libvalio.so.
run() {
    local needed
    needed=$(readelf -d "$3" | grep -c 'NEEDED.*\[libvalio\.so\.1\]' || true)
    if [ "$4" = shared ] && [ "$needed" -ne 1 ]; then
        echo "$1: linked without libvalio.so.1"; exit 1
    elif [ "$4" = static ] && [ "$needed" -ne 0 ]; then
        echo "$1: loads libvalio.so.1"; exit 1
    fi
    LD_LIBRARY_PATH=$prefix/$libdir "$3" >"$work/$1.out"
    diff -u "$here/$2" "$work/$1.out"
}

warn=(-Wall -Wextra -Wpedantic -Werror)
for lang in C CXX; do
    for link in "${links[@]}"; do
        static=OFF
        [ $link = static ] && static=ON
        dir=$work/cmake-$lang-$link
        cmake --no-warn-unused-cli -S "$here/consumer" -B "$dir" -DCONSUMER_LANG=$lang \
            -DVALIO_USE_STATIC_LIBS=$static \
            -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF \
            -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
            -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$cflags" \
            -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" \
            -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >"$dir.log" ||
            { cat "$dir.log"; exit 1; }
        cmake --build "$dir" >>"$dir.log" || { cat "$dir.log"; exit 1; }
    done
done
for link in "${links[@]}"; do
    run cmake-c-$link consumer_c.expected "$work/cmake-C-$link/consumer" $link
    run cmake-cxx-$link consumer_cpp.expected "$work/cmake-CXX-$link/consumer" $link
done

# pkg-config: -lvalio takes the shared library; a static link names the
# archive and adds what --static lists for it.
export PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig"
unset PKG_CONFIG_PATH
read -r -a pc_shared <<<"$(pkg-config --cflags --libs valio)"
read -r -a pc_static <<<"$(pkg-config --static --cflags --libs valio | sed 's/-lvalio\b/-l:libvalio.a/')"
read -r -a cf <<<"$cflags"
read -r -a cxf <<<"$cxxflags"
read -r -a lf <<<"$ldflags"
for link in "${links[@]}"; do
    declare -n pc=pc_$link
    "$cc" "${cf[@]}" -std=c99 "${warn[@]}" "$here/consumer.c" "${pc[@]}" "${lf[@]}" -o "$work/pc-c-$link"
    "$cxx" "${cxf[@]}" -std=c++20 "${warn[@]}" "$here/consumer.cpp" "${pc[@]}" "${lf[@]}" -o "$work/pc-cxx-$link"
    run pc-c-$link consumer_c.expected "$work/pc-c-$link" $link
    run pc-cxx-$link consumer_cpp.expected "$work/pc-cxx-$link" $link
done
