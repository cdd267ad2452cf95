#!/usr/bin/env bash
# valio as a subproject of a project in C alone (tests/subproject/parent),
# taken in by add_subdirectory and by FetchContent (from an archive of this
# source tree: no network).  In each the parent's program builds and links
# with valio::valio and <valio.h> alone and prints its line, and by default:
# configuring warns of nothing, none of our compile commands carries -Werror
# or our build type's flags, the parent's ctest runs only the parent's test,
# its install and its CPack package hold only the parent's program under the
# parent's name and version, and every cache entry the parent has without us
# keeps its value.  Then the options switch our install and -Werror back on.
#
# usage: subproject_test.sh SOURCE_DIR WORK_DIR CC CXX
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$2
cc=$(command -v "$3") cxx=$(command -v "$4")
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"

fail() { echo "$*" >&2; exit 1; }

# The source tree as a release archive would hold it.
tar -C "$source_dir" --exclude=./build --exclude=./.git -czf "$work/vantrel.tar.gz" .

configure() {  # DIR MODE [ARGS...]
    local dir=$1 mode=$2
    shift 2
    cmake --no-warn-unused-cli -S "$here/parent" -B "$dir" -DPARENT_TAKES_VALIO="$mode" \
        -DVANTREL_SOURCE_DIR="$source_dir" -DVANTREL_ARCHIVE="$work/vantrel.tar.gz" \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >"$dir.log" 2>&1 ||
        { cat "$dir.log"; fail "$dir: configure failed"; }
    if grep -E 'CMake (Warning|Deprecation Warning|Error)' "$dir.log"; then
        cat "$dir.log"
        fail "$dir: configuring the parent gave the warnings above"
    fi
}

# NAME=VALUE lines of a build tree's cache, the tree's own path as BUILD.
# Left out: the count of directories CMake keeps and this test's switch.
cache_entries() {
    grep -E '^[A-Za-z_][A-Za-z0-9_.+-]*:[A-Z]+=' "$1/CMakeCache.txt" | sed -e 's/:[A-Z]*=/=/' -e "s|$1|BUILD|g" |
        grep -Ev '^(CMAKE_NUMBER_OF_MAKEFILES|PARENT_TAKES_VALIO)=' | LC_ALL=C sort
}

configure "$work/none" none
cache_entries "$work/none" >"$work/none.cache"

for mode in add_subdirectory FetchContent; do
    dir=$work/$mode
    configure "$dir" "$mode"
    cmake --build "$dir" -j 4 >>"$dir.log" 2>&1 || { cat "$dir.log"; fail "$mode: build failed"; }

    [ "$("$dir/app")" = "share = 0.125" ] || fail "$mode: the parent's program printed $("$dir/app")"

    # Every compile command of ours: no -Werror, no hardening, and the
    # parent's (empty) build type, so no optimisation or debug flags of one
    # of ours; no link of the parent's binds at load.
    grep -q '"command".*vpr\.cpp' "$dir/compile_commands.json" || fail "$mode: no compile command of ours"
    if grep -E '"command".*(-Werror|-O[0-3s]|-g\b|-DNDEBUG|-fstack-protector|_FORTIFY_SOURCE)' \
        "$dir/compile_commands.json"; then
        fail "$mode: a compile command above carries -Werror, hardening or a build type's flags"
    fi
    if grep -rE -e '-z,(now|relro)' --include=link.txt --include=build.ninja "$dir"; then
        fail "$mode: a link above carries our hardening"
    fi

    tests=$(cd "$dir" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
    [ "$tests" = "parent_app " ] || fail "$mode: the parent's ctest lists: $tests"

    cmake --install "$dir" --prefix "$work/$mode-prefix" >/dev/null
    installed=$(cd "$work/$mode-prefix" && find . -type f -o -type l | LC_ALL=C sort | tr '\n' ' ')
    [ "$installed" = "./bin/app " ] || fail "$mode: the parent's install put: $installed"

    (cd "$dir" && cpack -B "$dir/packages" >/dev/null)
    packaged=$(cd "$dir/packages" && ls ./*.tar.gz)
    [ "$packaged" = "./parent-0.1.1-Linux.tar.gz" ] || fail "$mode: the parent's package is $packaged"
    content=$(tar -tzf "$dir/packages/$packaged" | grep -v '/$' | tr '\n' ' ')
    [ "$content" = "parent-0.1.1-Linux/bin/app " ] || fail "$mode: the parent's package holds: $content"

    # Entries the parent has without us keep their values; ours are new ones.
    cache_entries "$dir" >"$dir.cache"
    changed=$(LC_ALL=C comm -23 "$work/none.cache" "$dir.cache" | tr '\n' ' ')
    [ -z "$changed" ] || fail "$mode: cache entries of the parent changed or went: $changed"
done

# The parent may ask for our install rules, our -Werror and our hardening,
# which then hold for our code alone.
dir=$work/add_subdirectory
configure "$dir" add_subdirectory -DVALIO_INSTALL=ON -DVANTREL_WERROR=ON -DVANTREL_HARDENING=ON
cmake --build "$dir" -j 4 >>"$dir.log" 2>&1 || { cat "$dir.log"; fail "opt-in: build failed"; }
grep -q '"command".*-Werror.*vpr\.cpp' "$dir/compile_commands.json" || fail "VANTREL_WERROR=ON: no -Werror"
grep -q '"command".*-fstack-protector-strong.*vpr\.cpp' "$dir/compile_commands.json" ||
    fail "VANTREL_HARDENING=ON: our code is not hardened"
if grep -E '"command".*-fstack-protector.*app\.c' "$dir/compile_commands.json"; then
    fail "VANTREL_HARDENING=ON: the parent's program above is compiled with our hardening"
fi
cmake --install "$dir" --prefix "$work/opt-in-prefix" >/dev/null
for file in include/valio.h lib/libvalio.a; do
    [ -f "$work/opt-in-prefix/$file" ] || fail "VALIO_INSTALL=ON: no $file installed"
done
[ ! -e "$work/opt-in-prefix/bin/vantrel" ] || fail "VALIO_INSTALL=ON installed vantrel"
echo "subproject checks passed: add_subdirectory, FetchContent, opt-in"
