#!/usr/bin/env bash
# Inside another program's window, as XScreenSaver runs a saver: with
# XSCREENSAVER_WINDOW (decimal or 0x hexadecimal) the saver draws in that
# window at its size and follows its size, drawing the design fitted to it,
# up or down: a host smaller than 640 x 480 (the settings' preview) shows the
# whole display smaller; a value that names
# no window ends with status 1 and one line on stderr; SIGTERM ends it at once
# with status 0; a start-up problem is told on stderr. The host is an xmessage window, which leaves its children's
# mapping and sizes to them as XScreenSaver's window does.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
make_install 6

# Bad values: no window, status 1, a line that names the variable.
for value in 12ab 0x 0x1fffffff -5; do
    XSCREENSAVER_WINDOW=$value start_tessera /s
    wait_until 60 ended "$tessera_pid" || fail "XSCREENSAVER_WINDOW=$value: still running"
    status=$(exit_status "$tessera_pid")
    [[ $status == 1 ]] || fail "XSCREENSAVER_WINDOW=$value: exit status $status"
    grep -q '^tessera: XSCREENSAVER_WINDOW ' "$work/tessera.err" ||
        fail "XSCREENSAVER_WINDOW=$value: no clear message: $(cat "$work/tessera.err")"
    ! grep -qiE 'sanitizer|segv|abort' "$work/tessera.err" || fail "XSCREENSAVER_WINDOW=$value crashed"
done

open_host_window
read -r hx hy < <(host_inside "$host")
# photo_at W H X Y: the photo box of the host's size (photo_size) at X, Y of the host.
photo_at() { host_shot "$host" "$1" "$2" && [[ $(photo_box "$work/host.png") == "$(photo_size "$1" "$2")+$3+$4" ]]; }

# Centred, backgrounds off, decimal id: the photo in the middle of the host,
# nothing of the saver outside it.
write_settings
XSCREENSAVER_WINDOW=$((host)) start_tessera /s
wait_until 60 photo_at 640 480 179 29 || fail "no centred photo in the host: $(photo_box "$work/host.png")"
outside_black "$host" 640 480 || fail "the saver drew outside the host window"
# The host grows: the saver follows, at the new size's scale (1.25: a photo
# of 353 x 528), and centres the photo again.
xdotool windowsize "$host" 800 600
wait_until 60 photo_at 800 600 224 36 || fail "the photo did not follow the host: $(photo_box "$work/host.png")"
# SIGTERM, as XScreenSaver sends it, ends the saver at once and cleanly.
stop_program "$tessera_pid"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "SIGTERM: not a clean end"
# Nothing went wrong on the way that Qt would have said.
[[ ! -s $work/tessera.err ]] || fail "the centred saver in the host printed: $(cat "$work/tessera.err")"

# The same exit rule as on the screen where input reaches the window: the
# first movement only records the position, the next one ends the saver.
XSCREENSAVER_WINDOW=$host start_tessera /s
wait_until 60 photo_at 800 600 224 36 || fail "no photo for the input test"
# One pixel further at each poll: the X server or Qt may merge two quick
# movements into one report, which would only record the position.
step=0
moved_and_ended() {
    step=$((step + 1))
    xdotool mousemove $((hx + 20 + step)) $((hy + 20))
    ended "$tessera_pid"
}
wait_until 30 moved_and_ended || fail "mouse movement in the host did not end the saver"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "movement: not a clean end"

# The preview's size, hexadecimal id: the calendar (639 x 479) shows whole,
# at 200 / 480 of its size, 266 x 200, centred.
xdotool windowsize "$host" 300 200
write_settings DisplayMode=2
XSCREENSAVER_WINDOW=$(printf '0x%x' "$host") start_tessera /s
calendar_scaled() {
    host_shot "$host" 300 200
    local box
    box=$(photo_box "$work/host.png")
    [[ $box =~ ^(26[2-9]|270)x(19[6-9]|200)\+1[5-9]\+[0-2]$ ]]
}
wait_until 60 calendar_scaled || fail "the calendar is not whole in the small host: $(photo_box "$work/host.png")"
cp "$work/host.png" "$work/calendar-preview.png"
outside_black "$host" 300 200 || fail "the calendar drew outside the host window"
stop_program "$tessera_pid"

# The mosaic in the preview: thumbnails inside the host, their pattern moving.
write_settings DisplayMode=3
XSCREENSAVER_WINDOW=$host start_tessera /s
mosaic_shown() { host_shot "$host" 300 200 && (($(coloured_pixels "$work/host.png") > 2000)); }
wait_until 60 mosaic_shown || fail "no thumbnails in the small host"
cp "$work/host.png" "$work/first.png"
mosaic_moved() {
    host_shot "$host" 300 200
    local differ
    differ=$(compare -metric AE "$work/first.png" "$work/host.png" null: 2>&1 || true)
    [[ ${differ%% *} != 0 ]]
}
wait_until 60 mosaic_moved || fail "the mosaic does not change in the small host"
outside_black "$host" 300 200 || fail "the mosaic drew outside the host window"
stop_program "$tessera_pid"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "mosaic: not a clean end"

# A start-up problem inside the host says so on stderr and ends with status 1,
# instead of a message window that would wait unseen behind XScreenSaver's.
mv "$TESSERA_WINDIR/pathn1.dat" "$work/pathn1.dat"
XSCREENSAVER_WINDOW=$host start_tessera /s
wait_until 60 ended "$tessera_pid" || fail "a start-up problem in the host left the saver waiting"
[[ $(exit_status "$tessera_pid") == 1 ]] || fail "a start-up problem in the host: not status 1"
grep -q '^tessera: Unable to locate the QVM directory' "$work/tessera.err" ||
    fail "no message on stderr: $(cat "$work/tessera.err")"
echo "1 passed, 0 failed"
