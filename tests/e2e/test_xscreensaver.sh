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

run_as_user env HOME="$home" xscreensaver -no-splash -verbose >"$work/xscreensaver.log" 2>&1 &
daemon=$!
pids+=($daemon)
daemon_up() { xscreensaver-command -version; }
wait_until 60 daemon_up || fail "the daemon does not answer: $(tail -5 "$work/xscreensaver.log")"

# The saver processes of the daemon: those that run the build's tessera.
tessera_pids() { pgrep -u "$user_id" -f "^$TESSERA_BIN /s" || true; }
saver_running() { [[ -n $(tessera_pids) ]]; }

screenshot "$work/before.png"
xscreensaver-command -activate >/dev/null
wait_until 60 saver_running || fail "no Tessera process: $(tail -5 "$work/xscreensaver.log")"
grep -q 'running as root' "$work/xscreensaver.log" && fail "the daemon runs as root"
# The photo, centred on the screen inside XScreenSaver's window.
photo_shown() { screenshot "$work/active.png" && [[ $(photo_box "$work/active.png") == 282x422+371+173 ]]; }
wait_until 60 photo_shown || fail "no centred photo on the screen: $(photo_box "$work/active.png")"
[[ -n ${TESSERA_SCREENSHOTS:-} ]] && cp "$work/active.png" "$TESSERA_SCREENSHOTS/xscreensaver-active.png"
saver=$(tessera_pids)

xscreensaver-command -deactivate >/dev/null
gone() { ! kill -0 "$saver" 2>/dev/null; }
wait_until 30 gone || fail "the Tessera process $saver outlives -deactivate"
saver_running && fail "a Tessera process is still running: $(tessera_pids)"
grep -qiE 'AddressSanitizer|runtime error' "$work/xscreensaver.log" && fail "the saver reported errors"
echo "1 passed, 0 failed"
