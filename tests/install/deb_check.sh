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
[ "$(dpkg-deb -f "$out/libvalio-dev_${version}_${arch}.deb" Depends)" = "libvalio1 (= $version)" ] ||
    fail "libvalio-dev must depend on libvalio1 (= $version)"

# needed FILE: the shared libraries FILE loads, one a line.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | LC_ALL=C sort; }

lib=$out/root/usr/lib/$multiarch/libvalio.so.$version
[ "$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')" = libvalio.so.1 ] || fail "SONAME of $lib"
nm -D --defined-only "$lib" | awk '{ print $2, $3 }' | LC_ALL=C sort >"$out/exported"
diff -u "$here/deb/libvalio1.symbols" "$out/exported" || fail "libvalio.so.1 exports more or less than its C interface"
[ "$(needed "$lib" | tr '\n' ' ')" = "libc.so.6 libm.so.6 " ] || fail "libvalio.so.1 needs $(needed "$lib")"

program=$out/root/usr/bin/vantrel
readelf -l "$program" | grep -q 'Requesting program interpreter' || fail "vantrel is not a dynamic executable"
[ "$(needed "$program" | tr '\n' ' ')" = "libc.so.6 libm.so.6 " ] || fail "vantrel needs $(needed "$program")"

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

read -r -a pc <<<"$(pkg-config --cflags --libs valio)"
gcc -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/consumer.c" "${pc[@]}" -o "$out/consumer"
readelf -d "$out/consumer" | grep -q 'NEEDED.*\[libvalio\.so\.1\]' || fail "the pkg-config consumer does not load libvalio.so.1"
"$out/consumer" | cmp "$here/consumer_c.expected" - || fail "the pkg-config consumer's output differs"

cmake -S "$here/consumer" -B "$out/cmake-consumer" -DCONSUMER_LANG=C >"$out/cmake-consumer.log" 2>&1 &&
    cmake --build "$out/cmake-consumer" >>"$out/cmake-consumer.log" 2>&1 ||
    { cat "$out/cmake-consumer.log"; fail "the find_package consumer did not build"; }
"$out/cmake-consumer/consumer" | cmp "$here/consumer_c.expected" - || fail "the find_package consumer's output differs"
echo "packages installed and used: $(cd "$out" && echo ./*.deb | sed 's|\./||g')"
