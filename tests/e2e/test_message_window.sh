#!/usr/bin/env bash
# With no installation record, "tessera /s" shows the message window; Enter
# closes it and the program ends.
source "$(dirname "$0")/lib.sh"
start_xvfb

start_tessera /s
window=$(wait_window "$tessera_pid")
[[ $(xdotool getwindowname "$window") == Tessera ]] || fail "unexpected window name"
geometry=$(xdotool getwindowgeometry "$window")
grep -q "Geometry: 356x90" <<<"$geometry" || fail "message window is not 356x90: $geometry"

# Escape leaves it open.
xdotool windowfocus --sync "$window"
xdotool key Escape
sleep 0.5
running "$tessera_pid" || fail "Escape closed the message window"

xdotool windowfocus --sync "$window"
xdotool key Return
wait_until 30 ended "$tessera_pid" || fail "tessera did not end after Enter"
[[ $(exit_status "$tessera_pid") == 1 ]] || fail "a fatal start-up problem should end with status 1"
[[ ! -s $work/tessera.out ]] || fail "tessera wrote to standard output"
echo "1 passed, 0 failed"
