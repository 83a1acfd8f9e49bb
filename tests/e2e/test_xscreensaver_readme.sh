#!/usr/bin/env bash
# The real XScreenSaver daemon (Debian's xscreensaver) after the README's lines:
# a ~/.xscreensaver as XScreenSaver writes it (random mode over its own list of
# display modes) gets the lines while the daemon runs, and from then on every
# "xscreensaver-command -activate" runs Tessera ("tessera /s", found on the
# PATH) and no other display mode, and shows a Tessera photo on the screen;
# "-deactivate" ends the Tessera process. The README's way back leaves the
# other settings and XScreenSaver's own random choice, which runs another
# display mode. XScreenSaver launches no saver as root, so as root the test
# runs the daemon as an unprivileged user of its own (and skips, status 77,
# when it cannot create one).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/unprivileged.sh"

command -v xscreensaver >/dev/null && command -v xscreensaver-command >/dev/null ||
    fail "XScreenSaver is missing (Debian packages xscreensaver and xscreensaver-data)"
use_unprivileged_user tessera-e2e-xssr

set_up=$(readme_xscreensaver_lines 1)
go_back=$(readme_xscreensaver_lines 2)
[[ $set_up == *xscreensaver* && $go_back == *xscreensaver* ]] ||
    fail "no XScreenSaver lines in the README: '$set_up' / '$go_back'"

start_xvfb 1024x768
make_install 4
# Centred, 60 s per photo, no sounds or effects, backgrounds off.
write_settings
open_to_user

# "tessera" on the PATH, as the package puts it in /usr/bin.
mkdir -p "$work/bin"
ln -s "$TESSERA_BIN" "$work/bin/tessera"
export PATH=$work/bin:$PATH

# The file as XScreenSaver writes it: random mode over its default list of
# display modes. Nothing fades, locks or changes display mode meanwhile.
home=$work/home
mkdir -p "$home"
{
    cat <<EOF
timeout:	0:30:00
cycle:		0:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
grabDesktopImages: False
mode:		random
selected:	-1

EOF
    sed -n '/^\*programs:/,/[^\\]$/p' /etc/X11/app-defaults/XScreenSaver | sed 's/^\*//'
    printf '\npointerHysteresis:	10\n'
} >"$home/.xscreensaver"
grep -q 'maze --root' "$home/.xscreensaver" || fail "no list of display modes in XScreenSaver's defaults"
give_to_user "$home"
as_user() { run_as_user env HOME="$home" "$@"; }

start_as_user "$work/xscreensaver.log" "$work/xscreensaver.log" \
    env HOME="$home" xscreensaver -no-splash -verbose
xscreensaver_pid=$started_pid
daemon_up() { xscreensaver-command -version; }
wait_until 60 daemon_up || fail "the daemon does not answer: $(tail -5 "$work/xscreensaver.log")"

as_user bash -euo pipefail -c "$set_up" || fail "the README's lines failed"
for setting in 'timeout:	0:30:00' 'lock:		False' 'pointerHysteresis:	10'; do
    grep -qxF "$setting" "$home/.xscreensaver" || fail "the README's lines lost '$setting'"
done

# The display modes this daemon runs ("PID NAME"): the processes its graphics
# helper started. (Other runs of this test may use the same user meanwhile.)
hacks() {
    local helper
    for helper in $(pgrep -P "$xscreensaver_pid" -f 'xscreensaver-gfx'); do
        ps -o pid=,comm= --ppid "$helper" || true
    done
}
tessera_pid() { hacks | awk '$2 == "tessera" { print $1 }'; }
saver_running() { [[ -n $(tessera_pid) ]]; }
photo_shown() { screenshot "$work/active.png" && [[ $(photo_box "$work/active.png") == 451x675+286+46 ]]; }
other_hacks() { hacks | awk '$2 != "tessera" { print $2 }'; }
other_hack() { [[ -n $(other_hacks) ]]; }
gone() { ! kill -0 "$saver" 2>/dev/null; }

for round in 1 2 3; do
    xscreensaver-command -activate >/dev/null
    wait_until 60 saver_running || fail "round $round: no Tessera process: $(tail -5 "$work/xscreensaver.log")"
    grep -q 'running as root' "$work/xscreensaver.log" && fail "the daemon runs as root"
    # The photo, centred on the screen inside XScreenSaver's window.
    wait_until 60 photo_shown || fail "round $round: no centred photo: $(photo_box "$work/active.png")"
    [[ -z $(other_hacks) ]] || fail "round $round: XScreenSaver also runs $(other_hacks)"
    ((round > 1)) || [[ -z ${TESSERA_SCREENSHOTS:-} ]] ||
        cp "$work/active.png" "$TESSERA_SCREENSHOTS/xscreensaver-active.png"
    saver=$(tessera_pid)
    xscreensaver-command -deactivate >/dev/null
    wait_until 30 gone || fail "round $round: the Tessera process $saver outlives -deactivate"
done
grep -qiE 'AddressSanitizer|runtime error' "$work/xscreensaver.log" && fail "the saver reported errors"

# Back to random: Tessera's lines go, the others stay, and XScreenSaver runs
# one of its own display modes.
as_user bash -euo pipefail -c "$go_back" || fail "the README's way back failed"
grep -qE '^(mode|selected|programs):' "$home/.xscreensaver" &&
    fail "the way back left: $(grep -E '^(mode|selected|programs):' "$home/.xscreensaver")"
grep -qxF 'pointerHysteresis:	10' "$home/.xscreensaver" || fail "the way back lost a setting"
xscreensaver-command -activate >/dev/null
wait_until 60 other_hack || fail "back to random, XScreenSaver runs: $(hacks)"
saver_running && fail "back to random, XScreenSaver still runs Tessera"
xscreensaver-command -deactivate >/dev/null
echo "1 passed, 0 failed"
