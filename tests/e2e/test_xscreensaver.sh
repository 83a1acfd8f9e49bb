#!/usr/bin/env bash
# The real XScreenSaver daemon (Debian's xscreensaver) with Tessera as its only
# saver: "xscreensaver-command -activate" shows a Tessera photo on the screen,
# "-deactivate" ends the Tessera process. XScreenSaver launches no saver as
# root, so as root the test runs the daemon as an unprivileged user of its own
# (and skips, status 77, when it cannot create one).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/unprivileged.sh"

command -v xscreensaver >/dev/null && command -v xscreensaver-command >/dev/null ||
    fail "XScreenSaver is missing (Debian packages xscreensaver and xscreensaver-data)"
use_unprivileged_user tessera-e2e-xss

start_xvfb 1024x768
make_install 4
# Centred, 60 s per photo, no sounds or effects, backgrounds off.
write_settings
open_to_user

home=$work/home
mkdir -p "$home"
# The only saver is Tessera; nothing fades, locks or switches hacks meanwhile.
cat >"$home/.xscreensaver" <<EOF
mode: one
selected: 0
timeout: 0:30:00
cycle: 0:00:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
grabDesktopImages: False
programs: "Tessera" $TESSERA_BIN /s \\n
EOF
give_to_user "$home"

start_as_user "$work/xscreensaver.log" "$work/xscreensaver.log" \
    env HOME="$home" xscreensaver -no-splash -verbose
daemon_up() { xscreensaver-command -version; }
wait_until 60 daemon_up || fail "the daemon does not answer: $(tail -5 "$work/xscreensaver.log")"

# The saver processes of the daemon, not the preview's (--window-id).
daemon_savers() { own_pgrep -u "$user_id" -fx "$TESSERA_BIN /s" || true; }
photo_shown() { screenshot "$work/active.png" && [[ $(photo_box "$work/active.png") == 451x675+286+46 ]]; }

# activate_and_end WHEN: the photo, centred on the screen inside XScreenSaver's
# window, and the saver's end with -deactivate.
activate_and_end() {
    xscreensaver-command -activate >/dev/null
    wait_until 60 photo_shown ||
        fail "$1: no centred photo on the screen: $(photo_box "$work/active.png"); $(tail -5 "$work/xscreensaver.log")"
    local saver
    saver=$(daemon_savers)
    [[ -n $saver ]] || fail "$1: no Tessera process of the daemon"
    xscreensaver-command -deactivate >/dev/null
    gone() { ! kill -0 "$saver" 2>/dev/null; }
    wait_until 30 gone || fail "$1: the Tessera process $saver outlives -deactivate"
    [[ -z $(daemon_savers) ]] || fail "$1: a Tessera process is still running: $(daemon_savers)"
}

activate_and_end "alone"
grep -q 'running as root' "$work/xscreensaver.log" && fail "the daemon runs as root"
[[ -n ${TESSERA_SCREENSHOTS:-} ]] && cp "$work/active.png" "$TESSERA_SCREENSHOTS/xscreensaver-active.png"

# The setup panel open.
start_as_user "$work/panel.out" "$work/panel.out" "$TESSERA_BIN" /c
panel=$started_pid
wait_until 60 has_window "$panel" || fail "no setup panel window: $(grep -v Fontconfig "$work/panel.out")"
activate_and_end "with the panel open"
running "$panel" || fail "the saver ended the panel"

# The settings window, whose preview runs Tessera in a window of its own,
# beside the panel.
start_as_user "$work/settings.log" "$work/settings.log" env HOME="$home" xscreensaver-settings
preview_pid() { own_pgrep -u "$user_id" -f "^$TESSERA_BIN /s --window-id"; }
wait_until 60 preview_pid || fail "no preview of the settings window: $(tail -5 "$work/settings.log")"
preview=$(preview_pid)
# The preview draws: something not black in its window.
preview_drawn() {
    local id
    id=$(xwininfo -root -tree | awk '/"XScreenSaver Settings Preview"/ {print $1; exit}')
    [[ -n $id ]] && import -display "$DISPLAY" -window "$id" "$work/preview.png" &&
        (($(coloured_pixels "$work/preview.png") > 1000))
}
wait_until 60 preview_drawn || fail "the preview shows nothing"
running "$preview" || fail "the preview beside the panel ended"
activate_and_end "with the preview running"
running "$panel" || fail "the saver ended the panel"
grep -qiE 'AddressSanitizer|runtime error' "$work/xscreensaver.log" && fail "the saver reported errors"
echo "1 passed, 0 failed"
