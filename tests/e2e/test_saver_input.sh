#!/usr/bin/env bash
# The centred saver shows the photo; keys without a character leave it
# running, a character key ends it, and so does any movement of the pointer
# from where it rested when the saver started.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
make_install 4
# 10 s per photo, no sounds, no effects, centred, backgrounds off
write_settings PhotoSeconds=10

photo_shown() { screenshot "$work/shot.png" && [[ $(photo_box "$work/shot.png") == 451x675+* ]]; }

run_saver() {
    xdotool mousemove 500 400
    start_tessera /s
    wait_window "$tessera_pid" >/dev/null
    wait_until 60 photo_shown || fail "the photo did not appear"
}

# Keys that produce no character do not end the saver.
run_saver
[[ $(photo_box "$work/shot.png") == 451x675+286+46 ]] || fail "photo not centred: $(photo_box "$work/shot.png")"
for key in shift Left F1 ctrl Down; do
    xdotool key "$key"
done
xdotool sleep 0.5
running "$tessera_pid" || fail "a key without a character ended the saver"
xdotool key a
wait_until 30 ended "$tessera_pid" || fail "the letter a did not end the saver"

# Each key that produces a character ends it.
for key in 7 space Return Escape; do
    run_saver
    xdotool key "$key"
    wait_until 30 ended "$tessera_pid" || fail "$key did not end the saver"
done

# Mouse: the pointer rests where it was when the saver started, which the
# saver's window learns from the pointer's entry into it (its first report,
# which only records the place); a one-pixel movement after it ends the
# saver, down or across.
for move in "0 1" "1 0"; do
    run_saver
    running "$tessera_pid" || fail "the resting pointer ended the saver"
    xdotool mousemove_relative $move
    wait_until 30 ended "$tessera_pid" || fail "a one-pixel movement ($move) did not end the saver"
done
echo "1 passed, 0 failed"
