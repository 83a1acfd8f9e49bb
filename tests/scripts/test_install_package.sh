#!/usr/bin/env bash
# cmake --install puts the two programs, the sound module, the desktop entry and
# its icon, the AppStream description, the manual pages, the XScreenSaver
# description and the copyright and changelog in place; CPack makes a Debian
# package of the same files whose dependencies dpkg-shlibdeps worked out; and
# the packaged programs, unpacked by dpkg, make a demo installation and show
# its photo.
# Works on the build tree it runs in (or $TESSERA_BUILD_DIR), which must be built.
# The same package on a clean Debian 12 system, lintian included:
# tests/scripts/package_debian12.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

build=${TESSERA_BUILD_DIR:-$PWD}
while [[ $build != / && ! -f $build/CMakeCache.txt ]]; do build=$(dirname "$build"); done
[[ -f $build/CMakeCache.txt ]] || { echo "FAIL: no build tree; set TESSERA_BUILD_DIR" >&2; exit 1; }
build=$(cd "$build" && pwd)

# The real-window helpers, aimed at the programs as dpkg unpacks them below.
TESSERA_BIN=later TESSERA_INSTALL_BIN=later
source "$here/../e2e/lib.sh"
root=$work/root
TESSERA_BIN=$root/usr/bin/tessera
TESSERA_INSTALL_BIN=$root/usr/bin/tessera-install
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

repo=$(cd "$here/../.." && pwd)
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache CMAKE_PROJECT_VERSION)
app_id=$(cache TESSERA_APP_ID)
summary=$(cache TESSERA_SUMMARY)
[[ -n $version && -n $app_id && -n $summary ]] ||
    fail "no project version, component id or summary in $build/CMakeCache.txt"

