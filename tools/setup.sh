#!/bin/sh
# Installs from Debian's archive what one step needs, as root or through sudo:
#
#   sh tools/setup.sh build   a C and C++ compiler, CMake and Ninja
#   sh tools/setup.sh test    that, and what the tests use
#   sh tools/setup.sh cross   that, and the cross compilers and emulators
#                             of the cross presets
#   sh tools/setup.sh ci      all of these, and what CI checks besides
#   sh tools/setup.sh reference  that, and mpmath for the reference of the
#                             rounded functions' tests (tools/hard_cases.sh)
#
# Packages already installed are left alone; nothing is fetched when none is
# missing.  The package lists are refreshed first, as a new system has none.
set -eu

build="cmake ninja-build g++"
# make for the parent projects of the subproject and install tests,
# GoogleTest and Benchmark, the benchmarks' peers ({fmt}, fast_float,
# double-conversion), tmux for the terminal test, pkg-config for the
# install tests, groff for the man page, valgrind for the memcheck run.
test="$build make libgtest-dev libgmock-dev libbenchmark-dev libfmt-dev libfast-float-dev libdouble-conversion-dev tmux pkg-config groff-base valgrind"
# Debian's cross compilers for 32-bit x86, 64-bit Arm, 32-bit Arm with and
# without a floating-point unit, 32- and 64-bit MIPS, POWER, IBM Z and RISC-V
# Linux and for Windows, qemu and wine to run their programs (GoogleTest's
# sources come with libgtest-dev).
cross="$test g++-i686-linux-gnu g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-arm-linux-gnueabi
    g++-mipsel-linux-gnu g++-mips64el-linux-gnuabi64 g++-powerpc64le-linux-gnu g++-s390x-linux-gnu
    g++-riscv64-linux-gnu g++-mingw-w64-x86-64-posix qemu-user-static wine wine64"
# clang for the fuzz targets and clang-tidy, hyperfine for the start-up
# comparison, dpkg-dev, file and lintian for the Debian packages, debootstrap
# for the README's commands on a new system, gcovr for the coverage figures.
ci="$cross clang clang-tidy libclang-rt-14-dev hyperfine dpkg-dev file lintian debootstrap gcovr"
# The rounded functions' expected bits come from mpmath; the tests carry
# them as literals, so CI needs it not.
reference="$build python3 python3-mpmath"

case "${1:-}" in
build) wanted=$build ;;
test) wanted=$test ;;
cross) wanted=$cross ;;
ci) wanted=$ci ;;
reference) wanted=$reference ;;
*) echo "usage: sh tools/setup.sh build|test|cross|ci|reference" >&2; exit 2 ;;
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
