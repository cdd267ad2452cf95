#!/bin/sh
# Installs from Debian's archive what one step needs, as root or through sudo:
#
#   sh tools/setup.sh build   a C and C++ compiler, CMake and make
#   sh tools/setup.sh test    that, and what the tests use
#   sh tools/setup.sh ci      that, and what CI checks besides
#
# Packages already installed are left alone; nothing is fetched when none is
# missing.  The package lists are refreshed first, as a new system has none.
set -eu

build="cmake make g++"
# GoogleTest and Benchmark, tmux for the terminal test, pkg-config for the
# install tests, groff for the man page, valgrind for the memcheck run.
test="$build libgtest-dev libgmock-dev libbenchmark-dev tmux pkg-config groff-base valgrind"
# clang for the fuzz targets and clang-tidy, hyperfine for the start-up
# comparison, dpkg-dev, file and lintian for the Debian packages, debootstrap
# for the README's commands on a new system.
ci="$test clang clang-tidy libclang-rt-14-dev hyperfine dpkg-dev file lintian debootstrap"

case "${1:-}" in
build) wanted=$build ;;
test) wanted=$test ;;
ci) wanted=$ci ;;
*) echo "usage: sh tools/setup.sh build|test|ci" >&2; exit 2 ;;
esac

missing=
for package in $wanted; do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing="$missing $package"
done
[ -n "$missing" ] || exit 0

as_root=
[ "$(id -u)" -eq 0 ] || as_root=sudo
echo "Installing:$missing"
$as_root apt-get -o DPkg::Lock::Timeout=900 update
# shellcheck disable=SC2086 # one word a package
$as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y \
    --no-install-recommends $missing
