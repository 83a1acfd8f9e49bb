#!/usr/bin/env bash
# The saver on a Wayland output of scale 2 (2560 x 1600 pixels, 1280 x 800
# logical): it fits the design to the logical size and draws every device
# pixel, so a photo of one-pixel columns keeps them, centred and floating
# (the photo on a layer of its own), and the calendar has its scaled size.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
start_sway "2560x1600*2"
make_install 4
give_to_user "$work"
box=$(photo_size 1280 800 2)
[[ $box == 940x1406 ]] || fail "the photo box would be $box"

# Columns of one device pixel, white and black, in the photos' large copies
# (1128 x 1688, more than the box's pixels: fitted down, they stay columns
# only if the copy is drawn at the device's size, not at the logical one).
convert -size 2x1 xc:white -fill black -draw 'point 1,0' "$work/pair.png"
convert -size 940x1406 "tile:$work/pair.png" -colorspace Gray -quality 100 "$work/copy.jpg"
for photo in "$work/install/PHOTOS/"*.bmp; do cp "$work/copy.jpg" "${photo%.bmp}.jpg"; done

shown() { wl_shot "$work/shot.png" && [[ $(photo_box "$work/shot.png") == $1 ]]; }

# Centred: in the middle of the output (470 x 703 logical pixels at 405, 48),
# its last column black.
write_settings
start_user_tessera /s
wait_until 60 shown "939x1406+810+96" || fail "no centred photo of $box: $(photo_box "$work/shot.png")"
share=$(sharpness "$work/shot.png")
above "$share" 0.95 || fail "the centred photo lost its columns: $share of them differ"
stop_program "$tessera_pid"

# Floating over black: the photo's layer at the device's pixels too.
write_settings DisplayMode=1 FloatSpeed=40
start_user_tessera /s
wait_until 60 shown "939x1406+*" || fail "no floating photo of $box: $(photo_box "$work/shot.png")"
share=$(sharpness "$work/shot.png")
above "$share" 0.95 || fail "the floating photo lost its columns: $share of them differ"
stop_program "$tessera_pid"

# The calendar: 9585 x 7185 twips at the logical scale, twice in pixels.
write_settings DisplayMode=2
start_user_tessera /s
scale=$(saver_scale 1280 800)
calendar="$(scaled 9585 "$scale" 2)x$(scaled 7185 "$scale" 2)"
wait_until 60 shown "$calendar+*" || fail "no calendar of $calendar: $(photo_box "$work/shot.png")"
stop_program "$tessera_pid"
echo "1 passed, 0 failed"