# The files, relative to the prefix, and their modes; the sound module goes to
# a private folder among the architecture's libraries.
modules=$(cache TESSERA_MODULE_DIR)
[[ $modules == lib/* ]] || fail "unexpected folder for the sound module: '$modules'"
files=(
    "755 bin/tessera"
    "755 bin/tessera-install"
    "644 $modules/libtessera_sound.so"
    "644 share/applications/tessera.desktop"
    "644 share/doc/tessera/changelog.gz"
    "644 share/doc/tessera/copyright"
    "644 share/icons/hicolor/256x256/apps/tessera.png"
    "644 share/icons/hicolor/48x48/apps/tessera.png"
    "644 share/icons/hicolor/scalable/apps/tessera.svg"
    "644 share/man/man1/tessera-install.1.gz"
    "644 share/man/man1/tessera.1.gz"
    "644 share/metainfo/$app_id.metainfo.xml"
    "644 share/xscreensaver/config/tessera.xml"
    "644 lib/systemd/user/tessera-update.service"
    "644 lib/systemd/user/tessera-update.timer"
)
expected_list() { printf '%s\n' "${files[@]}" | sed "s|^\([0-9]*\) |\1 $1|" | sort; }

# --- cmake --install into a prefix of its own ---------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
found=$(cd "$prefix" && find . -type f -printf '%m %P\n' | sort)
[[ $found == "$(expected_list "")" ]] ||
    fail "installed files differ from the expected ones:$(diff <(expected_list "") <(echo "$found"))"

# The programs find their libraries where the system keeps them, not in the build tree.
for program in bin/tessera bin/tessera-install $modules/libtessera_sound.so; do
    if readelf -d "$prefix/$program" | grep -E 'RPATH|RUNPATH'; then
        fail "$program carries a library search path"
    fi
done

# The daily update's units are valid, start the installer (by the name that
# systemd looks up on its own search path), and are not enabled by anything
# the package holds.
units=$prefix/lib/systemd/user
grep -qx "ExecStart=tessera-install --update" "$units/tessera-update.service" ||
    fail "the update service does not run the installed installer: $(cat "$units/tessera-update.service")"
# The installer of this prefix is not on systemd's search path: that one complaint is expected.
if command -v systemd-analyze >/dev/null; then
    mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
    XDG_RUNTIME_DIR=$work/runtime systemd-analyze verify --user --man=no \
        "$units/tessera-update.timer" "$units/tessera-update.service" >"$work/units.log" 2>&1 || true
    if grep -v 'Command tessera-install is not executable' "$work/units.log" | grep -q .; then
        fail "systemd-analyze: $(cat "$work/units.log")"
    fi
fi
[[ -z $(find "$prefix" -path '*.wants*') ]] || fail "the package enables a unit"

# The desktop entry is valid and opens the setup panel.
entry=$prefix/share/applications/tessera.desktop
desktop-file-validate "$entry" >"$work/validate.log" 2>&1 ||
    fail "desktop entry: $(cat "$work/validate.log")"
main_group() { sed -n '/^\[Desktop Entry\]/,/^\[/p' "$entry"; }
[[ $(main_group | sed -n 's/^Exec=//p') == "tessera /c" ]] ||
    fail "the desktop entry does not run tessera /c: $(main_group | grep '^Exec')"
main_group | grep -qxF "Icon=tessera" || fail "the desktop entry names no icon tessera"
comment=$(main_group | sed -n 's/^Comment=//p')
[[ -n $comment && $comment != *SCRNSAVE* ]] || fail "the desktop entry's Comment: '$comment'"

# The icon: the drawing and its pictures at the sizes of their folders.
for size in 48 256; do
    picture=$prefix/share/icons/hicolor/${size}x$size/apps/tessera.png
    [[ $(identify -format '%wx%h %m' "$picture") == "${size}x$size PNG" ]] ||
        fail "the ${size}px icon: $(identify "$picture" 2>&1)"
done
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/tessera.svg" 2>"$work/svg.log" ||
    fail "tessera.svg: $(cat "$work/svg.log")"

# The AppStream description validates, names the desktop entry, the icon and a
# screenshot that is in docs/screenshots, and carries the package's version.
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "AppStream: $(cat "$work/appstream.log")"
meta() { xmllint --xpath "string($1)" "$metainfo"; }
[[ $(meta /component/id) == "$app_id" && $(meta '/component/launchable') == tessera.desktop &&
   $(meta /component/icon) == tessera ]] || fail "AppStream id, launchable or icon"
shot=$(meta '/component/screenshots/screenshot/image')
[[ -f $repo/docs/screenshots/$(basename "$shot") ]] || fail "no such screenshot: $shot"
[[ $(meta '/component/releases/release[1]/@version') == "$version" ]] ||
    fail "AppStream release $(meta '/component/releases/release[1]/@version')"

# The copyright file is in Debian's machine-readable form and holds the licence
# text of LICENSE; the changelog's newest entry is this version, of the date of
# the AppStream release.
copyright=$prefix/share/doc/tessera/copyright
head -1 "$copyright" | grep -qF 'copyright-format/1.0' || fail "copyright: $(head -1 "$copyright")"
grep -qxF 'License: Expat' "$copyright" || fail "copyright names no Expat (MIT) licence"
licence_line=$(grep -m1 '^THE SOFTWARE IS PROVIDED' "$repo/LICENSE")
grep -qxF " $licence_line" "$copyright" || fail "copyright lacks the licence text of LICENSE"
changelog=$work/changelog
zcat "$prefix/share/doc/tessera/changelog.gz" >"$changelog"
[[ $(dpkg-parsechangelog -l "$changelog" -S Version) == "$version" ]] ||
    fail "changelog version $(dpkg-parsechangelog -l "$changelog" -S Version)"
[[ $(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F) == \
   "$(meta '/component/releases/release[1]/@date')" ]] || fail "changelog and AppStream dates differ"

# Each manual page formats without a warning and names its program in its NAME
# line (what whatis and apropos show), in plain words.
for page in tessera tessera-install; do
    file=$prefix/share/man/man1/$page.1.gz
    problems=$(zcat "$file" | groff -man -ww -z 2>&1) || true
    [[ -z $problems ]] || fail "$page.1: $problems"
    lexgrog "$file" >"$work/whatis" 2>&1 || fail "$page.1 has no NAME line: $(cat "$work/whatis")"
    grep -qF "\"$page - " "$work/whatis" || fail "$page.1 NAME line: $(cat "$work/whatis")"
done
lexgrog "$prefix/share/man/man1/tessera.1.gz" | grep -qF "\"tessera - $summary\"" ||
    fail "the NAME line of tessera.1: $(lexgrog "$prefix/share/man/man1/tessera.1.gz")"

# The XScreenSaver description: well-formed, found by the program's name, and
# making the command line XScreenSaver runs "tessera /s".
xml=$prefix/share/xscreensaver/config/tessera.xml
xmllint --noout "$xml" 2>"$work/xml.log" || fail "tessera.xml: $(cat "$work/xml.log")"
xpath() { xmllint --xpath "$1" "$xml"; }
[[ $(xpath 'string(/screensaver/@name)') == tessera ]] || fail "tessera.xml is not named tessera"
[[ $(xpath 'string(/screensaver/@_label)') == Tessera ]] || fail "tessera.xml label"
[[ "tessera $(xpath 'string(/screensaver/command/@arg)')" == "tessera /s" ]] ||
    fail "tessera.xml does not make the command tessera /s"
xpath 'string(/screensaver/_description)' | tr '\n' ' ' | grep -qF 'run "tessera /c"' ||
    fail "tessera.xml does not say where the settings are"

# --- the Debian package --------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$work/package/tessera_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $(basename "$deb"): $(ls "$work/package")"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tessera && $(field Version) == "$version" ]] ||
    fail "package $(field Package) $(field Version)"

# Its files are the installed ones under /usr, owned by root.
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3)
wanted=$(expected_list ./usr/ | sed 's/^755 /-rwxr-xr-x root\/root /; s/^644 /-rw-r--r-- root\/root /' | sort -k3)
[[ $listed == "$wanted" ]] || fail "package contents differ:$(diff <(echo "$wanted") <(echo "$listed"))"

# Its dependencies: the Qt 6 libraries the programs link, found by
# dpkg-shlibdeps, and the fonts; all of them are met on this Debian 12 system.
depends=$(field Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libstdc++6 libc6 \
    fonts-liberation; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
dpkg-checkbuilddeps -d "$depends" /dev/null >"$work/deps.log" 2>&1 ||
    fail "unmet: $(cat "$work/deps.log")"

# --- the packaged programs, unpacked by dpkg into a root of their own ----------
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg -i failed: $(cat "$work/dpkg.log")"
grep -qx 'Status: install ok installed' "$root/var/lib/dpkg/status" || fail "dpkg did not install it"

"$TESSERA_INSTALL_BIN" --demo 3 "$work/install" >"$work/demo.log" 2>&1 ||
    fail "tessera-install --demo 3: $(cat "$work/demo.log")"
[[ -f $TESSERA_WINDIR/pathn1.dat && -f $work/install/PHOTOS/p0003.bmp ]] ||
    fail "no demo installation"

# Centred, 10 s a photo, camera clicks, no effects: the packaged saver shows
# photo 1, and finds its sound module (silent here: no sound server runs).
start_xvfb 1024x768
write_settings PhotoSeconds=10 CameraClicks=1
start_tessera /s
wait_window "$tessera_pid" >/dev/null
centred() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$(photo_box "$1")"
    ((w > 100 && h > 100 && (1024 - w) / 2 - x <= 1 && x - (1024 - w) / 2 <= 1 &&
        (768 - h) / 2 - y <= 1 && y - (768 - h) / 2 <= 1))
}
photo_shown() { screenshot "$work/shot.png" && centred "$work/shot.png"; }
wait_until 60 photo_shown || fail "the packaged saver shows no centred photo: $(photo_box "$work/shot.png")"
! grep -q 'sound module' "$work/tessera.err" || fail "the packaged saver: $(cat "$work/tessera.err")"
echo "1 passed, 0 failed"
