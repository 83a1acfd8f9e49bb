#!/usr/bin/env bash
# The thumbnail pattern: the cells change from one screenshot to the next,
# half a second or more apart; a key without a character leaves the saver
# running, a letter ends it, and so does mouse movement over the window once
# the first report (the pointer's entry) has recorded the position.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
make_install 6

now_ms() { date +%s%3N; }
thumbnails_shown() { screenshot "$work/first.png" && (($(coloured_pixels "$work/first.png") > 1000)); }
# A screenshot taken 500 ms or more after the first that differs from it.
cells_changed() {
    (($(now_ms) - first_ms >= 500)) || return 1
    screenshot "$work/later.png"
    local differ
    differ=$(compare -metric AE "$work/first.png" "$work/later.png" null: 2>&1 || true)
    [[ ${differ%% *} != 0 ]]
}

# run_saver X Y: the saver with the pointer at X, Y.
run_saver() {
    xdotool mousemove "$1" "$2"
    start_tessera /s
    wait_window "$tessera_pid" >/dev/null
    wait_until 60 thumbnails_shown || fail "no thumbnails appeared"
}

# Tiles: the window (640 x 479 at 1.6 times, as wide as the screen, centred)
# is tiled all over, its cells change.
# 10 s per photo, no sounds, no effects, thumbnails, tile 4
write_settings PhotoSeconds=10 DisplayMode=3 BackgroundsOn=1
# The pointer left of the first column of cells (32 pixels in), over the tile layer only.
run_saver 10 300
first_ms=$(now_ms)
wait_until 30 cells_changed || fail "the cells did not change"
[[ $(photo_box "$work/later.png") == 1024x766+0+1 ]] ||
    fail "the tiled window is not where it belongs: $(photo_box "$work/later.png")"

# Mouse over the tile layer: the pointer's entry (or, where there is none,
# its first movement) records the position, a one-pixel movement after it
# ends the saver. The X server may merge two
# quick moves into one report, which only records: move on at every poll.
moved_and_ended() { xdotool mousemove_relative 1 0; ended "$tessera_pid"; }
xdotool mousemove_relative 0 1
wait_until 30 moved_and_ended || fail "mouse movement did not end the saver"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the saver did not end cleanly"

# Keys: shift alone leaves it running, a letter ends it. Backgrounds off.
write_settings PhotoSeconds=10 DisplayMode=3
run_saver 500 400
xdotool key shift
# Still running once the cells have changed after the key.
first_ms=$(now_ms)
wait_until 30 cells_changed || fail "the cells did not change after shift"
running "$tessera_pid" || fail "shift ended the saver"
xdotool key a
wait_until 30 ended "$tessera_pid" || fail "the letter a did not end the saver"
echo "1 passed, 0 failed"
