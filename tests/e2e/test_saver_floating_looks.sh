#!/usr/bin/env bash
# What the floating saver shows over each background, frame after frame: the
# photo alone over a plain colour (also where another window has been), trails
# over the tiles that stay where the photo has been, stars that gather around
# it, new photos through their transitions, inside XScreenSaver's kind of
# window, and at a device pixel ratio of 2.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
make_install 4
xdotool mousemove 500 400
# The photo box fitted to the screen: 1.6 times the design's 282 x 422.
box=$(photo_size 1024 768)
[[ $box == 451x675 ]] || fail "the photo box would be $box"

# A plain colour: one photo-sized box differs from it, and no trail is left
# where the box was.
write_settings PhotoSeconds=3600 DisplayMode=1 FloatSpeed=40 BackgroundsOn=1 TileNumber=13
start_tessera /s
wait_window "$tessera_pid" >/dev/null
colour_box() {
    screenshot "$work/c.png" && colour=$(background_of "$work/c.png") &&
        [[ $colour != "#000000" && $(box_on "$work/c.png" "$colour") == $box+* ]]
}
wait_until 60 colour_box || fail "no photo alone on a colour: $(box_on "$work/c.png" "${colour:-}")"
first=$(box_on "$work/c.png" "$colour")
colour_moved() {
    screenshot "$work/d.png" && local b=$(box_on "$work/d.png" "$colour") &&
        [[ $b == $box+* && $b != "$first" ]]
}
wait_until 60 colour_moved || fail "the photo on the colour stays at $first, or leaves a trail: $(box_on "$work/d.png" "$colour")"
# Another window over the corner where the photo started comes and goes: the
# saver shows what is there now, not what it showed there at first.
pass_window_over 300x300+0+0
alone() { screenshot "$work/e.png" && [[ $(box_on "$work/e.png" "$colour") == $box+* ]]; }
wait_until 30 alone || fail "after the window went the screen shows $(box_on "$work/e.png" "$colour")"
running "$tessera_pid" || fail "the saver ended"
stop_program "$tessera_pid"

# Tiles with trails: what differs from the bare tiles at one moment still
# differs later (the trails stay), and more of it differs later. At the
# classic size, so that the tiles are the picture's own pixels.
write_scale_setting classic
write_settings PhotoSeconds=3600 DisplayMode=1 FloatSpeed=40 BackgroundsOn=1
convert -size 1024x768 tile:"$work/install/DATA/tile4.bmp" "$work/tiles.png"
start_tessera /s
wait_window "$tessera_pid" >/dev/null
differs() { differs_from "$work/tiles.png" "$@"; }
# Trails: more than two photos' worth differs, on a screen that shows the
# tiles already (a window not yet drawn differs everywhere). The trails
# cover more of the screen each second: on a busy machine, where a look
# takes seconds, most of it by the first look that finds them.
trails() { screenshot "$work/t1.png" && differs "$work/t1.png" "$work/m1.png" &&
           local n=$(count "$work/m1.png") && ((n > 2 * 282 * 422 && n < 1024 * 768 * 9 / 10)); }
wait_until 90 trails || fail "no trails: $(count "$work/m1.png") pixels differ from the tiles"
grown() { screenshot "$work/t2.png" && differs "$work/t2.png" "$work/m2.png" &&
          (($(count "$work/m2.png") > $(count "$work/m1.png") + 20000)); }
wait_until 90 grown || fail "the trails do not grow: $(count "$work/m1.png"), then $(count "$work/m2.png")"
# Where the earlier screen differed and the later one shows bare tiles: a
# trail went. A few pixels of the photo may match the tiles by chance.
convert "$work/m1.png" "$work/m2.png" -compose minus_src -composite "$work/gone.png"
(($(count "$work/gone.png") < 200)) || fail "trails went: $(count "$work/gone.png") pixels are bare tiles again"
# Nor is anything black where the tiles are not: the trails hold the photo.
black() { convert "$1" -fill white +opaque black -negate "$2"; }
black "$work/t2.png" "$work/b2.png" && black "$work/tiles.png" "$work/b0.png"
convert "$work/b2.png" "$work/b0.png" -compose minus_src -composite "$work/blacked.png"
(($(count "$work/blacked.png") < 200)) || fail "$(count "$work/blacked.png") pixels of the trails are black"
stop_program "$tessera_pid"
write_scale_setting ""

