#!/usr/bin/env bash
# The README's two commands, exactly as written there, on a new Debian 12
# system: a minbase debootstrap root (no compiler, no CMake, no sudo, empty
# package lists) entered with chroot, once as root and once as an ordinary
# user with sudo.  For each it prints the command, its exit status, how long
# it took and its last lines; it fails when a command fails.
#
# Needs root, debootstrap, git and Debian's archive (a few minutes and about
# 1.5 GB).  The base root is made once in WORK_DIR/base and copied for each
# run; every mount is undone on the way out.
#
# usage: fresh_root_check.sh REPO WORK_DIR [MIRROR]
#   REPO     what `git clone` takes the project from (a path or URL)
#   MIRROR   the Debian archive (default: the first one apt uses here)
set -euo pipefail
repo=$1
work=$(mkdir -p "$2" && cd "$2" && pwd)
mirror=${3:-$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)}
mirror=${mirror:-http://deb.debian.org/debian}
here=$(cd "$(dirname "$0")" && pwd)
readme=$here/../../README.md

command_of() {  # N: the Nth ```sh block of the README
    awk -v n="$1" '/^```sh$/ { block++; next } /^```$/ { next } block == n { print; exit }' "$readme"
}
build_command=$(command_of 1)
test_command=$(command_of 2)

# A run that was stopped may have left its mounts: they must go first.
if grep -q " $work/" /proc/mounts; then
    echo "file systems are still mounted under $work:" >&2
    grep " $work/" /proc/mounts >&2
    exit 1
fi

if [ ! -x "$work/base/usr/bin/apt-get" ]; then
    rm -rf --one-file-system "$work/base"
    debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -n 20 "$work/debootstrap.log"; exit 1; }
fi

mounted=()
unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" || true; done
    mounted=()
}
trap unmount_all EXIT

# new_root NAME: a fresh copy of the base with /proc, /sys and /dev inside.
new_root() {
    local root=$work/$1
    rm -rf --one-file-system "$root"
    cp -a "$work/base" "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc" && mounted+=("$root/proc")
    mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys" && mounted+=("$root/sys")
    mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounted+=("$root/dev")
}

status=0
# run ROOT USER HOME COMMAND: the command in the clone, as a shell of USER.
run() {
    local root=$1 user=$2 home=$3 text=$4 path start seconds code=0
    path=/usr/local/bin:/usr/bin:/bin
    [ "$user" = root ] && path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    echo "----- as $user: $text"
    start=$(date +%s)
    # Enter twice: vantrel's two questions take their defaults.
    printf '\n\n' | chroot --userspec="$user:$user" "$root" env -i HOME="$home" USER="$user" PATH="$path" \
        LANG=C.UTF-8 sh -c "cd ~/vantrel && $text" >"$root.$user.log" 2>&1 || code=$?
    seconds=$(($(date +%s) - start))
    tail -n 12 "$root.$user.log"
    echo "----- exit status $code after ${seconds} s"
    [ "$code" -eq 0 ] || status=1
}

# As root: no sudo on the system.
new_root as-root
git clone -q "$repo" "$work/as-root/root/vantrel"
run "$work/as-root" root /root "$build_command"
run "$work/as-root" root /root "$test_command"
unmount_all

# As a user whom sudo lets install packages.
new_root as-user
root=$work/as-user
chroot "$root" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null' ||
    { echo "could not install sudo"; exit 1; }
chroot "$root" useradd -m -s /bin/sh newcomer
echo 'newcomer ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/newcomer"
chmod 0440 "$root/etc/sudoers.d/newcomer"
# The package lists sudo needed go again: the user starts from none.
rm -rf "$root"/var/lib/apt/lists/*
git clone -q "$repo" "$root/home/newcomer/vantrel"
chroot "$root" chown -R newcomer:newcomer /home/newcomer/vantrel
run "$root" newcomer /home/newcomer "$build_command"
run "$root" newcomer /home/newcomer "$test_command"
unmount_all
exit $status
