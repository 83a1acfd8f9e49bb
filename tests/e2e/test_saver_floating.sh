#!/usr/bin/env bash
# The floating photo travels; over tiles it leaves trails.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
make_install 4

# Floating at the top speed over a black window: the photo, fitted to the
# screen (1.6 times the design's 282 x 422), is somewhere else later.
write_settings DisplayMode=1 FloatSpeed=40
xdotool mousemove 500 400
start_tessera /s
wait_window "$tessera_pid" >/dev/null
shown() { screenshot "$work/a.png" && [[ $(photo_box "$work/a.png") == 451x675+* ]]; }
wait_until 60 shown || fail "the photo did not appear"
first=$(photo_box "$work/a.png")
moved() { screenshot "$work/b.png" && local b=$(photo_box "$work/b.png") &&
          [[ $b == 451x675+* && $b != "$first" ]]; }
wait_until 60 moved || fail "the photo stays at $first"
stop_program "$tessera_pid"

# Tiles: the screen is the tile picture repeated, except where the photo is
# and where it has been (its trails). At the classic size, where the tiles
# are the picture's own pixels.
write_scale_setting classic
write_settings DisplayMode=1 FloatSpeed=40 BackgroundsOn=1
convert -size 1024x768 tile:"$work/install/DATA/tile4.bmp" "$work/tiles.png"
start_tessera /s
wait_window "$tessera_pid" >/dev/null
changed() {
    screenshot "$work/c.png"
    compare -metric AE "$work/c.png" "$work/tiles.png" null: 2>&1 || true
}
# More than three photo areas differ from the bare tiles: trails.
trails() { (( $(changed) > 3 * 282 * 422 )); }
wait_until 90 trails || fail "no trails: $(changed) pixels differ from the tiles"
echo "1 passed, 0 failed"
