#!/usr/bin/env bash
# The floating saver on a Wayland desktop (a headless sway), where it draws
# into buffers of its own and the photo is a layer of its own: over a plain
# colour the photo moves alone, leaving nothing where it was, and a movement
# over it ends the saver; over the tiles its trails stay and grow, holding
# the photo; over the starfield the stars gather.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
start_sway 1280x800
make_install 4
give_to_user "$work"
shot() { wl_shot "$work/$1"; }

# A plain colour: one box of the photo's size (fitted to the output: 470 x
# 703) differs from it, at another place later.
photo=470x703
write_settings PhotoSeconds=3600 DisplayMode=1 FloatSpeed=40 BackgroundsOn=1 TileNumber=13
start_user_tessera /s
colour_box() {
    shot c.png && colour=$(background_of "$work/c.png") &&
        [[ $colour != "#000000" && $(box_on "$work/c.png" "$colour") == $photo+* ]]
}
wait_until 60 colour_box || fail "no photo alone on a colour: $(box_on "$work/c.png" "${colour:-}")"
first=$(box_on "$work/c.png" "$colour")
colour_moved() {
    shot d.png && local b=$(box_on "$work/d.png" "$colour") && [[ $b == $photo+* && $b != "$first" ]]
}
wait_until 60 colour_moved ||
    fail "the photo on the colour stays at $first, or leaves a trail: $(box_on "$work/d.png" "$colour")"
# The pointer over the photo is over the saver's window: a movement there ends it.
[[ $(box_on "$work/d.png" "$colour") =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
x=$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) y=$((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
wl_pointer to "$x" "$y" sleep 100 to $((x + 2)) $((y + 1)) sleep 100 to $((x + 4)) $((y + 2))
wait_until 30 ended "$tessera_pid" || fail "a movement over the floating photo did not end the saver"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the saver did not end cleanly on the movement"

# Tiles with trails: what differs from the bare tiles still differs later,
# more of it differs later, and none of it is black. At the design's size, so
# that the tiles are the picture's own pixels.
write_scale_setting classic
write_settings PhotoSeconds=3600 DisplayMode=1 FloatSpeed=40 BackgroundsOn=1
convert -size 1280x800 tile:"$work/install/DATA/tile4.bmp" "$work/tiles.png"
start_user_tessera /s
# (Bare tiles still show: the saver is up.)
trails() { shot t1.png && differs_from "$work/tiles.png" "$work/t1.png" "$work/m1.png" &&
           local n=$(count "$work/m1.png") && ((n > 2 * 282 * 422 && n < 1280 * 800 / 2)); }
wait_until 90 trails || fail "no trails: $(count "$work/m1.png") pixels differ from the tiles"
grown() { shot t2.png && differs_from "$work/tiles.png" "$work/t2.png" "$work/m2.png" &&
          (($(count "$work/m2.png") > $(count "$work/m1.png") + 20000)); }
wait_until 90 grown || fail "the trails do not grow: $(count "$work/m1.png"), then $(count "$work/m2.png")"
convert "$work/m1.png" "$work/m2.png" -compose minus_src -composite "$work/gone.png"
(($(count "$work/gone.png") < 200)) || fail "trails went: $(count "$work/gone.png") pixels are bare tiles again"
convert "$work/t2.png" -fill white +opaque black -negate "$work/b2.png"
(($(count "$work/b2.png") < 200)) || fail "$(count "$work/b2.png") pixels of the trails are black"
[[ -n ${TESSERA_SCREENSHOTS:-} ]] && cp "$work/t2.png" "$TESSERA_SCREENSHOTS/wayland-trails.png"
stop_program "$tessera_pid"
write_scale_setting fit

# The starfield: more and more of the black lights up, far more than the photo.
write_settings PhotoSeconds=3600 DisplayMode=1 FloatSpeed=40 BackgroundKind=1 BackgroundsOn=1
start_user_tessera /s
lit() { shot s.png && coloured_pixels "$work/s.png"; }
starred() { (($(lit) >= 470 * 703 + 300)); }
wait_until 90 starred || fail "no stars gather: $(coloured_pixels "$work/s.png") pixels are lit"
stop_program "$tessera_pid"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the saver did not end cleanly on SIGTERM"
echo "1 passed, 0 failed"
