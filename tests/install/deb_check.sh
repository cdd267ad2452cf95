#!/usr/bin/env bash
# The Debian packages of a release build tree: built with cpack, inspected,
# checked by lintian, then (as root) installed and used.
#
#   names     vantrel, libvalio1 and libvalio-dev, of the project's version
#   contents  exactly the files of deb/<package>.files (with the multiarch
#             directory)
#   library   SONAME libvalio.so.1, exporting only deb/libvalio1.symbols,
#             needing libc and libm alone
#   program   a dynamic executable that needs libc and libm alone
#   depends   libvalio-dev on libvalio1 of the same version
#   multiarch libvalio1 and libvalio-dev Multi-Arch: same, every file of
#             theirs outside lib/<multiarch>/ a copy of a source file
#   valio.pc  prefix=/usr; in use, pkg-config gives no -I or -L for it
#   man page  every file it names shipped by vantrel
#   hardened  library and program bound at load (BIND_NOW), with GNU_RELRO,
#             the stack protector and checked C library calls; vantrel PIE
#   lintian   --pedantic: no error and no warning
#   in use    the installed vantrel prints the default dialogue; a C program
#             builds against libvalio-dev through pkg-config and through
#             find_package, and prints its expected text
#
# usage: deb_check.sh BUILD_DIR   (a build tree of the release preset)
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=$build/packages
rm -rf "$out"
mkdir -p "$out"
fail() { echo "deb_check: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack failed"; }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
multiarch=$(gcc -print-multiarch)
packages=(vantrel libvalio1 libvalio-dev)
expected_debs=$(for p in "${packages[@]}"; do echo "${p}_${version}_${arch}.deb"; done | LC_ALL=C sort)
[ "$(cd "$out" && ls ./*.deb | sed 's|^\./||' | LC_ALL=C sort)" = "$expected_debs" ] ||
    fail "cpack made $(cd "$out" && echo ./*.deb), not the three packages"

for p in "${packages[@]}"; do
    deb=$out/${p}_${version}_${arch}.deb
    [ "$(dpkg-deb -f "$deb" Package)" = "$p" ] || fail "$deb: wrong Package field"
    sed "s|@MULTIARCH@|$multiarch|" "$here/deb/$p.files" | LC_ALL=C sort >"$out/$p.files.expected"
    dpkg-deb -c "$deb" | grep -v '^d' | sed -E 's|^([^ ]+ +){5}\.||' | LC_ALL=C sort >"$out/$p.files"
    diff -u "$out/$p.files.expected" "$out/$p.files" || fail "$p: unexpected contents"
    dpkg-deb -x "$deb" "$out/root"
done
deb_of() { echo "$out/${1}_${version}_${arch}.deb"; }
[ "$(dpkg-deb -f "$(deb_of libvalio-dev)" Depends)" = "libvalio1 (= $version)" ] ||
    fail "libvalio-dev must depend on libvalio1 (= $version)"

# The library packages are Multi-Arch: same, so those of two architectures
# install side by side and share every path outside lib/<multiarch>/: there
# each must hold the same bytes whichever architecture built it.  So each is
# a file of the source tree unchanged, or the changelog compressed without a
# name or time (gzip -n: flags and time zero in its header).
top=$(cd "$here/../.." && pwd)
source_of() {  # PATH: the source file that PATH of a package is a copy of
    case $1 in
        /usr/include/*) echo "$top/src/valio/${1##*/}" ;;
        /usr/share/doc/*/*.md) echo "$top/docs/${1##*/}" ;;
        /usr/share/doc/valio/*) echo "$top/examples/${1##*/}" ;;
        /usr/share/doc/*/copyright) echo "$top/packaging/copyright" ;;
        *) return 1 ;;
    esac
}
for p in libvalio1 libvalio-dev; do
    [ "$(dpkg-deb -f "$(deb_of $p)" Multi-Arch)" = same ] || fail "$p: not Multi-Arch: same"
    while read -r path; do
        file=$out/root$path
        case $path in
            /usr/lib/$multiarch/*) ;;
            */changelog.gz)
                [ "$(od -An -tx1 -j3 -N5 "$file" | tr -d ' ')" = 0000000000 ] || fail "$path: a name or time in its header"
                gzip -dc "$file" | cmp -s "$top/packaging/changelog" - || fail "$path: not packaging/changelog" ;;
            *)
                source=$(source_of "$path") || fail "$p: $path lies outside lib/$multiarch/ and is no source file"
                cmp -s "$source" "$file" || fail "$p: $path differs from ${source#"$top"/}" ;;
        esac
    done <"$out/$p.files"
done

# The packages' valio.pc names /usr itself, which pkg-config knows as the
# system's prefix (checked in use below).
[ "$(sed -n 's/^prefix=//p' "$out/root/usr/lib/$multiarch/pkgconfig/valio.pc")" = /usr ] ||
    fail "valio.pc of libvalio-dev: $(grep '^prefix=' "$out/root/usr/lib/$multiarch/pkgconfig/valio.pc")"

# Every file the man page names is in the package that ships the page.
while read -r path; do
    grep -qxF "$path" "$out/vantrel.files" || fail "the man page names $path, which vantrel does not ship"
done < <(gzip -dc "$out/root/usr/share/man/man1/vantrel.1.gz" | grep -oE '/usr/[A-Za-z0-9_./-]*[A-Za-z0-9_]' || true)

