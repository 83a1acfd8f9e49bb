#!/usr/bin/env bash
# The saver holds the screen and the keyboard in every mode: another program's
# window that maps over it goes under it again, and a key reaches the saver
# whatever has the focus (that window's, or the root window's). In the mosaic
# a movement or a click over the backdrop ends the saver as over the window;
# the calendar ends only on Return or Enter, whatever the pointer does, also
# after its search dialog. The saver ends on a signal and when its display goes.
source "$(dirname "$0")/lib.sh"
# A wide screen: the saver's windows, scaled to its height, leave the
# backdrop bare at either side.
start_xvfb 1280x720
scale=$(saver_scale 1280 720)
make_install 6
root=$(xwininfo -root | awk '/Window id:/ {print $4}')

# intrude X Y: another program's white 200 x 150 window at X, Y, mapped over
# the saver and given the focus. Sets intruder (its id).
intrude() {
    xmessage -geometry "200x150+$1+$2" -bg white -title intruder "" >/dev/null 2>&1 &
    intruder_pid=$!
    pids+=($intruder_pid)
    wait_until 30 xwininfo -name intruder || fail "no intruding window"
    intruder=$(xwininfo -name intruder | awk '/Window id:/ {print $4}')
    wait_until 30 viewable "$intruder" || fail "the intruding window does not map"
    xdotool windowfocus "$intruder"
    ix=$1 iy=$2
}
viewable() { xwininfo -id "$1" | grep -q IsViewable; }
# The intruder's place on the screen shows the saver, not the white window
# (the photos may hold a little white).
intruder_under() {
    screenshot "$work/shot.png" &&
        (($(convert "$work/shot.png" -crop "200x150+$ix+$iy" +repage -alpha off \
            -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:) < 3000))
}
end_intruder() { kill "$intruder_pid" 2>/dev/null || true; wait "$intruder_pid" 2>/dev/null || true; }

thumbnails_shown() { screenshot "$work/shot.png" && (($(coloured_pixels "$work/shot.png") > 1000)); }
# run_mosaic X Y: the mosaic with the pointer at X, Y (the window covers
# 160..1119 across; outside it lies the backdrop).
run_mosaic() {
    xdotool mousemove "$1" "$2"
    start_tessera /s
    wait_window "$tessera_pid" >/dev/null
    wait_until 60 thumbnails_shown || fail "no thumbnails appeared"
}
# 10 s per photo, no sounds, no effects, thumbnails, backgrounds off
write_settings PhotoSeconds=10 DisplayMode=3

# A window that maps over the backdrop goes under it; the letter a, typed
# with the focus on that window, ends the mosaic.
run_mosaic 500 400
intrude 20 20
wait_until 30 intruder_under || fail "another program's window shows over the mosaic's backdrop"
xdotool key a
wait_until 30 ended "$tessera_pid" || fail "the mosaic let a key go to another program's window"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the mosaic did not end cleanly on a key"
end_intruder

# Movement over the backdrop ends the mosaic: the first report records the
# position, a later one at another place ends it. One pixel further at each
# poll: the X server may merge two quick moves into one report.
run_mosaic 60 700
step=0
moved_and_ended() {
    step=$((step + 1))
    xdotool mousemove $((60 + step)) 700
    ended "$tessera_pid"
}
wait_until 30 moved_and_ended || fail "movement over the backdrop did not end the mosaic"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the mosaic did not end cleanly on movement"

# So does a click over the backdrop, without a movement.
run_mosaic 1200 20
xdotool click 1
wait_until 30 ended "$tessera_pid" || fail "a click on the backdrop did not end the mosaic"

# A signal ends the mosaic, and so does the end of its display.
run_mosaic 500 400
kill -TERM "$tessera_pid"
wait_until 30 ended "$tessera_pid" || fail "SIGTERM did not end the mosaic"

# The calendar: over the backdrop and the calendar window, another program's
# window goes under them; with the focus on it, a letter leaves the calendar
# up and Return ends it.
write_settings PhotoSeconds=10 DisplayMode=2
run_calendar() {
    xdotool mousemove "$1" "$2"
    start_tessera /s
    wait_until 60 window_at "$tessera_pid" "$(scaled 9585 "$scale")" "$(scaled 7185 "$scale")" || fail "no calendar window"
}
run_calendar 40 40
intrude 100 100
wait_until 30 intruder_under || fail "another program's window shows over the calendar"
# Movement and a click over the backdrop, and a letter, leave the calendar
# up. A second window mapped after them and pushed under shows that the saver
# has seen them.
xdotool mousemove 30 700 mousemove 60 710 click 1 key a
end_intruder
intrude 700 500
wait_until 30 intruder_under || fail "a second window shows over the calendar"
running "$tessera_pid" || fail "the pointer or a letter ended the calendar"
xdotool key Return
wait_until 30 ended "$tessera_pid" || fail "Return with another program's focus did not end the calendar"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the calendar did not end cleanly"
end_intruder

# The focus on the root window, the pointer over the backdrop: Enter still
# reaches the calendar.
run_calendar 40 40
xdotool windowfocus "$root"
xdotool key Return
wait_until 30 ended "$tessera_pid" || fail "Return with the focus on the root window did not end the calendar"

# The calendar's Search and the dialog's OK (Return): the keys follow the
# dialog and come back to the calendar, whose Return ends it, though the focus
# is left where the closed dialog had it and the pointer is over the backdrop.
run_calendar 40 40
read -r cx cy _ < <(window_at "$tessera_pid" "$(scaled 9585 "$scale")" "$(scaled 7185 "$scale")")
windows_of_saver() { xdotool search --onlyvisible --pid "$tessera_pid" 2>/dev/null | wc -l; }
shown=$(windows_of_saver)
search_open() { (($(windows_of_saver) > shown)); }
search_closed() { (($(windows_of_saver) == shown)); }
xdotool mousemove $((cx + $(scaled 8887 "$scale"))) $((cy + $(scaled 6217 "$scale"))) click 1
wait_until 30 search_open || fail "Search opened no dialog"
xdotool mousemove 40 40 key Return
wait_until 30 search_closed || fail "Return did not reach the search dialog"
# Return until the calendar ends: on a busy machine one sent before the
# calendar has the keyboard back from the closed dialog is lost.
return_ended() { xdotool key Return && ended "$tessera_pid"; }
wait_until 30 return_ended || fail "Return after the search did not end the calendar"

# The mosaic ends when its display goes, instead of waiting for it.
write_settings PhotoSeconds=10 DisplayMode=3
run_mosaic 500 400
kill "${pids[0]}"
wait_until 30 ended "$tessera_pid" || fail "the mosaic outlives its display"
echo "1 passed, 0 failed"