# The starfield: stars gather while the photo floats over black.
write_settings PhotoSeconds=3600 DisplayMode=1 FloatSpeed=40 BackgroundKind=1 BackgroundsOn=1
start_tessera /s
wait_window "$tessera_pid" >/dev/null
lit() { screenshot "$work/s.png" && coloured_pixels "$work/s.png"; }
photo_up() { (($(lit) >= 451 * 675 / 2)); }
wait_until 60 photo_up || fail "no photo over the starfield: $(lit) coloured pixels"
earlier=$(lit)
more() { (($(lit) >= earlier + 100)); }
wait_until 60 more || fail "no stars gather: $earlier, then $(lit) coloured pixels"
stop_program "$tessera_pid"

# New photos reach the screen through their transitions: the box's pixels
# change while it floats over black.
write_settings PhotoSeconds=1 Transitions=1 DisplayMode=1 FloatSpeed=40
start_tessera /s
wait_window "$tessera_pid" >/dev/null
# The photo's pixels at its place, moved to the top-left: comparable wherever it is.
photo_of() { convert "$1" -trim +repage "$2" && [[ $(identify -format %wx%h "$2") == "$box" ]]; }
photo_now() { screenshot "$work/p.png" && photo_of "$work/p.png" "$work/p1.png"; }
wait_until 60 photo_now || fail "no photo over black"
other_photo() {
    screenshot "$work/q.png" && photo_of "$work/q.png" "$work/p2.png" &&
        (($(compare -metric AE "$work/p1.png" "$work/p2.png" null: 2>&1 || true) > 451 * 675 / 4))
}
wait_until 60 other_photo || fail "the photo does not change"
stop_program "$tessera_pid"

# Inside another program's window, as XScreenSaver runs it: the photo alone
# on the colour inside the host, moving, and nothing drawn outside the host.
# The host is the design's 640 x 480: the photo has the design's size.
open_host_window
write_settings PhotoSeconds=3600 DisplayMode=1 FloatSpeed=40 BackgroundsOn=1 TileNumber=13
XSCREENSAVER_WINDOW=$host start_tessera /s
in_host() { host_shot "$host" 640 480 && [[ $(box_on "$work/host.png" "$colour") == 282x422* ]]; }
wait_until 60 in_host || fail "no photo alone on the colour in the host: $(box_on "$work/host.png" "$colour")"
first=$(box_on "$work/host.png" "$colour")
host_moved() { in_host && [[ $(box_on "$work/host.png" "$colour") != "$first" ]]; }
wait_until 60 host_moved || fail "the photo in the host stays at $first"
outside_black "$host" 640 480 || fail "the saver drew outside the host window"
stop_program "$tessera_pid"

# At a device pixel ratio of 2 the screen is 800 x 600 logical pixels: the
# photo is 353 x 528 of them (1.25 times the design), 706 x 1056 pixels,
# alone on black, and moves.
export QT_SCALE_FACTOR=2
kill "${pids[0]}"
rm -f "$work/display"
start_xvfb 1600x1200
write_settings PhotoSeconds=3600 DisplayMode=1 FloatSpeed=40
start_tessera /s
wait_window "$tessera_pid" >/dev/null
big() { screenshot "$work/h.png" && [[ $(photo_box "$work/h.png") == 706x1056+* ]]; }
wait_until 60 big || fail "the photo is not 706 x 1056 at ratio 2: $(photo_box "$work/h.png")"
first=$(photo_box "$work/h.png")
big_moved() { screenshot "$work/i.png" && local b=$(photo_box "$work/i.png") &&
              [[ $b == 706x1056+* && $b != "$first" ]]; }
wait_until 60 big_moved || fail "at ratio 2 the photo stays at $first, or leaves a trail: $(photo_box "$work/i.png")"
stop_program "$tessera_pid"
echo "1 passed, 0 failed"
