#!/usr/bin/env bash
# Every monitor is covered while the saver runs: the photo on the primary one,
# black on the other, whose window applies the same exit rule. Debian's Xvfb
# cannot declare two RandR monitors on one screen (it drops the client that
# asks), and its Xinerama puts every screen at the same origin, so the second
# monitor here is a second X screen, which Qt also presents as a screen of its
# own; the saver's placement by screen is the same for both. In every mode the
# other monitor is black; movement there ends the photo and the mosaic
# savers, and leaves the calendar up.
source "$(dirname "$0")/lib.sh"

Xvfb -displayfd 3 -screen 0 1024x768x24 -screen 1 800x600x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_until 30 test -s "$work/display" || fail "Xvfb did not start"
display=:$(cat "$work/display")
export DISPLAY=$display.0
wait_until 30 xdpyinfo || fail "Xvfb does not answer"
make_install 4

# shot SCREEN FILE
shot() { import -display "$display.$1" -window root "$2"; }
# Something to hide on the second monitor: a white window over most of it.
DISPLAY=$display.1 xmessage -geometry 700x500+50+50 -bg white -title desktop "" >/dev/null 2>&1 &
pids+=($!)
desktop_up() { shot 1 "$work/second.png" && (($(coloured_pixels "$work/second.png") > 100000)); }
wait_until 30 desktop_up || fail "no window on the second screen"

# Centred, backgrounds off: the photo in the middle of the primary monitor,
# the second one all black.
write_settings
xdotool mousemove --screen 0 500 400
start_tessera /s
photo_centred() { shot 0 "$work/first.png" && [[ $(photo_box "$work/first.png") == 451x675+286+46 ]]; }
wait_until 60 photo_centred || fail "no centred photo on the primary monitor: $(photo_box "$work/first.png")"
second_black() { shot 1 "$work/second.png" && (($(coloured_pixels "$work/second.png") == 0)); }
wait_until 60 second_black || fail "the second monitor is not covered: $(coloured_pixels "$work/second.png") pixels show"
[[ -n ${TESSERA_SCREENSHOTS:-} ]] && cp "$work/first.png" "$TESSERA_SCREENSHOTS/monitor-primary.png"
# Movement over the second monitor's cover ends the saver, as over the photo's.
# One pixel further at each poll: the X server or Qt may merge two quick
# movements into one report, which would only record the position.
step=0
moved_and_ended() {
    step=$((step + 1))
    xdotool mousemove --screen 1 $((300 + step)) 300
    ended "$tessera_pid"
}
wait_until 30 moved_and_ended || fail "movement on the second monitor did not end the saver"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the saver did not end cleanly"
wait_until 30 desktop_up || fail "the second monitor's cover stayed after the end"

# The calendar: on the primary monitor over the black backdrop, the second
# monitor black too; movement there leaves the calendar up.
write_settings DisplayMode=2
start_tessera /s
calendar_shown() { shot 0 "$work/first.png" && [[ $(photo_box "$work/first.png") == 1022x766+* ]]; }
wait_until 60 calendar_shown || fail "no calendar on the primary monitor: $(photo_box "$work/first.png")"
wait_until 60 second_black || fail "the second monitor is not covered behind the calendar"
xdotool mousemove --screen 1 200 200
xdotool mousemove --screen 1 260 230
shot 0 "$work/again.png"
running "$tessera_pid" || fail "movement on the second monitor ended the calendar"
stop_program "$tessera_pid"
wait_until 30 desktop_up || fail "the second monitor's cover stayed after the calendar"

# The mosaic: the second monitor black, and movement there ends the saver.
write_settings DisplayMode=3
xdotool mousemove --screen 0 500 400
start_tessera /s
mosaic_shown() { shot 0 "$work/first.png" && (($(coloured_pixels "$work/first.png") > 1000)); }
wait_until 60 mosaic_shown || fail "no mosaic on the primary monitor"
wait_until 60 second_black || fail "the second monitor is not covered behind the mosaic"
step=0
wait_until 30 moved_and_ended || fail "movement on the second monitor did not end the mosaic"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the mosaic did not end cleanly"
echo "1 passed, 0 failed"
