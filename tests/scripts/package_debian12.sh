#!/usr/bin/env bash
# The Debian package on a clean Debian 12. A minimal bookworm system (Essential
# and apt, made once by mmdebstrap and kept in .cache/, which git ignores) gets
# the package through apt, which brings its dependencies and no recommended
# extras; the installed tessera-install --demo 3 and tessera /s then run from
# /usr/bin under Xvfb. Last, XScreenSaver added to that system starts the
# installed "tessera /s" by name, and ends it when deactivated.
#   tests/scripts/package_debian12.sh [BUILD_DIR]    (default: build/, by scripts/build release)
# Needs root (chroot, mounts in a namespace of its own) and Debian's package
# servers; takes about a minute, so it is not one of the tests CTest runs.
# rm -r .cache/debian12-* makes the base system afresh and downloads the packages again.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
[[ $(id -u) -eq 0 ]] || { echo "package_debian12.sh: needs root" >&2; exit 1; }
# Mounts made below end with this private mount namespace.
[[ -n ${TESSERA_OWN_MOUNTS:-} ]] ||
    exec env TESSERA_OWN_MOUNTS=1 unshare --mount --propagation private bash "$0" "$@"

"$repo/scripts/setup"
if [[ -n ${1:-} ]]; then
    build=$(cd "$1" && pwd)
else
    "$repo/scripts/build" release
    build=$repo/build
fi

# The programs run inside the Debian 12 root; tessera's pid stays that of the
# wrapper, as chroot hands its process over to the program.
root=$(mktemp -d /tmp/tessera-debian12.XXXXXX)
TESSERA_BIN=$root/wrap-tessera
TESSERA_INSTALL_BIN=$root/wrap-tessera-install
source "$repo/tests/e2e/lib.sh"
unmount_root() {
    cleanup
    # What the daemon of the user "saver" left running goes too.
    [[ -z ${uid:-} ]] || for p in $(in_root_pids); do kill "$p" 2>/dev/null || true; done
    umount -l "$root/proc" "$root$work" "$root/var/cache/apt/archives" 2>/dev/null || true
    rm -rf --one-file-system "$root"
}
trap unmount_root EXIT
for program in tessera tessera-install; do
    printf '#!/bin/sh\nexec chroot %q /usr/bin/%s "$@"\n' "$root" "$program" >"$root/wrap-$program"
    chmod +x "$root/wrap-$program"
done
in_root() { chroot "$root" "$@"; }
# in_root_pids [PGREP ARGS]: processes of the user "saver" that run in the root.
in_root_pids() {
    local p
    for p in $(pgrep -u "$uid" "$@"); do
        [[ $(readlink "/proc/$p/root") != "$root" ]] || echo "$p"
    done
}
step() { echo "$(date +%T) $*"; }

step "package"
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/tessera_*.deb)

base=$repo/.cache/debian12-base.tar
if [[ ! -f $base ]]; then
    step "base system (mmdebstrap, once)"
    mkdir -p "$(dirname "$base")"
    mmdebstrap --variant=apt --format=tar --quiet bookworm "$base.part" || fail "mmdebstrap failed"
    mv "$base.part" "$base"
fi
tar -C "$root" -xf "$base"
mount -t proc proc "$root/proc"
mkdir -p "$root$work"
mount --bind "$work" "$root$work"
# Downloaded packages are kept for the next run.
mkdir -p "$repo/.cache/debian12-apt/partial"
mount --bind "$repo/.cache/debian12-apt" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"

step "apt-get install $(basename "$deb")"
export DEBIAN_FRONTEND=noninteractive
# installed: the number of packages and their size in KiB
installed() { in_root dpkg-query -W -f '${Installed-Size}\n' | awk '{ s += $1 } END { print NR, s }'; }
read -r count_before size_before <<<"$(installed)"
in_root apt-get update -qq >"$work/apt.log" 2>&1 || fail "apt-get update: $(cat "$work/apt.log")"
in_root apt-get install -y -qq --no-install-recommends "$deb" >>"$work/apt.log" 2>&1 ||
    fail "the package does not install: $(tail -20 "$work/apt.log")"
