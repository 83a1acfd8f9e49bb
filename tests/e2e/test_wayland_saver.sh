#!/usr/bin/env bash
# The saver on a Wayland desktop (a headless sway with two outputs): a
# fullscreen window on each output, the photo on the first and black on the
# second, one copy at a time, the pointer hidden, and the exit rule as on X:
# keys without a character and a pointer that rests leave it running; a
# character key, a one-pixel movement from wherever the pointer rests (on
# either output) and a click end it, cleanly.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
start_sway 1920x1080 1280x800
make_install 4
give_to_user "$work"
write_settings

first_output() { wl_shot "$work/first.png" HEADLESS-1; }
# The photo: not black, in the middle of the first output.
photo_centred() {
    first_output || return 1
    local box
    box=$(photo_box "$work/first.png")
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    ((w >= 200 && h >= 300)) || return 1
    ((${x} - (1920 - x - w) <= 1 && (1920 - x - w) - x <= 1)) || return 1
    ((${y} - (1080 - y - h) <= 1 && (1080 - y - h) - y <= 1))
}
second_black() {
    wl_shot "$work/second.png" HEADLESS-2 && (($(coloured_pixels "$work/second.png") == 0))
}

run_saver() {
    start_user_tessera /s
    wait_until 60 photo_centred || fail "no centred photo on the first output: $(photo_box "$work/first.png")"
}

# The screen with the pointer drawn in is the screen without it.
same_with_pointer() {
    wl_shot "$work/plain.png" && wl_shot_pointer "$work/with.png" &&
        [[ $(compare -metric AE "$work/plain.png" "$work/with.png" null: 2>&1) == 0 ]]
}
# With no saver yet, the pointer shows: the hidden-pointer check below can
# see one. (Looked at before any saver has run: after one, sway may keep the
# saver's empty pointer image until something else sets one.)
# The pointer stays on the seat until the check has seen it, however slow
# the shots are, and moves now and then for a minute: a busy sway may take a
# single move without drawing the pointer.
pointer_moves=(sleep 300)
for i in $(seq 240); do pointer_moves+=(to $((500 + i % 2)) 500 sleep 250); done
start_moving_pointer() {
    start_as_user /dev/null "$work/pointer.err" "$TESSERA_POINTER_BIN" \
        --extent "$layout_width" "$layout_height" "${pointer_moves[@]}"
    pointer_pid=$started_pid
}
start_moving_pointer
pointer_drawn() {
    running "$pointer_pid" || start_moving_pointer
    ! same_with_pointer
}
wait_until 30 pointer_drawn ||
    fail "no pointer on the bare desktop: the hidden-pointer check sees nothing ($(cat "$work/pointer.err"))"
kill "$pointer_pid"
wait "$pointer_pid" || true

# Both outputs are covered by a fullscreen window of the saver.
run_saver
wait_until 30 second_black || fail "the second output is not black: $(coloured_pixels "$work/second.png") pixels show"
fullscreen_on() { has_sway_window "^$1 0 $2 $3 1 "; }
wait_until 30 fullscreen_on 0 1920 1080 || fail "no fullscreen window on the first output: $(sway_windows)"
wait_until 30 fullscreen_on 1920 1280 800 || fail "no fullscreen window on the second output: $(sway_windows)"
[[ -n ${TESSERA_SCREENSHOTS:-} ]] && cp "$work/first.png" "$TESSERA_SCREENSHOTS/wayland-saver.png"

# One copy at a time on a Wayland display too: a second saver ends at once,
# silently and with status 0, and shows nothing; the first runs on.
windows_before=$(sway_windows | wc -l)
run_as_user "$TESSERA_BIN" /s >"$work/second.out" 2>&1 || fail "a second copy ended with status $?"
[[ ! -s $work/second.out ]] || fail "a second copy said: $(cat "$work/second.out")"
(($(sway_windows | wc -l) == windows_before)) || fail "a second copy showed a window: $(sway_windows)"
running "$tessera_pid" || fail "a second copy ended the first"

# The pointer stays hidden over the saver: the screen with the pointer drawn
# in is the screen without it. The pointer exists only while its client runs.
start_as_user /dev/null "$work/pointer.err" "$TESSERA_POINTER_BIN" sleep 4000
pointer_pid=$started_pid
# A pointer that did not appear at all would prove nothing: the same shot
# shows it on the desktop before the saver (above).
wait_until 10 seat_has_pointer || fail "the virtual pointer did not appear"
# (The saver hides it once the compositor has told it of the pointer.)
wait_until 30 same_with_pointer || fail "the pointer shows over the saver"
wait "$pointer_pid" || true
running "$tessera_pid" || fail "a pointer that did not move ended the saver"

# Keys that produce no character leave it running; a letter ends it.
wl_keys Shift_L Left F1 Control_L Down
running "$tessera_pid" || fail "a key without a character ended the saver"
wl_keys a
wait_until 30 ended "$tessera_pid" || fail "the letter a did not end the saver"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the saver did not end cleanly"
wait_until 30 no_sway_window tessera || fail "the saver's windows stayed after its end: $(sway_windows)"

# The pointer rests where it is while the saver starts (a pointer that stays
# on the seat, as a mouse does), and a movement of two reports ends the
# saver: the first goes onto the saver's own window from over the photo (a
# window inside the saver's), which reports the pointer there by its entry
# alone; a pixel over the photo; a pixel on the second output. (Where sway
# tells the saver of the pointer when its windows show, the first report
# ends it; where not, the first records the place.)
start_pointer
rest_and_move() {
    local what=$1 x=$2 y=$3 first=$4 then=$5
    pointer_do to "$x" "$y"
    run_saver
    running "$tessera_pid" || fail "the pointer resting before a movement $what ended the saver"
    pointer_do $first sleep 200 $then
    wait_until 30 ended "$tessera_pid" || fail "a movement $what did not end the saver"
    [[ $(exit_status "$tessera_pid") == 0 ]] || fail "the saver did not end cleanly after a movement $what"
}
rest_and_move "from over the photo onto the window" 960 540 "to 300 540" "by 1 0"
rest_and_move "of a pixel over the photo" 960 540 "by 1 0" "by 1 0"
rest_and_move "of a pixel on the second output" 2500 300 "by 0 1" "by 0 1"
stop_pointer

# Each of these ends the saver: a character key, a movement over the photo,
# over the black output, a click.
ends_saver() {
    local what=$1; shift
    run_saver
    "$@"
    wait_until 30 ended "$tessera_pid" || fail "$what did not end the saver"
    [[ $(exit_status "$tessera_pid") == 0 ]] || fail "the saver did not end cleanly after $what"
}
ends_saver "Return" wl_keys Return
ends_saver "the space bar" wl_keys space
ends_saver "a movement over the photo" wl_pointer to 960 540 sleep 200 to 962 541 sleep 200 to 964 542
ends_saver "a movement on the second output" wl_pointer to 2500 300 sleep 200 to 2500 302 sleep 200 to 2500 304
ends_saver "a click" wl_pointer click
echo "1 passed, 0 failed"