# needed FILE: the shared libraries FILE loads, one a line; the dynamic
# loader, which runs every dynamic program anyway, left out (on arm64 the
# stack protector's guard lives there).
needed() {
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | { grep -Ev '^ld-linux[-a-z0-9_]*\.so\.[0-9]+$' || true; } |
        LC_ALL=C sort
}

lib=$out/root/usr/lib/$multiarch/libvalio.so.$version
[ "$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')" = libvalio.so.1 ] || fail "SONAME of $lib"
nm -D --defined-only "$lib" | awk '{ print $2, $3 }' | LC_ALL=C sort >"$out/exported"
diff -u "$here/deb/libvalio1.symbols" "$out/exported" || fail "libvalio.so.1 exports more or less than its C interface"
[ "$(needed "$lib" | tr '\n' ' ')" = "libc.so.6 libm.so.6 " ] || fail "libvalio.so.1 needs $(needed "$lib")"

program=$out/root/usr/bin/vantrel
readelf -l "$program" | grep -q 'Requesting program interpreter' || fail "vantrel is not a dynamic executable"
[ "$(needed "$program" | tr '\n' ' ')" = "libc.so.6 libm.so.6 " ] || fail "vantrel needs $(needed "$program")"

# Hardened as Debian builds: relocations bound at load (BIND_NOW, beside
# SYMBOLIC for the library, whose calls of its own names bind inside it) and then
# read-only (GNU_RELRO), the stack protector and the C library's checked
# calls in use, and the program position-independent.
hardened() {  # FILE NAME
    readelf -d "$1" | grep -Eq '\(FLAGS\) +([A-Z_]+ )*BIND_NOW' || fail "$2: no BIND_NOW among its FLAGS"
    readelf -lW "$1" | grep -Eq '^ +GNU_RELRO ' || fail "$2: no GNU_RELRO segment"
    nm -D --undefined-only "$1" | grep -q ' __stack_chk_fail@' || fail "$2: built without the stack protector"
    nm -D --undefined-only "$1" | grep -Eq ' __[a-z]+_chk@' || fail "$2: calls none of the checked functions"
}
hardened "$lib" libvalio.so.1
hardened "$program" vantrel
readelf -h "$program" | grep -Eq '^ +Type: +DYN ' && readelf -d "$program" | grep -Eq '\(FLAGS_1\) .* PIE\b' ||
    fail "vantrel is not a position-independent executable"

lintian --pedantic "$out"/*.deb >"$out/lintian.log" 2>&1 || true
if grep -E '^[EW]: ' "$out/lintian.log"; then fail "lintian reports the errors and warnings above"; fi
echo "lintian --pedantic: no error, no warning"

if [ "$(id -u)" -ne 0 ]; then
    echo "deb_check: not root, so the packages were built and inspected but not installed"
    exit 0
fi
# Through apt, which waits for a lock that another install holds.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y "$@"; }
# One run at a time installs, uses and purges, so that a run beside it on the
# same machine neither purges what this one uses nor counts it as installed
# before.  Only what this run installs is purged again: a package of the
# three that was installed before stays (as the version built here).
lock_dir=/run/lock
[ -d "$lock_dir" ] || lock_dir=/tmp
exec 9>"$lock_dir/vantrel-deb_check.lock"
flock 9
installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]; }
ours=() kept=()
for p in "${packages[@]}"; do
    if installed "$p"; then kept+=("$p"); else ours+=("$p"); fi
done
[ ${#kept[@]} -eq 0 ] || echo "deb_check: installed before, so not purged afterwards: ${kept[*]}"
purge_ours() { [ ${#ours[@]} -eq 0 ] || apt_get purge "${ours[@]}" >/dev/null 2>&1 || true; }
trap purge_ours EXIT
apt_get install --no-install-recommends "$out"/*.deb >"$out/install.log" 2>&1 ||
    { cat "$out/install.log"; fail "the packages did not install"; }
printf '\n\n' | /usr/bin/vantrel >"$out/dialogue"
cmp "$here/default_dialogue.expected" "$out/dialogue" || fail "the installed vantrel's dialogue differs"

# pkg-config knows /usr/include and the multiarch directory as the system's
# own: no -I or -L for them.
[ "$(pkg-config --cflags valio | tr -d ' ')" = "" ] || fail "pkg-config --cflags valio: $(pkg-config --cflags valio)"
[ "$(pkg-config --libs valio | sed 's/ *$//')" = -lvalio ] || fail "pkg-config --libs valio: $(pkg-config --libs valio)"
read -r -a pc <<<"$(pkg-config --cflags --libs valio)"
gcc -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/consumer.c" "${pc[@]}" -o "$out/consumer"
readelf -d "$out/consumer" | grep -q 'NEEDED.*\[libvalio\.so\.1\]' || fail "the pkg-config consumer does not load libvalio.so.1"
"$out/consumer" | cmp "$here/consumer_c.expected" - || fail "the pkg-config consumer's output differs"

cmake -S "$here/consumer" -B "$out/cmake-consumer" -DCONSUMER_LANG=C >"$out/cmake-consumer.log" 2>&1 &&
    cmake --build "$out/cmake-consumer" >>"$out/cmake-consumer.log" 2>&1 ||
    { cat "$out/cmake-consumer.log"; fail "the find_package consumer did not build"; }
"$out/cmake-consumer/consumer" | cmp "$here/consumer_c.expected" - || fail "the find_package consumer's output differs"
echo "packages installed and used: $(cd "$out" && echo ./*.deb | sed 's|\./||g')"