in_root dpkg-query -W -f '${Status}' tessera | grep -qx 'install ok installed' ||
    fail "tessera is not installed"
read -r count_after size_after <<<"$(installed)"
step "installed with $((count_after - count_before - 1)) dependencies," \
    "$(((size_after - size_before) / 1024)) MiB"

step "tessera-install --demo 3, tessera /s"
make_install 3
[[ -f $work/install/PHOTOS/p0003.bmp && -f $TESSERA_WINDIR/pathn1.dat ]] || fail "no demo installation"
start_xvfb 1024x768
write_settings PhotoSeconds=10
start_tessera /s
wait_window "$tessera_pid" >/dev/null
[[ $(readlink "/proc/$tessera_pid/exe") == "$root/usr/bin/tessera" ]] ||
    fail "the saver runs $(readlink "/proc/$tessera_pid/exe")"
centred() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$(photo_box "$1")"
    ((w > 100 && h > 100 && (1024 - w) / 2 - x <= 1 && x - (1024 - w) / 2 <= 1 &&
        (768 - h) / 2 - y <= 1 && y - (768 - h) / 2 <= 1))
}
photo_shown() { screenshot "$work/shot.png" && centred "$work/shot.png"; }
wait_until 60 photo_shown || fail "the installed saver shows no centred photo"
kill "$tessera_pid"
wait "$tessera_pid" 2>/dev/null || true

# Its informational tags are shown.
step "lintian --pedantic -I"
in_root apt-get install -y -qq --no-install-recommends lintian >>"$work/apt.log" 2>&1 ||
    fail "lintian does not install: $(tail -20 "$work/apt.log")"
in_root lintian --pedantic -I --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
grep -v 'running with root privileges' "$work/lintian.log" || true

# XScreenSaver launches no hacks as root: its daemon runs as a user of that system.
step "XScreenSaver starts the installed tessera /s"
in_root apt-get install -y -qq --no-install-recommends xscreensaver >>"$work/apt.log" 2>&1 ||
    fail "xscreensaver does not install: $(tail -20 "$work/apt.log")"
in_root useradd -m saver
uid=$(in_root id -u saver)
saver=(chroot --userspec=saver:saver "$root" env -u TESSERA_WINDIR -u TESSERA_PROGDIR
       -u XDG_RUNTIME_DIR HOME=/home/saver USER=saver LOGNAME=saver PATH=/usr/bin:/bin)
"${saver[@]}" tessera-install --demo 3 /home/saver/photos >/dev/null 2>&1 || fail "no demo for saver"
# The README's lines make Tessera the one display mode.
"${saver[@]}" bash -euo pipefail -c "$(readme_xscreensaver_lines 1)" || fail "the README's lines failed"
"${saver[@]}" xscreensaver --no-splash --verbose >"$work/xscreensaver.log" 2>&1 &
pids+=($!)
wait_until 30 "${saver[@]}" xscreensaver-command -version || fail "the XScreenSaver daemon does not answer"
"${saver[@]}" xscreensaver-command -activate >/dev/null 2>&1
hack() { [[ -n $(in_root_pids -x tessera) ]]; }
no_hack() { ! hack; }
wait_until 30 hack || fail "XScreenSaver did not start tessera: $(tail "$work/xscreensaver.log")"
hack_pid=$(in_root_pids -x tessera)
[[ $(readlink "/proc/$hack_pid/exe") == "$root/usr/bin/tessera" ]] ||
    fail "XScreenSaver runs $(readlink "/proc/$hack_pid/exe")"
"${saver[@]}" xscreensaver-command -deactivate >/dev/null 2>&1
wait_until 30 no_hack || fail "tessera still runs after XScreenSaver was deactivated"
step "done"
echo "1 passed, 0 failed"
