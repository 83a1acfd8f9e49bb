#!/usr/bin/env bash
# At a device pixel ratio of 2 the windows keep their layout in twips (twice
# the pixels of each designed size and place, and the saver's windows fitted
# to the screen of 800 x 600 logical pixels, 1.25 times the design, on top)
# and pictures are drawn at the screen's pixels: a photo with the detail for
# it shows every one of its pixels, not a 96-dpi copy enlarged. With TESSERA_SCREENSHOTS set to a
# folder, the pictures of the windows at ratio 2 are kept there.
source "$(dirname "$0")/lib.sh"
start_xvfb 1600x1200
make_install 6
export QT_SCALE_FACTOR=2

keep() { [[ -z ${TESSERA_SCREENSHOTS:-} ]] || cp "$1" "$TESSERA_SCREENSHOTS/$2"; }

# The setup panel: 5940 x 4185 twips, 396 x 279 logical pixels, 792 x 558 on the screen.
write_settings PhotoSeconds=10 FloatSpeed=20 BackgroundsOn=1
start_tessera /c
wait_until 60 window_at "$tessera_pid" 792 558 || fail "the panel is not 792 x 558 at ratio 2"
read -r _ _ panel < <(window_at "$tessera_pid" 792 558)
drawn() { import -window "$panel" "$work/panel.png" && (($(coloured_pixels "$work/panel.png") > 100000)); }
wait_until 30 drawn || fail "the panel is not drawn"
keep "$work/panel.png" hidpi-panel.png
stop_program "$tessera_pid"

# The calendar: 639 x 479 at 1.25, 799 x 599 logical, 1598 x 1198 on the screen, centred.
write_settings PhotoSeconds=10 DisplayMode=2
start_tessera /s
wait_until 60 window_at "$tessera_pid" 1598 1198 || fail "the calendar is not 1598 x 1198 at ratio 2"
read -r X Y _ < <(window_at "$tessera_pid" 1598 1198)
((X >= 0 && X <= 2 && Y >= 0 && Y <= 2)) || fail "the calendar is not in the middle: $X, $Y"
calendar_shown() { screenshot "$work/calendar.png" && (($(coloured_pixels "$work/calendar.png") > 300000)); }
wait_until 60 calendar_shown || fail "the calendar is not drawn"
keep "$work/calendar.png" hidpi-calendar.png
stop_program "$tessera_pid"

# The mosaic over tiles: 800 x 599 logical, 1600 x 1198 on the screen.
write_settings PhotoSeconds=10 DisplayMode=3 BackgroundsOn=1
start_tessera /s
wait_until 60 window_at "$tessera_pid" 1600 1198 || fail "the mosaic is not 1600 x 1198 at ratio 2"
# Tiled all over: nothing of the window is black.
mosaic_shown() { screenshot "$work/mosaic.png" && [[ $(photo_box "$work/mosaic.png") == 1600x1198+0+[12] ]]; }
wait_until 60 mosaic_shown || fail "the mosaic is not tiled in the middle: $(photo_box "$work/mosaic.png")"
keep "$work/mosaic.png" hidpi-mosaic.png
stop_program "$tessera_pid"

# The centred photo: 353 x 528 logical, 706 x 1056 on the screen, centred.
write_settings
start_tessera /s
photo_shown() { screenshot "$work/photo.png" && [[ $(photo_box "$work/photo.png") == 706x1056+448+72 ]]; }
wait_until 60 photo_shown || fail "the photo is not 706 x 1056 in the middle: $(photo_box "$work/photo.png")"
keep "$work/photo.png" hidpi-saver.png
stop_program "$tessera_pid"

# Photos of 706 x 1056 pixels in columns of one pixel, black and white: at
# ratio 2 each of their pixels has a pixel of the screen, so neighbouring
# columns differ everywhere. A frame drawn at 353 x 528 and enlarged would
# show grey.
convert -size 2x1 xc:black -fill white -draw 'point 1,0' "$work/pair.png"
convert -size 706x1056 "tile:$work/pair.png" -type TrueColor "BMP3:$work/stripes.bmp"
for photo in "$work/install/PHOTOS/"*.bmp; do cp "$work/stripes.bmp" "$photo"; done
rm -f "$work/install/PHOTOS/"*.jpg
start_tessera /s
# Half of its 706 x 1056 pixels are white.
stripes_shown() { screenshot "$work/photo.png" && (($(coloured_pixels "$work/photo.png") > 360000)); }
wait_until 60 stripes_shown || fail "the striped photo is not shown: $(photo_box "$work/photo.png")"
# The share of pixels that differ from their right-hand neighbour by more than half.
sharp() {
    convert "$work/photo.png" -crop 700x1050+450+75 +repage \( +clone -roll -1+0 \) \
        -compose difference -composite -colorspace gray -threshold 50% -format '%[fx:mean]' info:
}
share=$(sharp)
[[ $(echo "$share > 0.98" | bc -l 2>/dev/null || awk "BEGIN {print ($share > 0.98)}") == 1 ]] ||
    fail "the photo is not drawn at the screen's pixels: $share of neighbouring columns differ"
stop_program "$tessera_pid"
echo "1 passed, 0 failed"
