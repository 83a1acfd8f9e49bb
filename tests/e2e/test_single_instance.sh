#!/usr/bin/env bash
# One stand-alone copy per user and display: a second one ends at once and
# silently, whatever its runtime folder or the spelling of the display, and
# the first stays undisturbed. A saver inside a host's window (as XScreenSaver
# runs one) belongs to its host: it runs beside a stand-alone copy, and the
# setup panel opens while it runs.
source "$(dirname "$0")/lib.sh"
start_xvfb

# The first copy waits in its message window (no installation record yet).
start_tessera /s
first=$tessera_pid
window=$(wait_window "$first")

# Even with a valid installation, a second copy ends without a window or a word.
make_install 3
second_refused() {
    "$@" "$TESSERA_BIN" /s >"$work/second.out" 2>&1 &
    local second=$! status
    pids+=($second)
    wait_until 30 ended "$second" || fail "a second copy ($*) runs beside the first"
    status=$(exit_status "$second")
    ((status == 0)) || fail "second copy ($*) ended with status $status: $(cat "$work/second.out")"
    [[ ! -s $work/second.out ]] || fail "second copy ($*) printed: $(cat "$work/second.out")"
    running "$first" || fail "the first copy ended after a second copy ($*)"
    [[ $(visible_window "$first") == "$window" ]] || fail "the first copy's window changed ($*)"
}
mkdir -m 700 "$work/other-run"
screen_display=${DISPLAY%.*}.0
second_refused env
second_refused env XDG_RUNTIME_DIR="$work/other-run"
second_refused env -u XDG_RUNTIME_DIR
second_refused env TMPDIR="$work/other-run" HOME="$work/other-run"
second_refused env DISPLAY="$screen_display"
second_refused env XSCREENSAVER_WINDOW= QT_QPA_PLATFORM=xcb

# A saver in a host window runs beside the stand-alone copy.
open_host_window
write_settings
photo_in_host() { host_shot "$host" 640 480 && [[ $(photo_box "$work/host.png") == 282x422+179+29 ]]; }
XSCREENSAVER_WINDOW=$host start_tessera /s
hosted=$tessera_pid
wait_until 60 photo_in_host || fail "no saver in the host beside the first copy: $(photo_box "$work/host.png")"
running "$first" || fail "the hosted saver ended the first copy"

xdotool windowfocus --sync "$window"
xdotool key Return
wait_until 30 ended "$first" || fail "first copy did not end"

# With the hosted saver still running, the setup panel opens; a second panel does not.
running "$hosted" || fail "the hosted saver ended with the first copy"
start_tessera /c
panel=$tessera_pid
panel_window=$(wait_window "$panel")
"$TESSERA_BIN" /c >"$work/second.out" 2>&1 &
second=$!
pids+=($second)
wait_until 30 ended "$second" || fail "a second panel opens beside the first"
status=$(exit_status "$second")
((status == 0)) && [[ ! -s $work/second.out ]] || fail "second panel: status $status, $(cat "$work/second.out")"
running "$panel" || fail "the second panel ended the first"
xdotool windowfocus --sync "$panel_window" key Return
wait_until 30 ended "$panel" || fail "Enter did not end the panel"
# Once the panel has gone, a stand-alone saver may run again.
start_tessera /s
wait_window "$tessera_pid" >/dev/null
stop_program "$tessera_pid"
stop_program "$hosted"
echo "1 passed, 0 failed"
